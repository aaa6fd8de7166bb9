#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <deque>

#include "core/records.h"
#include "platform/headless/headless.h"
#include "tools/soak/soak.h"

namespace {

constexpr int TILE = 16;
constexpr int16_t ARROWS[4] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT};  // by direction
constexpr int16_t COMMANDS[] = {'I', '1', '2', 'P', 'V'};           // never Esc: it would end the run

// The fruit's tile: the player meets it on row 17 around column 14's centre.
constexpr int FRUIT_ROW = 17, FRUIT_COL = 14;

struct Tile {
  int row = 0, col = 0;
};

// Distances in tiles from some start, UNREACHED where the way is closed.
constexpr int UNREACHED = INT_MAX;
using DistanceMap = std::array<std::array<int, MAZE_COLS>, MAZE_ROWS>;

// The tile a step in direction dir leads to, with the tunnel's wrap: past column 26 lies column 1, and the
// other way round, when the tunnel tile at the edge is open. False when the way is walled.
bool Neighbour(Tile from, int dir, Tile* to) {
  Tile t{from.row + DirY[dir], from.col + DirX[dir]};
  if (t.row < 0 || t.row >= MAZE_ROWS || t.col < 0 || t.col >= MAZE_COLS) return false;
  if (Maze[t.row][t.col].Content == CELL_WALL) return false;
  if (t.col == MAZE_COLS - 1) t.col = 1;
  if (t.col == 0) t.col = MAZE_COLS - 2;
  *to = t;
  return true;
}

// The tile that holds an actor's centre, on the grid of centres the player stands on (columns 1..26).
Tile TileOf(int x, int y) {
  Tile t{y / TILE, x / TILE};
  t.col = std::clamp(t.col, 1, MAZE_COLS - 2);
  t.row = std::clamp(t.row, 1, MAZE_ROWS - 2);
  return t;
}

bool Dangerous(const GhostInfo& g, int ticksPerTile) {
  if (!g.Out || g.Eaten) return false;
  // A fright that runs out before the player could reach the ghost is no fright.
  return g.Scared < 6 * ticksPerTile;
}

// Breadth-first distances from the given tiles over open tiles; allowed(t, d) may close a tile reached at d.
template <typename Allowed>
DistanceMap Distances(const Tile* starts, int count, Allowed allowed, SoakRandom& rng, DistanceMap* firstDir) {
  DistanceMap dist;
  for (auto& row : dist) row.fill(UNREACHED);
  std::deque<Tile> queue;
  for (int i = 0; i < count; ++i) {
    if (dist[starts[i].row][starts[i].col] == 0) continue;
    dist[starts[i].row][starts[i].col] = 0;
    if (firstDir) (*firstDir)[starts[i].row][starts[i].col] = -1;
    queue.push_back(starts[i]);
  }
  while (!queue.empty()) {
    const Tile t = queue.front();
    queue.pop_front();
    // A random order of the four sides, so ties between equal ways go either way from game to game.
    std::array<int, 4> dirs = {0, 1, 2, 3};
    for (int i = 3; i > 0; --i) std::swap(dirs[i], dirs[Pick(rng, i + 1)]);
    for (int dir : dirs) {
      Tile n;
      if (!Neighbour(t, dir, &n) || dist[n.row][n.col] != UNREACHED) continue;
      const int d = dist[t.row][t.col] + 1;
      if (!allowed(n, d)) continue;
      dist[n.row][n.col] = d;
      if (firstDir) (*firstDir)[n.row][n.col] = (*firstDir)[t.row][t.col] < 0 ? dir : (*firstDir)[t.row][t.col];
      queue.push_back(n);
    }
  }
  return dist;
}

// What the bot goes for on a tile: a frightened ghost it can catch, the fruit, else any dot.
int Worth(Tile t, int reachTicks) {
  for (int i = 1; i <= 4; ++i) {
    const GhostInfo& g = Ghosts[i];
    if (!g.Out || g.Eaten || g.Scared <= reachTicks + 20) continue;
    const Tile gt = TileOf(g.X, g.Y);
    if (gt.row == t.row && gt.col == t.col) return 3;
  }
  if (Player.FruitShown && !Player.FruitGone && t.row == FRUIT_ROW && t.col == FRUIT_COL) return 2;
  const int16_t content = Maze[t.row][t.col].Content;
  return content == CELL_DOT || content == CELL_POWER ? 1 : 0;
}

// The way to go from the tile centre the player stands on.
int ChooseDirection(SoakRandom& rng) {
  const int ticksPerTile = TILE / Game.Speed;
  const Tile here = TileOf(Player.X, Player.Y);

  // How soon a dangerous ghost can be on each tile (in tiles).
  Tile ghosts[4];
  int count = 0;
  for (int i = 1; i <= 4; ++i)
    if (Dangerous(Ghosts[i], ticksPerTile)) ghosts[count++] = TileOf(Ghosts[i].X, Ghosts[i].Y);
  const DistanceMap ghostDist = Distances(ghosts, count, [](Tile, int) { return true; }, rng, nullptr);

  // The player's ways, through tiles it reaches well before any ghost.
  constexpr int MARGIN = 2;
  DistanceMap firstDir;
  const DistanceMap mine = Distances(
      &here, 1, [&](Tile t, int d) { return ghostDist[t.row][t.col] == UNREACHED || ghostDist[t.row][t.col] > d + MARGIN; },
      rng, &firstDir);

  // The best thing within reach, the nearer of two equal ones.
  int bestWorth = 0, bestDist = UNREACHED, bestDir = -1;
  for (int r = 1; r < MAZE_ROWS - 1; ++r) {
    for (int c = 1; c < MAZE_COLS - 1; ++c) {
      const int d = mine[r][c];
      if (d == UNREACHED || d == 0) continue;
      const int worth = Worth({r, c}, d * ticksPerTile);
      if (worth == 0) continue;
      if (worth > bestWorth || (worth == bestWorth && d < bestDist)) {
        bestWorth = worth;
        bestDist = d;
        bestDir = firstDir[r][c];
      }
    }
  }
  if (bestDir >= 0) return bestDir;

  // Nothing safe to go for: the open side farthest from the ghosts.
  int fleeDir = -1, fleeDist = -1;
  for (int dir = 0; dir < 4; ++dir) {
    Tile n;
    if (!Neighbour(here, dir, &n)) continue;
    const int d = ghostDist[n.row][n.col] == UNREACHED ? 1000 : ghostDist[n.row][n.col];
    if (d > fleeDist || (d == fleeDist && Pick(rng, 2) == 0)) {
      fleeDist = d;
      fleeDir = dir;
    }
  }
  return fleeDir;
}

void HoldOnly(int dir) {
  for (int d = 0; d < 4; ++d) HeadlessSetKey(ARROWS[d], d == dir);
}

}  // namespace

void BotKeys(SoakRandom& rng) {
  // The player turns only on a tile centre; its keys are read on the tick that starts there.
  if (Player.Phase != 0) return;
  // Now and then a careless move, so that the bot's games do not all run the same way.
  if (Pick(rng, 50) == 0) {
    HoldOnly(Pick(rng, 4));
    return;
  }
  const int dir = ChooseDirection(rng);
  if (dir >= 0) HoldOnly(dir);
}

void MasherKeys(SoakRandom& rng) {
  // On about one step in eight an arrow changes: pressed, released or tapped between two polls.
  if (Pick(rng, 8) == 0) {
    const int16_t key = ARROWS[Pick(rng, 4)];
    switch (Pick(rng, 3)) {
      case 0: HeadlessSetKey(key, true); break;
      case 1: HeadlessSetKey(key, false); break;
      default: HeadlessTapKey(key); break;
    }
  }
  // About one command key a second.
  if (Pick(rng, 100) == 0) HeadlessKeyDown(COMMANDS[Pick(rng, static_cast<int>(std::size(COMMANDS)))]);
}

void ReleaseArrows() {
  for (int16_t key : ARROWS) HeadlessSetKey(key, false);
}
