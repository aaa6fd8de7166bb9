#include "actors/ghosts.h"

#include <cstdint>
#include <cstdlib>

#include "actors/moves.h"
#include "core/records.h"
#include "platform/platform.h"
#include "shared/maze_layout.h"
#include "shared/sheet_layout.h"

namespace {

// Places in and around the house, as ghost centres in pixels. Every one is a multiple of 8, so a ghost
// moving 1, 2, 4 or 8 pixels a tick meets each of them exactly.
constexpr int16_t CENTRE_COLUMN = 224;  // the way up and down through the house's top wall
constexpr int16_t DOOR_Y = 184;         // the door point (224, 184), just above the top wall
constexpr int16_t UPPER_TURN = 224;     // the turning lines; (224, 224) is the centre point
constexpr int16_t LOWER_TURN = 240;
constexpr int16_t LEFT_POST = 192;  // where ghosts 2 and 4 wait their turn
constexpr int16_t RIGHT_POST = 256;
constexpr int16_t LEAVE_PHASE = 8;  // the door point lies halfway between the centres of columns 13 and 14

// Eyes aim at the tile beside the door point, whatever the ghost and wherever the player.
constexpr int16_t HOME_ROW = 11;
constexpr int16_t HOME_COL = 14;

// Start places: ghost 1 on the door point, 2 and 4 on the side posts, 3 low on the centre column. [0] unused.
// Ghost 1's direction is drawn afresh at every start; the table's is never used.
struct GhostStart {
  int16_t x, y, dir, phase;
};
constexpr GhostStart GHOST_STARTS[5] = {
    {}, {224, 184, DIR_LEFT, 8}, {192, 224, DIR_UP, 8}, {224, 240, DIR_DOWN, 8}, {256, 224, DIR_UP, 0}};

// How far ahead of the player each ghost aims, and the distance in tiles beyond which it does: nearer,
// it hunts the player's own tile. Ghost 1 always hunts the player's tile. [0] unused.
struct Ambush {
  int16_t beyond;
  int16_t tilesAhead;
};
constexpr Ambush AMBUSH[5] = {{}, {0, 0}, {2, 4}, {3, 8}, {4, 12}};

// The three passes of a decision, in order; a pass runs only while the earlier ones found no way. Each
// tells whether it tries direction d, given the signs of the way to the target.
using PassTest = bool (*)(int16_t d, int16_t sx, int16_t sy);
// Toward the target along d's axis.
bool TowardTarget(int16_t d, int16_t sx, int16_t sy) { return DirX[d] * sx + DirY[d] * sy > 0; }
// Beside a target on the ghost's own row (up and down are tried) or column (left and right): its direct way
// is closed or back.
bool BesideTarget(int16_t d, int16_t sx, int16_t sy) { return DirY[d] != 0 ? sy == 0 : sx == 0; }
// Any open way that is not back: every junction has one.
bool AnyWay(int16_t, int16_t, int16_t) { return true; }
constexpr PassTest PASSES[3] = {TowardTarget, BesideTarget, AnyWay};

int16_t Sign(int v) { return static_cast<int16_t>((v > 0) - (v < 0)); }

// A ghost leaving the house, and ghost 1 at its start, goes left or right at random.
int16_t DrawSide() { return Rnd() <= 0.5 ? DIR_LEFT : DIR_RIGHT; }

// Inside the house a ghost ignores the maze: it bounces between the turning lines, waits at its post until
// the ghost before it is out, and goes up the centre column on its second stay on the centre point.
void HouseRules(GhostInfo& ghost) {
  // Turn at the turning lines; eyes coming in become a ghost again here.
  if ((ghost.Y == UPPER_TURN || ghost.Y == LOWER_TURN) && (ghost.Dir == DIR_UP || ghost.Dir == DIR_DOWN)) {
    ghost.Dir = static_cast<int16_t>(1 - ghost.Dir);
    ghost.Eaten = false;
  }

  // The second stay on the centre point sends the ghost up and out.
  if (ghost.X == CENTRE_COLUMN && ghost.Y == UPPER_TURN) {
    ++ghost.HouseTurns;
    if (ghost.HouseTurns > 1) ghost.Dir = DIR_UP;
  }

  // Ghost 2 goes once ghost 3 is out, ghost 4 once ghost 2 is.
  if (ghost.X == LEFT_POST && Ghosts[3].Out) ghost.Dir = DIR_RIGHT;
  if (ghost.X == RIGHT_POST && Ghosts[2].Out) ghost.Dir = DIR_LEFT;

  // Reaching the centre column from a post.
  if (ghost.X == CENTRE_COLUMN && (ghost.Dir == DIR_LEFT || ghost.Dir == DIR_RIGHT)) ghost.Dir = DIR_UP;

  // Out through the door point.
  if (ghost.Y == DOOR_Y) {
    ghost.Phase = LEAVE_PHASE;
    ghost.Dir = DrawSide();
    ghost.Out = true;
  }
}

// The decision of ghost i on a tile centre. Sets stay only if no way was found, which no junction of the
// maze allows.
void Decide(int16_t i, bool& stay) {
  GhostInfo& ghost = Ghosts[i];

  // The ghost's tile.
  const int16_t gc = static_cast<int16_t>(ghost.X / TILE);
  const int16_t gr = static_cast<int16_t>(ghost.Y / TILE);

  // The tile that holds the player's centre.
  auto tc = static_cast<int16_t>(Player.X / TILE);
  auto tr = static_cast<int16_t>(Player.Y / TILE);

  // Ambush: ahead of the player unless already close. The target may leave the grid; it is only compared.
  const int distance = std::abs(tc - gc) + std::abs(tr - gr);
  if (distance > AMBUSH[i].beyond) {
    tc = static_cast<int16_t>(tc + DirX[Player.Dir] * AMBUSH[i].tilesAhead);
    tr = static_cast<int16_t>(tr + DirY[Player.Dir] * AMBUSH[i].tilesAhead);
  }

  // Eyes go home.
  if (ghost.Eaten) {
    tc = HOME_COL;
    tr = HOME_ROW;
  }

  // Only a junction offers a choice; elsewhere the ghost follows the corridor.
  const MazeCell& tile = Maze[gr][gc];
  if (!tile.Junction) return;

  // The way to the target; a frightened ghost flees.
  auto sx = Sign(tc - gc);
  auto sy = Sign(tr - gr);
  if (ghost.Scared > 0) {
    sx = static_cast<int16_t>(-sx);
    sy = static_cast<int16_t>(-sy);
  }

  // The way it came, taken before any change, is never chosen.
  const int16_t back = Reverse[ghost.Dir];
  stay = true;

  // The passes. Within a pass the tests run up, down, left, right, and a later one that holds wins.
  for (PassTest pass : PASSES) {
    if (!stay) break;
    for (int16_t d = 0; d < 4; ++d) {
      if (pass(d, sx, sy) && tile.*TILE_SIDES[d].open && d != back) {
        ghost.Dir = d;
        stay = false;
      }
    }
  }
}

void MoveGhost(int16_t i) {
  GhostInfo& ghost = Ghosts[i];

  // Where the sprite was drawn on the previous tick, for the erase.
  Sprites[i].OldX = static_cast<int16_t>(ghost.X - 16);
  Sprites[i].OldY = static_cast<int16_t>(ghost.Y - 16);

  bool stay = false;

  if (!ghost.Out) HouseRules(ghost);

  // The maze, also on the tick the house let the ghost out. Eyes on the door point go in at the normal
  // step; their Phase there is 8, so the decision that follows finds nothing to decide.
  if (ghost.Out) {
    if (ghost.X == CENTRE_COLUMN && ghost.Y == DOOR_Y && ghost.Eaten) {
      ghost.Step /= 2;
      ghost.Out = false;
      ghost.Dir = DIR_DOWN;
    }
    if (ghost.Phase == 0) Decide(i, stay);
  }

  // A frightened ghost moves only on the ticks on which SlowTick becomes 1; all four flip together,
  // so all frightened ghosts move on the same ticks.
  ghost.SlowTick = static_cast<int16_t>(1 - ghost.SlowTick);
  if (ghost.Scared > 0 && ghost.SlowTick == 0) stay = true;

  // The move, with the tunnel wrap.
  if (!stay) StepAlong(ghost.X, ghost.Y, ghost.Phase, ghost.Dir, ghost.Step);

  // Fright runs out on every tick, moved or not.
  if (ghost.Scared > 0) --ghost.Scared;

  // Where and what to draw: the ghost's own picture; eyes and fright are put in later in the tick.
  Sprites[i].NewX = static_cast<int16_t>(ghost.X - 16);
  Sprites[i].NewY = static_cast<int16_t>(ghost.Y - 16);
  Sprites[i].SrcX = GhostCellX(i);
  Sprites[i].SrcY = DirCellY(ghost.Dir);
}

}  // namespace

void GhostStartState(int16_t i) {
  GhostInfo& ghost = Ghosts[i];
  const GhostStart& start = GHOST_STARTS[i];
  ghost.X = start.x;
  ghost.Y = start.y;
  ghost.Dir = i == 1 ? DrawSide() : start.dir;
  ghost.Phase = start.phase;
  ghost.Step = Game.Speed;
  ghost.Out = false;
  ghost.Eaten = false;
  ghost.Scared = 0;
  // Ghost 1 keeps its count: it starts outside, and as eyes it has already been turned up on the turning
  // line when it stands on the centre point, so the count never changes its way. SlowTick is never set
  // here, so all four keep flipping in step.
  if (i != 1) ghost.HouseTurns = 0;
}

void MoveGhosts() {
  // One after another: each ghost sees what the ones before it changed on this tick, so a ghost let out can
  // release the next one at once.
  for (int16_t i = 1; i <= 4; ++i) MoveGhost(i);
}
