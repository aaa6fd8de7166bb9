// The window's size from the keyboard: the next scale, and the window's place at its new size.
#include <gtest/gtest.h>

#include "platform/common/resize.h"

namespace {

using platform::KeepCentre;
using platform::Rect;
using platform::SteppedScale;

TEST(Resize, OneWholeScaleAtATimeFromOneToTheLargestThatFits) {
  struct Case {
    int scale, step, largest, expected;
  };
  const Case cases[] = {
      {1, 1, 3, 2}, {2, 1, 3, 3}, {3, 1, 3, 3},  // up to the largest, not beyond
      {3, -1, 3, 2}, {1, -1, 3, 1},              // down to 1, not below
      {1, 1, 1, 1},                              // a screen where only 1 fits
      {4, 1, 2, 4}, {4, -1, 2, 3},               // above the largest (asked for): no larger, but smaller
  };
  for (const Case& c : cases)
    EXPECT_EQ(SteppedScale(c.scale, c.step, c.largest), c.expected)
        << c.scale << " by " << c.step << " with " << c.largest << " the largest";
}

TEST(Resize, TheCentreStaysWhereTheUsableAreaAllows) {
  const Rect usable{0, 30, 1920, 1050};  // a panel along the top
  struct Case {
    const char* name;
    Rect window;
    int w, h;
    Rect expected;
  };
  const Case cases[] = {
      {"in the middle: the centre kept", {736, 263, 448, 553}, 896, 1106, {512, 30, 896, 1106}},
      {"smaller again: the centre kept", {500, 300, 896, 1000}, 448, 500, {724, 550, 448, 500}},
      {"near the right edge: moved in", {1400, 300, 448, 553}, 896, 553, {1024, 300, 896, 553}},
      {"near the top: kept below the panel", {700, 40, 448, 300}, 448, 600, {700, 30, 448, 600}},
      {"larger than the area: its top-left on it", {100, 100, 448, 553}, 2000, 1200, {0, 30, 2000, 1200}},
  };
  for (const Case& c : cases) EXPECT_EQ(KeepCentre(c.window, c.w, c.h, usable), c.expected) << c.name;
}

}  // namespace
