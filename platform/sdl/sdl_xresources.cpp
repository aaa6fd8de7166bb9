// The desktop's X resources, read through Xlib itself: its headers define macros (None, Status, Bool)
// that clash with names of ours, so they stay out of everything else.
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdlib>

#include "platform/sdl/sdl_backend.h"

namespace platform {

// The RESOURCE_MANAGER property that desktops set (xrdb, or the desktop's settings daemon) is read once
// on a connection of its own, before SDL's window exists: the window's size depends on it.
double SdlXftDpi() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 0;
  double dpi = 0;
  if (const char* resources = XResourceManagerString(display)) {
    XrmInitialize();
    XrmDatabase db = XrmGetStringDatabase(resources);
    char* type = nullptr;
    XrmValue value;
    if (db != nullptr && XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
      char* end = nullptr;
      const double read = std::strtod(value.addr, &end);
      if (end != value.addr && read > 0 && read < 10000) dpi = read;
    }
    if (db != nullptr) XrmDestroyDatabase(db);
  }
  XCloseDisplay(display);
  return dpi;
}

}  // namespace platform
