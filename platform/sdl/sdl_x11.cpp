// The one file that speaks to Xlib itself: its headers define macros (None, Status, Bool) that clash with
// names of ours, so they stay out of everything else.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

#include "platform/sdl/sdl_backend.h"

namespace platform {

namespace {

XErrorHandler gXlibDefault = nullptr;   // Xlib's own handler: prints the error and exits
std::atomic<bool> gClosing{false};

// While the game runs an X error is a fault and ends the program as Xlib would. Once closing has begun,
// errors about windows already destroyed are expected: a wake-up that SDL sent to the window over its
// second X connection may reach the server after the window is gone.
int OnXError(Display* display, XErrorEvent* error) {
  if (gClosing.load() || gXlibDefault == nullptr) return 0;
  return gXlibDefault(display, error);
}

}  // namespace

// SDL's X11 video keeps the handler in force when it starts and puts it back in its teardown, before it
// closes its connections: ours must be that handler, or the errors of the closing reach Xlib's default.
void SdlTakeXErrors() {
  if (gXlibDefault == nullptr) gXlibDefault = XSetErrorHandler(OnXError);
}

void SdlIgnoreXErrorsFromNowOn() { gClosing.store(true); }

// Asked of the server at each call: SDL's own global pointer state follows only the input extension's raw
// events, which synthetic pointers (XTEST) and some servers do not send.
bool SdlPointerOnScreen(SDL_Window* window, int* x, int* y) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Window root = 0, child = 0;
  int wx = 0, wy = 0;
  unsigned int mask = 0;
  return XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, x, y, &wx, &wy, &mask) != 0;
}

}  // namespace platform
