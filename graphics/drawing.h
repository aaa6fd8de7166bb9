// Sprite, level and status-bar drawing on the window's surfaces (module basSetUp). None of these refreshes
// pctScreen; their drawing reaches the screen at the play field's next refresh.
#pragma once

#include <cstdint>

#include "shared/maze_layout.h"

// Background slot k (0..5) is the 32 x 32 square at (0, 32k) of pctBack: 0 the player, 1..4 the ghosts,
// 5 the bonus fruit.
constexpr int16_t FRUIT_SLOT = 5;
constexpr int16_t FRUIT_LEFT = FRUIT_X - 16;  // the fruit's sprite, top-left corner on the play field
constexpr int16_t FRUIT_TOP = FRUIT_Y - 16;

// Saves the play field under the 32 x 32 square at (x, y) into the slot, then draws the sheet cell at
// (sheetX, sheetY) there through its mask.
void DrawSprite(int16_t x, int16_t y, int16_t sheetX, int16_t sheetY, int16_t slot);
// Draws the current level's bonus fruit at its fixed place, saving the play field under it in slot 5.
void DrawFruit();
// Puts the background saved in the slot back at (x, y) of the play field.
void RestoreBackground(int16_t x, int16_t y, int16_t slot);
// Erases the five moving sprites at their old places, slots 4 down to 0. Once per tick.
void EraseSprites();
// Draws the five moving sprites at their new places, slots 0 up to 4. Once per drawing tick.
void DrawSprites();
// A fresh play field for the current board: the theme's level picture with the board's dots.
void DrawLevel();
// Redraws the status bar: spare lives at the left, the fruits of the levels reached at the right.
void DrawStatusBar();
