// The SDL backend's input: the keyboard's keys as virtual-key codes, their held state and their key-downs.
#include "platform/sdl/sdl_input.h"

#include "platform/common/toolkit.h"

namespace platform {

namespace {

int16_t ShiftState(Uint16 mod) {
  return int16_t(((mod & KMOD_SHIFT) ? 1 : 0) | ((mod & KMOD_CTRL) ? 2 : 0) | ((mod & KMOD_ALT) ? 4 : 0));
}

}  // namespace

// Letters follow the keyboard layout, as their virtual keys do; the digits of the main row are taken by
// position, so that the row gives '0'..'9' on layouts whose unshifted row is not digits (AZERTY); the keypad
// is apart (96..105).
int16_t SdlVirtualKey(const SDL_Keysym& key) {
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return int16_t('A' + (key.sym - SDLK_a));
  if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9)
    return int16_t('1' + (key.scancode - SDL_SCANCODE_1));
  if (key.scancode == SDL_SCANCODE_0) return '0';
  if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F12)
    return int16_t(112 + (key.scancode - SDL_SCANCODE_F1));
  if (key.scancode >= SDL_SCANCODE_KP_1 && key.scancode <= SDL_SCANCODE_KP_9)
    return int16_t(97 + (key.scancode - SDL_SCANCODE_KP_1));
  static constexpr struct { SDL_Keycode sym; int16_t vk; } kKeys[] = {
      {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_LEFT, VK_LEFT},    {SDLK_UP, VK_UP},       {SDLK_RIGHT, VK_RIGHT},
      {SDLK_DOWN, VK_DOWN},     {SDLK_RETURN, 13},       {SDLK_KP_ENTER, 13},    {SDLK_SPACE, 32},
      {SDLK_BACKSPACE, 8},      {SDLK_TAB, 9},           {SDLK_PAGEUP, 33},      {SDLK_PAGEDOWN, 34},
      {SDLK_END, 35},           {SDLK_HOME, 36},         {SDLK_INSERT, 45},      {SDLK_DELETE, 46},
      {SDLK_KP_0, 96},          {SDLK_LSHIFT, 16},       {SDLK_RSHIFT, 16},      {SDLK_LCTRL, 17},
      {SDLK_RCTRL, 17},         {SDLK_LALT, 18},         {SDLK_RALT, 18},
  };
  for (const auto& k : kKeys)
    if (k.sym == key.sym) return k.vk;
  return 0;
}

bool SdlHandleInputEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN: {
      if (e.key.repeat != 0) return true;  // a held key reports its first press only
      const int16_t vk = SdlVirtualKey(e.key.keysym);
      if (vk == 0) return true;
      KeySetDown(vk, true);
      KeyDeliver(vk, ShiftState(e.key.keysym.mod));
      return true;
    }
    case SDL_KEYUP: {
      const int16_t vk = SdlVirtualKey(e.key.keysym);
      if (vk != 0) KeySetDown(vk, false);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace platform
