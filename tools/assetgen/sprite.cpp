#include "tools/assetgen/sprite.h"

#include "shared/sheet_layout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float PI = 3.14159265358979f;

// The light comes from the top left, in front of the sheet.
constexpr float LIGHT_X = -0.50f, LIGHT_Y = -0.60f, LIGHT_Z = 0.62f;

// Distance from every covered pixel to the nearest pixel outside the shape (the cell's border counts as
// outside): 1 on the outline, growing inward.
std::vector<float> EdgeDistances(const std::vector<uint8_t>& in, int size) {
  std::vector<float> distance(in.size(), 0.0f);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      if (!in[size_t(y) * size + x]) continue;
      float best = float(std::min(std::min(x + 1, y + 1), std::min(size - x, size - y)));
      for (int qy = 0; qy < size; ++qy)
        for (int qx = 0; qx < size; ++qx)
          if (!in[size_t(qy) * size + qx]) {
            float d = std::hypot(float(qx - x), float(qy - y));
            best = std::min(best, d);
          }
      distance[size_t(y) * size + x] = best;
    }
  return distance;
}

}  // namespace

Sprite MakeSprite(int size) {
  return Sprite{size, std::vector<uint32_t>(size_t(size) * size, BLACK_RGB), std::vector<uint8_t>(size_t(size) * size, 0)};
}

void Plot(Sprite& sprite, int x, int y, uint32_t rgb) {
  if (x < 0 || y < 0 || x >= sprite.size || y >= sprite.size) return;
  sprite.colour[size_t(y) * sprite.size + x] = rgb;
  sprite.covered[size_t(y) * sprite.size + x] = 1;
}

bool Covers(const Sprite& sprite, int x, int y) {
  return x >= 0 && y >= 0 && x < sprite.size && y < sprite.size && sprite.covered[size_t(y) * sprite.size + x];
}

Shape Ellipse(float cx, float cy, float rx, float ry, float degrees) {
  float c = std::cos(degrees * PI / 180.0f), s = std::sin(degrees * PI / 180.0f);
  return [=](int x, int y) {
    float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
    float u = dx * c + dy * s, v = -dx * s + dy * c;
    return (u * u) / (rx * rx) + (v * v) / (ry * ry) < 1.0f;
  };
}

Shape Segment(float x0, float y0, float x1, float y1, float halfWidth) {
  return [=](int x, int y) {
    float px = x + 0.5f - x0, py = y + 0.5f - y0, dx = x1 - x0, dy = y1 - y0;
    float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - t * dx, py - t * dy) < halfWidth;
  };
}

Shape Union(Shape a, Shape b) {
  return [=](int x, int y) { return a(x, y) || b(x, y); };
}

void PaintShape(Sprite& sprite, const Shape& shape, const Ramp& ramp, const Finish& finish, const Shape& clip) {
  const int n = sprite.size;
  std::vector<uint8_t> in(size_t(n) * n, 0), painted(size_t(n) * n, 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      in[size_t(y) * n + x] = shape(x, y);
      painted[size_t(y) * n + x] = shape(x, y) && (!clip || clip(x, y));
    }
  std::vector<float> distance = EdgeDistances(in, n);
  auto isPainted = [&](int x, int y) { return x >= 0 && y >= 0 && x < n && y < n && painted[size_t(y) * n + x]; };

  // Height rises from the outline like a quarter circle of the chosen radius, then stays flat.
  float radius = finish.roundness;
  if (radius <= 0)
    for (float d : distance) radius = std::max(radius, d);
  std::vector<float> raised(size_t(n) * n, 0.0f);
  for (size_t i = 0; i < raised.size(); ++i) {
    float d = std::min(distance[i], radius);
    raised[i] = in[i] ? std::sqrt(std::max(0.0f, radius * radius - (radius - d) * (radius - d))) : 0.0f;
  }
  // Distances between pixel centres come in steps; a small blur keeps those steps out of the light.
  auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= n || y >= n ? 0.0f : raised[size_t(y) * n + x]; };
  auto height = [&](int x, int y) {
    float sum = 0.0f;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) sum += at(x + dx, y + dy) * ((dx == 0 ? 2.0f : 1.0f) * (dy == 0 ? 2.0f : 1.0f));
    return sum / 16.0f;
  };

  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      if (!isPainted(x, y)) continue;
      float gx = (height(x + 1, y) - height(x - 1, y)) * 0.5f, gy = (height(x, y + 1) - height(x, y - 1)) * 0.5f;
      float length = std::sqrt(gx * gx + gy * gy + 1.0f);
      float lit = (-gx * LIGHT_X - gy * LIGHT_Y + LIGHT_Z) / length;
      uint32_t rgb = ramp.base;
      if (lit > finish.shineAbove) rgb = ramp.shine;
      else if (lit > finish.lightAbove) rgb = ramp.light;
      else if (lit < finish.shadowBelow) rgb = ramp.shadow;
      bool edge = !isPainted(x - 1, y) || !isPainted(x + 1, y) || !isPainted(x, y - 1) || !isPainted(x, y + 1);
      if (finish.outline && edge) rgb = ramp.outline;
      Plot(sprite, x, y, rgb);
    }
}

void FillShape(Sprite& sprite, const Shape& shape, uint32_t rgb) {
  for (int y = 0; y < sprite.size; ++y)
    for (int x = 0; x < sprite.size; ++x)
      if (shape(x, y)) Plot(sprite, x, y, rgb);
}

void PutPicture(Picture& sheet, int x, int y, const Sprite& sprite) {
  for (int sy = 0; sy < sprite.size; ++sy)
    for (int sx = 0; sx < sprite.size; ++sx)
      sheet.pixels[size_t(y + sy) * sheet.width + (x + sx)] =
          Covers(sprite, sx, sy) ? sprite.colour[size_t(sy) * sprite.size + sx] : BLACK_RGB;
}

void PutMask(Picture& sheet, int x, int y, const Sprite& sprite) {
  for (int sy = 0; sy < sprite.size; ++sy)
    for (int sx = 0; sx < sprite.size; ++sx)
      sheet.pixels[size_t(y + sy) * sheet.width + (x + sx)] = Covers(sprite, sx, sy) ? MASK_COVERS : MASK_CLEAR;
}
