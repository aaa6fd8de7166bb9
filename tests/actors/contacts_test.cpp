// Contacts between the player, the ghosts and the fruit; points, the score labels and extra lives.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "actors/contacts.h"
#include "actors/player.h"
#include "core/records.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tests/actors/board.h"

namespace {

// Ghost i out in the maze, its centre at (x, y), frightened for scared ticks (0: chasing).
void GhostAt(int16_t i, int16_t x, int16_t y, int16_t scared) {
  PlaceGhost(i, 1, 1, DIR_LEFT);
  Ghosts[i].X = x;
  Ghosts[i].Y = y;
  Ghosts[i].Scared = scared;
}

// A ghost touches the player when their centres are less than 16 pixels apart on both axes: a chasing
// ghost then catches the player, a frightened one is eaten.
struct Offset {
  int16_t dx, dy;
  bool touches;
};

TEST(Contacts, TouchIsUnderSixteenPixelsOnBothAxes) {
  const std::vector<Offset> offsets = {{15, 15, true},   {-15, 15, true},  {15, -15, true}, {-15, -15, true},
                                       {0, 0, true},     {16, 0, false},   {-16, 0, false}, {0, 16, false},
                                       {0, -16, false},  {16, 15, false},  {15, 16, false}, {-16, -16, false}};
  for (const Offset& offset : offsets) {
    for (bool frightened : {false, true}) {
      SCOPED_TRACE(testing::Message() << "dx " << offset.dx << " dy " << offset.dy
                                      << (frightened ? " frightened" : " chasing"));
      SetUpBoard(1);
      Player.X = 232;
      Player.Y = 376;
      GhostAt(2, static_cast<int16_t>(232 + offset.dx), static_cast<int16_t>(376 + offset.dy),
              frightened ? 50 : 0);

      CheckContacts();

      const bool caught = offset.touches && !frightened;
      const bool eaten = offset.touches && frightened;
      EXPECT_EQ(Player.Dying, caught);
      EXPECT_EQ(Ghosts[2].Eaten, eaten);
      std::vector<Heard> expected;
      if (caught) expected.push_back({"killed", SND_SYNC});
      if (eaten) expected.push_back({"ghosteat", SND_ASYNC});
      EXPECT_EQ(SoundsHeard(), expected);
    }
  }
}

// Four ghosts after one power dot are worth 200, 400, 800 and 1600. Each turns into eyes at double step
// that are drawn with the eyes' picture, and eyes left on the player never catch it.
TEST(Contacts, AChainOfFourGhosts) {
  SetUpBoard(1);
  Player.X = 232;
  Player.Y = 376;
  for (int16_t i = 1; i <= 4; ++i) GhostAt(i, 40, 40, 300);

  const int32_t points[5] = {0, 200, 400, 800, 1600};
  for (int16_t i = 1; i <= 4; ++i) {
    SCOPED_TRACE(testing::Message() << "ghost " << i);
    Ghosts[i].X = Player.X;
    Ghosts[i].Y = Player.Y;
    const int32_t before = Player.Score;
    HeadlessClearSounds();
    CheckContacts();
    EXPECT_EQ(Player.Score - before, points[i]);
    EXPECT_EQ(Player.GhostChain, i);
    EXPECT_TRUE(Ghosts[i].Eaten);
    EXPECT_EQ(Ghosts[i].Scared, 0);
    EXPECT_EQ(Ghosts[i].Step, 2);
    EXPECT_EQ(Sprites[i].SrcX, 160);
    EXPECT_FALSE(Player.Dying);
    EXPECT_EQ(SoundsHeard(), (std::vector<Heard>{{"ghosteat", SND_ASYNC}}));
  }
  EXPECT_EQ(Player.Score, 3000);

  // All four eyes still on the player: nothing more happens.
  HeadlessClearSounds();
  CheckContacts();
  EXPECT_EQ(Player.Score, 3000);
  EXPECT_FALSE(Player.Dying);
  EXPECT_TRUE(SoundsHeard().empty());
}

// A second power dot starts the chain again at 200, also for a ghost the first one frightened.
TEST(Contacts, APowerDotRestartsTheChain) {
  SetUpBoard(1);
  PlacePlayer(23, 2, DIR_LEFT);  // the power dot of (23, 1) lies ahead
  for (int16_t i = 1; i <= 4; ++i) GhostAt(i, 40, 40, 300);
  for (int16_t i = 1; i <= 2; ++i) {
    Ghosts[i].X = Player.X;
    Ghosts[i].Y = Player.Y;
    CheckContacts();
  }
  ASSERT_EQ(Player.Score, 600);

  MovePlayer();
  ASSERT_EQ(Player.GhostChain, 0);
  Ghosts[3].X = Player.X;
  Ghosts[3].Y = Player.Y;
  CheckContacts();
  EXPECT_EQ(Player.Score, 600 + 10 + 200);
  EXPECT_EQ(Player.GhostChain, 1);
}

// Two frightened ghosts on the player on one tick are both eaten, for the next two values of the chain.
TEST(Contacts, TwoGhostsOnOneTick) {
  SetUpBoard(1);
  Player.X = 232;
  Player.Y = 376;
  Player.GhostChain = 1;
  GhostAt(2, 232, 376, 100);
  GhostAt(3, 240, 370, 100);

  CheckContacts();

  EXPECT_TRUE(Ghosts[2].Eaten);
  EXPECT_TRUE(Ghosts[3].Eaten);
  EXPECT_EQ(Player.GhostChain, 3);
  EXPECT_EQ(Player.Score, 400 + 800);
  EXPECT_EQ(SoundsHeard(), (std::vector<Heard>{{"ghosteat", SND_ASYNC}, {"ghosteat", SND_ASYNC}}));
}

// On one tick: two chasing ghosts catch the player, a frightened one is eaten, eyes pass and the fruit is
// eaten. Only the first catcher plays its sound, the one that holds the game until it ends.
TEST(Contacts, EverythingOnOneTick) {
  SetUpBoard(1);
  Player.X = 232;
  Player.Y = 280;
  Player.FruitShown = true;
  GhostAt(1, 232, 280, 0);
  GhostAt(2, 220, 290, 0);
  GhostAt(3, 240, 280, 100);
  GhostAt(4, 232, 270, 0);
  Ghosts[4].Eaten = true;
  Ghosts[4].Step = 2;
  for (int16_t i = 1; i <= 4; ++i) Sprites[i].SrcX = static_cast<int16_t>((i - 1) * 32);

  CheckContacts();

  EXPECT_TRUE(Player.Dying);
  EXPECT_TRUE(Ghosts[3].Eaten);
  EXPECT_FALSE(Player.FruitShown);
  EXPECT_EQ(Player.Score, 200 + 500);
  EXPECT_EQ(SoundsHeard(), (std::vector<Heard>{{"killed", SND_SYNC}, {"ghosteat", SND_ASYNC}, {"Fruiteat", SND_ASYNC}}));
  EXPECT_EQ(Sprites[1].SrcX, 0);
  EXPECT_EQ(Sprites[2].SrcX, 32);
  EXPECT_EQ(Sprites[3].SrcX, 160);
  EXPECT_EQ(Sprites[4].SrcX, 160);
}

// Eyes show the eyes' picture wherever they are.
TEST(Contacts, EyesAwayFromThePlayerShowTheEyes) {
  SetUpBoard(1);
  GhostAt(2, 40, 40, 0);
  Ghosts[2].Eaten = true;
  Sprites[2].SrcX = 32;
  CheckContacts();
  EXPECT_EQ(Sprites[2].SrcX, 160);
  EXPECT_FALSE(Player.Dying);
}

// An eaten ghost's coordinates are rounded down to its doubled step, and it is drawn on this tick at the
// rounded place, where the next tick's erase will put its background back.
struct Alignment {
  int16_t speed;
  int16_t x, y, phase;
  int16_t alignedX, alignedY, alignedPhase;
};

TEST(Contacts, AnEatenGhostIsAlignedAndDrawnThere) {
  const std::vector<Alignment> alignments = {
      {1, 233, 376, 1, 232, 376, 0},   {1, 232, 385, 9, 232, 384, 8}, {2, 234, 376, 2, 232, 376, 0},
      {2, 230, 376, 14, 228, 376, 12}, {4, 232, 380, 4, 232, 376, 0}, {4, 228, 376, 12, 224, 376, 8},
  };
  for (const Alignment& a : alignments) {
    SCOPED_TRACE(testing::Message() << "speed " << a.speed << " at " << a.x << ", " << a.y);
    SetUpBoard(a.speed);
    Player.X = 232;
    Player.Y = 376;
    GhostAt(1, a.x, a.y, 100);
    Ghosts[1].Phase = a.phase;
    Sprites[1].NewX = static_cast<int16_t>(a.x - 16);
    Sprites[1].NewY = static_cast<int16_t>(a.y - 16);

    CheckContacts();

    ASSERT_TRUE(Ghosts[1].Eaten);
    EXPECT_EQ(Ghosts[1].X, a.alignedX);
    EXPECT_EQ(Ghosts[1].Y, a.alignedY);
    EXPECT_EQ(Ghosts[1].Phase, a.alignedPhase);
    EXPECT_EQ(Ghosts[1].Step, 2 * a.speed);
    EXPECT_EQ(Sprites[1].NewX, a.alignedX - 16);
    EXPECT_EQ(Sprites[1].NewY, a.alignedY - 16);
  }
}

// The fruit is eaten only while it is on the board, from the line Y 280 with X 217..247.
struct FruitReach {
  int16_t x, y;
  Flag shown, gone;
  bool eaten;
};

TEST(Contacts, TheFruitsWindow) {
  const std::vector<FruitReach> reaches = {
      {216, 280, true, false, false}, {217, 280, true, false, true},  {232, 280, true, false, true},
      {247, 280, true, false, true},  {248, 280, true, false, false}, {232, 279, true, false, false},
      {232, 281, true, false, false}, {232, 280, false, false, false}, {232, 280, true, true, false},
  };
  for (const FruitReach& reach : reaches) {
    SCOPED_TRACE(testing::Message() << "at " << reach.x << ", " << reach.y << " shown " << reach.shown << " gone "
                                    << reach.gone);
    SetUpBoard(1);
    Player.X = reach.x;
    Player.Y = reach.y;
    Player.FruitShown = reach.shown;
    Player.FruitGone = reach.gone;

    CheckContacts();

    EXPECT_EQ(Player.Score, reach.eaten ? 500 : 0);
    EXPECT_EQ(Player.FruitShown, reach.eaten ? false : reach.shown);
    EXPECT_EQ(Player.FruitGone, reach.gone);
    const std::vector<Heard> sounds = reach.eaten ? std::vector<Heard>{{"Fruiteat", SND_ASYNC}} : std::vector<Heard>{};
    EXPECT_EQ(SoundsHeard(), sounds);
  }
}

TEST(Contacts, FruitPointsByLevel) {
  for (int16_t level = 1; level <= 8; ++level) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    SetUpBoard(1);
    Player.Level = level;
    Player.X = 232;
    Player.Y = 280;
    Player.FruitShown = true;
    CheckContacts();
    EXPECT_EQ(Player.Score, 500 * level);
  }
}

// Scoring 10 at a time up to 120000 gives a life at exactly 10000, 50000 and 100000 and at no other score.
TEST(Score, ExtraLivesAtEachThresholdOnce) {
  SetUpBoard(1);
  Player.Lives = 3;
  std::vector<int32_t> lifeAt;
  while (Player.Score < 120000) {
    const int16_t lives = Player.Lives;
    AddScore(10);
    if (Player.Lives != lives) lifeAt.push_back(Player.Score);
  }
  EXPECT_EQ(lifeAt, (std::vector<int32_t>{10000, 50000, 100000}));
  EXPECT_EQ(Player.Lives, 6);
  std::vector<Heard> lives;
  for (const Heard& heard : SoundsHeard()) {
    if (heard.name == "extralife") lives.push_back(heard);
  }
  EXPECT_EQ(lives, (std::vector<Heard>(3, {"extralife", SND_ASYNC})));
}

// A life is given when the score before an award was below a threshold and the score after is at or above it.
struct Award {
  int32_t before, points;
  int16_t lives;
};

TEST(Score, AnAwardPassesAThresholdWhenItReachesIt) {
  const std::vector<Award> awards = {{9990, 10, 1},  {9999, 1, 1},    {10000, 10, 0},   {10000, 0, 0},
                                     {8400, 1600, 1}, {46000, 4000, 1}, {49990, 10, 1},  {50000, 10, 0},
                                     {99000, 1000, 1}, {100000, 10, 0}, {9800, 40200, 2}, {0, 0, 0}};
  for (const Award& award : awards) {
    SCOPED_TRACE(testing::Message() << award.before << " + " << award.points);
    SetUpBoard(1);
    Player.Lives = 3;
    Player.Score = award.before;
    AddScore(award.points);
    EXPECT_EQ(Player.Score, award.before + award.points);
    EXPECT_EQ(Player.Lives, 3 + award.lives);
  }
}

// The score label shows the score, also for 0 points; the high-score label follows once it is passed.
TEST(Score, Labels) {
  SetUpBoard(1);
  ASSERT_EQ(Game.HiScore, 10000);
  LabelSetText(frmZampo.lblHiscore, "10000");

  AddScore(10);
  EXPECT_EQ(LabelText(frmZampo.lblScore), "10");

  Player.Score = 9990;
  AddScore(10);
  EXPECT_EQ(LabelText(frmZampo.lblScore), "10000");
  EXPECT_EQ(Game.HiScore, 10000);
  EXPECT_EQ(LabelText(frmZampo.lblHiscore), "10000");

  AddScore(200);
  EXPECT_EQ(LabelText(frmZampo.lblScore), "10200");
  EXPECT_EQ(Game.HiScore, 10200);
  EXPECT_EQ(LabelText(frmZampo.lblHiscore), "10200");

  LabelSetText(frmZampo.lblScore, "");
  AddScore(0);
  EXPECT_EQ(LabelText(frmZampo.lblScore), "10200");
  EXPECT_EQ(Game.HiScore, 10200);
}

}  // namespace
