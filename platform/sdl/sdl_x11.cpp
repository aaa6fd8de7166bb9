// The one file that speaks to Xlib itself: its headers define macros (None, Status, Bool) that clash with
// names of ours, so they stay out of everything else.
#include <X11/Xlib.h>

#include "platform/sdl/sdl_backend.h"

namespace platform {

namespace {

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

// While the program closes, a wake-up that SDL sent to the window over its second X connection may reach
// the server after the window is gone; Xlib's default handler would then end the program with exit code 1
// after an orderly quit.
void SdlIgnoreXErrorsFromNowOn() { XSetErrorHandler(IgnoreXError); }

}  // namespace platform
