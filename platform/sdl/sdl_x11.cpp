// The one file that speaks to Xlib itself: its headers define macros (None, Status, Bool) that clash with
// names of ours, so they stay out of everything else.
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

}  // namespace platform
