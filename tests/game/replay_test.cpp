// A game recorded in the real window and played back there, in-process on the real SDL backend: the replay
// ignores the keys, ends by itself with the records its recording ended with (the program's exit 0), and
// writes nothing; a file that is no recording, or is cut short, is refused before any window (exit 2).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/records.h"
#include "frontend/frm_zampo.h"
#include "shared/asset_names.h"
#include "tests/game/driver.h"
#include "tools/harness/temp_folder.h"

namespace gd = game_driver;
namespace fs = std::filesystem;

namespace {

class Replay : public ::testing::Test {
 protected:
  void TearDown() override { gd::End(); }
};

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file under the folder with its size and time.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> Listing(const fs::path& folder) {
  std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    files[e.path().string()] = {e.is_regular_file() ? e.file_size() : 0, e.last_write_time()};
  return files;
}

gd::Launch WithArgs(std::vector<std::string> args) {
  gd::Launch launch;
  launch.args = std::move(args);
  return launch;
}

void Hold(SDL_Keycode key, double seconds) {
  gd::KeyDown(key);
  gd::TurnFor(seconds);
  gd::KeyUp(key);
}

TEST_F(Replay, AGameRecordedInTheWindowReplaysToItsEndIgnoringKeysAndWritingNothing) {
  // The recording lies in a folder of its own, kept over the second run's scratch folder.
  const fs::path folder = fs::temp_directory_path() / ("zampo-replay-" + std::to_string(SDL_GetPerformanceCounter()));
  fs::create_directories(folder);
  const fs::path recording = folder / "game.zrp";

  gd::Launch record;
  record.args = {"--record", recording.string()};
  ASSERT_TRUE(gd::Start(record));
  gd::Tap(SDLK_i);
  gd::Tap(SDLK_i);
  gd::Tap(SDLK_2);
  gd::KeyDown(SDLK_LEFT);
  ASSERT_TRUE(gd::WaitFor([] { return Player.Score > 0; }, 30)) << "the Zampo never ate with Left held";
  gd::KeyUp(SDLK_LEFT);
  for (SDL_Keycode k : {SDLK_UP, SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT}) Hold(k, 0.8);
  gd::Tap(SDLK_i);
  gd::Focus(false);  // the window away and back: a presence change recorded
  gd::TurnFor(0.3);
  gd::Focus(true);
  gd::TurnFor(0.5);
  const std::string recordedEnd = GameSummary();
  gd::Tap(SDLK_ESCAPE);
  ASSERT_EQ(gd::End(), 0);
  const std::string bytes = Contents(recording);
  ASSERT_FALSE(bytes.empty()) << "no recording written";

  // Nor does the replay read or write the player's settings: kept ones that would start it muted, and M
  // pressed meanwhile, change nothing.
  const fs::path config = folder / "config";
  fs::create_directories(config / "zampo");
  std::ofstream(config / "zampo" / "settings.ini", std::ios::binary) << "sound = off\n";
  gd::Launch replay;
  replay.args = {"--replay", recording.string()};
  replay.env = {{"XDG_CONFIG_HOME", config.string()}, {"APPDATA", config.string()}};
  const auto before = Listing(folder);
  ASSERT_TRUE(gd::Start(replay));
  EXPECT_FALSE(SoundMuted()) << "the replay took the kept settings' sound";
  // Keys sent to a replay count for nothing; Esc alone would leave it.
  for (SDL_Keycode k : {SDLK_i, SDLK_i, SDLK_1, SDLK_p, SDLK_v, SDLK_SPACE, SDLK_m}) gd::Tap(k);
  gd::KeyDown(SDLK_DOWN);
  gd::Focus(false);
  ASSERT_TRUE(gd::WaitFor(gd::Unloaded, 120)) << "the replay did not end by itself";
  EXPECT_EQ(GameSummary(), recordedEnd);
  EXPECT_EQ(gd::End(), 0) << gd::Said();
  EXPECT_EQ(Contents(recording), bytes) << "the replay changed its file";
  EXPECT_EQ(Listing(folder), before) << "the replay wrote a file";
  EXPECT_EQ(gd::Said(), "");

  // The same recording with its last byte cut off is refused before a window shows.
  const fs::path cut = folder / "cut.zrp";
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - 3);
  int code = -1;
  EXPECT_FALSE(gd::Start(WithArgs({"--replay", cut.string()}), &code));
  EXPECT_EQ(code, 2);
  EXPECT_NE(gd::Said().find("cut short"), std::string::npos) << gd::Said();
  fs::remove_all(folder);
}

// The window away is part of what drives the game: a game held while the window was away is held again in
// its replay at the same tick, stands still as long, and goes on as recorded; the real window's own focus
// during the replay holds nothing and lets nothing go, as its keys do.
TEST_F(Replay, TheWindowAwayIsReplayedAsRecordedWhileTheRealWindowsFocusCountsForNothing) {
  const fs::path folder = zampo_test::MakeTempFolder(fs::temp_directory_path(), "zampo-away-");
  ASSERT_FALSE(folder.empty());
  const std::string recording = (folder / "away.zrp").string();
  auto inPlay = [] { return Game.Playing && TimerEnabled(frmZampo.tmrKeyBoard); };

  ASSERT_TRUE(gd::Start(WithArgs({"--record", recording})));
  gd::Tap(SDLK_i);
  gd::Tap(SDLK_1);
  ASSERT_TRUE(gd::WaitFor(inPlay, 20)) << "play never began";
  gd::KeyDown(SDLK_LEFT);
  // A second of play before the window goes: room for the replay's own focus change below to come first.
  gd::TurnFor(1.0);
  gd::Focus(false);
  ASSERT_TRUE(gd::WaitFor([] { return Away.Holding != 0; }, 5)) << "the window away held nothing";
  const int32_t heldAt = Player.Ticks;
  const std::string whileHeld = GameSummary();
  gd::TurnFor(0.8);
  gd::Focus(true);
  ASSERT_TRUE(gd::WaitFor([] { return Away.Holding == 0; }, 5)) << "the window back let nothing go";
  ASSERT_TRUE(gd::WaitFor([&] { return Player.Ticks > heldAt + 30; }, 5));
  gd::KeyUp(SDLK_LEFT);
  const std::string recordedEnd = GameSummary();
  gd::Tap(SDLK_ESCAPE);
  ASSERT_EQ(gd::End(), 0);

  ASSERT_TRUE(gd::Start(WithArgs({"--replay", recording})));
  ASSERT_TRUE(gd::WaitFor(inPlay, 20)) << "the replay never began to play";
  gd::Focus(false);  // the real window away while the recorded one was there
  ASSERT_TRUE(gd::WaitFor([] { return Away.Holding != 0 || gd::Unloaded(); }, 20));
  ASSERT_NE(Away.Holding, 0) << "the replay never held the game: " << gd::Said();
  EXPECT_EQ(Player.Ticks, heldAt) << "the replay held the game at another tick than its recording";
  // The real window back while the recorded one was away: the turn that takes it ends before the recorded
  // return is due (the hold lasts 0.8 s), and the game must still be held then.
  const double returnDue = gd::NextDue();  // the recorded return, or an event before it
  gd::Focus(true);
  gd::Turn();
  if (gd::Now() < returnDue)
    EXPECT_NE(Away.Holding, 0) << "the real window back let the replayed game go";
  else
    std::printf("the real window's return was taken %.3f s after the recorded one was due: not told\n",
                gd::Now() - returnDue);
  bool moved = false;
  ASSERT_TRUE(gd::WaitFor(
      [&] {
        moved = moved || (Away.Holding != 0 && (Player.Ticks != heldAt || GameSummary() != whileHeld));
        return Away.Holding == 0 || gd::Unloaded();
      },
      20));
  EXPECT_FALSE(moved) << "the replayed game moved while held";
  ASSERT_TRUE(gd::WaitFor(gd::Unloaded, 30)) << "the replay did not end by itself";
  EXPECT_EQ(GameSummary(), recordedEnd);
  EXPECT_EQ(gd::End(), 0) << gd::Said();
  fs::remove_all(folder);
}

// Refused at once, before a window: the command line's exit 2, with the reason.
TEST_F(Replay, WhatCannotBeRecordedOrReplayedIsRefusedBeforeAnyWindow) {
  const std::string picture = gd::GameFile(LEVEL_MODIFIED);
  const fs::path missing = fs::temp_directory_path() / "zampo-no-such-folder" / "none.zrp";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {"a picture as a replay", {"--replay", picture}, "not a Zampo recording"},
      {"a missing replay", {"--replay", missing.string()}, "cannot read"},
      {"a recording into a missing folder", {"--record", missing.string()}, "cannot write"},
      {"both at once", {"--record", "a.zrp", "--replay", "b.zrp"}, "do not go together"},
      {"--replay without a file", {"--replay"}, "needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int code = -1;
    EXPECT_FALSE(gd::Start(WithArgs(c.args), &code)) << "a window opened";
    EXPECT_EQ(code, 2);
    EXPECT_NE(gd::Said().find(c.says), std::string::npos) << gd::Said();
    EXPECT_FALSE(gd::Running());
  }
}

}  // namespace
