#include "maze/maze.h"

#include "core/records.h"
#include "graphics/drawing.h"

namespace {

// The junction rule by side sum, a bit for each open side in direction order (up 1, down 2, left 4, right 8):
// dead ends (1, 2, 4, 8), straight corridors (3, 12) and closed tiles (0) are no junctions; corners,
// T-crossings and crossings are.
bool IsJunction(int sideSum) { return !(sideSum < 5 || sideSum == 8 || sideSum == 12); }

bool IsOpen(int row, int col) { return Maze[row][col].Content != CELL_WALL; }

}  // namespace

void BuildMaze() {
  // A full board is counted afresh.
  Player.DotsLeft = 0;

  // Contents. A blank leaves the cell as it is: every blank already holds 0, on both boards.
  for (int r = 0; r < MAZE_ROWS; ++r) {
    for (int c = 0; c < MAZE_COLS; ++c) {
      switch (MazeRows[r][c]) {
        case 'W': Maze[r][c].Content = CELL_WALL; break;
        case '.': Maze[r][c].Content = CELL_DOT; ++Player.DotsLeft; break;
        case 'o': Maze[r][c].Content = CELL_POWER; ++Player.DotsLeft; break;
        default: break;
      }
    }
  }

  // Open sides and junctions, for the tiles whose four neighbours exist. Open sides are only ever set.
  for (int r = 1; r <= 29; ++r) {
    for (int c = 1; c <= 26; ++c) {
      MazeCell& cell = Maze[r][c];
      if (cell.Content == CELL_WALL) continue;
      int sideSum = 0;
      for (int d = 0; d < 4; ++d) {
        const TileSide& side = TILE_SIDES[d];
        if (!IsOpen(r + side.rowStep, c + side.colStep)) continue;
        cell.*side.open = true;
        sideSum += 1 << d;
      }
      cell.Junction = IsJunction(sideSum);
    }
  }

  // The level picture with this board's dots.
  DrawLevel();
}
