// The SDL backend's input, in-process: key events built as SDL delivers them on a given layout, and SDL's
// virtual gamepads, handled by the real message loop's turns (DoEvents) with the real game on top.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/records.h"
#include "frontend/frm_zampo.h"
#include "platform/common/toolkit.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_input.h"
#include "tests/input/virtual_pad.h"

namespace {

using platform::ResetToolkit;
using platform::SdlVirtualKey;

SDL_Keysym Key(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = 0) {
  SDL_Keysym k{};
  k.scancode = scancode;
  k.sym = sym;
  k.mod = mod;
  return k;
}

// What the X11 backend of SDL puts in a key event: the physical key as the scancode, the layout's character
// (its Unicode code point) or SDL's own code for a key without one as the sym.
struct LayoutCase {
  const char* name;
  SDL_Keysym key;
  int16_t vk;
};

TEST(KeyboardLayouts, LettersByTheLayoutOrByTheKeysPlace) {
  const LayoutCase cases[] = {
      {"US I", Key(SDL_SCANCODE_I, 'i'), 'I'},
      {"AZERTY: the layout's A on the US Q key", Key(SDL_SCANCODE_Q, 'a'), 'A'},
      {"QWERTZ: the layout's Z on the US Y key", Key(SDL_SCANCODE_Y, 'z'), 'Z'},
      {"AZERTY: the comma on the US M key is no M", Key(SDL_SCANCODE_M, ','), 0},
      {"AZERTY: the digit row by position", Key(SDL_SCANCODE_2, 0xE9 /* é */), '2'},
      {"Russian: sha on the I key", Key(SDL_SCANCODE_I, 0x0448), 'I'},
      {"Russian: ze on the P key", Key(SDL_SCANCODE_P, 0x0437), 'P'},
      {"Russian: em on the V key", Key(SDL_SCANCODE_V, 0x043C), 'V'},
      {"Russian: soft sign on the M key", Key(SDL_SCANCODE_M, 0x044C), 'M'},
      {"Greek: iota on the I key", Key(SDL_SCANCODE_I, 0x03B9), 'I'},
      {"Greek: pi on the P key", Key(SDL_SCANCODE_P, 0x03C0), 'P'},
      {"Greek: omega on the V key", Key(SDL_SCANCODE_V, 0x03C9), 'V'},
      {"Russian: the cyrillic ha on [ is no letter key", Key(SDL_SCANCODE_LEFTBRACKET, 0x0445), 0},
      {"keypad 1 with NumLock", Key(SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NUM), VK_NUMPAD1},
      {"keypad 2 with NumLock", Key(SDL_SCANCODE_KP_2, SDLK_KP_2, KMOD_NUM), VK_NUMPAD2},
      {"keypad 8 with NumLock is a digit", Key(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), VK_NUMPAD1 + 7},
      {"keypad 4 without NumLock is Left", Key(SDL_SCANCODE_KP_4, SDLK_KP_4), VK_LEFT},
      {"keypad 8 without NumLock is Up", Key(SDL_SCANCODE_KP_8, SDLK_KP_8), VK_UP},
      {"keypad 6 without NumLock is Right", Key(SDL_SCANCODE_KP_6, SDLK_KP_6), VK_RIGHT},
      {"keypad 2 without NumLock is Down", Key(SDL_SCANCODE_KP_2, SDLK_KP_2), VK_DOWN},
      {"arrow keys", Key(SDL_SCANCODE_LEFT, SDLK_LEFT), VK_LEFT},
      {"Esc", Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), VK_ESCAPE},
      {"Pause", Key(SDL_SCANCODE_PAUSE, SDLK_PAUSE), VK_PAUSE},
      {"Space", Key(SDL_SCANCODE_SPACE, SDLK_SPACE), VK_SPACE},
  };
  for (const LayoutCase& c : cases) EXPECT_EQ(SdlVirtualKey(c.key), c.vk) << c.name;
}

// ---- The real backend with the game -------------------------------------------------------------------------

// Each case is one run of the program in this process: from the program-start state (the toolkit's and the
// game's records reset), the window loaded as at start-up, to the program's own end (the window unloaded,
// the message loop closing SDL down), so that no case sees what another left behind.
class SdlGame : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToolkit();
    ResetGameState();
    Form_Load();
    // As at the program's start, every label has its font: a run after another's end too.
    for (const platform::LabelRec& label : platform::gToolkit.labels) ASSERT_NE(label.font, nullptr) << label.text;
  }
  void TearDown() override {
    WindowUnload();
    RunMessageLoop();
  }
};

void PushKey(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym = Key(scancode, sym, mod);
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void Tap(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = 0) {
  PushKey(SDL_KEYDOWN, scancode, sym, mod);
  PushKey(SDL_KEYUP, scancode, sym, mod);
  DoEvents();
}

TEST_F(SdlGame, ACyrillicLayoutInsertsCoinsAndSwitchesThemeAndSpeed) {
  ASSERT_FALSE(Game.Playing);
  ASSERT_EQ(Game.Coins, 0);
  ASSERT_TRUE(Game.Modified);
  ASSERT_EQ(Game.Speed, 1);
  Tap(SDL_SCANCODE_I, 0x0448);  // ш
  Tap(SDL_SCANCODE_I, 0x0448);
  Tap(SDL_SCANCODE_P, 0x0437);  // з
  Tap(SDL_SCANCODE_V, 0x043C);  // м
  EXPECT_EQ(Game.Coins, 2);
  EXPECT_FALSE(Game.Modified);
  EXPECT_EQ(Game.Speed, 2);
}

TEST_F(SdlGame, KeypadArrowsWithoutNumLockHoldTheArrowUntilBothKeysAreUp) {
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_KP_8, SDLK_KP_8);
  DoEvents();
  EXPECT_NE(PollKey(VK_UP), 0);
  // The arrow key too, then the keypad's up: the arrow is still held.
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_UP, SDLK_UP);
  PushKey(SDL_KEYUP, SDL_SCANCODE_KP_8, SDLK_KP_8);
  DoEvents();
  EXPECT_NE(PollKey(VK_UP), 0);
  EXPECT_NE(PollKey(VK_UP), 0);
  // NumLock switched on while the keypad key is held: its release still lets go of the arrow.
  PushKey(SDL_KEYUP, SDL_SCANCODE_UP, SDLK_UP);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_KP_4, SDLK_KP_4);
  PushKey(SDL_KEYUP, SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NUM);
  DoEvents();
  EXPECT_NE(PollKey(VK_LEFT), 0);  // the tap between two polls
  EXPECT_EQ(PollKey(VK_LEFT), 0);
  EXPECT_EQ(PollKey(VK_UP), 0);
}

// ---- Gamepads ------------------------------------------------------------------------------------------------

SDL_JoystickID PlugPad(int* deviceIndex) {
  const int index = AttachVirtualPad();
  EXPECT_GE(index, 0) << SDL_GetError();
  *deviceIndex = index;
  return SDL_JoystickGetDeviceInstanceID(index);
}

// The virtual pad's state is set through a joystick opened on it; SDL then reports the change as the
// pad's own event at the next turn of the loop.
struct Pad {
  int index = -1;
  SDL_JoystickID id = -1;
  SDL_Joystick* joystick = nullptr;
  Pad() {
    id = PlugPad(&index);
    joystick = SDL_JoystickOpen(index);
    EXPECT_NE(joystick, nullptr) << SDL_GetError();
    DoEvents();
  }
  void Button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick, b, down ? SDL_PRESSED : SDL_RELEASED);
    DoEvents();
  }
  void Press(SDL_GameControllerButton b) {
    Button(b, true);
    Button(b, false);
    // SDL holds back the release of a Guide let go within 250 ms (many pads send the press and the release
    // at once) and drops a press before that release as a repeat: the release is let through first.
    if (b != SDL_CONTROLLER_BUTTON_GUIDE) return;
    const Uint32 from = SDL_GetTicks();
    while (!SDL_TICKS_PASSED(SDL_GetTicks(), from + 300)) {
      SDL_Delay(5);
      DoEvents();
    }
  }
  void Axis(SDL_GameControllerAxis a, int16_t v) {
    SDL_JoystickSetVirtualAxis(joystick, a, v);
    DoEvents();
  }
  void Unplug() {
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    DoEvents();
  }
  ~Pad() {
    if (joystick != nullptr) Unplug();
  }
};

TEST_F(SdlGame, GamepadPlugSteerTapStartAndUnplugMidGame) {
  ASSERT_FALSE(Game.Playing);
  Pad first;
  Pad second;  // connected later: it does not steer while the first is there

  // The d-pad holds an arrow as its key does.
  first.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_NE(PollKey(VK_LEFT), 0);
  EXPECT_NE(PollKey(VK_LEFT), 0);
  first.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  EXPECT_EQ(PollKey(VK_LEFT), 0);
  second.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  EXPECT_EQ(PollKey(VK_RIGHT), 0);
  second.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);

  // A tap between two polls is kept for the next one, as a key's.
  first.Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_NE(PollKey(VK_UP), 0);
  EXPECT_EQ(PollKey(VK_UP), 0);

  // The stick, past its dead zone only, each way; a stick back at rest lets go.
  struct StickCase {
    SDL_GameControllerAxis axis;
    int16_t value;
    int16_t held;  // the arrow held, or 0
  };
  const StickCase sticks[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, -32768, VK_LEFT}, {SDL_CONTROLLER_AXIS_LEFTX, 32767, VK_RIGHT},
      {SDL_CONTROLLER_AXIS_LEFTY, -32768, VK_UP},   {SDL_CONTROLLER_AXIS_LEFTY, 32767, VK_DOWN},
      {SDL_CONTROLLER_AXIS_LEFTX, -3000, 0},        {SDL_CONTROLLER_AXIS_LEFTY, 3000, 0},
  };
  for (const StickCase& s : sticks) {
    first.Axis(s.axis, s.value);
    for (int16_t vk : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN})
      EXPECT_EQ(PollKey(vk) != 0, vk == s.held) << "axis " << s.axis << " at " << s.value << ", arrow " << vk;
    first.Axis(s.axis, 0);
    for (int16_t vk : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}) PollKey(vk);  // the latch of the press
    for (int16_t vk : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}) EXPECT_EQ(PollKey(vk), 0);
  }

  // Back inserts coins, the shoulders switch theme and speed, Start starts a game; Guide and A do nothing.
  first.Press(SDL_CONTROLLER_BUTTON_BACK);
  first.Press(SDL_CONTROLLER_BUTTON_BACK);
  first.Press(SDL_CONTROLLER_BUTTON_GUIDE);
  first.Press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(Game.Coins, 2);
  first.Press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  EXPECT_FALSE(Game.Modified);
  first.Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  EXPECT_EQ(Game.Speed, 2);
  EXPECT_FALSE(Game.Playing);
  first.Press(SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(Game.Playing);
  EXPECT_EQ(Game.NumPlayers, 1);
  // In a game Guide holds it, as the Pause key does, and lets it go on.
  first.Press(SDL_CONTROLLER_BUTTON_GUIDE);
  EXPECT_TRUE(Away.ByKey);
  EXPECT_FALSE(TimerEnabled(frmZampo.tmrReady));
  first.Press(SDL_CONTROLLER_BUTTON_GUIDE);
  EXPECT_FALSE(Away.Holding);
  EXPECT_TRUE(TimerEnabled(frmZampo.tmrReady));

  // Unplugged with an arrow held, mid-game: the arrow is let go, the game goes on, the keyboard still
  // works, and the pad connected second steers now.
  first.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  EXPECT_NE(PollKey(VK_DOWN), 0);
  first.Unplug();
  EXPECT_EQ(PollKey(VK_DOWN), 0);
  EXPECT_TRUE(Game.Playing);
  EXPECT_EQ(Game.Coins, 1);  // of the two, the game took one
  Tap(SDL_SCANCODE_I, 'i');
  EXPECT_EQ(Game.Coins, 2);
  second.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  EXPECT_NE(PollKey(VK_RIGHT), 0);
  second.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  second.Press(SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_EQ(Game.Coins, 3);
}

}  // namespace

int main(int argc, char** argv) {
  // No display and no sound device needed: SDL's offscreen video and dummy audio drivers.
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  // SDL drops a pad's events while no window of the program has the keyboard focus, and the offscreen
  // driver's window never has it; a real window does while the player uses it.
  SDL_setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
