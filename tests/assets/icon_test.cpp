// The window's icon: a yellow disc with an eye and a mouth open to the right, transparent around it.
#include <gtest/gtest.h>

#include <cstdint>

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
