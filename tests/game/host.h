// What the driver needs of the system the tests are built for, one file per kind of build: the desktop's
// SDL window and audio as they are (window_host.cpp), or the page's canvas and Web Audio, which under Node
// are stand-ins for the few parts of a browser the page's program uses (page_host.cpp).
#pragma once

#include <SDL.h>

namespace game_driver {

// The game's window, once the program has made it.
SDL_Window* TheWindow();
// Around the program's start, with the run's SDL_VIDEODRIVER and SDL_AUDIODRIVER set: before it makes
// its window and opens its sound, and after.
void HostBeforeStart();
void HostAfterStart();
// Ends the test program with the tests' result.
[[noreturn]] void HostExit(int status);

}  // namespace game_driver
