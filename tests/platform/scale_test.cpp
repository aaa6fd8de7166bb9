// The window on a bigger screen: the desktop's scale, where the picture and the window go, and the
// enlargement of changed rectangles into k x k blocks.
#include <gtest/gtest.h>

#include <vector>

#include "platform/common/scale.h"

using platform::DesktopScale;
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
      {"144 dpi rounds down", 144, "", 3840, 2160, 1},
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

}  // namespace
