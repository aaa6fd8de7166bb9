// The desktop's X resources (Xft.dpi, the desktop's scale), read through Xlib itself: its headers define macros (None, Status, Bool)
// that clash with names of ours, so they stay out of everything else.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdlib>

#include "platform/common/system.h"

namespace platform {

// The RESOURCE_MANAGER property that desktops set (xrdb, or the desktop's settings daemon), as SDL's own
// connection read it when it opened: no connection of our own, whose closing would be one more place for
// an X error while the game runs. Under Wayland the output's scale is the window's pixels per unit, which
// the SDL backend reads itself.
double DesktopDpi(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  const char* resources = XResourceManagerString(info.info.x11.display);
  if (resources == nullptr) return 0;
  double dpi = 0;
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
  return dpi;
}

}  // namespace platform
