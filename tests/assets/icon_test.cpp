// The window's icon: a yellow disc with an eye and a mouth open to the right, transparent around it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "shared/icon.h"

namespace {

uint32_t Alpha(uint32_t p) { return p >> 24; }

bool OpaqueYellow(uint32_t p) {
  uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return Alpha(p) == 255 && r > 200 && g > 150 && b < 100;
}

TEST(Icon, YellowDiscWithAnEyeAndAMouthOpenToTheRight) {
  uint32_t icon[32 * 32];
  DrawZampoIcon(icon);
  auto at = [&](int x, int y) { return icon[y * 32 + x]; };

  for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) EXPECT_EQ(Alpha(at(x, y)), 0u) << x << ", " << y;
  for (auto [x, y] : {std::pair{10, 16}, {16, 24}, {8, 12}, {20, 22}}) EXPECT_TRUE(OpaqueYellow(at(x, y))) << x << ", " << y;

  // The mouth: transparent to the right of the middle, while the left edge at the same height is body.
  EXPECT_EQ(Alpha(at(28, 16)), 0u);
  EXPECT_EQ(Alpha(at(24, 15)), 0u);
  EXPECT_TRUE(OpaqueYellow(at(4, 16)));

  // One dark eye in the upper half, above the mouth.
  int dark = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      uint32_t p = at(x, y);
      if (Alpha(p) == 255 && ((p >> 16) & 0xFF) < 80) ++dark;
    }
  EXPECT_GE(dark, 4);
}

}  // namespace

namespace {

// The desktop's icons draw the window icon's design at every size of the icon theme: the same parts in the
// same places, scaled. A place is given on the 32-unit grid and looked at in the middle of its pixel.
TEST(Icon, EverySizeOfTheThemeDrawsTheSameDesign) {
  struct Place {
    float x, y;
    enum { Clear, Yellow, Dark } part;
  };
  const Place places[] = {{0.5f, 0.5f, Place::Clear},  {31.5f, 31.5f, Place::Clear}, {10.5f, 16.5f, Place::Yellow},
                          {16.5f, 24.5f, Place::Yellow}, {4.5f, 16.5f, Place::Yellow}, {28.5f, 16.5f, Place::Clear},
                          {24.5f, 15.5f, Place::Clear},  {17.5f, 8.0f, Place::Dark}};
  for (int size : {16, 32, 48, 64, 128, 256}) {
    std::vector<uint32_t> icon(size_t(size) * size_t(size));
    DrawZampoIcon(size, icon.data());
    for (const Place& p : places) {
      const int x = int(p.x * size / 32), y = int(p.y * size / 32);
      const uint32_t pixel = icon[size_t(y) * size_t(size) + size_t(x)];
      const bool dark = Alpha(pixel) == 255 && ((pixel >> 16) & 0xFF) < 80;
      const bool ok = p.part == Place::Clear ? Alpha(pixel) == 0 : p.part == Place::Yellow ? OpaqueYellow(pixel) : dark;
      EXPECT_TRUE(ok) << size << ": " << p.x << ", " << p.y << " is " << std::hex << pixel;
    }
    // Every size covers the share of a disc of radius 14.5 on 32 with a wedge of 2 x 0.62 radians cut
    // out, up to the blending of the edge.
    const double pi = 3.14159265358979;
    double cover = 0;
    for (uint32_t pixel : icon) cover += Alpha(pixel) / 255.0;
    EXPECT_NEAR(cover / (double(size) * size), pi * 14.5 * 14.5 * (1 - 0.62 / pi) / (32 * 32), 0.01) << size;
  }
}

}  // namespace
