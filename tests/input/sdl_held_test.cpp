// The SDL backend over time, in-process with the real game and the real message loop: keys held down
// until the keyboard repeats them, the gamepad's west button, and how loud the sound comes back after M.
// SDL's offscreen video driver stands for the display and its disk audio driver for the sound card: it
// writes what the mixer plays to a file, at the pace a card would take it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/records.h"
#include "frontend/frm_zampo.h"
#include "platform/platform.h"
#include "tests/input/virtual_pad.h"
#include "tools/harness/temp_folder.h"

namespace {

std::string gAudioFile;  // where the disk audio driver writes

void EnsureGame() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  ResetGameState();
  Form_Load();
}

// A key event as SDL's keyboard delivers it; `repeat` is set on the key-downs the keyboard's own
// auto-repeat sends while the key stays down.
void PushKey(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = sym;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// The key goes down, the keyboard repeats it `repeats` times, each in a turn of its own as they come
// apart, and it is let go.
void Hold(SDL_Scancode scancode, SDL_Keycode sym, int repeats) {
  PushKey(SDL_KEYDOWN, scancode, sym);
  DoEvents();
  for (int i = 0; i < repeats; ++i) {
    PushKey(SDL_KEYDOWN, scancode, sym, true);
    DoEvents();
  }
  PushKey(SDL_KEYUP, scancode, sym);
  DoEvents();
}

// The one window the backend opens, which the game does not hand out.
SDL_Window* TheWindow() {
  for (Uint32 id = 0; id < 16; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

bool FullScreen() { return (SDL_GetWindowFlags(TheWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

// ---- Held keys ----------------------------------------------------------------------------------------------

TEST(HeldKeys, HoldingACommandKeyActsOnceWhateverTheRepeats) {
  EnsureGame();
  ASSERT_FALSE(Game.Playing);
  const int16_t coins = Game.Coins;
  Hold(SDL_SCANCODE_I, SDLK_i, 5);
  EXPECT_EQ(Game.Coins, coins + 1) << "holding I inserted a coin per repeat";
  Hold(SDL_SCANCODE_I, SDLK_i, 0);
  EXPECT_EQ(Game.Coins, coins + 2) << "a second press is a second coin";
  const bool modified = Game.Modified;
  Hold(SDL_SCANCODE_P, SDLK_p, 1);  // one repeat: a switch per repeat would end where it began
  EXPECT_NE(Game.Modified, modified);
  Hold(SDL_SCANCODE_P, SDLK_p, 0);
  EXPECT_EQ(Game.Modified, modified);
}

TEST(HeldKeys, HoldingF11SwitchesToFullScreenOnceAndAPressAgainSwitchesBack) {
  EnsureGame();
  ASSERT_NE(TheWindow(), nullptr);
  ASSERT_FALSE(FullScreen());
  // One repeat and three: a switch per repeat would end in the window after either.
  for (int repeats : {1, 3}) {
    Hold(SDL_SCANCODE_F11, SDLK_F11, repeats);
    EXPECT_TRUE(FullScreen()) << "F11 held for " << repeats << " repeats";
    Hold(SDL_SCANCODE_F11, SDLK_F11, 0);
    EXPECT_FALSE(FullScreen()) << "F11 pressed again after " << repeats << " repeats";
  }
}

// ---- The sound after M, M ----------------------------------------------------------------------------------

// 44100 frames a second of two 16-bit samples: the device the game opens.
constexpr long BYTES_PER_SECOND = 44100 * 4;

long AudioBytes() {
  std::ifstream in(gAudioFile, std::ios::binary | std::ios::ate);
  return in ? long(in.tellg()) : 0;
}

// What the driver wrote from `from` on.
std::vector<int16_t> AudioFrom(long from) {
  std::ifstream in(gAudioFile, std::ios::binary);
  in.seekg(from);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(bytes.size() / 2);
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// How a sound came out: its loudest sample and the sum of all of them, by size.
struct Loudness {
  int peak = 0;
  long long sum = 0;
  size_t lastSound = 0;  // the sample after the last one that is not silence
};
Loudness LoudnessOf(const std::vector<int16_t>& samples) {
  Loudness l;
  for (size_t i = 0; i < samples.size(); ++i) {
    const int size = std::abs(int(samples[i]));
    l.peak = std::max(l.peak, size);
    l.sum += size;
    if (size != 0) l.lastSound = i + 1;
  }
  return l;
}

// The coin's sound, inserted now, as the driver writes it: read once a quarter of a second of silence has
// followed it, or, for a sound not heard, once two seconds have passed. The driver writes at a sound card's
// pace whatever the machine's load; the limit only ends a test that fails.
Loudness CoinSound(bool heard) {
  constexpr size_t QUARTER_SECOND = BYTES_PER_SECOND / 4 / 2, TWO_SECONDS = BYTES_PER_SECOND * 2 / 2;  // samples
  // Silence first: the end of a sound played before this one is no part of it.
  for (int waited = 0; waited < 120000; waited += 50) {
    const long now = AudioBytes();
    if (now >= long(QUARTER_SECOND) * 2 && LoudnessOf(AudioFrom(now - long(QUARTER_SECOND) * 2)).peak == 0) break;
    SDL_Delay(50);
  }
  const long from = AudioBytes();
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_I, SDLK_i);
  PushKey(SDL_KEYUP, SDL_SCANCODE_I, SDLK_i);
  DoEvents();
  Loudness l;
  for (int waited = 0; waited < 120000; waited += 50) {
    const std::vector<int16_t> samples = AudioFrom(from);
    l = LoudnessOf(samples);
    const bool ended = l.peak > 0 && samples.size() - l.lastSound >= QUARTER_SECOND;
    if (heard ? ended : samples.size() >= TWO_SECONDS) return l;
    SDL_Delay(50);
  }
  ADD_FAILURE() << (heard ? "the coin's sound never came, or never ended" : "the driver stopped writing");
  return l;
}

void PressM() {
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_M, SDLK_m);
  PushKey(SDL_KEYUP, SDL_SCANCODE_M, SDLK_m);
  DoEvents();
}

TEST(Mute, TheSoundComesBackAsLoudAsItWas) {
  EnsureGame();
  const Loudness before = CoinSound(true);
  ASSERT_GT(before.peak, 1000) << "the coin's sound was not heard: the fixture shows nothing";
  PressM();
  ASSERT_TRUE(SoundMuted());
  EXPECT_EQ(CoinSound(false).peak, 0) << "heard while muted";
  PressM();
  const Loudness after = CoinSound(true);
  EXPECT_EQ(after.peak, before.peak) << "louder or softer after M, M";
  EXPECT_EQ(after.sum, before.sum) << "louder or softer after M, M";
}

// ---- The gamepad's west button --------------------------------------------------------------------------------

// Last of the tests, as it starts a game.

TEST(Gamepad, TheWestButtonStartsATwoPlayerGame) {
  EnsureGame();
  ASSERT_FALSE(Game.Playing);
  const int index = AttachVirtualPad();
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  DoEvents();
  auto press = [pad](SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(pad, b, SDL_PRESSED);
    DoEvents();
    SDL_JoystickSetVirtualButton(pad, b, SDL_RELEASED);
    DoEvents();
  };
  // With one coin the west button does nothing; with two it starts the game of two.
  Game.Coins = 0;  // whatever the tests before this one inserted
  press(SDL_CONTROLLER_BUTTON_BACK);
  press(SDL_CONTROLLER_BUTTON_X);
  EXPECT_FALSE(Game.Playing) << "a game of two with one coin";
  press(SDL_CONTROLLER_BUTTON_BACK);
  press(SDL_CONTROLLER_BUTTON_X);
  ASSERT_TRUE(Game.Playing);
  EXPECT_EQ(Game.NumPlayers, 2);
  EXPECT_EQ(Game.Coins, 0);
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  DoEvents();
}

}  // namespace

int main(int argc, char** argv) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // SDL's disk audio writes into a folder of this program's own, as several of its cases run at once.
  const std::filesystem::path folder = zampo_test::MakeTempFolder(testing::TempDir(), "zampo-held-");
  if (folder.empty()) {
    std::fprintf(stderr, "no temporary folder under %s\n", testing::TempDir().c_str());
    return 1;
  }
  gAudioFile = (folder / "audio.raw").string();
  SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
  SDL_setenv("SDL_DISKAUDIOFILE", gAudioFile.c_str(), 1);
  // The offscreen driver's window never has the keyboard focus, without which SDL drops a pad's events.
  SDL_setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  WindowUnload();
  RunMessageLoop();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return result;
}
