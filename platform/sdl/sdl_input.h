// The SDL backend's input: what the keyboard (and later other devices) send, turned into the
// virtual-key codes, held states and key-downs of the platform boundary.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform {

// The virtual-key code of a key, or 0 for a key the window does not report.
int16_t SdlVirtualKey(const SDL_Keysym& key);

// Takes an input event (keys); returns false for an event that is not input, which the window then
// handles. Called by the window's event handler for every event.
bool SdlHandleInputEvent(const SDL_Event& e);

}  // namespace platform
