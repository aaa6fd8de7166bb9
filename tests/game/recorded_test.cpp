// The two-player game recorded on the desktop and kept with the tests (tests/replay/two-players.zrp),
// replayed to its end by the program as this build makes it, in real time (some minutes): it ends by
// itself with the records its recording ended with, which is the program's exit 0.
#include <gtest/gtest.h>

#include <string>

#include "core/records.h"
#include "frontend/frm_zampo.h"
#include "platform/common/replay.h"
#include "tests/game/driver.h"

namespace gd = game_driver;

namespace {

TEST(Recorded, TheDesktopsTwoPlayerGameReplaysToItsEnd) {
  platform::ReplayData data;
  std::string error;
  ASSERT_TRUE(platform::ReadReplay(ZAMPO_RECORDED_GAME, &data, &error)) << error;
  const double length = double(data.events.back().atMs) / 1000;
  gd::Launch launch;
  launch.args = {"--replay", ZAMPO_RECORDED_GAME};
  ASSERT_TRUE(gd::Start(launch));
  ASSERT_TRUE(gd::WaitFor(gd::Unloaded, length + 60)) << "the replay did not end by itself";
  EXPECT_EQ(GameSummary(), data.summary);
  EXPECT_EQ(Game.NumPlayers, 2);
  EXPECT_FALSE(Game.Playing) << "played to its end";
  EXPECT_EQ(gd::End(), 0) << gd::Said();
  EXPECT_EQ(gd::Said(), "");
}

}  // namespace
