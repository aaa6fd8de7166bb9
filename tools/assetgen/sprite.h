// Drawing one cell of the sprite sheet: a picture and, from the pixels it covers, its mask. Since the mask
// is made from the very pixels that were painted, the picture is black wherever its mask lets the
// background show.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/assetgen/assetgen.h"

struct Sprite {
  int size = 32;
  std::vector<uint32_t> colour;  // 0xRRGGBB, black where nothing is painted
  std::vector<uint8_t> covered;  // the sprite covers the background here
};

Sprite MakeSprite(int size);
void Plot(Sprite& sprite, int x, int y, uint32_t rgb);  // points off the cell are ignored
bool Covers(const Sprite& sprite, int x, int y);

// A shape as a test of the pixel (x, y) of the cell.
using Shape = std::function<bool(int x, int y)>;

// Pixel centres are at x + 0.5; shapes are written in these coordinates, the cell's middle at size / 2.
Shape Ellipse(float cx, float cy, float rx, float ry, float degrees = 0);
Shape Segment(float x0, float y0, float x1, float y1, float halfWidth);
Shape Union(Shape a, Shape b);

// Colours of one material from dark to bright. Every one is kept off black, so that a painted pixel is
// never mistaken for the background.
struct Ramp {
  uint32_t outline, shadow, base, light, shine;
};

// How a theme finishes its shapes: the arcade look has no outline and few tones.
struct Finish {
  bool outline;       // a darker ring of one pixel round every shape
  float roundness;    // how far in from the edge a shape still curves, in pixels (0: as far as it goes)
  float shadowBelow;  // lighting thresholds: under this the shadow tone,
  float lightAbove;   // over this the light tone,
  float shineAbove;   // over this the shine (set above 1 for none)
};

// Paints a shape lit from the top left: a pillow raised from its outline, its tones from the ramp.
// 'clip', when given, paints only part of the shape, still lit as the whole (a bite out of a ball).
void PaintShape(Sprite& sprite, const Shape& shape, const Ramp& ramp, const Finish& finish,
                const Shape& clip = nullptr);

// Paints every pixel of a shape in one colour.
void FillShape(Sprite& sprite, const Shape& shape, uint32_t rgb);

// Puts the picture of a sprite, or its mask (black where it covers, white elsewhere), into the sheet.
void PutPicture(Picture& sheet, int x, int y, const Sprite& sprite);
void PutMask(Picture& sheet, int x, int y, const Sprite& sprite);

// fruits.cpp: the bonus fruit of level 1..8 in the theme's style.
Sprite DrawFruit(Theme theme, int level);
