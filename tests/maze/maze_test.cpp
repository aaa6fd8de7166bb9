#include <gtest/gtest.h>

#include "core/records.h"
#include "maze/maze.h"
#include "tools/harness/fresh.h"

namespace {

class MazeTest : public ::testing::Test {
 protected:
  void SetUp() override { StartWithBoard(); }
};

TEST_F(MazeTest, BuildCountsWallsDotsAndJunctions) {
  int walls = 0, dots = 0, powers = 0, junctions = 0;
  for (const auto& row : Maze) {
    for (const MazeCell& cell : row) {
      walls += cell.Content == CELL_WALL;
      dots += cell.Content == CELL_DOT;
      powers += cell.Content == CELL_POWER;
      junctions += cell.Junction != 0;
    }
  }
  EXPECT_EQ(walls, 490);
  EXPECT_EQ(dots, 240);
  EXPECT_EQ(powers, 4);
  EXPECT_EQ(Player.DotsLeft, 244);
  EXPECT_EQ(junctions, 130);
  for (auto [r, c] : {std::pair{3, 1}, {3, 26}, {23, 1}, {23, 26}}) EXPECT_EQ(Maze[r][c].Content, CELL_POWER);
}

struct TileCase {
  int row, col;
  int sideSum;  // up 1, down 2, left 4, right 8
  bool junction;
  int16_t content;
};

TEST_F(MazeTest, TilesHaveTheirOpenSidesAndJunctionFlag) {
  const TileCase cases[] = {
      {1, 1, 10, true, CELL_DOT},      // corner
      {1, 2, 12, false, CELL_DOT},     // straight left-right
      {2, 1, 3, false, CELL_DOT},      // straight up-down
      {5, 6, 15, true, CELL_DOT},      // crossing
      {23, 12, 13, true, CELL_DOT},    // T beside the start
      {23, 13, 12, false, CELL_EMPTY}, // the blank start tile
      {14, 0, 0, false, CELL_EMPTY},   // tunnel end: never visited
      {14, 27, 0, false, CELL_EMPTY},
      {14, 1, 12, false, CELL_EMPTY},  // the tunnel itself
      {14, 6, 15, true, CELL_DOT},     // tunnel row crossing the column-6 corridor
      {13, 11, 10, true, CELL_EMPTY},  // house interior corner
      {14, 13, 15, true, CELL_EMPTY},  // house interior middle
      {11, 2, 15, true, CELL_EMPTY},   // unreachable pocket
      {8, 6, 7, true, CELL_DOT},       // T open up, down and left
      {11, 14, 12, false, CELL_EMPTY}, // the eyes' home tile above the house
  };
  for (const TileCase& t : cases) {
    SCOPED_TRACE(::testing::Message() << "tile (" << t.row << ", " << t.col << ")");
    const MazeCell& cell = Maze[t.row][t.col];
    const int sum = (cell.OpenUp ? 1 : 0) + (cell.OpenDown ? 2 : 0) + (cell.OpenLeft ? 4 : 0) + (cell.OpenRight ? 8 : 0);
    EXPECT_EQ(sum, t.sideSum);
    EXPECT_EQ(cell.Junction != 0, t.junction);
    EXPECT_EQ(cell.Content, t.content);
  }
}

TEST_F(MazeTest, RebuildRestoresTheBoardAndLeavesTheSavedBoardAlone) {
  // Eat a few dots and a power dot, and put a half-eaten board in the other player's slot.
  Maze[1][1].Content = CELL_EMPTY;
  Maze[3][1].Content = CELL_EMPTY;
  Maze[29][26].Content = CELL_EMPTY;
  Player.DotsLeft = 200;
  for (int r = 0; r < MAZE_ROWS; ++r)
    for (int c = 0; c < MAZE_COLS; ++c) Maze[r][c].SavedContent = static_cast<int16_t>((r * 7 + c) % 4 - 1);
  MazeCell saved[MAZE_ROWS][MAZE_COLS];
  std::copy(&Maze[0][0], &Maze[0][0] + MAZE_ROWS * MAZE_COLS, &saved[0][0]);

  BuildMaze();

  EXPECT_EQ(Player.DotsLeft, 244);
  EXPECT_EQ(Maze[1][1].Content, CELL_DOT);
  EXPECT_EQ(Maze[3][1].Content, CELL_POWER);
  EXPECT_EQ(Maze[29][26].Content, CELL_DOT);
  for (int r = 0; r < MAZE_ROWS; ++r) {
    for (int c = 0; c < MAZE_COLS; ++c) {
      EXPECT_EQ(Maze[r][c].SavedContent, saved[r][c].SavedContent) << r << "," << c;
      EXPECT_EQ(Maze[r][c].Junction, saved[r][c].Junction) << r << "," << c;
    }
  }
}

}  // namespace
