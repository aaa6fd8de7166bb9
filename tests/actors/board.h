// A built board for the actors' tests: the window and its tables, a full maze and the actors at their start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// StartWithBoard, the speed, level 1, the player and the four ghosts in their start states; no sound heard yet.
void SetUpBoard(int16_t speed);

// The centre coordinate of tile column or row n.
constexpr int16_t Centre(int n) { return static_cast<int16_t>(16 * n + 8); }

// The player on the centre of tile (row, col), moving in dir.
void PlacePlayer(int row, int col, int16_t dir);
// Ghost i roaming the maze on the centre of tile (row, col), moving in dir at the game's speed, not frightened.
void PlaceGhost(int16_t i, int row, int col, int16_t dir);

// A sound asked for since the last clear: its name (the file name without folder and ".wav") and its mode.
struct Heard {
  std::string name;
  int32_t mode;
  friend bool operator==(const Heard&, const Heard&) = default;
};
std::vector<Heard> SoundsHeard();
