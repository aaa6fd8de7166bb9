// The high score moves only when a score passes it: a score that merely equals it leaves it and its label.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "actors/contacts.h"
#include "core/records.h"
#include "platform/platform.h"
#include "tests/actors/board.h"

namespace {

struct Award {
  const char* what;
  int32_t scoreBefore, points;
  int32_t hiAfter;
  bool labelWritten;
};

TEST(HighScore, OnlyAScoreAboveItTakesItsPlace) {
  const Award awards[] = {
      {"below", 9980, 10, 10000, false},
      {"equal", 9990, 10, 10000, false},
      {"one above", 9991, 10, 10001, true},
      {"equal through zero points", 10000, 0, 10000, false},
  };
  for (const Award& award : awards) {
    SCOPED_TRACE(award.what);
    SetUpBoard(1);
    ASSERT_EQ(Game.HiScore, 10000);
    LabelSetText(frmZampo.lblHiscore, "untouched");
    Player.Score = award.scoreBefore;

    AddScore(award.points);

    EXPECT_EQ(Game.HiScore, award.hiAfter);
    EXPECT_EQ(LabelText(frmZampo.lblHiscore), award.labelWritten ? std::to_string(award.hiAfter) : "untouched");
  }
}

}  // namespace
