// The player's move on a built board: steering, eating ahead, the tunnel, walls, the mouth and the keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <set>
#include <vector>

#include "actors/player.h"
#include "core/records.h"
#include "platform/headless/headless.h"
#include "tests/actors/board.h"

namespace {

int16_t PhaseOf(int16_t coordinate) { return static_cast<int16_t>(((coordinate - 8) % 16 + 16) % 16); }

// Up held from the first tick after a reset: the player runs right to X 232, eats the dot of (23, 15) while
// Up faces the wall of (22, 14), then turns up at X 248 where (22, 15) is open and eats its dot.
struct StartRun {
  int16_t speed;
  int eatTick;
  int turnTick;
  int16_t yAfterTurn;
};

TEST(PlayerStartRun, UpHeldEatsAheadThenTurnsAtTheFirstOpenSide) {
  for (const StartRun& run : {StartRun{1, 9, 25, 375}, StartRun{2, 5, 13, 374}, StartRun{4, 3, 7, 372}}) {
    SCOPED_TRACE(testing::Message() << "speed " << run.speed);
    SetUpBoard(run.speed);
    HeadlessSetKey(VK_UP, true);

    for (int tick = 1; tick <= run.turnTick; ++tick) {
      SCOPED_TRACE(testing::Message() << "tick " << tick);
      MovePlayer();
      if (tick < run.eatTick) {
        EXPECT_FALSE(Player.AteDot);
        EXPECT_EQ(Player.X, 224 + tick * run.speed);
        EXPECT_EQ(Player.Phase, PhaseOf(Player.X));
      } else if (tick == run.eatTick) {
        EXPECT_TRUE(Player.AteDot);
        EXPECT_EQ(Player.Dir, DIR_RIGHT);
        EXPECT_EQ(Player.X, 232 + run.speed);
        EXPECT_EQ(Player.DotsLeft, 243);
        EXPECT_EQ(Player.Score, 10);
        EXPECT_EQ(Maze[23][15].Content, CELL_EMPTY);
        EXPECT_EQ(SoundsHeard(), (std::vector<Heard>{{"eatpill", 1}}));
        // The tick wipes the tile ahead of where the player stood: (240, 368), tile (23, 15).
        EXPECT_EQ(Sprites[0].OldX, 216);
        EXPECT_EQ(Sprites[0].OldY, 360);
      } else if (tick < run.turnTick) {
        EXPECT_FALSE(Player.AteDot);
        EXPECT_EQ(Player.Dir, DIR_RIGHT);
        EXPECT_EQ(Player.Y, 376);
      }
    }

    EXPECT_EQ(Player.Dir, DIR_UP);
    EXPECT_EQ(Player.X, 248);
    EXPECT_EQ(Player.Y, run.yAfterTurn);
    EXPECT_TRUE(Player.AteDot);
    EXPECT_EQ(Player.DotsLeft, 242);
    EXPECT_EQ(Player.Score, 20);
    EXPECT_EQ(Maze[22][15].Content, CELL_EMPTY);
    EXPECT_EQ(Maze[23][16].Content, CELL_DOT);
    EXPECT_EQ(Sprites[0].SrcX, DIR_UP * 32);
  }
}

// Along the tunnel row the player leaves at one side and comes back at the other without a jump of Phase,
// and its sprite never leaves the play field.
struct TunnelRun {
  int16_t speed;
  int16_t dir;
  int16_t startX;
  std::vector<int16_t> xs;
};

TEST(PlayerTunnel, WrapsBothWaysAtEverySpeed) {
  const std::vector<TunnelRun> runs = {
      {1, DIR_RIGHT, 424, {425, 426, 427, 428, 429, 430, 431, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
      {2, DIR_RIGHT, 424, {426, 428, 430, 16, 18, 20, 22, 24}},
      {4, DIR_RIGHT, 424, {428, 16, 20, 24}},
      {1, DIR_LEFT, 24, {23, 22, 21, 20, 19, 18, 17, 16, 431, 430, 429, 428, 427, 426, 425, 424}},
      {2, DIR_LEFT, 24, {22, 20, 18, 16, 430, 428, 426, 424}},
      {4, DIR_LEFT, 24, {20, 16, 428, 424}},
  };
  for (const TunnelRun& run : runs) {
    SCOPED_TRACE(testing::Message() << "speed " << run.speed << " dir " << run.dir);
    SetUpBoard(run.speed);
    Player.X = run.startX;
    Player.Y = Centre(14);
    Player.Dir = run.dir;
    Player.Phase = 0;

    for (int16_t expected : run.xs) {
      MovePlayer();
      ASSERT_EQ(Player.X, expected);
      EXPECT_EQ(Player.Y, Centre(14));
      EXPECT_EQ(Player.Dir, run.dir);
      EXPECT_EQ(Player.Phase, PhaseOf(Player.X));
      EXPECT_EQ(Player.Phase == 0, Player.X == 24 || Player.X == 424);
      EXPECT_GE(Sprites[0].NewX, 0);
      EXPECT_LE(Sprites[0].NewX, 415);
    }
  }
}

// Row 1 ends in a wall at column 0: the player stops on the centre of (1, 1), keeps its picture and its
// mouth moving, ignores a key towards another wall, and Down turns it off into (2, 1) on the same tick.
TEST(PlayerWall, StopsOnTheLastCentreAndTurnsOffIt) {
  SetUpBoard(1);
  PlacePlayer(1, 3, DIR_LEFT);
  for (int tick = 0; tick < 32; ++tick) MovePlayer();
  ASSERT_EQ(Player.X, 24);
  ASSERT_EQ(Player.Phase, 0);

  HeadlessSetKey(VK_UP, true);  // (0, 1) is a wall too
  std::set<int16_t> frames;
  for (int tick = 0; tick < 12; ++tick) {
    MovePlayer();
    EXPECT_EQ(Player.X, 24);
    EXPECT_EQ(Player.Y, 24);
    EXPECT_EQ(Player.Phase, 0);
    EXPECT_EQ(Player.Dir, DIR_LEFT);
    EXPECT_EQ(Sprites[0].SrcX, 64);
    EXPECT_EQ(Sprites[0].OldX, Sprites[0].NewX);
    EXPECT_EQ(Sprites[0].OldY, Sprites[0].NewY);
    frames.insert(Sprites[0].SrcY);
  }
  EXPECT_GE(frames.size(), 2u) << "the mouth stands still while blocked";
  HeadlessSetKey(VK_UP, false);

  const int16_t dotsBefore = Player.DotsLeft;
  HeadlessSetKey(VK_DOWN, true);
  MovePlayer();
  EXPECT_EQ(Player.Dir, DIR_DOWN);
  EXPECT_EQ(Player.X, 24);
  EXPECT_EQ(Player.Y, 25);
  EXPECT_TRUE(Player.AteDot);
  EXPECT_EQ(Maze[2][1].Content, CELL_EMPTY);
  EXPECT_EQ(Player.DotsLeft, dotsBefore - 1);
}

// On the crossing (5, 6), open on all four sides, a later pressed key overrides an earlier one.
struct KeyChoice {
  std::vector<int16_t> keys;
  int16_t dir;
};

TEST(PlayerKeys, LaterKeysWinOnTheCrossing) {
  const std::vector<KeyChoice> choices = {
      {{}, DIR_RIGHT},
      {{VK_UP}, DIR_UP},
      {{VK_UP, VK_LEFT}, DIR_LEFT},
      {{VK_UP, VK_DOWN}, DIR_DOWN},
      {{VK_UP, VK_LEFT, VK_RIGHT}, DIR_RIGHT},
      {{VK_DOWN, VK_LEFT}, DIR_LEFT},
  };
  for (const KeyChoice& choice : choices) {
    SCOPED_TRACE(testing::Message() << "expected dir " << choice.dir << " from " << choice.keys.size() << " keys");
    SetUpBoard(1);
    PlacePlayer(5, 6, DIR_RIGHT);
    for (int16_t vk : choice.keys) HeadlessSetKey(vk, true);
    MovePlayer();
    EXPECT_EQ(Player.Dir, choice.dir);
    EXPECT_EQ(Player.X, Centre(6) + DirX[choice.dir]);
    EXPECT_EQ(Player.Y, Centre(5) + DirY[choice.dir]);
  }
}

// Left held from a reset: between centres it is ignored; on the centre of X 232 it turns the player back.
TEST(PlayerKeys, AReverseWaitsForTheNextCentre) {
  SetUpBoard(1);
  HeadlessSetKey(VK_LEFT, true);
  for (int tick = 1; tick <= 8; ++tick) {
    MovePlayer();
    ASSERT_EQ(Player.Dir, DIR_RIGHT) << "tick " << tick;
  }
  EXPECT_EQ(Player.X, 232);
  MovePlayer();
  EXPECT_EQ(Player.Dir, DIR_LEFT);
  EXPECT_EQ(Player.X, 231);
  EXPECT_FALSE(Player.AteDot);
}

// Every key is polled on every tick: a tap counts on the next tick only. Tapped while the player is half a
// tile before the crossing (5, 6) it is spent and the player goes straight on; tapped on the tick before it
// stands on the centre it turns the player.
struct Tap {
  int16_t vk;
  int16_t dir;
  int16_t approach;
};

TEST(PlayerKeys, ATapCountsOnTheNextTickOnly) {
  const std::vector<Tap> taps = {{VK_UP, DIR_UP, DIR_RIGHT},
                                 {VK_DOWN, DIR_DOWN, DIR_RIGHT},
                                 {VK_LEFT, DIR_LEFT, DIR_RIGHT},
                                 {VK_RIGHT, DIR_RIGHT, DIR_UP}};
  for (const Tap& tap : taps) {
    for (bool late : {false, true}) {
      SCOPED_TRACE(testing::Message() << "key " << tap.vk << (late ? " tapped at the centre" : " tapped early"));
      SetUpBoard(1);
      PlacePlayer(5, 6, tap.approach);
      // Half a tile before the crossing, coming in the approach direction.
      Player.X = static_cast<int16_t>(Player.X - DirX[tap.approach] * 8);
      Player.Y = static_cast<int16_t>(Player.Y - DirY[tap.approach] * 8);
      Player.Phase = 8;

      for (int tick = 1; tick <= 9; ++tick) {
        if (tick == (late ? 9 : 1)) HeadlessTapKey(tap.vk);
        MovePlayer();
      }
      EXPECT_EQ(Player.Dir, late ? tap.dir : tap.approach);
    }
  }
}

// After a reset frame 0 shows for 4 ticks, then each frame for 5, running 1, 2, 3, 2, 1, 0, 1, ...
TEST(PlayerMouth, FrameSequenceAfterAReset) {
  struct Run {
    int16_t frame;
    int ticks;
  };
  SetUpBoard(1);
  int tick = 0;
  for (const Run& run : {Run{0, 4}, Run{1, 5}, Run{2, 5}, Run{3, 5}, Run{2, 5}, Run{1, 5}, Run{0, 5}, Run{1, 5},
                         Run{2, 5}}) {
    for (int k = 0; k < run.ticks; ++k) {
      MovePlayer();
      ++tick;
      ASSERT_EQ(Player.AnimFrame, run.frame) << "tick " << tick;
      ASSERT_EQ(Sprites[0].SrcY, 128 + 32 * run.frame) << "tick " << tick;
    }
  }
}

// A power dot frightens and turns the ghosts that roam the maze, for (1000 - 100 * Level) / Speed ticks; a
// ghost already frightened gets the full time again; ghosts in the house and eyes keep their state.
struct Fright {
  int16_t level;
  int16_t speed;
  int16_t scared;
};

TEST(PlayerPowerDot, FrightensTheGhostsOutOfTheHouse) {
  const std::vector<Fright> frights = {{1, 1, 900}, {1, 2, 450}, {1, 4, 225}, {2, 1, 800}, {2, 2, 400}, {2, 4, 200},
                                       {4, 1, 600}, {4, 2, 300}, {4, 4, 150}, {8, 1, 200}, {8, 2, 100}, {8, 4, 50}};
  for (const Fright& fright : frights) {
    SCOPED_TRACE(testing::Message() << "level " << fright.level << " speed " << fright.speed);
    SetUpBoard(fright.speed);
    Player.Level = fright.level;
    Player.GhostChain = 3;
    PlacePlayer(23, 2, DIR_LEFT);  // the power dot of (23, 1) lies ahead
    PlaceGhost(1, 5, 6, DIR_RIGHT);
    PlaceGhost(2, 8, 6, DIR_UP);
    Ghosts[2].Scared = 5;
    const GhostInfo inHouse = Ghosts[3];
    PlaceGhost(4, 11, 12, DIR_LEFT);
    Ghosts[4].Eaten = true;

    MovePlayer();

    EXPECT_EQ(Player.GhostChain, 0);
    EXPECT_EQ(Player.DotsLeft, 243);
    EXPECT_EQ(Player.Score, 10);
    EXPECT_TRUE(Player.AteDot);
    EXPECT_EQ(Maze[23][1].Content, CELL_EMPTY);
    EXPECT_EQ(SoundsHeard(), (std::vector<Heard>{{"fruiteat", 1}}));
    EXPECT_EQ(Ghosts[1].Scared, fright.scared);
    EXPECT_EQ(Ghosts[1].Dir, DIR_LEFT);
    EXPECT_EQ(Ghosts[2].Scared, fright.scared);
    EXPECT_EQ(Ghosts[2].Dir, DIR_DOWN);
    EXPECT_EQ(Ghosts[3].Scared, 0);
    EXPECT_EQ(Ghosts[3].Dir, inHouse.Dir);
    EXPECT_EQ(Ghosts[4].Scared, 0);
    EXPECT_EQ(Ghosts[4].Dir, DIR_LEFT);
  }
}

}  // namespace
