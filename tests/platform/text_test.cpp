// Label text: rendered in its colour inside its box, aligned, clipped, accents shown, rendered once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/common/text.h"
#include "platform/common/toolkit.h"
#include "platform/headless/headless.h"
#include "tests/platform/platform_test_util.h"

using namespace platform_test;

namespace {

constexpr int IMAGE_W = 240, IMAGE_H = 60;
constexpr uint32_t BACK = 0x00103050;

struct Ink {
  int minX = INT32_MAX, minY = INT32_MAX, maxX = -1, maxY = -1;
  int solid = 0;  // pixels exactly of the text colour
  int any = 0;    // pixels that are not the given ground
};

// The ink of the window image inside r: pixels that differ from `ground`.
Ink InkIn(const std::vector<uint32_t>& image, platform::Rect r, uint32_t ground, uint32_t colour) {
  Ink ink;
  for (int y = r.y; y < r.Bottom(); ++y)
    for (int x = r.x; x < r.Right(); ++x) {
      const uint32_t p = image[size_t(y) * IMAGE_W + x];
      if (p == ground) continue;
      ++ink.any;
      if (p == colour) ++ink.solid;
      ink.minX = std::min(ink.minX, x);
      ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y);
      ink.maxY = std::max(ink.maxY, y);
    }
  return ink;
}

LabelStyle Style(double points, Rgb colour, bool opaque, Align align) {
  LabelStyle s;
  s.points = points;
  s.colour = colour;
  s.opaque = opaque;
  s.align = align;
  return s;
}

class LabelRendering : public testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    WindowShow(IMAGE_W, IMAGE_H, RgbOf(BACK), nullptr);
  }
  // Everything outside r still shows the window background.
  static void ExpectNothingOutside(const std::vector<uint32_t>& image, platform::Rect r, uint32_t ground) {
    for (int y = 0; y < IMAGE_H; ++y)
      for (int x = 0; x < IMAGE_W; ++x)
        if (!(x >= r.x && x < r.Right() && y >= r.y && y < r.Bottom())) {
          ASSERT_EQ(image[size_t(y) * IMAGE_W + x], ground) << "(" << x << ", " << y << ")";
        }
  }
};

TEST_F(LabelRendering, OpaqueLabelShowsItsTextInItsColourOnBlackInsideItsBox) {
  const platform::Rect box{20, 10, 200, 29};
  const LabelId l = LabelCreate(WINDOW_ID, box.x, box.y, box.w, box.h, "ZAMPO MODIFIE",
                                Style(18, {255, 255, 0}, true, Align::Centre));
  std::vector<uint32_t> image = HeadlessWindowImage();
  ExpectNothingOutside(image, box, BACK);
  const Ink yellow = InkIn(image, box, 0, 0x00FFFF00);
  EXPECT_GT(yellow.solid, 100);
  for (int y = box.y; y < box.Bottom(); ++y)
    for (int x = box.x; x < box.Right(); ++x) {
      const uint32_t p = image[size_t(y) * IMAGE_W + x];
      ASSERT_TRUE((p & 0xFF) == 0 && (p >> 16) == ((p >> 8) & 0xFF)) << std::hex << p << " is no shade of yellow";
    }

  LabelSetColour(l, {255, 0, 0});  // repainted by the loop, no refresh needed
  image = HeadlessWindowImage();
  EXPECT_EQ(InkIn(image, box, 0, 0x00FF0000).solid, yellow.solid);
  EXPECT_EQ(InkIn(image, box, 0, 0x00FFFF00).solid, 0);
}

TEST_F(LabelRendering, TransparentLabelShowsItsContainerAroundTheGlyphs) {
  const uint32_t blue = 0x000000C0;
  const SurfaceId field = SurfaceCreate(0, 0, IMAGE_W, IMAGE_H, RgbOf(blue), true);
  const platform::Rect box{20, 10, 200, 33};
  LabelCreate(field, box.x, box.y, box.w, box.h, "PRET !", Style(18, {255, 255, 255}, false, Align::Centre));
  const std::vector<uint32_t> image = HeadlessWindowImage();
  const Ink white = InkIn(image, box, blue, 0x00FFFFFF);
  EXPECT_GT(white.solid, 50);
  EXPECT_EQ(InkIn(image, box, 0, 0).solid, 0) << "no black box behind a transparent label";
  ExpectNothingOutside(image, box, blue);
}

TEST_F(LabelRendering, SurfaceCoversAWindowLabelAndItsOwnLabelLiesOnIt) {
  const platform::Rect box{20, 10, 200, 29};
  LabelCreate(WINDOW_ID, box.x, box.y, box.w, box.h, "INSERER DES EUROS", Style(18, {255, 255, 255}, true, Align::Centre));
  const SurfaceId field = SurfaceCreate(0, 0, IMAGE_W, IMAGE_H, RgbOf(0x00400040), false);
  LabelCreate(field, box.x, box.y, box.w, box.h, "PRET !", Style(18, {255, 255, 0}, false, Align::Centre));
  EXPECT_GT(InkIn(HeadlessWindowImage(), box, 0, 0x00FFFFFF).solid, 50);
  SurfaceShow(field, true);
  const std::vector<uint32_t> image = HeadlessWindowImage();
  EXPECT_EQ(InkIn(image, box, 0x00400040, 0x00FFFFFF).solid, 0) << "the window's label is covered";
  EXPECT_GT(InkIn(image, box, 0x00400040, 0x00FFFF00).solid, 50) << "the surface's label is on top";
}

TEST_F(LabelRendering, AlignmentPlacesTheTextInItsBox) {
  const platform::Rect box{20, 10, 200, 29};
  struct Case {
    Align align;
    int lowest, highest;  // where the ink's reference point must lie
  } cases[] = {{Align::Left, box.x, box.x + 3}, {Align::Centre, box.x + 98, box.x + 102},
               {Align::Right, box.Right() - 4, box.Right() - 1}};
  for (const Case& c : cases) {
    HeadlessReset();
    WindowShow(IMAGE_W, IMAGE_H, RgbOf(BACK), nullptr);
    LabelCreate(WINDOW_ID, box.x, box.y, box.w, box.h, "SCORE", Style(15.75, {0, 255, 0}, true, c.align));
    const Ink ink = InkIn(HeadlessWindowImage(), box, 0, 0x0000FF00);
    ASSERT_GT(ink.solid, 0);
    const int point = c.align == Align::Left ? ink.minX : c.align == Align::Right ? ink.maxX : (ink.minX + ink.maxX) / 2;
    EXPECT_GE(point, c.lowest) << int(c.align);
    EXPECT_LE(point, c.highest) << int(c.align);
  }
}

TEST_F(LabelRendering, TextWiderThanItsBoxIsClippedToTheBox) {
  for (bool opaque : {true, false}) {
    for (Align align : {Align::Left, Align::Centre, Align::Right}) {
      HeadlessReset();
      WindowShow(IMAGE_W, IMAGE_H, RgbOf(BACK), nullptr);
      const platform::Rect box{100, 20, 40, 29};
      LabelCreate(WINDOW_ID, box.x, box.y, box.w, box.h, "WWWWWWWWWWWWWWWWWWWWWWWW ÉÉÉ ggg",
                  Style(18, {255, 255, 255}, opaque, align));
      const std::vector<uint32_t> image = HeadlessWindowImage();
      ExpectNothingOutside(image, box, BACK);
      EXPECT_GT(InkIn(image, box, opaque ? 0 : BACK, 0x00FFFFFF).solid, 20);
    }
  }
}

TEST_F(LabelRendering, AccentsShowAndTheBaselineDoesNotMove) {
  const platform::Rect box{20, 10, 200, 29};
  auto inkOf = [&](const char* text) {
    HeadlessReset();
    WindowShow(IMAGE_W, IMAGE_H, RgbOf(BACK), nullptr);
    LabelCreate(WINDOW_ID, box.x, box.y, box.w, box.h, text, Style(18, {255, 255, 255}, true, Align::Left));
    return HeadlessWindowImage();
  };
  const std::vector<uint32_t> plain = inkOf("Inserer"), accented = inkOf("Insérer");
  EXPECT_NE(plain, accented) << "the accent changes pixels";

  const Ink e = InkIn(inkOf("E"), box, 0, 0x00FFFFFF), acute = InkIn(inkOf("É"), box, 0, 0x00FFFFFF);
  ASSERT_GT(e.any, 0);
  EXPECT_EQ(acute.maxY, e.maxY) << "both stand on the same baseline";
  EXPECT_LT(acute.minY, e.minY) << "the accent is drawn above the letter";
}

TEST_F(LabelRendering, TheWindowsLabelBoxesHoldTheirText) {
  // The heights of the window's label boxes at each size. Each text is drawn in a box much taller than
  // that: its ink must not touch the box's top row (where a glyph reaching higher would be cut) and must
  // end inside the usual height.
  struct Case {
    double points;
    int boxHeight;
    const char* text;
  } cases[] = {{18, 29, "INSERER DES EUROS"},      {18, 25, "0 EURO"},
               {18, 33, "JOUEUR 1 PRET !"},        {15.75, 25, "MEILLEUR SCORE 1234567890"},
               {6.75, 13, "(I) Insérer un Euro   (Esc) Quitter"}};
  for (const Case& c : cases) {
    HeadlessReset();
    WindowShow(IMAGE_W, IMAGE_H, RgbOf(BACK), nullptr);
    const platform::Rect tall{0, 5, IMAGE_W, 50};
    LabelCreate(WINDOW_ID, tall.x, tall.y, tall.w, tall.h, c.text, Style(c.points, {255, 255, 255}, true, Align::Left));
    const Ink ink = InkIn(HeadlessWindowImage(), tall, 0, 0x00FFFFFF);
    ASSERT_GT(ink.any, 0) << c.text;
    EXPECT_GT(ink.minY, tall.y) << c.text;
    EXPECT_LT(ink.maxY, tall.y + c.boxHeight) << c.text;
  }
}

TEST_F(LabelRendering, TextIsRenderedOncePerChangeOfText) {
  const LabelId l = LabelCreate(WINDOW_ID, 0, 0, 200, 29, "0", Style(15.75, {0, 255, 0}, true, Align::Left));
  HeadlessWindowImage();
  const int64_t once = platform::gToolkit.stats.textRenders;
  EXPECT_EQ(once, 1);
  for (int i = 0; i < 20; ++i) {
    LabelRefresh(l);
    LabelSetText(l, "0");  // the same text
    LabelSetColour(l, i % 2 ? Rgb{255, 0, 0} : Rgb{0, 255, 0});
    HeadlessWindowImage();
  }
  EXPECT_EQ(platform::gToolkit.stats.textRenders, once);
  LabelSetText(l, "10");
  LabelRefresh(l);
  LabelRefresh(l);
  EXPECT_EQ(platform::gToolkit.stats.textRenders, once + 1);
  EXPECT_EQ(LabelText(l), "10");
}

TEST(Fonts, TahomaOrItsReplacementAtWholePixelSizes) {
  struct Case {
    double points;
    int pixels;
  } cases[] = {{18, 24}, {15.75, 21}, {6.75, 9}};
  for (const Case& c : cases) {
    platform::TextFont* font = platform::FontFor("Tahoma", c.points);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(platform::FontPixels(font), c.pixels);
  }
  // Which files the system gives: linux_system_test.cpp, windows_system_test.cpp.
  platform::TextFont* missing = platform::FontFor("No Such Face Anywhere", 18);
  ASSERT_NE(missing, nullptr) << "a missing face falls back to an installed one";
}

}  // namespace
