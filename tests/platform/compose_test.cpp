// The window image: z-order of the window's labels and surfaces, and what reaches the screen when.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/headless/headless.h"
#include "tests/platform/platform_test_util.h"

using namespace platform_test;

namespace {

constexpr int IMAGE_W = 64, IMAGE_H = 48;
constexpr uint32_t BACK_PX = 0x000A0A0A, RED_PX = 0x00FF0000, GREEN_PX = 0x0000FF00, BLUE_PX = 0x000000FF;
constexpr uint32_t BLACK_PX = 0;

uint32_t ScreenAt(int x, int y) {
  int w = 0, h = 0;
  const std::vector<uint32_t> image = HeadlessWindowImage(&w, &h);
  EXPECT_EQ(w, IMAGE_W);
  EXPECT_EQ(h, IMAGE_H);
  return image.at(size_t(y) * size_t(w) + size_t(x));
}

LabelStyle Box(bool opaque) {
  LabelStyle style;
  style.opaque = opaque;
  return style;
}

class Composition : public testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    WindowShow(IMAGE_W, IMAGE_H, RgbOf(BACK_PX), nullptr);
  }
};

TEST_F(Composition, EmptyBeforeTheWindowIsShown) {
  HeadlessReset();
  SurfaceCreate(0, 0, 8, 8, {1, 2, 3}, true);
  EXPECT_TRUE(HeadlessWindowImage().empty());
}

struct Probe {
  int x, y;
  uint32_t expected;
};
struct Step {
  const char* what;
  std::function<void()> act;
  std::vector<Probe> probes;
};

TEST_F(Composition, EarlierControlsLieOnTopAndLabelsBeneathSurfaces) {
  // An opaque window label across the top, created before everything; surface A (created before B)
  // overlapping B; an opaque label of A that reaches past A's right edge into B.
  LabelCreate(WINDOW_ID, 0, 0, IMAGE_W, 10, "", Box(true));
  const SurfaceId a = SurfaceCreate(10, 0, 20, 20, RgbOf(BLUE_PX), true);
  const SurfaceId b = SurfaceCreate(20, 0, 20, 20, RgbOf(GREEN_PX), true);
  const LabelId onA = LabelCreate(a, 5, 12, 30, 4, "", Box(true));
  (void)b;
  const Step steps[] = {
      {"as created", [] {},
       {{2, 2, BLACK_PX}, {2, 15, BACK_PX}, {12, 2, BLUE_PX}, {25, 2, BLUE_PX}, {35, 2, GREEN_PX}, {16, 13, BLACK_PX},
        {29, 13, BLACK_PX}, {30, 13, GREEN_PX}, {35, 25, BACK_PX}}},
      {"A hidden", [&] { SurfaceShow(a, false); },
       {{12, 2, BLACK_PX}, {25, 2, GREEN_PX}, {16, 13, BACK_PX}, {25, 13, GREEN_PX}}},
      {"A moved right while hidden", [&] { SurfaceSetLeft(a, 40); }, {{45, 2, BLACK_PX}, {25, 2, GREEN_PX}}},
      {"A shown at its new place", [&] { SurfaceShow(a, true); },
       {{12, 2, BLACK_PX}, {25, 2, GREEN_PX}, {45, 2, BLUE_PX}, {45, 13, BLACK_PX}, {60, 13, BACK_PX}}},
      {"A moved over B again", [&] { SurfaceSetLeft(a, 15); },
       {{50, 2, BLACK_PX}, {50, 13, BACK_PX}, {16, 2, BLUE_PX}, {34, 2, BLUE_PX}, {36, 2, GREEN_PX}, {21, 13, BLACK_PX}, {36, 13, GREEN_PX}}},
      {"label of A hidden", [&] { LabelShow(onA, false); }, {{21, 13, BLUE_PX}, {34, 13, BLUE_PX}}},
  };
  for (const Step& step : steps) {
    step.act();
    for (const Probe& p : step.probes)
      EXPECT_EQ(ScreenAt(p.x, p.y), p.expected) << step.what << " at (" << p.x << ", " << p.y << ")";
  }
}

TEST_F(Composition, DrawingReachesTheScreenOnlyWhenRefreshed) {
  const SurfaceId field = SurfaceCreate(8, 8, 32, 24, RgbOf(RED_PX), true);
  const SurfaceId paint = SurfaceCreate(100, 0, 32, 24, RgbOf(GREEN_PX), false);
  EXPECT_EQ(ScreenAt(8, 8), RED_PX);
  BitBlt(field, 0, 0, 4, 4, paint, 0, 0, SRCCOPY);
  DoEvents();
  EXPECT_EQ(ScreenAt(8, 8), RED_PX) << "drawing is not an invalidation";
  SurfaceRefresh(field);
  EXPECT_EQ(ScreenAt(8, 8), GREEN_PX);
  EXPECT_EQ(ScreenAt(11, 11), GREEN_PX);
  EXPECT_EQ(ScreenAt(12, 8), RED_PX);
  EXPECT_EQ(SurfacePixels(field)[0], GREEN_PX);
}

TEST_F(Composition, AnInvalidationRepaintsOnlyItsOwnArea) {
  const SurfaceId field = SurfaceCreate(0, 0, IMAGE_W, IMAGE_H, RgbOf(RED_PX), true);
  const SurfaceId paint = SurfaceCreate(100, 0, 8, 8, RgbOf(GREEN_PX), false);
  const LabelId over = LabelCreate(field, 30, 30, 16, 16, "", Box(false), false);
  DoEvents();  // the loop paints the new surface
  BitBlt(field, 0, 0, 8, 8, paint, 0, 0, SRCCOPY);
  BitBlt(field, 32, 32, 8, 8, paint, 0, 0, SRCCOPY);
  LabelShow(over, true);  // a transparent, empty label: its box is repainted and shows what lies beneath
  EXPECT_EQ(ScreenAt(33, 33), GREEN_PX);
  EXPECT_EQ(ScreenAt(1, 1), RED_PX) << "drawn but neither refreshed nor repainted";
  SurfaceRefresh(field);
  EXPECT_EQ(ScreenAt(1, 1), GREEN_PX);
}

TEST_F(Composition, ClearAndShowAreRepaintedByTheLoopWithoutRefresh) {
  const SurfaceId field = SurfaceCreate(0, 0, 32, 32, RgbOf(RED_PX), true);
  const SurfaceId paint = SurfaceCreate(100, 0, 8, 8, RgbOf(GREEN_PX), false);
  BitBlt(field, 0, 0, 8, 8, paint, 0, 0, SRCCOPY);
  SurfaceRefresh(field);
  EXPECT_EQ(ScreenAt(0, 0), GREEN_PX);
  SurfaceClear(field);
  EXPECT_EQ(ScreenAt(0, 0), RED_PX);
  SurfaceShow(field, false);
  EXPECT_EQ(ScreenAt(0, 0), BACK_PX);
  EXPECT_FALSE(SurfaceVisible(field));
}

TEST_F(Composition, DrawingOnAHiddenSurfaceShowsWhenItIsShown) {
  const SurfaceId field = SurfaceCreate(0, 0, 32, 32, RgbOf(RED_PX), false);
  const SurfaceId paint = SurfaceCreate(100, 0, 8, 8, RgbOf(GREEN_PX), false);
  BitBlt(field, 0, 0, 8, 8, paint, 0, 0, SRCCOPY);
  SurfaceRefresh(field);
  EXPECT_EQ(ScreenAt(0, 0), BACK_PX);
  SurfaceShow(field, true);
  EXPECT_EQ(ScreenAt(0, 0), GREEN_PX);
  EXPECT_EQ(ScreenAt(9, 9), RED_PX);
}

TEST_F(Composition, ControlsCreatedBeforeTheWindowAppearWithIt) {
  HeadlessReset();
  SurfaceCreate(4, 4, 8, 8, RgbOf(BLUE_PX), true);
  WindowShow(IMAGE_W, IMAGE_H, RgbOf(BACK_PX), nullptr);
  EXPECT_EQ(ScreenAt(5, 5), BLUE_PX);
  EXPECT_EQ(ScreenAt(20, 20), BACK_PX);
}

TEST_F(Composition, InvalidHandlesAreIgnored) {
  const LabelId label = LabelCreate(WINDOW_ID, 0, 0, 4, 4, "x", Box(true));
  for (int bad : {0, -3, 77, label}) {
    SurfaceClear(bad);
    SurfaceRefresh(bad);
    SurfaceShow(bad, true);
    SurfaceSetLeft(bad, 3);
    SurfaceSetPicture(bad, 1, true);
    EXPECT_EQ(SurfacePixels(bad), nullptr);
    EXPECT_EQ(SurfaceWidth(bad), 0);
    EXPECT_FALSE(SurfaceVisible(bad));
  }
  for (int bad : {0, -3, 77}) {
    LabelSetText(bad, "y");
    LabelShow(bad, false);
    LabelRefresh(bad);
    EXPECT_EQ(LabelText(bad), "");
    EXPECT_FALSE(LabelVisible(bad));
  }
  EXPECT_EQ(LabelCreate(77, 0, 0, 4, 4, "", Box(true)), 0) << "no such container";
  EXPECT_EQ(LabelCreate(label, 0, 0, 4, 4, "", Box(true)), 0) << "a label contains nothing";
}

}  // namespace
