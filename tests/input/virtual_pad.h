// A virtual gamepad with SDL's standard layout, its buttons and axes in SDL's game controller order, so
// that SDL maps it as a game controller as it would a real pad. Shared by the input tests.
#pragma once

#include <SDL.h>

// Attaches the pad; its device index, or -1 with SDL_GetError() saying why.
inline int AttachVirtualPad() {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  return SDL_JoystickAttachVirtualEx(&desc);
}
