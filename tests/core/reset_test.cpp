// ResetGameState returns every record to the program-start state, all zero: a record it forgot would carry
// the last test's or the last game's state into the next.
#include <gtest/gtest.h>

#include <cstring>

#include "core/records.h"
#include "tests/support/fresh.h"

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
  Spoil(DirX);
  Spoil(DirY);
  Spoil(DirPhase);
  Spoil(Reverse);
  Spoil(GhostPoints);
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
  EXPECT_TRUE(AllZero(DirX));
  EXPECT_TRUE(AllZero(DirY));
  EXPECT_TRUE(AllZero(DirPhase));
  EXPECT_TRUE(AllZero(Reverse));
  EXPECT_TRUE(AllZero(GhostPoints));
  EXPECT_EQ(FlashOn, 0);
  EXPECT_EQ(ReadyTicks, 0);
  EXPECT_EQ(frmZampo, FrmZampo{});
}

}  // namespace
