// The level pictures: their geometry, walls only in wall tiles, and the arcade theme's reference look.
#include <gtest/gtest.h>

#include "shared/maze_layout.h"
#include "tests/assets/read_back.h"

namespace {

constexpr uint32_t BLUE = 0x0000FF, PINK = 0xFF93C7;

struct PictureSize {
  const char* name;
  int width, height;
};

TEST(Pictures, EveryPictureHasItsSizeAndTwentyFourBitsPerPixel) {
  const PictureSize pictures[] = {
      {"level1.bmp", 448, 496},
      {"levelold.bmp", 448, 496},
      {"zampopics.bmp", 256, 352},
      {"zampopicsold.bmp", 256, 352},
  };
  for (const PictureSize& p : pictures) {
    LoadedPicture picture = LoadPicture(AssetFolder() + p.name);
    ASSERT_TRUE(picture.loaded) << p.name;
    EXPECT_EQ(picture.width, p.width) << p.name;
    EXPECT_EQ(picture.height, p.height) << p.name;
    EXPECT_EQ(picture.bitsPerPixel, 24) << p.name;
  }
}

bool Wall(int r, int c) { return r >= 0 && r < 31 && c >= 0 && c < 28 && MazeRows[r][c] == 'W'; }

class LevelPicture : public testing::TestWithParam<const char*> {};

// The game wipes an eaten dot by copying its tile from the clean picture, so every open tile must be
// plain black, the tunnel and the pockets outside the walls included.
TEST_P(LevelPicture, NoColourInAnyTileThatIsNotAWall) {
  LoadedPicture picture = LoadPicture(AssetFolder() + GetParam());
  ASSERT_TRUE(picture.loaded);
  for (int r = 0; r < 31; ++r)
    for (int c = 0; c < 28; ++c) {
      if (Wall(r, c)) continue;
      int coloured = 0;
      for (int y = 16 * r; y < 16 * r + 16; ++y)
        for (int x = 16 * c; x < 16 * c + 16; ++x) coloured += picture.At(x, y) != BLACK;
      EXPECT_EQ(coloured, 0) << "tile row " << r << ", column " << c;
    }
}

// Every wall that faces an open tile shows on screen, whatever the theme's style.
TEST_P(LevelPicture, EveryWallTileBesideAnOpenTileShowsWallColour) {
  LoadedPicture picture = LoadPicture(AssetFolder() + GetParam());
  ASSERT_TRUE(picture.loaded);
  for (int r = 0; r < 31; ++r)
    for (int c = 0; c < 28; ++c) {
      if (!Wall(r, c)) continue;
      bool facesOpen = (r > 0 && !Wall(r - 1, c)) || (r < 30 && !Wall(r + 1, c)) || (c > 0 && !Wall(r, c - 1)) ||
                       (c < 27 && !Wall(r, c + 1));
      if (!facesOpen) continue;
      int coloured = 0;
      for (int y = 16 * r; y < 16 * r + 16; ++y)
        for (int x = 16 * c; x < 16 * c + 16; ++x) coloured += picture.At(x, y) != BLACK;
      EXPECT_GT(coloured, 0) << "tile row " << r << ", column " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(BothThemes, LevelPicture, testing::Values("level1.bmp", "levelold.bmp"));

struct Span {
  int x0, x1, y0, y1;  // inclusive
  uint32_t colour;     // every pixel of the span has it
};

// The arcade look's outer boundary: an outer line along the picture's edges and an inner line six pixels
// in, black between them, along stretches clear of the corners and of the walls that join the boundary.
TEST(OriginalLevel, OuterBoundaryIsADoubleLineAtItsPixelPlaces) {
  LoadedPicture picture = LoadPicture(AssetFolder() + "levelold.bmp");
  ASSERT_TRUE(picture.loaded);
  const Span spans[] = {
      // top, left of the wall that hangs from it
      {24, 196, 0, 1, BLUE}, {24, 196, 2, 5, BLACK}, {24, 196, 6, 7, BLUE}, {24, 196, 8, 15, BLACK},
      // top, right of it
      {252, 424, 0, 1, BLUE}, {252, 424, 2, 5, BLACK}, {252, 424, 6, 7, BLUE},
      // bottom
      {24, 424, 494, 495, BLUE}, {24, 424, 490, 493, BLACK}, {24, 424, 488, 489, BLUE}, {24, 424, 480, 487, BLACK},
      // left, above the side pockets and below them
      {0, 1, 24, 136, BLUE}, {2, 5, 24, 136, BLACK}, {6, 7, 24, 136, BLUE}, {8, 15, 24, 136, BLACK},
      {0, 1, 328, 376, BLUE}, {2, 5, 328, 376, BLACK}, {6, 7, 328, 376, BLUE},
      // right, the same
      {446, 447, 24, 136, BLUE}, {442, 445, 24, 136, BLACK}, {440, 441, 24, 136, BLUE}, {432, 439, 24, 136, BLACK},
      {446, 447, 328, 376, BLUE}, {442, 445, 328, 376, BLACK}, {440, 441, 328, 376, BLUE},
  };
  for (const Span& s : spans)
    for (int y = s.y0; y <= s.y1; ++y)
      for (int x = s.x0; x <= s.x1; ++x)
        ASSERT_EQ(picture.At(x, y), s.colour) << "at x " << x << ", y " << y;
}

TEST(OriginalLevel, HouseDoorIsAPinkBarAtItsPixelPlace) {
  LoadedPicture picture = LoadPicture(AssetFolder() + "levelold.bmp");
  ASSERT_TRUE(picture.loaded);
  for (int y = 196; y <= 212; ++y)
    for (int x = 200; x <= 247; ++x) {
      bool door = x >= 208 && x <= 239 && y >= 202 && y <= 205;
      if (door) ASSERT_EQ(picture.At(x, y), PINK) << "at x " << x << ", y " << y;
      else ASSERT_NE(picture.At(x, y), PINK) << "at x " << x << ", y " << y;
    }
}

// The arcade look has only its blue walls and the pink door; the modified theme uses neither colour.
TEST(Themes, OriginalUsesOnlyBlueAndPinkAndTheModifiedThemeNeither) {
  LoadedPicture original = LoadPicture(AssetFolder() + "levelold.bmp");
  LoadedPicture modified = LoadPicture(AssetFolder() + "level1.bmp");
  ASSERT_TRUE(original.loaded && modified.loaded);
  int modifiedColoured = 0;
  for (size_t i = 0; i < original.pixels.size(); ++i) {
    uint32_t o = original.pixels[i], m = modified.pixels[i];
    ASSERT_TRUE(o == BLACK || o == BLUE || o == PINK) << "pixel " << i;
    ASSERT_TRUE(m != BLUE && m != PINK) << "pixel " << i;
    modifiedColoured += m != BLACK;
  }
  EXPECT_GT(modifiedColoured, 448 * 496 / 10);  // solid walls, not outlines
}

}  // namespace
