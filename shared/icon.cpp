#include "shared/icon.h"

#include <cmath>

namespace {

constexpr int GRID = 32, SUB = 4;  // each pixel is sampled on a 4 x 4 grid: the icon may blend its edges
constexpr float CENTRE = 16.0f, RADIUS = 14.5f;
constexpr float MOUTH_HALF = 0.62f;                 // radians, a wide-open mouth
constexpr float EYE_X = 17.5f, EYE_Y = 8.0f, EYE_R = 2.2f;

enum class Part { Outside, Body, Eye };

Part PartAt(float x, float y) {
  float dx = x - CENTRE, dy = y - CENTRE;
  if (dx * dx + dy * dy >= RADIUS * RADIUS) return Part::Outside;
  if (dx > 0 && std::atan2(std::abs(dy), dx) < MOUTH_HALF) return Part::Outside;
  if ((x - EYE_X) * (x - EYE_X) + (y - EYE_Y) * (y - EYE_Y) < EYE_R * EYE_R) return Part::Eye;
  return Part::Body;
}

}  // namespace

void DrawZampoIcon(int size, uint32_t* out) {
  // The design is laid out on the 32-unit grid; a sample's place on it is its place in pixels over `unit`.
  // At 32 pixels `unit` is exactly 1, so the window's icon comes out as it always has.
  const float unit = float(size) / GRID;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Coverage and colour are averaged over the samples; the body is lit from the top left.
      float alpha = 0, r = 0, g = 0, b = 0;
      for (int sy = 0; sy < SUB; ++sy)
        for (int sx = 0; sx < SUB; ++sx) {
          float px = (x + (sx + 0.5f) / SUB) / unit, py = (y + (sy + 0.5f) / SUB) / unit;
          Part part = PartAt(px, py);
          if (part == Part::Outside) continue;
          alpha += 1;
          if (part == Part::Eye) {
            r += 20, g += 12, b += 0;
            continue;
          }
          float light = 1.0f - 0.25f * ((px - CENTRE) + (py - CENTRE)) / (2 * RADIUS);
          r += 255;
          g += std::fmin(255.0f, 215.0f * light);
          b += 30.0f * light;
        }
      uint32_t pixel = 0;
      if (alpha > 0) {
        uint32_t a = uint32_t(std::lround(255.0f * alpha / (SUB * SUB)));
        pixel = (a << 24) | (uint32_t(std::lround(r / alpha)) << 16) | (uint32_t(std::lround(g / alpha)) << 8) |
                uint32_t(std::lround(b / alpha));
      }
      out[y * size + x] = pixel;
    }
}
