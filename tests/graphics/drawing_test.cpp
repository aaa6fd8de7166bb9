#include <gtest/gtest.h>

#include <vector>

#include "core/records.h"
#include "graphics/drawing.h"
#include "maze/maze.h"
#include "tools/harness/play_field.h"
#include "tools/harness/fresh.h"

namespace {

std::vector<uint32_t> Pixels(SurfaceId s) {
  const uint32_t* p = SurfacePixels(s);
  return std::vector<uint32_t>(p, p + SurfaceWidth(s) * SurfaceHeight(s));
}

// A block of a surface equals a block of the sheet, pixel for pixel.
bool BlockEqualsSheet(SurfaceId s, int x, int y, int sheetX, int sheetY, int size) {
  const uint32_t* a = SurfacePixels(s);
  const uint32_t* sheet = SurfacePixels(frmZampo.pctTiles);
  const int w = SurfaceWidth(s), sw = SurfaceWidth(frmZampo.pctTiles);
  for (int dy = 0; dy < size; ++dy)
    for (int dx = 0; dx < size; ++dx)
      if (a[(y + dy) * w + x + dx] != sheet[(sheetY + dy) * sw + sheetX + dx]) return false;
  return true;
}

bool BlockIsBlack(SurfaceId s, int x, int y, int width, int height) {
  const uint32_t* a = SurfacePixels(s);
  const int w = SurfaceWidth(s);
  for (int dy = 0; dy < height; ++dy)
    for (int dx = 0; dx < width; ++dx)
      if ((a[(y + dy) * w + x + dx] & 0xFFFFFF) != 0) return false;
  return true;
}

struct Placed {
  int16_t x, y, srcX, srcY;
};

struct OverlapCase {
  const char* name;
  Placed sprites[5];       // slot 0 the player, 1..4 the ghosts
  bool fruit;              // the bonus fruit is on the board under them
  int eatenGhost;          // 0 or the ghost drawn as eyes
  int scaredGhost;         // 0 or the ghost drawn frightened
};

class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override { StartWithBoard(); }
};

TEST_F(DrawingTest, ErasingOverlappingSpritesGivesBackTheBoardPixelForPixel) {
  const OverlapCase cases[] = {
      {"all five on one square over dots",
       {{8, 8, 96, 224}, {8, 8, 0, 0}, {8, 8, 32, 32}, {8, 8, 64, 64}, {8, 8, 96, 96}}, false, 0, 0},
      {"a chain, each half over the next",
       {{200, 360, 64, 160}, {216, 368, 0, 96}, {232, 360, 32, 0}, {248, 368, 64, 32}, {264, 360, 96, 64}}, false, 0, 0},
      {"all over the bonus fruit, one as eyes",
       {{210, 260, 32, 192}, {220, 270, 0, 64}, {206, 258, 160, 0}, {224, 264, 64, 96}, {216, 280, 96, 32}}, true, 2, 0},
      {"frightened and eyes over the power dot",
       {{0, 40, 0, 128}, {8, 44, 128, 0}, {4, 36, 160, 32}, {12, 48, 64, 64}, {0, 32, 96, 96}}, false, 2, 1},
      {"at the play field's edges",
       {{0, 0, 96, 224}, {416, 0, 0, 0}, {0, 463, 32, 32}, {416, 463, 64, 64}, {200, 463, 96, 96}}, true, 0, 4},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartWithBoard();
    if (c.fruit) {
      Player.Level = 3;
      DrawFruit();
      Player.FruitShown = true;
    }
    if (c.eatenGhost) Ghosts[c.eatenGhost].Eaten = true;
    if (c.scaredGhost) Ghosts[c.scaredGhost].Scared = 500;
    const std::vector<uint32_t> before = Pixels(frmZampo.pctScreen);
    for (int i = 0; i < 5; ++i) {
      const Placed& p = c.sprites[i];
      Sprites[i] = SpriteSlot{p.x, p.y, p.x, p.y, p.srcX, p.srcY};
    }

    DrawSprites();
    ASSERT_NE(Pixels(frmZampo.pctScreen), before) << "the sprites were not drawn";
    EraseSprites();

    EXPECT_EQ(Pixels(frmZampo.pctScreen), before);
    EXPECT_EQ(PlayFieldDifferences(), 0);
  }
}

TEST_F(DrawingTest, ASpritePassingOverTheFruitPutsItBack) {
  Player.Level = 5;
  DrawFruit();
  Player.FruitShown = true;
  ASSERT_EQ(PlayFieldDifferences(), 0);

  // The player walks right along the fruit's row, two pixels a step, erasing and redrawing as a tick does.
  Sprites[0] = SpriteSlot{180, 264, 180, 264, 96, 160};
  DrawSprite(Sprites[0].NewX, Sprites[0].NewY, Sprites[0].SrcX, Sprites[0].SrcY, 0);
  for (int16_t x = 182; x <= 280; x += 2) {
    Sprites[0].OldX = Sprites[0].NewX;
    Sprites[0].NewX = x;
    RestoreBackground(Sprites[0].OldX, Sprites[0].OldY, 0);
    DrawSprite(Sprites[0].NewX, Sprites[0].NewY, Sprites[0].SrcX, Sprites[0].SrcY, 0);
  }
  RestoreBackground(Sprites[0].NewX, Sprites[0].NewY, 0);

  EXPECT_EQ(PlayFieldDifferences(), 0);
  EXPECT_FALSE(BlockIsBlack(frmZampo.pctScreen, FRUIT_LEFT, FRUIT_TOP, 32, 32)) << "the fruit is gone";
}

TEST_F(DrawingTest, EyesAreDrawnThroughTheEyesMask) {
  // The eyes mask keeps far more of the background than the body mask: a ghost's body over a wall tile
  // hides it, its eyes do not.
  Sprites[1] = SpriteSlot{0, 0, 0, 0, 160, 0};
  const std::vector<uint32_t> board = Pixels(frmZampo.pctScreen);
  auto changed = [&] {
    const std::vector<uint32_t> now = Pixels(frmZampo.pctScreen);
    int n = 0;
    for (size_t i = 0; i < now.size(); ++i) n += now[i] != board[i];
    return n;
  };
  Ghosts[1].Eaten = true;
  DrawSprite(0, 0, 160, 0, 1);
  const int eyes = changed();
  RestoreBackground(0, 0, 1);
  Ghosts[1].Eaten = false;
  DrawSprite(0, 0, 0, 0, 1);
  const int body = changed();
  EXPECT_GT(eyes, 0);
  EXPECT_GT(body, eyes);
}

TEST_F(DrawingTest, StatusBarShowsSpareLivesAndTheFruitsOfTheLevelsReached) {
  struct Case {
    int16_t lives, level;
  };
  for (const Case c : {Case{1, 1}, Case{3, 2}, Case{6, 8}, Case{4, 5}}) {
    SCOPED_TRACE(::testing::Message() << "lives " << c.lives << ", level " << c.level);
    Player.Lives = c.lives;
    Player.Level = c.level;
    DrawStatusBar();
    for (int k = 1; k <= 5; ++k) {
      if (k <= c.lives - 1)
        EXPECT_TRUE(BlockEqualsSheet(frmZampo.pctStats, 32 * (k - 1), 0, 96, 224, 32)) << "life icon " << k;
      else
        EXPECT_TRUE(BlockIsBlack(frmZampo.pctStats, 32 * (k - 1), 0, 32, 32)) << "no life icon " << k;
    }
    for (int k = 0; k < 8; ++k) {
      if (k < c.level)
        EXPECT_TRUE(BlockEqualsSheet(frmZampo.pctStats, 416 - 32 * k, 0, (k % 4) * 32, (k / 4) * 32 + 256, 32))
            << "fruit of level " << k + 1;
      else
        EXPECT_TRUE(BlockIsBlack(frmZampo.pctStats, 416 - 32 * k, 0, 32, 32)) << "no fruit " << k + 1;
    }
    EXPECT_TRUE(BlockIsBlack(frmZampo.pctStats, 160, 0, 32, 32)) << "the gap between lives and fruits";
  }
}

TEST_F(DrawingTest, DrawLevelShowsOnlyTheDotsStillOnTheBoard) {
  // A board partly eaten by the other player, as at a change of turn.
  for (int c = 1; c <= 12; ++c) Maze[1][c].Content = CELL_EMPTY;
  Maze[3][1].Content = CELL_EMPTY;
  DrawLevel();
  EXPECT_EQ(PlayFieldDifferences(), 0);
  EXPECT_EQ(SurfaceGetPicture(frmZampo.pctScreen), SurfaceGetPicture(frmZampo.pctpicture));
}

TEST_F(DrawingTest, TheThemeChoosesTheLevelPicture) {
  const std::vector<uint32_t> modified = Pixels(frmZampo.pctpicture);
  Game.Modified = false;
  DrawLevel();
  const std::vector<uint32_t> original = Pixels(frmZampo.pctpicture);
  EXPECT_NE(modified, original);
  // The original theme's door bar is pink.
  EXPECT_EQ(original[204 * 448 + 220] & 0xFFFFFF, 0xFF93C7u);
}

}  // namespace
