// The window on a bigger screen: the desktop's scale, where the picture and the window go, the
// enlargement of changed rectangles into k x k blocks, and the sharp fit that fills a full screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/common/scale.h"

using platform::DesktopScale;
using platform::FilledFit;
using platform::FitPicture;
using platform::Image;
using platform::LayoutPicture;
using platform::PictureLayout;
using platform::PixelView;
using platform::Rect;

namespace {

constexpr int GAME_W = 448, GAME_H = 553;  // the game's window

TEST(DesktopScale, FromXftDpiOrGdkScaleLoweredUntilTheWindowFits) {
  struct Case {
    const char* what;
    double dpi;
    const char* gdk;
    int usableW, usableH;
    int scale;
  } cases[] = {
      {"no resource", 0, "", 3840, 2160, 1},
      {"96 dpi", 96, "", 3840, 2160, 1},
      // The nearest whole scale, halves up: 125 % gives 1, 150 % and 175 % give 2, 250 % gives 3.
      {"120 dpi, 125 %", 120, "", 3840, 2160, 1},
      {"144 dpi, 150 %", 144, "", 3840, 2160, 2},
      {"168 dpi, 175 %", 168, "", 3840, 2160, 2},
      {"just under 150 %", 143.9, "", 3840, 2160, 1},
      {"240 dpi, 250 %", 240, "", 3840, 2160, 3},
      {"168 dpi on a 1200-line screen: 1106 lines fit", 168, "", 1920, 1200, 2},
      {"144 dpi on a 1080-line screen: lowered to 1", 144, "", 1920, 1080, 1},
      {"192 dpi", 192, "", 3840, 2160, 2},
      {"288 dpi", 288, "", 3840, 2160, 3},
      {"192 dpi on a 1080-line screen: 1106 lines do not fit", 192, "", 1920, 1080, 1},
      {"288 dpi lowered to what fits", 288, "", 2560, 1440, 2},
      {"GDK_SCALE wins over the resource", 96, "2", 3840, 2160, 2},
      {"GDK_SCALE lowered too", 96, "3", 2560, 1440, 2},
      {"GDK_SCALE 0 is no scale", 192, "0", 3840, 2160, 2},
      {"GDK_SCALE not a number", 192, "2x", 3840, 2160, 2},
      {"a huge dpi stops at 8", 96 * 20, "", 100000, 100000, 8},
      {"a screen smaller than the window still gives 1", 192, "", 640, 480, 1},
      // A work area exactly the size of the scaled window holds it: nothing is lowered.
      {"a work area exactly 2 windows wide and high", 192, "", 2 * GAME_W, 2 * GAME_H, 2},
      {"a work area exactly 3 windows high", 288, "", 3840, 3 * GAME_H, 3},
      {"a work area exactly 3 windows wide", 288, "", 3 * GAME_W, 2160, 3},
      {"one line less than 3 windows high", 288, "", 3840, 3 * GAME_H - 1, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(DesktopScale(c.dpi, c.gdk, c.usableW, c.usableH, GAME_W, GAME_H), c.scale) << c.what;
}

// The window's size in the units of a Wayland output whose scale may be fractional: a whole number of
// pixels wherever the compositor puts it, that holds the picture at its whole scale with a few pixels to
// spare at most (the margin).
TEST(UnitsFor, AWholeNumberOfPixelsThatHoldsThePicture) {
  struct Case {
    double perUnit;
    int pixels, units;
  } cases[] = {
      {1, 448, 448},     {1, 553, 553},     // X11, and a Wayland output of scale 1
      {1.25, 448, 360},  {1.25, 553, 444},  // 125 %, scale 1: 450 x 555 pixels, as 552.5 is none
      {1.5, 896, 598},   {1.5, 1106, 738},  // 150 %, scale 2: 897 x 1107
      {1.75, 896, 512},  {1.75, 1106, 632}, // 175 %, scale 2: exact
      {2, 896, 448},     {2, 1659, 830},    // scale 3 at 200 %: 553 lines in whole units, 1660 pixels
      {2.5, 1344, 538},  {2.5, 1659, 664},  // 250 %, scale 3: 1345 x 1660
      {1.5, 1, 2},       {1.5, 0, 0},
  };
  for (const Case& c : cases) {
    const int units = platform::UnitsFor(c.pixels, c.perUnit);
    EXPECT_EQ(units, c.units) << c.pixels << " pixels at " << c.perUnit;
    const double buffer = units * c.perUnit;
    EXPECT_EQ(buffer, std::round(buffer)) << c.pixels << " pixels at " << c.perUnit << ": not a whole number";
    EXPECT_GE(buffer, c.pixels) << c.pixels << " pixels at " << c.perUnit;
    EXPECT_LE(buffer - c.pixels, 4) << c.pixels << " pixels at " << c.perUnit;
  }
}

TEST(LayoutPicture, WholeScaleCentredNeverAboveTheTopLeft) {
  struct Case {
    const char* what;
    int screenW, screenH, scale;
    PictureLayout layout;
  } cases[] = {
      {"the window at scale 1", GAME_W, GAME_H, 1, {1, 0, 0}},
      {"the window at scale 3", 3 * GAME_W, 3 * GAME_H, 3, {3, 0, 0}},
      {"full screen 1920 x 1080: 553 x 2 lines do not fit", 1920, 1080, 1920, {1, 736, 263}},
      {"full screen 3840 x 2160", 3840, 2160, 3840, {3, 1248, 250}},
      {"full screen 2560 x 1600", 2560, 1600, 2560, {2, 832, 247}},
      {"a window the window manager made smaller", 1000, 1200, 3, {2, 52, 47}},
      {"a screen lower than the picture", 640, 480, 1, {1, 96, 0}},
      {"a screen smaller than the picture", 400, 480, 1, {1, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(LayoutPicture(c.screenW, c.screenH, GAME_W, GAME_H, c.scale), c.layout) << c.what;
}

TEST(PlaceWindow, CentredButNeverAboveOrLeftOfTheUsableArea) {
  struct Case {
    const char* what;
    Rect screen, usable;
    int w, h, x, y;
  } cases[] = {
      {"1024 x 768, as SDL centres", {0, 0, 1024, 768}, {0, 0, 1024, 768}, GAME_W, GAME_H, 288, 107},
      {"640 x 480: the top stays on the screen", {0, 0, 640, 480}, {0, 0, 640, 480}, GAME_W, GAME_H, 96, 0},
      {"a panel at the top of a low screen", {0, 0, 640, 480}, {0, 32, 640, 448}, GAME_W, GAME_H, 96, 32},
      {"a dock on the left of a narrow screen", {0, 0, 480, 768}, {64, 0, 416, 768}, GAME_W, GAME_H, 64, 107},
      {"a dock on the left, the window clear of it", {0, 0, 1024, 768}, {64, 0, 960, 768}, GAME_W, GAME_H, 288, 107},
      {"a dock on the left and a panel at the top", {0, 0, 480, 480}, {48, 24, 432, 456}, GAME_W, GAME_H, 48, 24},
      {"a window wider and taller than the screen", {0, 0, 800, 600}, {0, 0, 800, 600}, 3 * GAME_W, 3 * GAME_H, 0, 0},
      {"a screen left of the first one", {-1920, 0, 1920, 1080}, {-1920, 0, 1920, 1080}, GAME_W, GAME_H, -1184, 263},
  };
  for (const Case& c : cases) {
    int x = -1, y = -1;
    platform::PlaceWindow(c.screen, c.usable, c.w, c.h, &x, &y);
    EXPECT_EQ(x, c.x) << c.what;
    EXPECT_EQ(y, c.y) << c.what;
  }
}

// A picture whose every pixel differs from its neighbours, and a screen to scale it onto.
struct Scaling : testing::Test {
  static constexpr int PW = 7, PH = 5;
  static constexpr uint32_t UNTOUCHED = 0xDEADBEEF;
  Image picture;
  std::vector<uint32_t> pixels;
  PixelView screen;

  void SetUp() override {
    picture.Resize(PW, PH, 0);
    for (int i = 0; i < PW * PH; ++i) picture.pixels[size_t(i)] = 0x00010203u * uint32_t(i + 1);
  }
  void MakeScreen(int w, int h) {
    pixels.assign(size_t(w) * size_t(h), UNTOUCHED);
    screen = {pixels.data(), w, h, w};
  }
  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(screen.pitch) + size_t(x)]; }
};

TEST_F(Scaling, EveryPixelOfTheRectangleBecomesABlockAndNothingElseChanges) {
  const PictureLayout layout{3, 5, 2};
  MakeScreen(5 + 3 * PW + 4, 2 + 3 * PH + 4);
  const Rect r{2, 1, 3, 3};
  const Rect written = platform::ScaleRect(screen, layout, picture, r);
  EXPECT_EQ(written, (Rect{5 + 6, 2 + 3, 9, 9}));
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x) {
      const bool inside = x >= written.x && x < written.Right() && y >= written.y && y < written.Bottom();
      const uint32_t want = inside ? picture.pixels[size_t((y - 2) / 3) * PW + size_t((x - 5) / 3)] : UNTOUCHED;
      ASSERT_EQ(At(x, y), want) << "(" << x << ", " << y << ")";
    }
}

TEST_F(Scaling, RectanglesScaledOneByOneLeaveNoSeamBetweenThem) {
  const PictureLayout layout{2, 1, 1};
  MakeScreen(2 + 2 * PW, 2 + 2 * PH);
  platform::ScaleRect(screen, layout, picture, picture.Area());
  const std::vector<uint32_t> whole = pixels;
  MakeScreen(2 + 2 * PW, 2 + 2 * PH);
  // Four rectangles that tile the picture, meeting at odd places.
  for (const Rect& r : {Rect{0, 0, 3, 2}, Rect{3, 0, 4, 2}, Rect{0, 2, 5, 3}, Rect{5, 2, 2, 3}})
    platform::ScaleRect(screen, layout, picture, r);
  EXPECT_EQ(pixels, whole);
}

TEST_F(Scaling, ClippedToPictureAndScreenWithoutHalfBlocks) {
  const PictureLayout layout{4, 0, 0};
  MakeScreen(4 * 3 + 2, 4 * 2 + 3);  // room for 3 x 2 whole blocks and parts of more
  const Rect written = platform::ScaleRect(screen, layout, picture, {-5, -5, 100, 100});
  EXPECT_EQ(written, (Rect{0, 0, 12, 8}));
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x)
      if (x >= 12 || y >= 8) {
        ASSERT_EQ(At(x, y), UNTOUCHED) << "(" << x << ", " << y << ")";
      }
  EXPECT_TRUE(platform::ScaleRect(screen, layout, picture, {PW, 0, 3, 3}).Empty()) << "outside the picture";
}

TEST(FitPicture, AsLargeAsTheScreenAllowsCentredOnTheNextWholeScale) {
  struct Case {
    const char* what;
    int screenW, screenH;
    Rect place;
    int scale;
    bool whole;
  } cases[] = {
      {"1920 x 1080: 448 x 1080 / 553 = 874.9", 1920, 1080, {522, 0, 875, 1080}, 2, false},
      {"3840 x 2160", 3840, 2160, {1045, 0, 1750, 2160}, 4, false},
      {"1106 lines: scale 2 exactly", 1920, 1106, {512, 0, 896, 1106}, 2, true},
      {"the window at scale 3 exactly", 3 * GAME_W, 3 * GAME_H, {0, 0, 3 * GAME_W, 3 * GAME_H}, 3, true},
      {"a portrait screen: the width decides", 1080, 1920, {0, 293, 1080, 1333}, 3, false},
      {"a screen lower than the picture: scale 1, top on the screen", 640, 480, {96, 0, GAME_W, GAME_H}, 1, true},
  };
  for (const Case& c : cases) {
    const FilledFit fit = FitPicture(c.screenW, c.screenH, GAME_W, GAME_H);
    EXPECT_EQ(fit.place, c.place) << c.what;
    EXPECT_EQ(fit.scale, c.scale) << c.what;
    EXPECT_EQ(platform::IsWholeScale(fit), c.whole) << c.what;
    EXPECT_EQ(fit.columns.size(), size_t(c.place.w)) << c.what;
    EXPECT_EQ(fit.rows.size(), size_t(c.place.h)) << c.what;
  }
}

// The game's picture filtered onto a full screen of its own.
struct Filling : testing::Test {
  static constexpr uint32_t UNTOUCHED = 0xDEADBEEF;
  FilledFit fit;
  Image picture;
  std::vector<uint32_t> pixels;
  PixelView screen;

  // Every pixel a colour drawn from a fixed seed, so that neighbours differ and a pixel taken from the
  // wrong place shows.
  void Open(int screenW, int screenH) {
    fit = FitPicture(screenW, screenH, GAME_W, GAME_H);
    picture.Resize(GAME_W, GAME_H, 0);
    std::srand(7);
    for (uint32_t& p : picture.pixels) p = uint32_t(std::rand()) & 0x00FFFFFF;
    pixels.assign(size_t(screenW) * size_t(screenH), UNTOUCHED);
    screen = {pixels.data(), screenW, screenH, screenW};
  }
  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(screen.pitch) + size_t(x)]; }
  // The picture's pixels [*from, *to) that output pixel o of a line of `out` covers, for n picture pixels.
  static void Footprint(int o, int out, int n, int* from, int* to) {
    *from = int(int64_t(o) * n / out);
    *to = int((int64_t(o + 1) * n + out - 1) / out);
  }
};

TEST_F(Filling, InsideEachGamePixelItsOwnColourAndAtItsEdgesOnlyItsNeighbours) {
  for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}, std::pair{1080, 1920}}) {
    Open(w, h);
    EXPECT_EQ(platform::FilterRect(screen, fit, picture, picture.Area()), fit.place);
    for (int y = 0; y < fit.place.h; ++y) {
      int y0, y1;
      Footprint(y, fit.place.h, GAME_H, &y0, &y1);
      for (int x = 0; x < fit.place.w; ++x) {
        int x0, x1;
        Footprint(x, fit.place.w, GAME_W, &x0, &x1);
        const uint32_t got = At(fit.place.x + x, fit.place.y + y);
        // Sharp: a plain bilinear fit would blur these too, with the neighbours on the side of its centre.
        if (x1 - x0 == 1 && y1 - y0 == 1) {
          ASSERT_EQ(got, picture.pixels[size_t(y0) * GAME_W + size_t(x0)])
              << w << " x " << h << ": (" << x << ", " << y << ") lies inside one game pixel";
          continue;
        }
        // Where game pixels meet, each channel lies between those of the pixels met (give or take the
        // rounding of the two passes).
        for (int shift : {0, 8, 16}) {
          int lo = 255, hi = 0;
          for (int py = y0; py < y1; ++py)
            for (int px = x0; px < x1; ++px) {
              const int c = int(picture.pixels[size_t(py) * GAME_W + size_t(px)] >> shift) & 0xFF;
              lo = std::min(lo, c);
              hi = std::max(hi, c);
            }
          const int c = int(got >> shift) & 0xFF;
          ASSERT_TRUE(c >= lo - 1 && c <= hi + 1) << w << " x " << h << ": (" << x << ", " << y << ")";
        }
      }
    }
    // Nothing around the picture is written.
    for (int y = 0; y < h; y += 7)
      for (int x = 0; x < w; x += 3)
        if (x < fit.place.x || x >= fit.place.Right() || y < fit.place.y || y >= fit.place.Bottom()) {
          ASSERT_EQ(At(x, y), UNTOUCHED) << "(" << x << ", " << y << ")";
        }
  }
}

TEST_F(Filling, EveryColumnAndRowOfTheGameGetsTheSameWidth) {
  // One white game column (or row) in four, black between them, shows how wide each comes out: its light,
  // summed across the screen. A nearest-neighbour fit on 1080 lines makes some rows 1 pixel high and their
  // neighbours 2.
  for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
    Open(w, h);
    for (bool columns : {true, false}) {
      const int n = columns ? GAME_W : GAME_H, out = columns ? fit.place.w : fit.place.h;
      const double ratio = double(out) / n;
      for (int phase = 0; phase < 4; ++phase) {
        for (int y = 0; y < GAME_H; ++y)
          for (int x = 0; x < GAME_W; ++x)
            picture.pixels[size_t(y) * GAME_W + size_t(x)] = (columns ? x : y) % 4 == phase ? 0xFFFFFF : 0;
        platform::FilterRect(screen, fit, picture, picture.Area());
        for (int i = phase; i < n; i += 4) {
          const int from = std::max(0, int(i * ratio) - 2), to = std::min(out, int((i + 1) * ratio) + 3);
          double light = 0;
          for (int o = from; o < to; ++o) {
            const uint32_t p = columns ? At(fit.place.x + o, fit.place.y + fit.place.h / 2)
                                       : At(fit.place.x + fit.place.w / 2, fit.place.y + o);
            light += double(p & 0xFF) / 255.0;
          }
          ASSERT_NEAR(light, ratio, 0.25) << w << " x " << h << (columns ? ": game column " : ": game row ") << i;
        }
      }
    }
  }
}

TEST_F(Filling, AWholeScaleIsThatScalePixelForPixel) {
  Open(1920, 1106);
  ASSERT_TRUE(platform::IsWholeScale(fit));
  platform::FilterRect(screen, fit, picture, picture.Area());
  const std::vector<uint32_t> filtered = pixels;
  pixels.assign(pixels.size(), UNTOUCHED);
  platform::ScaleRect(screen, {2, fit.place.x, fit.place.y}, picture, picture.Area());
  EXPECT_TRUE(filtered == pixels) << "the filter at scale 2 is not the picture in 2 x 2 blocks";
}

TEST_F(Filling, AChangedRectangleRefilteredAloneGivesTheWholePicture) {
  // The changed rectangles are filtered one by one, each into the screen rectangle that reads it: the
  // blends at its edges with the unchanged neighbours must come out as a whole refilter makes them.
  for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
    Open(w, h);
    platform::FilterRect(screen, fit, picture, picture.Area());
    // The second lies right under the first at other columns: its top rows read the picture rows that the
    // first one's bottom rows filtered last, across the first one's columns.
    const Rect changed[] = {{3, 5, 32, 32},   {300, 37, 20, 20},  {100, 200, 1, 1},
                            {0, 0, 448, 25},  {417, 520, 40, 40}, {31, 60, 7, 3}};
    for (const Rect& r : changed)
      for (int y = r.y; y < std::min(GAME_H, r.Bottom()); ++y)
        for (int x = r.x; x < std::min(GAME_W, r.Right()); ++x) picture.pixels[size_t(y) * GAME_W + size_t(x)] ^= 0x804020;
    std::vector<Rect> written;
    for (const Rect& r : changed) {
      written.push_back(platform::FilterRect(screen, fit, picture, r));
      EXPECT_EQ(written.back(), platform::FilteredRect(fit, r));
    }
    const std::vector<uint32_t> piecewise = pixels;
    platform::FilterRect(screen, fit, picture, picture.Area());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(piecewise[size_t(y) * size_t(w) + size_t(x)], At(x, y)) << w << " x " << h << ": (" << x << ", " << y << ")";
    // And no more than the footprint: one 32 x 32 change is a few pixels more than its scaled size.
    EXPECT_LE(written[0].w, int(32 * double(fit.place.w) / GAME_W) + 3);
    EXPECT_LE(written[0].h, int(32 * double(fit.place.h) / GAME_H) + 3);
  }
}

}  // namespace
