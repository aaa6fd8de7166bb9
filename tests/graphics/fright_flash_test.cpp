// Frightened ghosts show the frightened picture steadily until their fright falls below 200 / speed ticks,
// then flash: the frightened picture on the drawn ticks whose flash count (0..15, counted before the
// drawing) is above 7, their own picture on the others.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/records.h"
#include "graphics/drawing.h"
#include "shared/sheet_layout.h"
#include "tools/harness/fresh.h"

namespace {

constexpr int16_t OWN_COLUMN = GhostCellX(2);

struct Flash {
  int16_t speed;
  int16_t scared;
  int16_t flashTickBefore;  // the count is advanced first: 7 draws with 8
  bool frightened;
};

TEST(FrightFlash, SteadyAboveTheThresholdThenFlashingWithTheCount) {
  const Flash flashes[] = {
      // At the threshold and above: steady, whatever the count.
      {1, 200, 0, true}, {1, 200, 6, true}, {1, 201, 15, true},
      {2, 100, 0, true}, {4, 50, 15, true},
      // One below: the count decides; 8..15 frightened, 0..7 own.
      {1, 199, 6, false}, {1, 199, 7, true}, {1, 199, 14, true}, {1, 199, 15, false},
      {2, 99, 6, false}, {2, 99, 7, true},
      {4, 49, 6, false}, {4, 49, 7, true},
      // The last tick of fright still flashes; none left is never frightened.
      {1, 1, 7, true}, {1, 0, 7, false},
  };
  for (const Flash& flash : flashes) {
    SCOPED_TRACE(testing::Message() << "speed " << flash.speed << " scared " << flash.scared << " count "
                                    << flash.flashTickBefore);
    StartWithBoard();
    Game.Speed = flash.speed;
    Ghosts[2].Scared = flash.scared;
    Sprites[2] = {100, 100, 100, 100, OWN_COLUMN, 0};
    Player.FlashTick = flash.flashTickBefore;

    DrawSprites();

    EXPECT_EQ(Player.FlashTick, (flash.flashTickBefore + 1) % 16);
    EXPECT_EQ(Sprites[2].SrcX, flash.frightened ? FRIGHT_X : OWN_COLUMN);
  }
}

}  // namespace
