#include <gtest/gtest.h>

#include <string>

#include "game/game_flow.h"
#include "game/game_tick.h"
#include "core/records.h"
#include "graphics/drawing.h"
#include "platform/headless/headless.h"
#include "tools/harness/play_field.h"
#include "tools/harness/fresh.h"

namespace {

// A board with the actors at their start places, as a game has when its first tick comes.
class TickTest : public ::testing::Test {
 protected:
  void SetUp() override { Prepare(1); }
  void Prepare(int16_t speed) {
    StartWithBoard();
    Game.Speed = speed;
    Player.Level = 1;
    Player.Lives = 3;
    ResetActors();
  }
};

TEST_F(TickTest, FruitComesAtItsTimeAndGoesAThousandTicksLater) {
  for (int16_t speed : {1, 2, 4}) {
    SCOPED_TRACE(::testing::Message() << "speed " << speed);
    Prepare(speed);
    const int32_t showAt = 4000 / speed, wipeAt = 5000 / speed;

    Player.Ticks = showAt - 2;
    tmrKeyBoard_Timer();
    EXPECT_FALSE(Player.FruitShown);
    tmrKeyBoard_Timer();  // Ticks becomes showAt on this tick
    EXPECT_TRUE(Player.FruitShown);
    EXPECT_FALSE(Player.FruitGone);
    EraseSpritesAtActors();
    EXPECT_EQ(PlayFieldDifferences(), 0);

    Player.Ticks = wipeAt - 1;
    tmrKeyBoard_Timer();  // starts at wipeAt - 1: stays
    EXPECT_FALSE(Player.FruitGone);
    tmrKeyBoard_Timer();  // starts at wipeAt: wiped
    EXPECT_TRUE(Player.FruitGone);
    EraseSpritesAtActors();
    EXPECT_EQ(PlayFieldDifferences(), 0) << "the fruit was not wiped";
  }
}

TEST_F(TickTest, AFruitEatenIsWipedOnTheSameTick) {
  Player.Level = 2;
  Player.Ticks = 4100;
  DrawFruit();
  Player.FruitShown = true;
  EditActors([] {
    Player.X = 230;
    Player.Y = 280;
    Player.Dir = DIR_RIGHT;
    Player.Phase = 6;
  });
  const int32_t score = Player.Score;

  tmrKeyBoard_Timer();

  EXPECT_FALSE(Player.FruitShown);
  EXPECT_TRUE(Player.FruitGone);
  EXPECT_EQ(Player.Score, score + 1000);
  EraseSpritesAtActors();
  EXPECT_EQ(PlayFieldDifferences(), 0);
}

TEST_F(TickTest, AnEatenDotIsWipedFromTheScreenEvenOnTheTickThePlayerIsCaught) {
  // At speed 4 the player stands on the centre of (23, 14) on tick 3 and eats the dot of (23, 15).
  Prepare(4);
  tmrKeyBoard_Timer();
  tmrKeyBoard_Timer();
  // A chasing ghost right behind the player catches it on the tick it eats.
  EditActors([] {
    Ghosts[1].Out = true;
    Ghosts[1].X = 228;
    Ghosts[1].Y = 376;
    Ghosts[1].Dir = DIR_RIGHT;
    Ghosts[1].Phase = 12;
  });
  tmrKeyBoard_Timer();

  EXPECT_EQ(Maze[23][15].Content, CELL_EMPTY);
  EXPECT_EQ(Player.Lives, 2) << "the caught player lost a life";
  EraseSpritesAtActors();
  EXPECT_EQ(PlayFieldDifferences(), 0) << "a dot that is no longer there is still shown";
}

TEST_F(TickTest, AGhostEatenWhileOverlappingAnotherLeavesNoTrace) {
  // At speed 2 the frightened ghosts 2 and 3, overlapping each other, run into the player at places that are
  // not multiples of 4 (238 and 242), so eating them moves them: the erase must still find them.
  Prepare(2);
  EditActors([] {
    for (int16_t i : {2, 3}) {
      Ghosts[i].Out = true;
      Ghosts[i].Scared = 300;
      Ghosts[i].Dir = DIR_LEFT;
      Ghosts[i].Y = 376;
    }
    Ghosts[2].X = 240;
    Ghosts[2].Phase = (240 - 8) % 16;
    Ghosts[3].X = 246;
    Ghosts[3].Phase = (246 - 8) % 16;
  });
  for (int tick = 0; tick < 12; ++tick) {
    tmrKeyBoard_Timer();
    EraseSpritesAtActors();
    ASSERT_EQ(PlayFieldDifferences(), 0) << "tick " << tick + 1;
  }
  EXPECT_TRUE(Ghosts[2].Eaten);
  EXPECT_TRUE(Ghosts[3].Eaten);
}

// Games at speed 1 with scripted keys, through the real timers: after every 10 ms the play field,
// once the sprites are taken off, is exactly the board (no dot left that was eaten, no trace of a sprite),
// and the score is 10 per dot plus the bonuses.
TEST(HeadlessGame, AScriptedGameLeavesTheBoardAndTheScoreAsAPlayerWouldSeeThem) {
  StartWithWindow();

  const int16_t keys[4] = {VK_UP, VK_LEFT, VK_DOWN, VK_RIGHT};
  uint32_t seed = 12345;
  int16_t held = VK_LEFT;
  int holdFor = 0;
  int32_t expected = 0;
  int16_t dotsLeft = Player.DotsLeft;
  int16_t chain = 0;
  int32_t lastTicks = 0;
  int ticks = 0;
  int games = 0;
  while (ticks < 6000) {
    if (!Game.Playing) {
      HeadlessKeyDown('I');
      HeadlessKeyDown('1');
      ASSERT_TRUE(Game.Playing);
      ++games;
      expected = 0;
      dotsLeft = Player.DotsLeft;
      chain = 0;
    }
    if (--holdFor <= 0) {
      seed = seed * 1103515245u + 12345u;
      HeadlessSetKey(held, false);
      held = keys[(seed >> 16) % 4];
      HeadlessSetKey(held, true);
      holdFor = 20 + static_cast<int>((seed >> 8) % 60);
    }
    const int16_t level = Player.Level;
    HeadlessClearSounds();
    HeadlessAdvance(10'000);
    if (Player.Ticks != lastTicks) ++ticks;
    lastTicks = Player.Ticks;
    if (!Game.Playing) continue;

    // The score, worked out from what happened on this tick.
    bool powerDot = false;
    for (const SoundCall& s : HeadlessSounds()) {
      if (s.path.ends_with("/fruiteat.wav")) powerDot = true;
      if (s.path.ends_with("/Fruiteat.wav")) expected += 500 * level;
    }
    if (Player.DotsLeft > dotsLeft) {
      expected += 10 * dotsLeft + 1000;  // the last dot, then a new board and the level bonus
      dotsLeft = Player.DotsLeft;
    } else {
      expected += 10 * (dotsLeft - Player.DotsLeft);
      dotsLeft = Player.DotsLeft;
    }
    if (powerDot) chain = 0;
    for (int16_t k = chain + 1; k <= Player.GhostChain; ++k) expected += GhostPoints[k];
    chain = Player.GhostChain;
    ASSERT_EQ(Player.Score, expected) << "after " << ticks << " ticks";
    ASSERT_EQ(LabelText(frmZampo.lblScore), std::to_string(Player.Score));

    if (SurfaceVisible(frmZampo.pctScreen)) {
      EraseSpritesAtActors();
      ASSERT_EQ(PlayFieldDifferences(), 0) << "after " << ticks << " ticks";
    }
  }
  EXPECT_GE(games, 2) << "the ghosts should end an unskilled game";
}

}  // namespace
