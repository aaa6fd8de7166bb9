// The sprite sheets: every cell where the drawing code reads it, each through a mask that follows the
// AND-then-OR rule, and pictures that say what they are (eyes that look, a mouth that opens).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shared/maze_layout.h"
#include "shared/sheet_layout.h"
#include "tests/assets/read_back.h"

namespace {

constexpr int DIR_X[4] = {0, 0, -1, 1};  // directions: 0 up, 1 down, 2 left, 3 right
constexpr int DIR_Y[4] = {-1, 1, 0, 0};

struct CellPair {
  std::string what;
  int x, y, maskX, maskY, size;
};

// Every picture of the sheet with the mask the game draws it through.
std::vector<CellPair> SheetCells() {
  std::vector<CellPair> cells;
  for (int d = 0; d < 4; ++d) {
    for (int n = 1; n <= 4; ++n)
      cells.push_back({"ghost " + std::to_string(n) + " dir " + std::to_string(d), GhostCellX(n), DirCellY(d),
                       BODY_MASK_X, DirCellY(d), CELL});
    cells.push_back({"frightened dir " + std::to_string(d), FRIGHT_X, DirCellY(d), BODY_MASK_X, DirCellY(d), CELL});
    cells.push_back({"eyes dir " + std::to_string(d), EYES_X, DirCellY(d), EYES_MASK_X, DirCellY(d), CELL});
    for (int f = 0; f < 4; ++f)
      cells.push_back({"zampo dir " + std::to_string(d) + " frame " + std::to_string(f), ZampoCellX(d), ZampoCellY(f),
                       ZampoCellX(d) + MASK_OFFSET, ZampoCellY(f), CELL});
  }
  for (int level = 1; level <= 8; ++level) {
    const int x = FruitCellX(level), y = FruitCellY(level);
    cells.push_back({"fruit " + std::to_string(level), x, y, x + MASK_OFFSET, y, CELL});
  }
  cells.push_back({"dot", DOT_X, DOT_Y, DOT_X, DOT_MASK_Y, TILE});
  cells.push_back({"power dot", POWER_X, DOT_Y, POWER_X, DOT_MASK_Y, TILE});
  return cells;
}

class Sheet : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    sheet = LoadPicture(AssetFolder() + GetParam());
    ASSERT_TRUE(sheet.loaded);
  }

  bool Covered(int maskX, int maskY, int x, int y) const { return sheet.At(maskX + x, maskY + y) == BLACK; }

  int CoveredCount(int maskX, int maskY, int size = 32) const {
    int count = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) count += Covered(maskX, maskY, x, y);
    return count;
  }

  LoadedPicture sheet;
};

// Drawing is mask AND, then picture OR: a mask must be pure black or white, and a picture black
// wherever its mask keeps the background, or its colour would bleed into the maze.
TEST_P(Sheet, EveryCellFollowsTheMaskRule) {
  for (const CellPair& c : SheetCells()) {
    int covered = 0, painted = 0;
    for (int y = 0; y < c.size; ++y)
      for (int x = 0; x < c.size; ++x) {
        uint32_t mask = sheet.At(c.maskX + x, c.maskY + y), picture = sheet.At(c.x + x, c.y + y);
        ASSERT_TRUE(mask == BLACK || mask == WHITE) << c.what << " mask at " << x << ", " << y;
        if (mask == WHITE) {
          ASSERT_EQ(picture, BLACK) << c.what << " picture at " << x << ", " << y;
        }
        covered += mask == BLACK;
        painted += picture != BLACK;
      }
    EXPECT_GT(covered, 0) << c.what << ": empty mask";
    EXPECT_GT(painted, covered / 2) << c.what << ": the picture leaves most of its mask black";
  }
}

// The four ghosts and the frightened ghost are drawn through one body mask per row, so each of them must
// fill that outline to its edge: a smaller body would leave a black rim over the walls.
TEST_P(Sheet, TheFiveBodiesOfARowShareTheRowsOutline) {
  for (int d = 0; d < 4; ++d) {
    const int maskY = d * 32;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        if (!Covered(192, maskY, x, y)) continue;
        bool edge = x == 0 || y == 0 || x == 31 || y == 31 || !Covered(192, maskY, x - 1, y) ||
                    !Covered(192, maskY, x + 1, y) || !Covered(192, maskY, x, y - 1) || !Covered(192, maskY, x, y + 1);
        if (!edge) continue;
        for (int body = 0; body < 5; ++body)
          ASSERT_NE(sheet.At(body * 32 + x, maskY + y), BLACK)
              << "body " << body << " of row " << d << " misses the outline at " << x << ", " << y;
      }
  }
}

// The eyes of row d look in direction d: they sit towards that side of the cell.
TEST_P(Sheet, EyesLookWhereTheGhostGoes) {
  double centreX[4], centreY[4];
  for (int d = 0; d < 4; ++d) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (Covered(224, d * 32, x, y)) sx += x, sy += y, ++n;
    ASSERT_GT(n, 0);
    centreX[d] = sx / n;
    centreY[d] = sy / n;
  }
  EXPECT_LT(centreY[0] + 2, centreY[1]);  // up above down
  EXPECT_LT(centreX[2] + 2, centreX[3]);  // left left of right
  for (int d = 0; d < 4; ++d)
    for (int e = 0; e < 4; ++e)
      if (d != e) {
        double along = (centreX[d] - centreX[e]) * DIR_X[d] + (centreY[d] - centreY[e]) * DIR_Y[d];
        EXPECT_GT(along, 0.9) << "row " << d << " does not look further its way than row " << e;
      }
}

// The Zampo's mouth: closed in frame 0, wider in every frame after, and open towards where it faces.
TEST_P(Sheet, ZampoMouthOpensFrameByFrameTowardsItsDirection) {
  for (int d = 0; d < 4; ++d) {
    // A pixel 11 to 12 pixels out from the middle of the cell, ahead of the Zampo and behind it.
    auto probe = [&](int sign, int side) {
      int x = DIR_X[d] != 0 ? 16 + sign * DIR_X[d] * 11 - (sign * DIR_X[d] < 0) : 15 + side;
      int y = DIR_Y[d] != 0 ? 16 + sign * DIR_Y[d] * 11 - (sign * DIR_Y[d] < 0) : 15 + side;
      return std::pair{x, y};
    };
    int previous = 32 * 32 + 1;
    for (int f = 0; f < 4; ++f) {
      const int maskX = d * 32 + 128, maskY = 128 + f * 32;
      int covered = CoveredCount(maskX, maskY);
      EXPECT_LT(covered, previous) << "direction " << d << " frame " << f << " opens no wider";
      previous = covered;
      for (int side = 0; side < 2; ++side) {
        auto [ax, ay] = probe(1, side);
        auto [bx, by] = probe(-1, side);
        EXPECT_TRUE(Covered(maskX, maskY, bx, by)) << "direction " << d << " frame " << f << ": no back";
        EXPECT_EQ(Covered(maskX, maskY, ax, ay), f == 0) << "direction " << d << " frame " << f << ": mouth";
      }
    }
  }
}

TEST_P(Sheet, EightDifferentFruits) {
  std::set<std::vector<uint32_t>> fruits;
  for (int level = 1; level <= 8; ++level) {
    std::vector<uint32_t> cell;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) cell.push_back(sheet.At(((level - 1) % 4) * 32 + x, 256 + ((level - 1) / 4) * 32 + y));
    fruits.insert(cell);
  }
  EXPECT_EQ(fruits.size(), 8u);
}

// The power dot is the bigger of the two, and both sit inside their tile's middle.
TEST_P(Sheet, PowerDotIsBiggerThanADotAndBothAreCentred) {
  int dot = CoveredCount(0, 336, 16), power = CoveredCount(16, 336, 16);
  EXPECT_GT(power, 3 * dot);
  for (int maskX : {0, 16}) {
    EXPECT_TRUE(Covered(maskX, 336, 7, 7) && Covered(maskX, 336, 8, 8));
    EXPECT_FALSE(Covered(maskX, 336, 0, 0) || Covered(maskX, 336, 15, 15));
  }
}

INSTANTIATE_TEST_SUITE_P(BothThemes, Sheet, testing::Values("zampopics.bmp", "zampopicsold.bmp"));

// The themes are told apart at a glance: other ghost shapes, other colours, another Zampo.
TEST(Themes, SheetsDifferInShapesAndColours) {
  LoadedPicture modified = LoadPicture(AssetFolder() + "zampopics.bmp");
  LoadedPicture original = LoadPicture(AssetFolder() + "zampopicsold.bmp");
  ASSERT_TRUE(modified.loaded && original.loaded);
  auto differing = [&](int x0, int y0) {
    int count = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) count += modified.At(x0 + x, y0 + y) != original.At(x0 + x, y0 + y);
    return count;
  };
  EXPECT_GT(differing(192, 0), 20);    // the ghosts' body outline
  for (int n = 0; n < 5; ++n) EXPECT_GT(differing(n * 32, 0), 200) << "body " << n;
  EXPECT_GT(differing(96, 224), 200);  // the Zampo at its start
}

}  // namespace
