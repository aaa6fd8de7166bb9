// The game's sound on the real SDL backend, in-process: what the mixer puts out (heard after every
// channel is mixed, before the device), M switching it off and on, and the game without an audio device,
// which plays silently at its own pace: a sound played to its end still holds the game for its length.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "core/records.h"
#include "tests/game/driver.h"

namespace gd = game_driver;

namespace {

class Sound : public ::testing::Test {
 protected:
  void TearDown() override { gd::End(); }
};

// Waits until the mixer has put out `seconds` more of sound (44100 frames of two samples a second).
gd::Heard After(const gd::Heard& from, double seconds) {
  gd::WaitFor([&] { return gd::HeardSoFar().samples >= from.samples + int64_t(seconds * 88200); }, 10 + seconds * 4);
  return gd::HeardSoFar();
}

TEST_F(Sound, MSwitchesTheSoundOffAndOnAndTheKeysCountMeanwhile) {
  ASSERT_TRUE(gd::Start());
  ASSERT_TRUE(gd::AudioOpen());
  const gd::Heard start = After(gd::HeardSoFar(), 0.25);
  EXPECT_EQ(start.loud, 0) << "sound before any key";

  gd::Tap(SDLK_i);
  const gd::Heard coin = After(start, 1);
  EXPECT_GT(coin.loud, start.loud) << "the coin's sound was not heard";

  gd::Tap(SDLK_m);
  ASSERT_TRUE(gd::WaitFor([] { return SoundMuted(); }, 5));
  const gd::Heard muted = gd::HeardSoFar();
  gd::Tap(SDLK_i);
  const gd::Heard mutedCoin = After(muted, 1);
  EXPECT_EQ(mutedCoin.loud, muted.loud) << "a coin inserted while muted was heard";
  EXPECT_EQ(Game.Coins, 2) << "the coin inserted while muted was not counted";
  EXPECT_EQ(gd::Text(frmZampo.lblCoins), "2 EUROS");

  gd::Tap(SDLK_m);
  ASSERT_TRUE(gd::WaitFor([] { return !SoundMuted(); }, 5));
  const gd::Heard on = gd::HeardSoFar();
  gd::Tap(SDLK_i);
  EXPECT_GT(After(on, 1).loud, on.loud) << "the sound did not come back after M again";
  EXPECT_EQ(gd::End(), 0);
  EXPECT_EQ(gd::Said(), "");
}

// The times of a game's start and of a lost life, on the real clock: the ready sequence, the hold of the
// "killed" sound, the ready sequence after the lost life.
struct Paces {
  double ready = 0, held = 0, readyAgain = 0;
  double turn = 0;       // the longest turn of the ready sequence and of play before the catch: this machine's pace
  double turnAgain = 0;  // the longest turn of the ready sequence after the catch
};

bool InPlay() { return Game.Playing && TimerEnabled(frmZampo.tmrKeyBoard); }

// A one-player game at the mad speed, where an idle Zampo is caught within 2 s of play.
Paces PlayUntilCaught() {
  Paces p;
  gd::Tap(SDLK_i);
  gd::Tap(SDLK_v);
  gd::Tap(SDLK_v);
  gd::KeyDown(SDLK_LEFT);  // held from the ready sequence on: the Zampo moves as soon as play starts
  gd::Tap(SDLK_1);
  // Begun in the turn that took the key: no earlier than that turn's start.
  double readyFrom = 0;
  if (!gd::WaitFor([] { return TimerEnabled(frmZampo.tmrReady); }, 10, &readyFrom)) return p;
  gd::LongestTurn();
  if (!gd::WaitFor(InPlay, 20)) return p;
  p.ready = gd::Now() - readyFrom;
  gd::WaitFor([] { return Player.Score > 0; }, 10);
  gd::KeyUp(SDLK_LEFT);
  p.turn = gd::LongestTurn();
  if (!gd::WaitFor([] { return Player.Lives == 2 && TimerEnabled(frmZampo.tmrReady); }, 30)) return p;
  const double againFrom = gd::Now();
  p.held = gd::LongestTurn();  // the catch's turn: the sound played to its end
  if (!gd::WaitFor(InPlay, 20)) return p;
  p.readyAgain = gd::Now() - againFrom;
  p.turnAgain = gd::LongestTurn();
  return p;
}

struct AudioCase {
  const char* name;
  const char* driver;
  bool device;  // SDL opens a device: no line is said
  std::pair<std::string, std::string> env;
};

TEST_F(Sound, WithOrWithoutAnAudioDeviceTheGameKeepsItsPace) {
  const std::string noCard = (std::filesystem::temp_directory_path() / "zampo-no-card.conf").string();
  std::ofstream(noCard).close();
  const std::string noServer = (std::filesystem::temp_directory_path() / "zampo-no-server").string();
  const AudioCase cases[] = {
      {"SDL's silent device", "dummy", true, {}},
      {"no such audio driver", "zampo-none", false, {}},
      {"ALSA without a card", "alsa", false, {"ALSA_CONFIG_PATH", noCard}},
      {"no sound server", "pulseaudio", false, {"PULSE_SERVER", "unix:" + noServer}},
  };
  // The timers' own lateness on a loaded machine: late, never early.
  constexpr double EARLY = 0.02, LATE = 0.5;
  for (const AudioCase& c : cases) {
    SCOPED_TRACE(c.name);
    gd::Launch launch;
    launch.audio = c.driver;
    if (!c.env.first.empty()) launch.env.push_back(c.env);
    ASSERT_TRUE(gd::Start(launch));
    EXPECT_EQ(gd::AudioOpen(), c.device);
    const Paces p = PlayUntilCaught();
    // A sequence's last step fires in the first turn that starts after it is due, and is seen once that turn
    // has ended: up to two turns after its time, which an emulated or loaded machine makes long.
    EXPECT_GE(p.ready, 4.5 - EARLY);
    EXPECT_LE(p.ready, 4.5 + LATE + 2 * p.turn) << "a turn of this machine takes " << p.turn << " s";
    EXPECT_GE(p.held, 1.6 - EARLY) << "the catch held the game " << p.held << " s, not killed's 1.6 s";
    // The catch's turn is the sound's wait and a turn's own work, which an emulated or loaded machine
    // makes long: its measured pace is allowed beside the timers' lateness.
    EXPECT_LE(p.held, 1.6 + LATE + p.turn) << "a turn of this machine takes " << p.turn << " s";
    EXPECT_GE(p.readyAgain, 3.0 - EARLY);
    EXPECT_LE(p.readyAgain, 3.0 + LATE + 2 * p.turnAgain) << "a turn of this machine takes " << p.turnAgain << " s";
    EXPECT_FALSE(gd::Unloaded()) << "the program ended";
    EXPECT_EQ(gd::End(), 0);
    // ALSA's own library speaks on stderr when it finds no card; only the game's lines count.
    std::string said;
    std::istringstream lines(gd::Said());
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("ALSA lib ", 0) != 0) said += line + "\n";
    if (c.device) {
      EXPECT_EQ(said, "");
    } else {
      EXPECT_EQ(said.rfind("zampo: no audio device (", 0), 0u) << said;
      EXPECT_NE(said.find("): the game plays silently\n"), std::string::npos) << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
  }
}

}  // namespace
