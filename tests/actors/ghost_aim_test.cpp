// Where a ghost aims and which way it turns when its direct way is closed: the second pass of a decision on
// a crossing, and how far ahead of the player each ambushing ghost aims once it is not already close.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "actors/ghosts.h"
#include "core/records.h"
#include "tests/actors/board.h"

namespace {

struct Turn {
  const char* what;
  int16_t ghost;
  int row, col;
  int16_t dir;
  int playerRow, playerCol;
  int16_t playerDir;
  bool scared;
  int16_t expected;
};

void ExpectTurns(const std::vector<Turn>& turns) {
  for (const Turn& turn : turns) {
    SCOPED_TRACE(turn.what);
    SetUpBoard(1);
    PlacePlayer(turn.playerRow, turn.playerCol, turn.playerDir);
    PlaceGhost(turn.ghost, turn.row, turn.col, turn.dir);
    if (turn.scared) Ghosts[turn.ghost].Scared = 100;

    MoveGhosts();

    EXPECT_EQ(Ghosts[turn.ghost].Dir, turn.expected);
  }
}

// The crossing (5, 6) is open on all four sides. With the target straight behind on the ghost's own row the
// way toward it is the way back, so the second pass chooses between up and down and takes the later, down;
// the third pass would have gone straight on. Behind on the ghost's own column both passes agree on right.
TEST(GhostSecondPass, ATargetBehindOnACrossingTurnsAcrossTheRow) {
  ExpectTurns({
      {"moving left, target behind to the right", 1, 5, 6, DIR_LEFT, 5, 12, DIR_LEFT, false, DIR_DOWN},
      {"moving right, target behind to the left", 1, 5, 6, DIR_RIGHT, 5, 1, DIR_LEFT, false, DIR_DOWN},
      {"frightened, moving left, fleeing a target ahead", 1, 5, 6, DIR_LEFT, 5, 1, DIR_LEFT, true, DIR_DOWN},
      {"moving up, target behind below", 1, 5, 6, DIR_UP, 8, 6, DIR_LEFT, false, DIR_RIGHT},
      {"moving down, target behind above", 1, 5, 6, DIR_DOWN, 1, 6, DIR_LEFT, false, DIR_RIGHT},
  });
}

// At the T (8, 6), open up, down and left and entered moving right, a ghost goes up for a target above row 8
// and down for one on row 8 or below. The player stands on column 6 moving up, far enough for every ghost to
// aim ahead: with n tiles ahead, a player on row 8 + n puts the target on row 8 (down) and one a row higher
// puts it on row 7 (up). One tile more or less ahead would turn each pair the other way.
TEST(GhostAmbush, EachGhostAimsItsOwnNumberOfTilesAhead) {
  ExpectTurns({
      {"ghost 2, four ahead of row 12", 2, 8, 6, DIR_RIGHT, 12, 6, DIR_UP, false, DIR_DOWN},
      {"ghost 2, four ahead of row 11", 2, 8, 6, DIR_RIGHT, 11, 6, DIR_UP, false, DIR_UP},
      {"ghost 3, eight ahead of row 16", 3, 8, 6, DIR_RIGHT, 16, 6, DIR_UP, false, DIR_DOWN},
      {"ghost 3, eight ahead of row 15", 3, 8, 6, DIR_RIGHT, 15, 6, DIR_UP, false, DIR_UP},
      {"ghost 4, twelve ahead of row 20", 4, 8, 6, DIR_RIGHT, 20, 6, DIR_UP, false, DIR_DOWN},
      {"ghost 4, twelve ahead of row 19", 4, 8, 6, DIR_RIGHT, 19, 6, DIR_UP, false, DIR_UP},
      // Ahead along a row: from the T (20, 9), entered moving down, a target left of column 9 turns left and one
      // on the player's own column 11 would turn right.
      {"ghost 3 ahead along a row", 3, 20, 9, DIR_DOWN, 23, 11, DIR_LEFT, false, DIR_LEFT},
      {"ghost 4 ahead along a row", 4, 20, 9, DIR_DOWN, 23, 11, DIR_LEFT, false, DIR_LEFT},
  });
}

}  // namespace
