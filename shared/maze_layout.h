// The one fixed maze, as the game plays it and as the generator draws its walls: the layout table, the tile
// grid and the places on it that both name.
#pragma once

#include <cstdint>

constexpr int MAZE_ROWS = 31;
constexpr int MAZE_COLS = 28;
constexpr int16_t TILE = 16;  // pixels a side of one maze tile; dots and power dots fill one

// 31 rows of 28 characters, row 0 at the top: "W" wall, "." dot, "o" power dot, blank open and empty.
extern const char* const MazeRows[MAZE_ROWS];

// The bonus fruit's centre on the play field, where the player touches it: the centre of tile (17, 14),
// reached along that row. Its 32 x 32 sprite is drawn 16 pixels up and left of it.
constexpr int16_t FRUIT_X = 232;
constexpr int16_t FRUIT_Y = 280;
