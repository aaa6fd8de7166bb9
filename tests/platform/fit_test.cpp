// Texts in a face wider than the one the label boxes were made for: drawn smaller, whole, on their line.
// DejaVu Sans stands for such a face: it is what the game falls back to without Tahoma.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/common/text.h"
#include "platform/headless/headless.h"
#include "tests/platform/platform_test_util.h"

using namespace platform_test;

namespace {

constexpr int IMAGE_W = 1000, IMAGE_H = 40;  // room for the texts at their full size
constexpr const char* WIDER_FACE = "DejaVu Sans";
constexpr Rgb RED_INK{255, 0, 0}, WHITE_INK{255, 255, 255};
constexpr const char* KEYS =
    "(I) Insérer un Euro   (1) 1 Joueur   (2) 2 Joueurs   (P) Choix du Zampo   (V) Vitesse   (Esc) Quitter";

struct Ink {
  int minX = INT_MAX, maxX = -1, minY = INT_MAX, maxY = -1;
  int Width() const { return maxX - minX + 1; }
};

// Where pixels of the colour, white or red, lie in the window image (any shade of it, as anti-aliasing
// gives on black).
Ink InkOf(uint32_t colour) {
  const std::vector<uint32_t> image = HeadlessWindowImage();
  Ink ink;
  for (int y = 0; y < IMAGE_H; ++y)
    for (int x = 0; x < IMAGE_W; ++x) {
      const uint32_t p = image[size_t(y) * IMAGE_W + size_t(x)];
      const uint32_t r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
      const bool shade = colour == 0x00FFFFFF ? r == g && g == b : g == 0 && b == 0;
      if (p == 0 || !shade) continue;
      ink.minX = std::min(ink.minX, x);
      ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y);
      ink.maxY = std::max(ink.maxY, y);
    }
  return ink;
}

LabelStyle Face(double points, Rgb colour, Align align) { return LabelStyle{WIDER_FACE, points, colour, true, align}; }

class WiderFace : public testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  static void Fresh() {
    HeadlessReset();
    WindowShow(IMAGE_W, IMAGE_H, {0, 0, 0}, nullptr);
  }
};

// The score line: the high score's box (created first, so on top) covers the left end of the box of
// "MEILLEUR SCORE", whose text is right-aligned.
TEST_F(WiderFace, MeilleurScoreShowsWholeBesideTheHighScore) {
  LabelCreate(WINDOW_ID, 0, 0, IMAGE_W, 25, "MEILLEUR SCORE", Face(15.75, WHITE_INK, Align::Right));
  const Ink free = InkOf(0x00FFFFFF);
  ASSERT_GT(free.Width(), 445 - 273) << "the face is not wider: the fixture shows nothing";

  Fresh();
  LabelCreate(WINDOW_ID, 176, 0, 97, 25, "10000", Face(15.75, RED_INK, Align::Right));
  LabelCreate(WINDOW_ID, 252, 0, 193, 25, "MEILLEUR SCORE", Face(15.75, WHITE_INK, Align::Right));
  const Ink fitted = InkOf(0x00FFFFFF);
  EXPECT_GT(fitted.minX, 273) << "the M runs under the high score's box";
  EXPECT_LT(fitted.maxX, 445);
  EXPECT_EQ(fitted.maxY, free.maxY) << "the smaller text stands on the line's baseline";
  EXPECT_GT(fitted.Width(), free.Width() * 3 / 4) << "no smaller than it needs";
  const Ink high = InkOf(0x00FF0000);
  EXPECT_LT(high.maxX, 273);
  EXPECT_GT(high.Width(), 30) << "the high score itself is untouched";
}

TEST_F(WiderFace, TheKeyLineShowsFromItsFirstLetterToItsLast) {
  LabelCreate(WINDOW_ID, 0, 16, IMAGE_W, 13, KEYS, Face(6.75, WHITE_INK, Align::Left));
  const Ink free = InkOf(0x00FFFFFF);
  ASSERT_GT(free.Width(), 441) << "the face is not wider: the fixture shows nothing";

  Fresh();
  LabelCreate(WINDOW_ID, 0, 16, 441, 13, KEYS, Face(6.75, WHITE_INK, Align::Centre));
  const Ink fitted = InkOf(0x00FFFFFF);
  EXPECT_GT(fitted.minX, 0) << "\"(I)\" is cut at the left edge";
  EXPECT_LT(fitted.maxX, 440) << "\"Quitter\" is cut at the right edge";
  EXPECT_GT(fitted.Width(), 441 * 3 / 4);
  EXPECT_LE(fitted.maxY, free.maxY);
}

TEST_F(WiderFace, ATextThatFitsKeepsItsSize) {
  // The same text with room to spare, and with a neighbour on top that stays clear of it.
  LabelCreate(WINDOW_ID, 0, 0, IMAGE_W, 25, "SCORE", Face(15.75, WHITE_INK, Align::Left));
  const Ink alone = InkOf(0x00FFFFFF);
  Fresh();
  LabelCreate(WINDOW_ID, 90, 0, 100, 25, "0", Face(15.75, RED_INK, Align::Right));
  LabelCreate(WINDOW_ID, 0, 0, 100, 25, "SCORE", Face(15.75, WHITE_INK, Align::Left));
  const Ink beside = InkOf(0x00FFFFFF);
  EXPECT_EQ(beside.Width(), alone.Width());
  EXPECT_EQ(beside.minY, alone.minY);
}

}  // namespace

// The size a text is drawn at in a box of each width, against every size of the face tried by hand: the
// largest that fits, the font's own when it fits exactly, and never one smaller than needed.
TEST(RenderTextToFit, TheLargestSizeThatFitsEvenWhenItFitsExactly) {
  platform::TextFont* font = platform::FontFor(WIDER_FACE, 15.75);
  ASSERT_NE(font, nullptr);
  const int full = platform::FontPixels(font);
  const std::string text = "MEILLEUR SCORE";
  // Each size's width, as it renders; index = pixel size.
  std::vector<int> widthAt(size_t(full) + 1, 0);
  for (int pixels = (full + 1) / 2; pixels <= full; ++pixels) {
    platform::TextFont* sized = platform::FontFor(WIDER_FACE, pixels * 72.0 / 96.0);
    ASSERT_EQ(platform::FontPixels(sized), pixels);
    widthAt[size_t(pixels)] = platform::RenderText(sized, text).width;
  }
  ASSERT_LT(widthAt[size_t(full) - 3], widthAt[size_t(full)]) << "the sizes do not differ: the fixture shows nothing";

  // Every box width from the smallest size's width to the full one, so that each size is the answer for
  // some box, and each exactly as wide as some box.
  for (int box = widthAt[size_t(full + 1) / 2]; box <= widthAt[size_t(full)] + 1; ++box) {
    int expected = full;
    while (expected > (full + 1) / 2 && widthAt[size_t(expected)] > box) --expected;
    const platform::TextImage drawn = platform::RenderTextToFit(font, text, box);
    EXPECT_EQ(drawn.width, widthAt[size_t(expected)])
        << "a box " << box << " pixels wide: the largest size that fits is " << expected << " pixels";
  }
}
