// The ghosts' move on a built board: start states, the house, targets and decisions, fright, eyes, the wrap.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "actors/ghosts.h"
#include "actors/player.h"
#include "core/records.h"
#include "platform/platform.h"
#include "tests/actors/board.h"
#include "tools/harness/fresh.h"

namespace {

int16_t SideFor(double r) { return r <= 0.5 ? DIR_LEFT : DIR_RIGHT; }

// The next numbers of the random source once the board is built. The start is deterministic and the source
// starts over with every StartWithBoard, so a board set up afterwards draws exactly these.
std::vector<double> NumbersAfterStart(int count) {
  StartWithBoard();
  std::vector<double> numbers;
  for (int k = 0; k < count; ++k) numbers.push_back(Rnd());
  return numbers;
}

TEST(GhostStart, TakesTheStartPlacesAndKeepsWhatTheResetLeaves) {
  const double r = NumbersAfterStart(1)[0];
  StartWithBoard();
  Game.Speed = 2;
  for (int16_t i = 1; i <= 4; ++i) {
    // What a ghost might carry from the play before: eyes out in the maze, frightened, counted turns.
    GhostInfo& g = Ghosts[i];
    g.Out = true;
    g.Eaten = true;
    g.HouseTurns = 5;
    g.Step = 8;
    g.Scared = 7;
    g.SlowTick = 1;
    GhostStartState(i);
  }

  struct Start {
    int16_t x, y, dir, phase, houseTurns;
  };
  const std::array<Start, 5> starts = {
      {{}, {224, 184, SideFor(r), 8, 5}, {192, 224, DIR_UP, 8, 0}, {224, 240, DIR_DOWN, 8, 0}, {256, 224, DIR_UP, 0, 0}}};
  for (int16_t i = 1; i <= 4; ++i) {
    SCOPED_TRACE(testing::Message() << "ghost " << i);
    const GhostInfo& g = Ghosts[i];
    EXPECT_EQ(g.X, starts[i].x);
    EXPECT_EQ(g.Y, starts[i].y);
    EXPECT_EQ(g.Dir, starts[i].dir);
    EXPECT_EQ(g.Phase, starts[i].phase);
    EXPECT_EQ(g.HouseTurns, starts[i].houseTurns);
    EXPECT_EQ(g.Step, 2);
    EXPECT_FALSE(g.Out);
    EXPECT_FALSE(g.Eaten);
    EXPECT_EQ(g.Scared, 0);
    EXPECT_EQ(g.SlowTick, 1);
  }
}

// Counting the first tick after the reset as tick 1, the ghosts get out in the order 1, 3, 2, 4, each with
// a side drawn as it leaves. Ghost 2 turns right on the tick after ghost 3 is out; ghost 4 turns left on the
// tick ghost 2 gets out, since ghost 2 moves first.
struct Schedule {
  int16_t speed;
  std::array<int, 5> outTick;  // [0] unused
};

TEST(GhostHouse, ReleaseSchedule) {
  for (const Schedule& schedule : {Schedule{1, {0, 1, 201, 89, 313}}, Schedule{2, {0, 1, 101, 45, 157}},
                                   Schedule{4, {0, 1, 51, 23, 79}}}) {
    SCOPED_TRACE(testing::Message() << "speed " << schedule.speed);
    const std::vector<double> r = NumbersAfterStart(5);
    SetUpBoard(schedule.speed);  // ghost 1's start side takes r[0]

    std::array<int, 5> outTick{}, sideOnLeaving{}, turnTick{};
    for (int tick = 1; tick <= 400 && outTick[4] == 0; ++tick) {
      MoveGhosts();
      for (int16_t i = 1; i <= 4; ++i) {
        if (Ghosts[i].Out && outTick[i] == 0) {
          outTick[i] = tick;
          sideOnLeaving[i] = Ghosts[i].Dir;
        }
      }
      if (turnTick[2] == 0 && Ghosts[2].Dir == DIR_RIGHT) turnTick[2] = tick;
      if (turnTick[4] == 0 && Ghosts[4].Dir == DIR_LEFT) turnTick[4] = tick;
    }

    for (int16_t i = 1; i <= 4; ++i) EXPECT_EQ(outTick[i], schedule.outTick[i]) << "ghost " << i;
    EXPECT_EQ(sideOnLeaving[1], SideFor(r[1]));
    EXPECT_EQ(sideOnLeaving[3], SideFor(r[2]));
    EXPECT_EQ(sideOnLeaving[2], SideFor(r[3]));
    EXPECT_EQ(sideOnLeaving[4], SideFor(r[4]));
    EXPECT_EQ(turnTick[2], outTick[3] + 1);
    EXPECT_EQ(turnTick[4], outTick[2]);
  }
}

// One decision on a tile centre, seen in the direction taken and the step made on the same tick.
enum class Mode { Chase, Fright, Eyes };
struct Decision {
  const char* what;
  int16_t ghost;
  int row, col;
  int16_t dir;
  int playerRow, playerCol;
  int16_t playerDir;
  Mode mode;
  int16_t expected;
};

TEST(GhostDecision, TargetsAndPasses) {
  const std::vector<Decision> decisions = {
      // The T at (8, 6), open up, down and left, entered moving right with the target behind on row 8.
      {"T, chasing a target behind", 1, 8, 6, DIR_RIGHT, 8, 3, DIR_LEFT, Mode::Chase, DIR_DOWN},
      {"T, fleeing a target behind", 1, 8, 6, DIR_RIGHT, 8, 3, DIR_LEFT, Mode::Fright, DIR_DOWN},
      // The crossing (5, 6) entered moving up, target up and to the left.
      {"crossing, chasing up-left", 1, 5, 6, DIR_UP, 1, 1, DIR_LEFT, Mode::Chase, DIR_LEFT},
      {"crossing, fleeing up-left", 1, 5, 6, DIR_UP, 1, 1, DIR_LEFT, Mode::Fright, DIR_RIGHT},
      // On its own target tile a ghost takes right, else left, else down, else up.
      {"own tile, right open", 1, 5, 6, DIR_UP, 5, 6, DIR_LEFT, Mode::Chase, DIR_RIGHT},
      {"own tile, right is back", 1, 5, 6, DIR_LEFT, 5, 6, DIR_LEFT, Mode::Chase, DIR_LEFT},
      {"own tile, right closed", 1, 8, 6, DIR_DOWN, 8, 6, DIR_LEFT, Mode::Chase, DIR_LEFT},
      {"own tile, only up and down", 1, 8, 6, DIR_RIGHT, 8, 6, DIR_LEFT, Mode::Chase, DIR_DOWN},
      // A corridor decides nothing, whatever the target.
      {"corridor", 1, 1, 2, DIR_RIGHT, 29, 1, DIR_LEFT, Mode::Chase, DIR_RIGHT},
      // Ambush rows, seen at the T (8, 6) entered moving right: up for a target above row 8, else down.
      // The player stands on column 6 moving up.
      {"ghost 1 never aims ahead", 1, 8, 6, DIR_RIGHT, 13, 6, DIR_UP, Mode::Chase, DIR_DOWN},
      {"ghost 2 within 2 tiles", 2, 8, 6, DIR_RIGHT, 10, 6, DIR_UP, Mode::Chase, DIR_DOWN},
      {"ghost 2 beyond 2 tiles", 2, 8, 6, DIR_RIGHT, 11, 6, DIR_UP, Mode::Chase, DIR_UP},
      {"ghost 3 within 3 tiles", 3, 8, 6, DIR_RIGHT, 11, 6, DIR_UP, Mode::Chase, DIR_DOWN},
      {"ghost 3 beyond 3 tiles", 3, 8, 6, DIR_RIGHT, 12, 6, DIR_UP, Mode::Chase, DIR_UP},
      {"ghost 4 within 4 tiles", 4, 8, 6, DIR_RIGHT, 12, 6, DIR_UP, Mode::Chase, DIR_DOWN},
      {"ghost 4 beyond 4 tiles", 4, 8, 6, DIR_RIGHT, 13, 6, DIR_UP, Mode::Chase, DIR_UP},
      {"ghost 4 aims below the grid", 4, 8, 6, DIR_RIGHT, 20, 6, DIR_DOWN, Mode::Chase, DIR_DOWN},
      // Ambush columns: the player on (23, 10). From the T (20, 9), entered moving down, ghost 2 aims four
      // tiles ahead at column 6; on (23, 12), two tiles off, it aims at the player's own tile.
      {"ghost 1 hunts the player's column", 1, 20, 9, DIR_DOWN, 23, 10, DIR_LEFT, Mode::Chase, DIR_RIGHT},
      {"ghost 2 aims four tiles ahead", 2, 20, 9, DIR_DOWN, 23, 10, DIR_LEFT, Mode::Chase, DIR_LEFT},
      {"ghost 2 near hunts the player", 2, 23, 12, DIR_LEFT, 23, 10, DIR_RIGHT, Mode::Chase, DIR_LEFT},
      // Eyes aim at the home tile (11, 14) beside the door point, wherever the player is.
      {"eyes from (11, 12)", 3, 11, 12, DIR_DOWN, 23, 1, DIR_LEFT, Mode::Eyes, DIR_RIGHT},
      {"eyes from (11, 15)", 2, 11, 15, DIR_DOWN, 23, 26, DIR_RIGHT, Mode::Eyes, DIR_LEFT},
  };
  for (const Decision& decision : decisions) {
    SCOPED_TRACE(decision.what);
    SetUpBoard(1);
    PlacePlayer(decision.playerRow, decision.playerCol, decision.playerDir);
    PlaceGhost(decision.ghost, decision.row, decision.col, decision.dir);
    GhostInfo& ghost = Ghosts[decision.ghost];
    if (decision.mode == Mode::Fright) ghost.Scared = 100;
    if (decision.mode == Mode::Eyes) {
      ghost.Eaten = true;
      ghost.Step = 2;
    }

    MoveGhosts();

    EXPECT_EQ(ghost.Dir, decision.expected);
    EXPECT_EQ(ghost.X, Centre(decision.col) + DirX[decision.expected] * ghost.Step);
    EXPECT_EQ(ghost.Y, Centre(decision.row) + DirY[decision.expected] * ghost.Step);
    const SpriteSlot& sprite = Sprites[decision.ghost];
    EXPECT_EQ(sprite.OldX, Centre(decision.col) - 16);
    EXPECT_EQ(sprite.OldY, Centre(decision.row) - 16);
    EXPECT_EQ(sprite.NewX, ghost.X - 16);
    EXPECT_EQ(sprite.NewY, ghost.Y - 16);
    EXPECT_EQ(sprite.SrcX, (decision.ghost - 1) * 32);
    EXPECT_EQ(sprite.SrcY, decision.expected * 32);
  }
}

// Eyes from (8, 12) go down to row 11, along it to the door point, in at the normal step, turn up on the
// upper turning line as a ghost again and come out 80 ticks after they reached the door point.
TEST(GhostEyes, GoHomeAndComeOutEightyTicksLater) {
  SetUpBoard(1);
  PlaceGhost(1, 8, 12, DIR_LEFT);
  Ghosts[1].Eaten = true;
  Ghosts[1].Step = 2;

  int inTick = 0;
  for (int tick = 1; tick <= 200 && inTick == 0; ++tick) {
    MoveGhosts();
    if (!Ghosts[1].Out) inTick = tick;
  }
  // 24 ticks down to row 11, 12 along it to X 224, in on the next.
  ASSERT_EQ(inTick, 37);
  EXPECT_EQ(Ghosts[1].X, 224);
  EXPECT_EQ(Ghosts[1].Y, 185);
  EXPECT_EQ(Ghosts[1].Step, 1);
  EXPECT_EQ(Ghosts[1].Dir, DIR_DOWN);
  EXPECT_TRUE(Ghosts[1].Eaten);

  for (int tick = inTick + 1; tick <= inTick + 80; ++tick) {
    SCOPED_TRACE(testing::Message() << "tick " << tick);
    MoveGhosts();
    if (tick < inTick + 80) {
      EXPECT_EQ(Ghosts[1].X, 224);
    }
    EXPECT_EQ(Ghosts[1].Eaten, tick < inTick + 40);
    EXPECT_EQ(Ghosts[1].Dir == DIR_DOWN, tick < inTick + 40);
    EXPECT_EQ(Ghosts[1].Out, tick == inTick + 80);
  }
  // Out as a normal ghost: it leaves the door point sideways with Phase 8 and moves one pixel.
  EXPECT_EQ(Ghosts[1].Step, 1);
  EXPECT_EQ(Ghosts[1].Y, 184);
  EXPECT_EQ(Ghosts[1].X, Ghosts[1].Dir == DIR_LEFT ? 223 : 225);
  EXPECT_EQ(Ghosts[1].Phase, Ghosts[1].Dir == DIR_LEFT ? 7 : 9);
}

// Frightened ghosts move on the same ticks, every second one, while their fright falls on every tick; a
// chasing ghost moves on every tick.
TEST(GhostFright, HalfSpeedOnTheSameTicks) {
  SetUpBoard(1);
  PlaceGhost(1, 29, 10, DIR_LEFT);   // row 29 is a corridor from column 2 to 11
  PlaceGhost(2, 29, 20, DIR_RIGHT);  // and from 16 to 25
  PlaceGhost(3, 1, 4, DIR_LEFT);
  Ghosts[1].Scared = 10;
  Ghosts[2].Scared = 10;

  const std::string moves = "1010101010" "11";  // ticks 1..10 frightened, then chasing again
  for (int tick = 1; tick <= static_cast<int>(moves.size()); ++tick) {
    SCOPED_TRACE(testing::Message() << "tick " << tick);
    const int16_t x1 = Ghosts[1].X, x2 = Ghosts[2].X, x3 = Ghosts[3].X;
    MoveGhosts();
    const bool moved = moves[tick - 1] == '1';
    EXPECT_EQ(Ghosts[1].X, x1 - (moved ? 1 : 0));
    EXPECT_EQ(Ghosts[2].X, x2 + (moved ? 1 : 0));
    EXPECT_EQ(Ghosts[3].X, x3 - 1);
    EXPECT_EQ(Ghosts[1].Scared, std::max(10 - tick, 0));
    EXPECT_EQ(Ghosts[2].Scared, std::max(10 - tick, 0));
  }
}

// Along the tunnel row X 432 is X 16: a ghost wraps both ways at every step, and an X from 417 to 431
// stands.
struct Wrap {
  int16_t speed;
  int16_t dir;
  int16_t fromX, toX;
};

TEST(GhostWrap, TunnelBothWays) {
  const std::vector<Wrap> wraps = {{1, DIR_RIGHT, 431, 16}, {1, DIR_LEFT, 16, 431}, {2, DIR_RIGHT, 430, 16},
                                   {2, DIR_LEFT, 16, 430},  {4, DIR_RIGHT, 428, 16}, {4, DIR_LEFT, 16, 428},
                                   {1, DIR_RIGHT, 417, 418}, {1, DIR_LEFT, 431, 430}};
  for (const Wrap& wrap : wraps) {
    SCOPED_TRACE(testing::Message() << "speed " << wrap.speed << " dir " << wrap.dir << " from " << wrap.fromX);
    SetUpBoard(wrap.speed);
    PlaceGhost(1, 14, 1, wrap.dir);
    Ghosts[1].X = wrap.fromX;
    Ghosts[1].Phase = static_cast<int16_t>((wrap.fromX - 8) % 16);

    MoveGhosts();

    EXPECT_EQ(Ghosts[1].X, wrap.toX);
    EXPECT_EQ(Ghosts[1].Y, Centre(14));
    EXPECT_EQ(Ghosts[1].Phase, (wrap.toX - 8) % 16);
  }
}

}  // namespace
