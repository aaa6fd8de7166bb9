#include <algorithm>
#include <array>
#include <climits>
#include <deque>

#include "core/records.h"
#include "platform/headless/headless.h"
#include "shared/maze_layout.h"
#include "tools/soak/soak.h"

namespace {

constexpr int16_t ARROWS[4] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT};  // by direction
constexpr int16_t COMMANDS[] = {'I', '1', '2', 'P', 'V'};           // never Esc: it would end the run

// The fruit's tile: the player meets it on row 17 around column 14's centre.
constexpr int FRUIT_ROW = 17, FRUIT_COL = 14;

// Frightened ghosts are chased only this near (in tiles): eyes are soon back as hunters, and a bot that
// chases far clears fewer boards.
constexpr int CHASE = 3;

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

// On the grid of tile centres the actors stand on, columns 1..26: the tunnel's ends are one column.
int CentreColumn(int col) { return col <= 0 ? MAZE_COLS - 2 : col >= MAZE_COLS - 1 ? 1 : col; }

// The centres an actor between two of them has just left and is heading for. Its place less 8 is above 0.
void CentresAround(int x, int y, int dir, Tile* left, Tile* ahead) {
  const Tile below{(y - 8) / TILE, (x - 8) / TILE};  // the centre at or before the place on both axes
  const Tile above{below.row + (DirY[dir] != 0), below.col + (DirX[dir] != 0)};
  const bool forward = dir == DIR_DOWN || dir == DIR_RIGHT;
  *left = forward ? below : above;
  *ahead = forward ? above : below;
  left->col = CentreColumn(left->col);
  ahead->col = CentreColumn(ahead->col);
}

// A random order of the four sides, so that ties between equal ways go either way from game to game.
std::array<int, 4> Shuffled(SoakRandom& rng) {
  std::array<int, 4> dirs = {0, 1, 2, 3};
  for (int i = 3; i > 0; --i) std::swap(dirs[i], dirs[Pick(rng, i + 1)]);
  return dirs;
}

// Breadth-first distances over open tiles from what dist already holds: the queued tiles expand, tiles given
// a distance but not queued are taken and block the way. allowed(t, d) may close a tile reached at d;
// firstDir, when given, gets the first step of the way to every tile.
template <typename Allowed>
void Spread(DistanceMap& dist, std::deque<Tile> queue, Allowed allowed, SoakRandom& rng, DistanceMap* firstDir) {
  while (!queue.empty()) {
    const Tile t = queue.front();
    queue.pop_front();
    for (int dir : Shuffled(rng)) {
      Tile n;
      if (!Neighbour(t, dir, &n) || dist[n.row][n.col] != UNREACHED) continue;
      const int d = dist[t.row][t.col] + 1;
      if (!allowed(n, d)) continue;
      dist[n.row][n.col] = d;
      if (firstDir) (*firstDir)[n.row][n.col] = (*firstDir)[t.row][t.col] < 0 ? dir : (*firstDir)[t.row][t.col];
      queue.push_back(n);
    }
  }
}

DistanceMap Unreached() {
  DistanceMap dist;
  for (auto& row : dist) row.fill(UNREACHED);
  return dist;
}

// How soon a ghost can be on each tile. It never turns back, so the way behind it is closed at first.
DistanceMap GhostReach(const GhostInfo& g, SoakRandom& rng) {
  DistanceMap dist = Unreached();
  std::deque<Tile> queue;
  if (g.Phase == 0) {
    const Tile here{(g.Y - 8) / TILE, CentreColumn((g.X - 8) / TILE)};
    dist[here.row][here.col] = 0;
    if (Tile back; Neighbour(here, Reverse[g.Dir], &back)) dist[back.row][back.col] = 1;
    queue.push_back(here);
  } else {
    Tile left, ahead;
    CentresAround(g.X, g.Y, g.Dir, &left, &ahead);
    dist[left.row][left.col] = 0;
    dist[ahead.row][ahead.col] = 1;
    queue.push_back(ahead);
  }
  Spread(
      dist, queue, [](Tile, int) { return true; }, rng, nullptr);
  return dist;
}

bool Dangerous(const GhostInfo& g, int ticksPerTile) {
  if (!g.Out || g.Eaten) return false;
  // A fright that runs out before the player could reach the ghost is no fright.
  return g.Scared < 6 * ticksPerTile;
}

// The tile of a ghost's centre, to go for when it is frightened.
Tile TileOf(const GhostInfo& g) { return {g.Y / TILE, CentreColumn(g.X / TILE)}; }

// What the bot goes for on a tile d tiles away: a frightened ghost near enough to catch, the fruit, a power
// dot when a ghost is close (kept for then while other dots are left), else any dot.
int Worth(Tile t, int d, int ticksPerTile, bool hunted) {
  for (int i = 1; i <= 4; ++i) {
    const GhostInfo& g = Ghosts[i];
    if (!g.Out || g.Eaten || d > CHASE || g.Scared <= d * ticksPerTile + 20) continue;
    const Tile gt = TileOf(g);
    if (gt.row == t.row && gt.col == t.col) return 4;
  }
  if (Player.FruitShown && !Player.FruitGone && t.row == FRUIT_ROW && t.col == FRUIT_COL) return 3;
  const int16_t content = Maze[t.row][t.col].Content;
  if (content == CELL_POWER) return hunted ? 2 : Player.DotsLeft > 4 ? 0 : 1;
  return content == CELL_DOT ? 1 : 0;
}

// The way to go from the tile centre the player stands on.
int ChooseDirection(SoakRandom& rng) {
  const int ticksPerTile = TILE / Game.Speed;
  const Tile here{(Player.Y - 8) / TILE, (Player.X - 8) / TILE};

  // How soon any dangerous ghost can be on each tile.
  DistanceMap danger = Unreached();
  for (int i = 1; i <= 4; ++i) {
    if (!Dangerous(Ghosts[i], ticksPerTile)) continue;
    const DistanceMap reach = GhostReach(Ghosts[i], rng);
    for (int r = 0; r < MAZE_ROWS; ++r)
      for (int c = 0; c < MAZE_COLS; ++c) danger[r][c] = std::min(danger[r][c], reach[r][c]);
  }
  const bool hunted = danger[here.row][here.col] < 8;

  // The player's ways, through tiles it reaches well before any ghost; with less room when that finds nothing.
  for (int margin : {2, 0}) {
    DistanceMap mine = Unreached(), firstDir;
    mine[here.row][here.col] = 0;
    firstDir[here.row][here.col] = -1;
    Spread(
        mine, {here},
        [&](Tile t, int d) { return danger[t.row][t.col] == UNREACHED || danger[t.row][t.col] > d + margin; }, rng,
        &firstDir);

    // Now and then a detour through any tile that is safe, so that no two seeds play alike.
    if (Pick(rng, 100) == 0) {
      for (int dir : Shuffled(rng))
        if (Tile n; Neighbour(here, dir, &n) && mine[n.row][n.col] == 1) return dir;
    }

    // A way whose safe tiles all lie near is a corridor the ghosts are closing: go there only if all are.
    int depth[4] = {0, 0, 0, 0};
    for (int r = 1; r < MAZE_ROWS - 1; ++r)
      for (int c = 1; c < MAZE_COLS - 1; ++c)
        if (mine[r][c] != UNREACHED && mine[r][c] > 0)
          depth[firstDir[r][c]] = std::max(depth[firstDir[r][c]], mine[r][c]);
    constexpr int OPEN_WAY = 8;
    const bool anyOpen = *std::max_element(depth, depth + 4) >= OPEN_WAY;

    // The best thing within reach, the nearer of two equal ones, and one of equals at random.
    int bestWorth = 0, bestDist = UNREACHED, bestDir = -1, equals = 0;
    for (int r = 1; r < MAZE_ROWS - 1; ++r) {
      for (int c = 1; c < MAZE_COLS - 1; ++c) {
        const int d = mine[r][c];
        if (d == UNREACHED || d == 0 || (anyOpen && depth[firstDir[r][c]] < OPEN_WAY)) continue;
        const int worth = Worth({r, c}, d, ticksPerTile, hunted);
        if (worth == 0 || worth < bestWorth || (worth == bestWorth && d > bestDist)) continue;
        const bool better = worth > bestWorth || d < bestDist;
        equals = better ? 1 : equals + 1;
        if (better || Pick(rng, equals) == 0) {
          bestWorth = worth;
          bestDist = d;
          bestDir = firstDir[r][c];
        }
      }
    }
    if (bestDir >= 0) return bestDir;
  }

  // Nothing safe to go for: the open side the ghosts reach last.
  int fleeDir = -1, fleeDist = -1;
  for (int dir : Shuffled(rng)) {
    Tile n;
    if (!Neighbour(here, dir, &n)) continue;
    const int d = danger[n.row][n.col] == UNREACHED ? 1000 : danger[n.row][n.col];
    if (d > fleeDist) {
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
  const int dir = ChooseDirection(rng);
  if (dir >= 0) HoldOnly(dir);
}

void MasherKeys(SoakRandom& rng) {
  // On about one step in eight an arrow changes: pressed, released or tapped between two polls.
  if (Pick(rng, 8) == 0) {
    const int16_t key = ARROWS[Pick(rng, 4)];
    switch (Pick(rng, 3)) {
      case 0:
        HeadlessSetKey(key, true);
        break;
      case 1:
        HeadlessSetKey(key, false);
        break;
      default:
        HeadlessTapKey(key);
        break;
    }
  }
  // About one command key a second.
  if (Pick(rng, 100) == 0) HeadlessKeyDown(COMMANDS[Pick(rng, static_cast<int>(std::size(COMMANDS)))]);
}

void ReleaseArrows() {
  for (int16_t key : ARROWS) HeadlessSetKey(key, false);
}
