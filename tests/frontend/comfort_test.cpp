// Beside the key table: the game that waits while its window is away, the mute key, and recordings that
// replay a game exactly.
#include <SDL_stdinc.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/records.h"
#include "frontend/frm_zampo.h"
#include "platform/common/replay.h"
#include "platform/headless/headless.h"
#include "tools/harness/fresh.h"

namespace {

constexpr int64_t TICK_US = 10'000;

void Advance(int64_t ms) { HeadlessAdvance(ms * 1000); }

// Everything that moves in a game, to tell whether anything ran.
std::string Moving() {
  std::string s = std::to_string(Player.X) + "," + std::to_string(Player.Y) + " t" + std::to_string(Player.Ticks) +
                  " r" + std::to_string(ReadyTicks) + " " + LabelText(frmZampo.lblReady);
  // g++ 12 at -O3 warns here of a memcpy of 2^63 bytes that may overlap (-Wrestrict): a known false alarm
  // of g++ on its own inlined string code, where a literal is put before a temporary string.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
  for (int i = 1; i <= 4; ++i) s += " " + std::to_string(Ghosts[i].X) + "," + std::to_string(Ghosts[i].Y);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  return s;
}

// ---- The window away ---------------------------------------------------------------------------------------

// A moment of the game, reached from the start of a one-player game.
struct AwayCase {
  const char* name;
  int64_t startMs;   // since the '1' key
  bool holds;        // the game holds (a game is on)
};

TEST(Away, AGameHoldsWhileTheWindowIsAwayAndGoesOnWithoutCatchingUp) {
  const AwayCase cases[] = {
      {"early in the ready sequence", 700, true},
      {"at the last step of the ready sequence", 4400, true},
      {"in play", 6000, true},
  };
  for (const AwayCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartWithWindow();
    HeadlessKeyDown('I');
    HeadlessKeyDown('1');
    HeadlessSetKey(VK_LEFT, true);
    Advance(c.startMs);
    const std::string before = Moving();
    const bool ticking = TimerEnabled(frmZampo.tmrKeyBoard), readying = TimerEnabled(frmZampo.tmrReady);
    const int32_t ticks = Player.Ticks, ready = ReadyTicks;

    HeadlessSetPresent(false);
    Advance(30'000);
    EXPECT_EQ(Moving(), before) << "nothing runs while away";
    EXPECT_TRUE(Game.Playing);

    // Back: each timer fires one interval later, once, and from there at its pace.
    HeadlessSetPresent(true);
    EXPECT_EQ(TimerEnabled(frmZampo.tmrKeyBoard), ticking);
    EXPECT_EQ(TimerEnabled(frmZampo.tmrReady), readying);
    Advance(9);
    EXPECT_EQ(Moving(), before) << "no catch-up at once";
    Advance(1);
    if (ticking) {
      EXPECT_EQ(Player.Ticks, ticks + 1);
    }
    Advance(490);
    if (ticking) {
      EXPECT_EQ(Player.Ticks, ticks + 50);
    }
    if (readying) {
      EXPECT_EQ(ReadyTicks == 0 ? 9 : ReadyTicks, ready + 1) << "one ready step in 500 ms";
    }
  }
}

TEST(Away, TheAttractScreenGoesOnAndPresenceChangesOnlyCount) {
  StartWithWindow();
  const int32_t flash = FlashOn;
  HeadlessSetPresent(false);
  HeadlessSetPresent(false);
  Advance(500);
  EXPECT_NE(FlashOn, flash) << "the prompt blinks on";
  EXPECT_FALSE(Away.Holding);
  // A game bought while away (a coin from a pad, say) holds once the window has been away and back.
  HeadlessSetPresent(true);
  HeadlessSetPresent(true);
  HeadlessKeyDown('I');
  HeadlessKeyDown('1');
  Advance(5000);
  ASSERT_TRUE(TimerEnabled(frmZampo.tmrKeyBoard));
  HeadlessSetPresent(false);
  EXPECT_FALSE(TimerEnabled(frmZampo.tmrKeyBoard));
  HeadlessKeyDown(VK_ESCAPE);  // Esc still quits while away
  EXPECT_TRUE(HeadlessWindowUnloaded());
}

std::string TempPath(const char* name);

// ---- The pause key ------------------------------------------------------------------------------------------

// What holds a game, step by step: the pause key ('K', Pause or Space by turns), the window going away
// ('-') and coming back ('+'); after each step, whether the game is held (and PAUSE shows).
struct PauseCase {
  const char* name;
  const char* steps;
  const char* held;  // one letter a step: 'h' held, '.' going on
};

TEST(Pause, TheKeyAndTheFocusEachLetGoOnlyOfTheirOwnHold) {
  const PauseCase cases[] = {
      {"the key holds, the same key lets go", "KK", "h."},
      {"away and back", "-+", "h."},
      {"paused, then away and back: still paused", "K-+K", "hhh."},
      {"away, paused, back: still paused", "-K+K", "hhh."},
      {"paused, away, unpaused while away: held until back", "K-K+", "hhh."},
      {"the window going away twice is one hold", "--+", "hh."},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartWithWindow();
    HeadlessKeyDown('I');
    HeadlessKeyDown('1');
    HeadlessSetKey(VK_LEFT, true);
    Advance(6000);  // in play
    int presses = 0;
    for (size_t i = 0; c.steps[i] != '\0'; ++i) {
      const char step = c.steps[i];
      if (step == 'K') HeadlessKeyDown(presses++ % 2 == 0 ? VK_PAUSE : VK_SPACE);
      if (step == '-' || step == '+') HeadlessSetPresent(step == '+');
      const std::string before = Moving();
      Advance(1000);
      const bool held = c.held[i] == 'h';
      EXPECT_EQ(Moving() == before, held) << "after step " << i;
      EXPECT_EQ(bool(Away.Holding), held) << "after step " << i;
      EXPECT_EQ(LabelVisible(frmZampo.lblPause), held) << "after step " << i;
    }
  }
}

TEST(Pause, BetweenGamesThePauseKeysDoNothing) {
  StartWithWindow();
  HeadlessKeyDown(VK_PAUSE);
  HeadlessKeyDown(VK_SPACE);
  HeadlessKeyDown(VK_PAUSE);
  EXPECT_FALSE(Away.Holding);
  EXPECT_FALSE(LabelVisible(frmZampo.lblPause));
  // The game started after them is not held.
  HeadlessKeyDown('I');
  HeadlessKeyDown('1');
  Advance(6000);
  EXPECT_TRUE(TimerEnabled(frmZampo.tmrKeyBoard));
}

// PAUSE shows yellow in the middle of the play field over the board, and the board is whole again after.
TEST(Pause, PauseShowsOverTheBoardAndLeavesNothingOfItBehind) {
  for (const bool byFocus : {false, true}) {
    SCOPED_TRACE(byFocus ? "held by the focus" : "held by the key");
    StartWithWindow();
    HeadlessKeyDown('I');
    HeadlessKeyDown('1');
    Advance(6000);
    int w = 0, h = 0;
    const std::vector<uint32_t> before = HeadlessWindowImage(&w, &h);
    auto yellowInTheMiddle = [&](const std::vector<uint32_t>& image) {
      int n = 0;
      for (int y = 28 + 231; y < 28 + 264; ++y)
        for (int x = 140; x < 309; ++x) n += (image[size_t(y) * w + x] & 0xFFFFFF) == 0xFFFF00;
      return n;
    };
    if (byFocus) {
      HeadlessSetPresent(false);
    } else {
      HeadlessKeyDown(VK_PAUSE);
    }
    Advance(100);
    const std::vector<uint32_t> held = HeadlessWindowImage(&w, &h);
    EXPECT_GT(yellowInTheMiddle(held), yellowInTheMiddle(before) + 100) << "PAUSE in yellow";
    if (byFocus) {
      HeadlessSetPresent(true);
    } else {
      HeadlessKeyDown(VK_SPACE);
    }
    // Before the first tick after the hold: the board as it was, pixel for pixel.
    DoEvents();
    EXPECT_TRUE(HeadlessWindowImage(&w, &h) == before) << "the board under PAUSE is back as it was";
  }
}

// A recording replays a pause: the key-downs that hold and release the game are recorded as any key is. It
// ends held, so the replay must have held the game where the recording did.
TEST(Pause, ARecordedPauseReplaysAsItHappened) {
  const std::string path = TempPath("pause.zrp");
  StartFresh();
  std::string error;
  ASSERT_TRUE(RecordTo(path, &error)) << error;
  Form_Load();
  HeadlessKeyDown('I');
  HeadlessKeyDown('1');
  HeadlessSetKey(VK_LEFT, true);
  Advance(7000);
  HeadlessKeyDown(VK_PAUSE);
  Advance(3000);
  HeadlessKeyDown(VK_SPACE);
  Advance(3000);
  HeadlessKeyDown(VK_PAUSE);
  Advance(1000);
  ASSERT_TRUE(Away.ByKey);
  const int32_t ticks = Player.Ticks;
  HeadlessKeyDown(VK_ESCAPE);
  const std::string recorded = GameSummary();
  ASSERT_EQ(RunMessageLoop(), 0);

  StartFresh();
  ASSERT_TRUE(ReplayFrom(path, &error)) << error;
  Form_Load();
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_EQ(GameSummary(), recorded);
  EXPECT_EQ(Player.Ticks, ticks);
  EXPECT_TRUE(Away.ByKey) << "the replay ends held by the key, as the recording did";
  EXPECT_TRUE(LabelVisible(frmZampo.lblPause));
  EXPECT_FALSE(TimerEnabled(frmZampo.tmrKeyBoard));
  std::remove(path.c_str());
}

// ---- Mute ------------------------------------------------------------------------------------------------------

// The sounds of a scripted game: what, when, and whether muted.
std::vector<SoundCall> PlayScript(bool mutedFromStart, bool unmuteMidway) {
  StartWithWindow();
  if (mutedFromStart) HeadlessKeyDown('M');
  HeadlessKeyDown('I');
  HeadlessKeyDown('1');
  HeadlessSetKey(VK_UP, true);
  for (int i = 0; i < 3000 && Game.Playing; ++i) {
    if (unmuteMidway && i == 1500) HeadlessKeyDown('M');
    HeadlessAdvance(TICK_US);
  }
  return HeadlessSounds();
}

TEST(Mute, SilencesEverySoundWithoutChangingThePace) {
  const std::vector<SoundCall> loud = PlayScript(false, false);
  const std::vector<SoundCall> muted = PlayScript(true, true);
  ASSERT_EQ(loud.size(), muted.size());
  ASSERT_GT(loud.size(), 3u);
  bool sawSync = false, sawUnmuted = false;
  for (size_t i = 0; i < loud.size(); ++i) {
    EXPECT_EQ(muted[i].path, loud[i].path);
    EXPECT_EQ(muted[i].atUs, loud[i].atUs) << "sound " << i << " at another time";
    EXPECT_FALSE(loud[i].muted);
    sawSync = sawSync || (muted[i].muted && muted[i].mode == SND_SYNC);
    if (!muted[i].muted) sawUnmuted = true;
    if (sawUnmuted) {
      EXPECT_FALSE(muted[i].muted) << "M switched the sound on again";
    }
  }
  EXPECT_TRUE(sawSync) << "a sound played to its end while muted";
  EXPECT_TRUE(sawUnmuted);
  EXPECT_TRUE(muted.front().muted);
}

// The platform keeps whether the sound is off between runs: a run starts as the last one left it, and M
// switches from there. A game that kept its own flag from a fresh start would mute on the first M instead.
TEST(Mute, TheSoundStartsAsTheLastRunLeftItAndMSwitchesFromThere) {
  const std::string config = ::testing::TempDir() + "zampo-mute-config-" + std::to_string(getpid());
  // Where each system's store looks: $XDG_CONFIG_HOME/zampo, %APPDATA%\Zampo (one name, whatever its case).
  SDL_setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  SDL_setenv("APPDATA", config.c_str(), 1);
  std::remove((config + "/zampo/settings.ini").c_str());
  const auto run = [] {  // main's order: the settings, then the window
    StartFresh();
    KeepPlayerSettings(false);
    Form_Load();
  };
  const auto coinMuted = [] {
    HeadlessClearSounds();
    HeadlessKeyDown('I');
    EXPECT_EQ(HeadlessSounds().size(), 1u);
    return !HeadlessSounds().empty() && HeadlessSounds().back().muted;
  };
  run();
  EXPECT_FALSE(coinMuted()) << "a first run plays its sounds";
  HeadlessKeyDown('M');
  EXPECT_TRUE(coinMuted());
  run();
  EXPECT_TRUE(coinMuted()) << "the next run forgot that M switched the sound off";
  HeadlessKeyDown('M');
  EXPECT_FALSE(coinMuted()) << "M in a run that started muted did not switch the sound on";
  run();
  EXPECT_FALSE(coinMuted()) << "the next run forgot that M switched the sound on again";
  SDL_setenv("XDG_CONFIG_HOME", "", 1);
  SDL_setenv("APPDATA", "", 1);
  StartFresh();
  std::remove((config + "/zampo/settings.ini").c_str());
  std::remove((config + "/zampo").c_str());
  std::remove(config.c_str());
}

// ---- Recordings and replays ---------------------------------------------------------------------------------

std::string TempPath(const char* name) {
  return ::testing::TempDir() + "zampo-" + std::to_string(getpid()) + "-" + name;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A two-player game with every kind of event: coins, taps and held arrows, the window away and back, a
// theme switch between games, and Esc at the end.
std::string RecordScriptedGame(const std::string& path) {
  StartFresh();
  std::string error;
  EXPECT_TRUE(RecordTo(path, &error)) << error;
  Form_Load();
  HeadlessKeyDown('P');
  HeadlessKeyDown('P');
  for (int i = 0; i < 3; ++i) HeadlessKeyDown('I');
  HeadlessKeyDown('2');
  const int16_t arrows[4] = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN};
  uint32_t r = 12345;
  for (int step = 0; step < 60'000 && Game.Playing; ++step) {
    r = r * 1103515245u + 12345u;
    if (step % 37 == 0) {
      for (int16_t vk : arrows) HeadlessSetKey(vk, false);
      HeadlessSetKey(arrows[(r >> 16) % 4], true);
    }
    if (step % 101 == 0) HeadlessTapKey(arrows[(r >> 20) % 4]);
    if (step == 900) HeadlessSetPresent(false);
    if (step == 1400) HeadlessSetPresent(true);
    if (step == 2000) HeadlessKeyDown('I');
    HeadlessAdvance(TICK_US);
  }
  Advance(2000);
  HeadlessKeyDown(VK_ESCAPE);
  const std::string summary = GameSummary();
  EXPECT_EQ(RunMessageLoop(), 0);
  return summary;
}

TEST(Replay, ATwoPlayerGameReplaysToTheSameRecordsAndWritesNothing) {
  const std::string path = TempPath("game.zrp");
  const std::string recorded = RecordScriptedGame(path);
  ASSERT_FALSE(Game.Playing) << "the script plays the game to its end";
  const std::string bytes = ReadAll(path);

  StartFresh();
  std::string error;
  ASSERT_TRUE(ReplayFrom(path, &error)) << error;
  Form_Load();
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_TRUE(HeadlessWindowUnloaded());
  EXPECT_EQ(GameSummary(), recorded);
  EXPECT_GT(Players[0].Score + Players[1].Score, 0);
  EXPECT_EQ(ReadAll(path), bytes) << "a replay leaves its file alone";
  std::remove(path.c_str());
}

// The recording kept with the tests: a two-player game of minutes, up to level 5 and a new high score.
TEST(Replay, TheRecordedTwoPlayerGameEndsWithTheRecordsOfItsRecording) {
  platform::ReplayData data;
  std::string error;
  ASSERT_TRUE(platform::ReadReplay(ZAMPO_RECORDED_GAME, &data, &error)) << error;
  ASSERT_GT(data.events.back().atMs, 120'000) << "a game of some minutes";
  StartFresh();
  ASSERT_TRUE(ReplayFrom(ZAMPO_RECORDED_GAME, &error)) << error;
  Form_Load();
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_EQ(GameSummary(), data.summary);
  EXPECT_EQ(Game.NumPlayers, 2);
  EXPECT_FALSE(Game.Playing) << "played to its end";
  EXPECT_GT(Game.HiScore, 10000);
}

TEST(Replay, AReplayThatGoesAnotherWayEndsWithExitCode1) {
  const std::string path = TempPath("other.zrp");
  RecordScriptedGame(path);
  std::string bytes = ReadAll(path);
  // The second P key-down (tag, time, key, shift) becomes a V: the speed, and so the whole game, differs.
  const size_t p = bytes.find(std::string{char(0x40), char(0), 'P', char(0)}, 9);
  ASSERT_NE(p, std::string::npos);
  bytes[p + 2] = 'V';
  WriteAll(path, bytes);

  StartFresh();
  std::string error;
  ASSERT_TRUE(ReplayFrom(path, &error)) << error;
  Form_Load();
  EXPECT_EQ(RunMessageLoop(), 1);
  std::remove(path.c_str());
}

TEST(Replay, AFileThatIsNoRecordingOrIsCutShortIsRefused) {
  const std::string path = TempPath("bad.zrp");
  RecordScriptedGame(path);
  const std::string good = ReadAll(path);
  platform::ReplayData data;
  std::string error;
  ASSERT_TRUE(platform::ParseReplay(good, "game", &data, &error)) << error;

  // Every shorter piece of a recording is cut short.
  for (size_t n = 9; n < good.size(); n += 1 + n / 50) {
    EXPECT_FALSE(platform::ParseReplay(good.substr(0, n), "game", &data, &error)) << n << " bytes";
    EXPECT_NE(error.find("cut short"), std::string::npos) << n << " bytes: " << error;
  }
  struct Bad {
    const char* name;
    std::string bytes;
    const char* says;
  };
  const Bad bad[] = {
      {"empty", "", "not a Zampo recording"},
      {"a picture", "BM6\x0c\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00", "not a Zampo recording"},
      {"another version", std::string("ZAMPOREC\x07", 9) + good.substr(9), "another version"},
      {"bytes after the end", good + "x", "after its end"},
      {"an unknown record", good.substr(0, 9) + "\x7f" + good.substr(9), "unknown record"},
      {"a repeat of nothing", good.substr(0, 9) + "\x45\x03" + good.substr(9), "repeat of nothing"},
  };
  for (const Bad& b : bad) {
    EXPECT_FALSE(platform::ParseReplay(b.bytes, "game", &data, &error)) << b.name;
    EXPECT_NE(error.find(b.says), std::string::npos) << b.name << ": " << error;
  }
  EXPECT_FALSE(ReplayFrom(TempPath("missing.zrp"), &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
  std::remove(path.c_str());
}

}  // namespace
