// The SDL backend's input: the keyboard and a gamepad turned into the virtual-key codes, held states and
// key-downs of the platform boundary, and the window's focus into its presence.
//
// An arrow can be held by several things at once (its key, the keypad's, the d-pad, the stick): it is up
// only when none holds it any more, so letting go of one never cuts another short.
#include "platform/sdl/sdl_input.h"

#include "platform/common/replay.h"
#include "platform/common/toolkit.h"

namespace platform {

namespace {

// What can hold an arrow down.
enum Source { KEYBOARD, PAD_BUTTONS, PAD_STICK, SOURCES };
constexpr int16_t ARROW_KEYS[4] = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN};

// The left stick must leave this much of its travel (a quarter) before it counts as an arrow: worn sticks
// rest a little off centre.
constexpr int STICK_DEAD_ZONE = 8192;

struct InputState {
  // The key code each key went down with, so its release lets go of the same code even if the layout or
  // NumLock changed in between; 0 for a key up.
  int16_t downAs[SDL_NUM_SCANCODES] = {};
  // Per source, what holds each virtual key down; keys other than the arrows come from the keyboard only.
  bool arrowHeld[SOURCES][4] = {};
  SDL_GameController* pad = nullptr;  // the gamepad that steers: the first one connected
  SDL_JoystickID padId = -1;
  bool focused = true, minimised = false;
};
InputState gInput;

int16_t ShiftState(Uint16 mod) {
  return int16_t(((mod & KMOD_SHIFT) ? 1 : 0) | ((mod & KMOD_CTRL) ? 2 : 0) | ((mod & KMOD_ALT) ? 4 : 0));
}

int ArrowIndex(int16_t vk) {
  for (int i = 0; i < 4; ++i)
    if (ARROW_KEYS[i] == vk) return i;
  return -1;
}

// An arrow's held state from one source; the key is down while any source holds it. A new press is a
// key-down, as the arrow keys give one.
void HoldArrow(Source source, int16_t vk, bool down, bool deliver) {
  const int i = ArrowIndex(vk);
  if (i < 0 || gInput.arrowHeld[source][i] == down) return;
  bool before = false, after = false;
  for (int s = 0; s < SOURCES; ++s) before = before || gInput.arrowHeld[s][i];
  gInput.arrowHeld[source][i] = down;
  for (int s = 0; s < SOURCES; ++s) after = after || gInput.arrowHeld[s][i];
  if (before == after) {
    if (down) KeyLatchPress(vk);  // pressed again through another source: a press all the same
  } else {
    KeySetDown(vk, after);
  }
  if (down && deliver) KeyDeliver(vk, 0);
}

void ReleaseSource(Source source) {
  for (int16_t vk : ARROW_KEYS) HoldArrow(source, vk, false, false);
}

// ---- Keyboard ---------------------------------------------------------------------------------------------

// The keypad with NumLock off: its arrows are the arrow keys.
int16_t KeypadArrow(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_KP_4: return VK_LEFT;
    case SDL_SCANCODE_KP_8: return VK_UP;
    case SDL_SCANCODE_KP_6: return VK_RIGHT;
    case SDL_SCANCODE_KP_2: return VK_DOWN;
    default: return 0;
  }
}

void KeyDown(const SDL_KeyboardEvent& k) {
  if (Replaying()) {
    if (k.keysym.sym == SDLK_ESCAPE) WindowUnload();  // a replay is only watched, and may be left
    return;
  }
  if (k.repeat != 0) return;  // a held key reports its first press only
  const int16_t vk = SdlVirtualKey(k.keysym);
  if (vk == 0) return;
  gInput.downAs[k.keysym.scancode] = vk;
  if (ArrowIndex(vk) >= 0) {
    HoldArrow(KEYBOARD, vk, true, false);
  } else {
    KeySetDown(vk, true);
  }
  KeyDeliver(vk, ShiftState(k.keysym.mod));
}

void KeyUp(const SDL_KeyboardEvent& k) {
  int16_t& vk = gInput.downAs[k.keysym.scancode];
  if (vk == 0) return;
  // Both the arrow key and the keypad's arrow are the keyboard: the arrow stays down while either is held.
  bool otherHolds = false;
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
    if (sc != k.keysym.scancode && gInput.downAs[sc] == vk) otherHolds = true;
  if (ArrowIndex(vk) >= 0) {
    if (!otherHolds) HoldArrow(KEYBOARD, vk, false, false);
  } else if (!otherHolds) {
    KeySetDown(vk, false);
  }
  vk = 0;
}

// ---- Gamepad ------------------------------------------------------------------------------------------------

// The keys a gamepad's buttons stand for. None quits: a pad dropped on a sofa must not end the game.
int16_t ButtonKey(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_START: return '1';
    case SDL_CONTROLLER_BUTTON_X: return '2';  // the west button, whatever its label
    case SDL_CONTROLLER_BUTTON_BACK: return 'I';
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 'P';
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 'V';
    case SDL_CONTROLLER_BUTTON_GUIDE: return VK_PAUSE;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return VK_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return VK_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return VK_RIGHT;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return VK_DOWN;
    default: return 0;
  }
}

void OpenPad(int deviceIndex) {
  if (gInput.pad != nullptr || !SDL_IsGameController(deviceIndex)) return;
  gInput.pad = SDL_GameControllerOpen(deviceIndex);
  if (gInput.pad != nullptr) gInput.padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gInput.pad));
}

// The stick's arrows follow where it points now, each axis on its own: a diagonal holds two, as two keys
// would.
void StickMoved() {
  if (gInput.pad == nullptr) return;
  const int x = SDL_GameControllerGetAxis(gInput.pad, SDL_CONTROLLER_AXIS_LEFTX);
  const int y = SDL_GameControllerGetAxis(gInput.pad, SDL_CONTROLLER_AXIS_LEFTY);
  HoldArrow(PAD_STICK, VK_LEFT, x < -STICK_DEAD_ZONE, true);
  HoldArrow(PAD_STICK, VK_RIGHT, x > STICK_DEAD_ZONE, true);
  HoldArrow(PAD_STICK, VK_UP, y < -STICK_DEAD_ZONE, true);
  HoldArrow(PAD_STICK, VK_DOWN, y > STICK_DEAD_ZONE, true);
}

// The pad's own state, read afresh: SDL tells nothing of what changed while the window was away.
void ReadPadHeld() {
  for (Uint8 b : {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                  SDL_CONTROLLER_BUTTON_DPAD_DOWN})
    HoldArrow(PAD_BUTTONS, ButtonKey(b),
              gInput.pad != nullptr && SDL_GameControllerGetButton(gInput.pad, SDL_GameControllerButton(b)) != 0,
              false);
  if (gInput.pad != nullptr) {
    StickMoved();
  } else {
    ReleaseSource(PAD_STICK);
  }
}

void PadRemoved(SDL_JoystickID id) {
  if (gInput.pad == nullptr || id != gInput.padId) return;
  SDL_GameControllerClose(gInput.pad);
  gInput.pad = nullptr;
  gInput.padId = -1;
  ReleaseSource(PAD_BUTTONS);
  ReleaseSource(PAD_STICK);
  // Another pad still connected takes over.
  for (int i = 0; i < SDL_NumJoysticks() && gInput.pad == nullptr; ++i) OpenPad(i);
}

void PadButton(const SDL_ControllerButtonEvent& b, bool down) {
  if (gInput.pad == nullptr || b.which != gInput.padId || Replaying()) return;
  const int16_t vk = ButtonKey(b.button);
  if (vk == 0) return;
  if (ArrowIndex(vk) >= 0) {
    HoldArrow(PAD_BUTTONS, vk, down, true);
  } else if (down) {
    KeyDeliver(vk, 0);
  }
}

// ---- The window's presence -----------------------------------------------------------------------------------

void WindowChanged(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: gInput.focused = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: gInput.focused = true; break;
    // A hidden window is away as a minimised one: in the page, the tab gone to the background.
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: gInput.minimised = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: gInput.minimised = false; break;
    default: return;
  }
  const bool present = gInput.focused && !gInput.minimised;
  if (!present) {
    // SDL lets go of the keys itself when the focus goes; the pad's held arrows would stay.
    ReleaseSource(PAD_BUTTONS);
    ReleaseSource(PAD_STICK);
  }
  PresenceDeliver(present);
  if (present) ReadPadHeld();
}

}  // namespace

// Letters follow the keyboard layout, as their virtual keys do; where the layout puts a letter of another
// alphabet on a letter key (Cyrillic, Greek) the key's position gives its US letter, as the virtual keys of
// such layouts do. The digits of the main row are taken by position, so that the row gives '0'..'9' on
// layouts whose unshifted row is not digits (AZERTY). The keypad's digits are apart (96..105) with NumLock
// on; with NumLock off its arrows are the arrow keys.
int16_t SdlVirtualKey(const SDL_Keysym& key) {
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return int16_t('A' + (key.sym - SDLK_a));
  // A character beyond ASCII (SDL gives a key its layout's character as its code) on a letter key.
  const bool otherAlphabet = key.sym >= 0x80 && (key.sym & SDLK_SCANCODE_MASK) == 0;
  if (otherAlphabet && key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
    return int16_t('A' + (key.scancode - SDL_SCANCODE_A));
  if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9)
    return int16_t('1' + (key.scancode - SDL_SCANCODE_1));
  if (key.scancode == SDL_SCANCODE_0) return '0';
  if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F12)
    return int16_t(112 + (key.scancode - SDL_SCANCODE_F1));
  if ((key.mod & KMOD_NUM) == 0 && KeypadArrow(key.scancode) != 0) return KeypadArrow(key.scancode);
  if (key.scancode >= SDL_SCANCODE_KP_1 && key.scancode <= SDL_SCANCODE_KP_9)
    return int16_t(VK_NUMPAD1 + (key.scancode - SDL_SCANCODE_KP_1));
  static constexpr struct { SDL_Keycode sym; int16_t vk; } KEYS[] = {
      {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_LEFT, VK_LEFT},    {SDLK_UP, VK_UP},       {SDLK_RIGHT, VK_RIGHT},
      {SDLK_DOWN, VK_DOWN},     {SDLK_RETURN, 13},       {SDLK_KP_ENTER, 13},    {SDLK_SPACE, VK_SPACE},
      {SDLK_PAUSE, VK_PAUSE},
      {SDLK_BACKSPACE, 8},      {SDLK_TAB, 9},           {SDLK_PAGEUP, 33},      {SDLK_PAGEDOWN, 34},
      {SDLK_END, 35},           {SDLK_HOME, 36},         {SDLK_INSERT, 45},      {SDLK_DELETE, 46},
      {SDLK_KP_0, 96},          {SDLK_LSHIFT, 16},       {SDLK_RSHIFT, 16},      {SDLK_LCTRL, 17},
      {SDLK_RCTRL, 17},         {SDLK_LALT, 18},         {SDLK_RALT, 18},
  };
  for (const auto& k : KEYS)
    if (k.sym == key.sym) return k.vk;
  return 0;
}

void SdlOpenInput() {
  gInput = InputState{};
  // A pad's events arrive only while the window has the focus (SDL's default): a pad cannot steer a game
  // the player has left.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;  // no pads, the keyboard alone
  SDL_GameControllerEventState(SDL_ENABLE);
}

bool SdlHandleInputEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN: KeyDown(e.key); return true;
    case SDL_KEYUP: KeyUp(e.key); return true;
    case SDL_CONTROLLERDEVICEADDED: OpenPad(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: PadRemoved(e.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN: PadButton(e.cbutton, true); return true;
    case SDL_CONTROLLERBUTTONUP: PadButton(e.cbutton, false); return true;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.which == gInput.padId && !Replaying()) StickMoved();
      return true;
    case SDL_WINDOWEVENT:
      WindowChanged(e.window);
      return false;  // the window repaints on some of these
    default:
      return false;
  }
}

}  // namespace platform
