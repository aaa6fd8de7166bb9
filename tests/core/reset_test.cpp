// ResetGameState returns every record to the program-start state, all zero: a record it forgot would carry
// the last test's or the last game's state into the next.
#include <gtest/gtest.h>

#include <cstring>

#include "actors/contacts.h"
#include "actors/player.h"
#include "core/records.h"
#include "platform/headless/headless.h"
#include "tools/harness/fresh.h"

namespace {

// Every byte of the object set, so that any field the reset leaves alone stands out.
template <typename T>
void Spoil(T& record) {
  std::memset(static_cast<void*>(&record), 0x5A, sizeof record);
}

template <typename T, size_t N>
bool AllZero(const T (&table)[N]) {
  for (const T& entry : table)
    if (!(entry == T{})) return false;
  return true;
}

TEST(Reset, EveryRecordGoesBackToTheProgramStart) {
  // A game in progress leaves every record filled.
  StartWithBoard();
  Spoil(Game);
  Spoil(Player);
  Spoil(Players);
  Spoil(Ghosts);
  Spoil(Maze);
  Spoil(Sprites);
  Spoil(FlashOn);
  Spoil(ReadyTicks);
  Spoil(frmZampo);

  ResetGameState();

  EXPECT_EQ(Game, GameInfo{});
  EXPECT_EQ(Player, PlayerInfo{});
  EXPECT_TRUE(AllZero(Players));
  EXPECT_TRUE(AllZero(Ghosts));
  for (const auto& row : Maze) EXPECT_TRUE(AllZero(row));
  EXPECT_TRUE(AllZero(Sprites));
  EXPECT_EQ(FlashOn, 0);
  EXPECT_EQ(ReadyTicks, 0);
  EXPECT_EQ(frmZampo, FrmZampo{});
}

// The program-start state is all a move needs: a harness that never opens the window (no Form_Load) still
// steers, eats, frightens and scores as the game does. In an open board (no walls) the player runs right
// from its start, half a tile before a centre, turns up there, eats a power dot ahead, and eats the ghost
// that the dot turned round, right behind it.
TEST(Reset, WithoutTheWindowTheActorsStillMoveAndScore) {
  StartFresh();
  Game.Speed = 1;
  Player.Level = 1;
  PlayerStartState();
  for (int tick = 0; tick < 8; ++tick) MovePlayer();
  EXPECT_EQ(Player.X, 232);
  EXPECT_EQ(Player.Y, 376);
  ASSERT_EQ(Player.Phase, 0) << "the centre is reached after half a tile";

  HeadlessSetKey(VK_UP, true);
  MovePlayer();
  EXPECT_EQ(Player.Dir, DIR_UP);
  EXPECT_EQ(Player.X, 232);
  EXPECT_EQ(Player.Y, 375);
  EXPECT_EQ(Player.Phase, 15);
  HeadlessSetKey(VK_UP, false);

  // On the centre of row 22, with a power dot in row 21 and a roaming ghost right behind the player.
  for (int tick = 0; tick < 15; ++tick) MovePlayer();
  ASSERT_EQ(Player.Y, 360);
  Maze[21][14].Content = CELL_POWER;
  GhostInfo& ghost = Ghosts[1];
  ghost.Out = true;
  ghost.X = 232;
  ghost.Y = 370;
  ghost.Dir = DIR_UP;
  ghost.Phase = 6;
  ghost.Step = 1;
  MovePlayer();
  EXPECT_EQ(Player.Score, 10);
  EXPECT_EQ(ghost.Dir, DIR_DOWN) << "the power dot turns a roaming ghost round";
  EXPECT_GT(ghost.Scared, 0);
  CheckContacts();
  EXPECT_EQ(Player.Score, 210) << "the first ghost of a power dot is worth 200";
}

}  // namespace
