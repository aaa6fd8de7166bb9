// The Windows half's part of the message loop: SDL's own wait for the next event, which sleeps in the
// thread's message queue and wakes at once for a key; and the end, which is main's return.
#include <SDL.h>

#include "platform/common/system.h"

bool platform::WaitForEvent(SDL_Event* event, int ms) { return SDL_WaitEventTimeout(event, ms) != 0; }

void platform::ProgramEnding(int) {}
