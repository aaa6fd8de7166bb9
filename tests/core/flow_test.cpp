#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/game_flow.h"
#include "core/records.h"
#include "platform/headless/headless.h"
#include "tools/harness/play_field.h"
#include "tools/harness/fresh.h"

namespace {

// Runs the real timers 10 ms at a time until the condition holds; false if it never did within the limit.
bool RunUntil(const std::function<bool()>& done, int64_t limitMs) {
  for (int64_t t = 0; t < limitMs; t += 10) {
    if (done()) return true;
    HeadlessAdvance(10'000);
  }
  return done();
}

int CountSounds(const std::string& name) {
  int n = 0;
  for (const SoundCall& s : HeadlessSounds()) n += s.path.ends_with("/" + name + ".wav");
  return n;
}

// Coins in, a game started with the key, as a player does it.
void StartGameWithKeys(int players) {
  for (int i = 0; i < players; ++i) HeadlessKeyDown('I');
  HeadlessKeyDown(players == 1 ? '1' : '2');
}

// The label texts on each 500 ms step of a ready sequence.
struct ReadyStep {
  std::string ready, player;
  bool ticking;
};

std::vector<ReadyStep> WatchReadySequence(int steps) {
  std::vector<ReadyStep> seen;
  for (int i = 0; i < steps; ++i) {
    HeadlessAdvance(500'000);
    seen.push_back({LabelText(frmZampo.lblReady), LabelText(frmZampo.lblPlayer), TimerEnabled(frmZampo.tmrKeyBoard)});
  }
  return seen;
}

class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override { StartWithWindow(); }
};

TEST_F(FlowTest, TheReadySequenceBlinksNineStepsForANewGameAndSixAfterALostLife) {
  StartGameWithKeys(2);
  ASSERT_TRUE(TimerEnabled(frmZampo.tmrReady));
  ASSERT_FALSE(TimerEnabled(frmZampo.tmrKeyBoard));
  EXPECT_EQ(LabelColour(frmZampo.lblReady), (Rgb{255, 255, 0}));

  const std::vector<ReadyStep> fresh = WatchReadySequence(9);
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(::testing::Message() << "step " << k);
    EXPECT_EQ(fresh[k - 1].ready, k % 2 ? "PRET !" : "");
    EXPECT_EQ(fresh[k - 1].player, k % 2 ? "JOUEUR 1" : "");
    EXPECT_FALSE(fresh[k - 1].ticking);
  }
  EXPECT_EQ(fresh[8].ready, "");
  EXPECT_EQ(fresh[8].player, "");
  EXPECT_TRUE(fresh[8].ticking) << "play begins after 4.5 s";
  EXPECT_FALSE(TimerEnabled(frmZampo.tmrReady));

  // A lost life with lives left, in a one-player game: the short sequence, no player line.
  StartWithWindow();
  StartGameWithKeys(1);
  WatchReadySequence(9);
  ASSERT_TRUE(RunUntil([] { return TimerEnabled(frmZampo.tmrReady); }, 120'000)) << "never caught";
  ASSERT_EQ(Player.Lives, 2);
  const std::vector<ReadyStep> again = WatchReadySequence(6);
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(again[k - 1].ready, k % 2 ? "PRET !" : "") << "step " << k;
    EXPECT_EQ(again[k - 1].player, "") << "step " << k;
    EXPECT_FALSE(again[k - 1].ticking) << "step " << k;
  }
  EXPECT_TRUE(again[5].ticking) << "play resumes after 3 s";
}

TEST_F(FlowTest, AOnePlayerGameRunsFromTheCoinToGameOver) {
  StartGameWithKeys(1);
  EXPECT_TRUE(Game.Playing);
  EXPECT_TRUE(SurfaceVisible(frmZampo.pctScreen));
  EXPECT_FALSE(LabelVisible(frmZampo.lblKeys));
  EXPECT_FALSE(TimerEnabled(frmZampo.tmrQuibo));
  EXPECT_FALSE(TimerEnabled(frmZampo.tmrFlash));
  EXPECT_EQ(LabelText(frmZampo.lblHiscore), "10000");
  EXPECT_EQ(Player.Lives, 3);
  EXPECT_EQ(Player.DotsLeft, 244);
  EXPECT_EQ(CountSounds("startMusic"), 1);

  ASSERT_TRUE(RunUntil([] { return !Game.Playing; }, 600'000)) << "the ghosts never ended the game";
  EXPECT_EQ(CountSounds("killed"), 3);
  EXPECT_EQ(Player.Lives, 0);
  EXPECT_FALSE(SurfaceVisible(frmZampo.pctScreen));
  EXPECT_TRUE(LabelVisible(frmZampo.lblKeys));
  EXPECT_TRUE(TimerEnabled(frmZampo.tmrQuibo));
  EXPECT_TRUE(TimerEnabled(frmZampo.tmrFlash));
  EXPECT_FALSE(TimerEnabled(frmZampo.tmrKeyBoard));
  EXPECT_FALSE(TimerEnabled(frmZampo.tmrReady));
  EXPECT_GT(Player.Score, 0) << "the idle player eats the dots on its way right";
  EXPECT_EQ(LabelText(frmZampo.lblScore), std::to_string(Player.Score)) << "the last score stays shown";
  EXPECT_EQ(LabelText(frmZampo.lblCoins), "0 EUROS");

  // The attract screen's keys work again, and a new game starts from scratch.
  HeadlessKeyDown('V');
  EXPECT_EQ(Game.Speed, 2);
  StartGameWithKeys(1);
  EXPECT_EQ(Player.Score, 0);
  EXPECT_EQ(Player.Lives, 3);
  EXPECT_EQ(LabelText(frmZampo.lblScore), "0");
}

// Which player holds the turn after each lost life, until game over.
std::vector<int> TurnsUntilGameOver() {
  std::vector<int> turns;
  while (Game.Playing) {
    HeadlessClearSounds();
    HeadlessAdvance(10'000);
    if (CountSounds("killed") > 0) turns.push_back(Game.CurPlayer);
    if (turns.size() > 20) break;
  }
  return turns;
}

TEST_F(FlowTest, PlayerTwosFirstTurnStartsTheirOwnGame) {
  StartGameWithKeys(2);
  ASSERT_TRUE(RunUntil([] { return Game.CurPlayer == 1; }, 120'000));

  // Player 1's record was saved with its eaten board; player 2 starts afresh.
  EXPECT_EQ(Players[0].Lives, 2);
  EXPECT_GT(Players[0].Score, 0);
  EXPECT_EQ(Player.Lives, 3);
  EXPECT_EQ(Player.Score, 0);
  EXPECT_EQ(Player.Level, 1);
  EXPECT_EQ(Player.DotsLeft, 244);
  EXPECT_TRUE(Player.FreshStart);
  int savedDots = 0;
  for (const auto& row : Maze)
    for (const MazeCell& cell : row) savedDots += cell.SavedContent == CELL_DOT || cell.SavedContent == CELL_POWER;
  EXPECT_EQ(savedDots, Players[0].DotsLeft) << "player 1's board waits in SavedContent";
  EXPECT_EQ(LabelText(frmZampo.lblScore), "0");
  EXPECT_GT(PlayFieldDifferences(), 0) << "the actors are drawn at their start places";
  EraseSpritesAtActors();
  EXPECT_EQ(PlayFieldDifferences(), 0) << "player 2's full board is on the screen";

  const std::vector<ReadyStep> steps = WatchReadySequence(9);
  EXPECT_EQ(steps[0].ready, "PRET !");
  EXPECT_EQ(steps[0].player, "JOUEUR 2");
  EXPECT_TRUE(steps[8].ticking) << "the long sequence: player 2's game is new";
}

TEST_F(FlowTest, TurnsAlternateAndStayWithTheLastPlayerWithLives) {
  StartGameWithKeys(2);
  EXPECT_EQ(TurnsUntilGameOver(), (std::vector<int>{1, 0, 1, 0, 1, 1}));
  EXPECT_FALSE(Game.Playing);
  EXPECT_EQ(Players[0].Lives, 0);
  EXPECT_EQ(Players[1].Lives, 0);
  EXPECT_EQ(LabelText(frmZampo.lblScore), std::to_string(Players[1].Score)) << "the last player's score";

  // Player 1 down to two lives: once its last is gone the turn passes without a word, and stays with
  // player 2 to the end.
  StartWithWindow();
  StartGameWithKeys(2);
  Player.Lives = 2;
  EXPECT_EQ(TurnsUntilGameOver(), (std::vector<int>{1, 0, 1, 1, 1}));
}

TEST_F(FlowTest, AClearedBoardGivesAThousandPointsAndTheNextLevel) {
  struct Case {
    int16_t level, next;
  };
  for (const Case c : {Case{1, 2}, Case{7, 8}, Case{8, 8}}) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level);
    StartWithWindow();
    StartGameWithKeys(1);
    Player.Level = c.level;
    ASSERT_TRUE(RunUntil([] { return TimerEnabled(frmZampo.tmrKeyBoard); }, 10'000));
    // One dot left, the one the player eats on its 9th tick.
    for (auto& row : Maze)
      for (MazeCell& cell : row)
        if (cell.Content > 0) cell.Content = CELL_EMPTY;
    Maze[23][15].Content = CELL_DOT;
    Player.DotsLeft = 1;
    Player.Ticks = 3000;
    const int32_t score = Player.Score;
    HeadlessClearSounds();

    ASSERT_TRUE(RunUntil([] { return Player.DotsLeft == 244; }, 1'000));
    EXPECT_EQ(Player.Score, score + 10 + 1000);
    EXPECT_EQ(Player.Level, c.next);
    EXPECT_EQ(Player.Ticks, 0) << "the new level's fruit timer starts again";
    EXPECT_TRUE(Player.FreshStart);
    EXPECT_FALSE(Player.FruitShown);
    EXPECT_TRUE(TimerEnabled(frmZampo.tmrReady));
    EXPECT_FALSE(TimerEnabled(frmZampo.tmrKeyBoard));
    EXPECT_EQ(CountSounds("startMusic"), 1);
    EraseSpritesAtActors();
    EXPECT_EQ(PlayFieldDifferences(), 0) << "a full board";
    // The status bar's leftmost fruit is the new level's.
    const uint32_t* bar = SurfacePixels(frmZampo.pctStats);
    const int x = 416 - 32 * (c.next - 1);
    bool fruit = false;
    for (int dy = 0; dy < 32; ++dy)
      for (int dx = 0; dx < 32; ++dx) fruit |= (bar[dy * 448 + x + dx] & 0xFFFFFF) != 0;
    EXPECT_TRUE(fruit) << "the fruit of level " << c.next << " in the status bar";
    if (x > 192) {
      bool beyond = false;
      for (int dy = 0; dy < 32; ++dy)
        for (int dx = 0; dx < 32; ++dx) beyond |= (bar[dy * 448 + x - 32 + dx] & 0xFFFFFF) != 0;
      EXPECT_FALSE(beyond) << "no fruit beyond the current level";
    }
  }
}

TEST_F(FlowTest, ANewGameOrLevelStartsWithoutAnInvisibleFruit) {
  // A game ends while its fruit is on the board; the next game's board shows none, and none can be eaten.
  StartGameWithKeys(1);
  Player.FruitShown = true;
  Player.FruitGone = false;
  Player.Lives = 1;
  ASSERT_TRUE(RunUntil([] { return !Game.Playing; }, 120'000));
  StartGameWithKeys(1);
  EXPECT_FALSE(Player.FruitShown);
  EXPECT_FALSE(Player.FruitGone);
}

}  // namespace
