// The SDL backend's input: what the keyboard and the gamepads send, turned into the virtual-key codes,
// held states and key-downs of the platform boundary.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform {

// The virtual-key code of a key, or 0 for a key the window does not report.
int16_t SdlVirtualKey(const SDL_Keysym& key);

// Opens the gamepads' subsystem; SDL then reports every pad connected now and later. Called by WindowShow.
void SdlOpenInput();

// Takes an input event (keys, gamepads; the focus and minimising as the window's presence); returns false
// for an event the window must handle too. Called by the window's event handler for every event.
bool SdlHandleInputEvent(const SDL_Event& e);

}  // namespace platform
