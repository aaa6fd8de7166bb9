// The sprite sheet's layout: where the generator paints every picture and its mask, and where the game's
// drawing reads them. Both themes share it. Directions are numbered as everywhere: 0 up, 1 down, 2 left,
// 3 right.
//
// Drawing is mask AND, then picture OR: a mask is black where its sprite covers the background and white
// elsewhere, and a picture is black wherever its mask lets the background show.
#pragma once

#include <cstdint>

constexpr int16_t SHEET_WIDTH = 256;
constexpr int16_t SHEET_HEIGHT = 352;
constexpr int16_t CELL = 32;  // one sprite's cell, and one saved background on the play field

constexpr uint32_t MASK_COVERS = 0x000000;  // 0xRRGGBB: the sprite's own pixels
constexpr uint32_t MASK_CLEAR = 0xFFFFFF;   // the background shows through

// The ghost band, y 0..127: a row per direction. The four ghosts stand in columns 1..4 (x 0..127), then the
// frightened ghost, the eyes, the body mask that all five bodies of a row share, and the eyes' mask.
constexpr int16_t GhostCellX(int ghost) { return static_cast<int16_t>((ghost - 1) * CELL); }
constexpr int16_t DirCellY(int dir) { return static_cast<int16_t>(dir * CELL); }
constexpr int16_t FRIGHT_X = 128;
constexpr int16_t EYES_X = 160;
constexpr int16_t BODY_MASK_X = 192;
constexpr int16_t EYES_MASK_X = 224;

// The Zampo and the fruits carry their masks this far to the right of their pictures.
constexpr int16_t MASK_OFFSET = 128;

// The Zampo, y 128..255: a column per direction, a row per mouth frame 0..3.
constexpr int16_t ZampoCellX(int dir) { return static_cast<int16_t>(dir * CELL); }
constexpr int16_t ZampoCellY(int frame) { return static_cast<int16_t>(128 + frame * CELL); }
// Facing right with its mouth wide open: the picture of a spare life and of the Zampo at its start.
constexpr int16_t LIFE_ICON_X = ZampoCellX(3);
constexpr int16_t LIFE_ICON_Y = ZampoCellY(3);

// The bonus fruits, y 256..319: levels 1..4 on the upper row, 5..8 on the lower.
constexpr int16_t FruitCellX(int level) { return static_cast<int16_t>((level - 1) % 4 * CELL); }
constexpr int16_t FruitCellY(int level) { return static_cast<int16_t>(256 + (level - 1) / 4 * CELL); }

// The dot and the power dot, one tile each, with their masks on the row below.
constexpr int16_t DOT_X = 0;
constexpr int16_t POWER_X = 16;
constexpr int16_t DOT_Y = 320;
constexpr int16_t DOT_MASK_Y = 336;
