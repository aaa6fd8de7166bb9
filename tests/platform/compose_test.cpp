// The window image: z-order of the window's labels and surfaces, and what reaches the screen when.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/headless/headless.h"
#include "tests/platform/platform_test_util.h"

using namespace platform_test;

namespace {

constexpr int kW = 64, kH = 48;
constexpr uint32_t kBack = 0x000A0A0A, kRed = 0x00FF0000, kGreen = 0x0000FF00, kBlue = 0x000000FF;
constexpr uint32_t kBlack = 0;

uint32_t ScreenAt(int x, int y) {
  int w = 0, h = 0;
  const std::vector<uint32_t> image = HeadlessWindowImage(&w, &h);
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);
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
    WindowShow(kW, kH, RgbOf(kBack), nullptr);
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
  LabelCreate(kWindow, 0, 0, kW, 10, "", Box(true));
  const SurfaceId a = SurfaceCreate(10, 0, 20, 20, RgbOf(kBlue), true);
  const SurfaceId b = SurfaceCreate(20, 0, 20, 20, RgbOf(kGreen), true);
  const LabelId onA = LabelCreate(a, 5, 12, 30, 4, "", Box(true));
  (void)b;
  const Step steps[] = {
      {"as created", [] {},
       {{2, 2, kBlack}, {2, 15, kBack}, {12, 2, kBlue}, {25, 2, kBlue}, {35, 2, kGreen}, {16, 13, kBlack},
        {29, 13, kBlack}, {30, 13, kGreen}, {35, 25, kBack}}},
      {"A hidden", [&] { SurfaceShow(a, false); },
       {{12, 2, kBlack}, {25, 2, kGreen}, {16, 13, kBack}, {25, 13, kGreen}}},
      {"A moved right while hidden", [&] { SurfaceSetLeft(a, 40); }, {{45, 2, kBlack}, {25, 2, kGreen}}},
      {"A shown at its new place", [&] { SurfaceShow(a, true); },
       {{12, 2, kBlack}, {25, 2, kGreen}, {45, 2, kBlue}, {45, 13, kBlack}, {60, 13, kBack}}},
      {"A moved over B again", [&] { SurfaceSetLeft(a, 15); },
       {{50, 2, kBlack}, {50, 13, kBack}, {16, 2, kBlue}, {34, 2, kBlue}, {36, 2, kGreen}, {21, 13, kBlack}, {36, 13, kGreen}}},
      {"label of A hidden", [&] { LabelShow(onA, false); }, {{21, 13, kBlue}, {34, 13, kBlue}}},
  };
  for (const Step& step : steps) {
    step.act();
    for (const Probe& p : step.probes)
      EXPECT_EQ(ScreenAt(p.x, p.y), p.expected) << step.what << " at (" << p.x << ", " << p.y << ")";
  }
}

TEST_F(Composition, DrawingReachesTheScreenOnlyWhenRefreshed) {
  const SurfaceId field = SurfaceCreate(8, 8, 32, 24, RgbOf(kRed), true);
  const SurfaceId paint = SurfaceCreate(100, 0, 32, 24, RgbOf(kGreen), false);
  EXPECT_EQ(ScreenAt(8, 8), kRed);
  BitBlt(field, 0, 0, 4, 4, paint, 0, 0, SRCCOPY);
  DoEvents();
  EXPECT_EQ(ScreenAt(8, 8), kRed) << "drawing is not an invalidation";
  SurfaceRefresh(field);
  EXPECT_EQ(ScreenAt(8, 8), kGreen);
  EXPECT_EQ(ScreenAt(11, 11), kGreen);
  EXPECT_EQ(ScreenAt(12, 8), kRed);
  EXPECT_EQ(SurfacePixels(field)[0], kGreen);
}

TEST_F(Composition, AnInvalidationRepaintsOnlyItsOwnArea) {
  const SurfaceId field = SurfaceCreate(0, 0, kW, kH, RgbOf(kRed), true);
  const SurfaceId paint = SurfaceCreate(100, 0, 8, 8, RgbOf(kGreen), false);
  const LabelId over = LabelCreate(field, 30, 30, 16, 16, "", Box(false), false);
  DoEvents();  // the loop paints the new surface
  BitBlt(field, 0, 0, 8, 8, paint, 0, 0, SRCCOPY);
  BitBlt(field, 32, 32, 8, 8, paint, 0, 0, SRCCOPY);
  LabelShow(over, true);  // a transparent, empty label: its box is repainted and shows what lies beneath
  EXPECT_EQ(ScreenAt(33, 33), kGreen);
  EXPECT_EQ(ScreenAt(1, 1), kRed) << "drawn but neither refreshed nor repainted";
  SurfaceRefresh(field);
  EXPECT_EQ(ScreenAt(1, 1), kGreen);
}

TEST_F(Composition, ClearAndShowAreRepaintedByTheLoopWithoutRefresh) {
  const SurfaceId field = SurfaceCreate(0, 0, 32, 32, RgbOf(kRed), true);
  const SurfaceId paint = SurfaceCreate(100, 0, 8, 8, RgbOf(kGreen), false);
  BitBlt(field, 0, 0, 8, 8, paint, 0, 0, SRCCOPY);
  SurfaceRefresh(field);
  EXPECT_EQ(ScreenAt(0, 0), kGreen);
  SurfaceClear(field);
  EXPECT_EQ(ScreenAt(0, 0), kRed);
  SurfaceShow(field, false);
  EXPECT_EQ(ScreenAt(0, 0), kBack);
  EXPECT_FALSE(SurfaceVisible(field));
}

TEST_F(Composition, DrawingOnAHiddenSurfaceShowsWhenItIsShown) {
  const SurfaceId field = SurfaceCreate(0, 0, 32, 32, RgbOf(kRed), false);
  const SurfaceId paint = SurfaceCreate(100, 0, 8, 8, RgbOf(kGreen), false);
  BitBlt(field, 0, 0, 8, 8, paint, 0, 0, SRCCOPY);
  SurfaceRefresh(field);
  EXPECT_EQ(ScreenAt(0, 0), kBack);
  SurfaceShow(field, true);
  EXPECT_EQ(ScreenAt(0, 0), kGreen);
  EXPECT_EQ(ScreenAt(9, 9), kRed);
}

TEST_F(Composition, ControlsCreatedBeforeTheWindowAppearWithIt) {
  HeadlessReset();
  SurfaceCreate(4, 4, 8, 8, RgbOf(kBlue), true);
  WindowShow(kW, kH, RgbOf(kBack), nullptr);
  EXPECT_EQ(ScreenAt(5, 5), kBlue);
  EXPECT_EQ(ScreenAt(20, 20), kBack);
}

TEST_F(Composition, InvalidHandlesAreIgnored) {
  const LabelId label = LabelCreate(kWindow, 0, 0, 4, 4, "x", Box(true));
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
