// A game recorded in the real window and played back there, in-process on the real SDL backend: the replay
// ignores the keys, ends by itself with the records its recording ended with (the program's exit 0), and
// writes nothing; a file that is no recording, or is cut short, is refused before any window (exit 2).
#include <gtest/gtest.h>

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
