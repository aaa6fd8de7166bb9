// The Linux half's desktop: X11 or Wayland, chosen from the environment, and the one file that speaks to
// Xlib itself: its headers define macros (None, Status, Bool) that clash with names of ours, so they stay
// out of everything else.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdlib>

#include "platform/common/system.h"

namespace platform {

namespace {

// The window's class on X11 and its app id on Wayland: the desktop entry's file name,
// packaging/org.zampo.Zampo.desktop, without ".desktop", so that a taskbar groups the window with its menu
// entry and shows its icon.
constexpr const char* APP_ID = "org.zampo.Zampo";

XErrorHandler gXlibDefault = nullptr;   // Xlib's own handler: prints the error and exits
std::atomic<bool> gClosing{false};

// While the game runs an X error is a fault and ends the program as Xlib would. Once closing has begun,
// errors about windows already destroyed are expected: a wake-up that SDL sent to the window over its
// second X connection may reach the server after the window is gone.
int OnXError(Display* display, XErrorEvent* error) {
  if (gClosing.load() || gXlibDefault == nullptr) return 0;
  return gXlibDefault(display, error);
}

bool Set(const char* variable) {
  const char* value = SDL_getenv(variable);
  return value != nullptr && *value != '\0';
}

}  // namespace

// Unless a driver was asked for through SDL_VIDEODRIVER, SDL may try only the desktops that the
// environment names: otherwise it probes the others, whose libraries print their own complaints, and at
// last falls back to its offscreen driver, which shows nothing.
std::string DesktopBeforeVideo(bool driverChosen, std::string* name) {
  const bool hasX11 = Set("DISPLAY"), hasWayland = Set("WAYLAND_DISPLAY");
  *name = hasX11 ? std::string(" of DISPLAY ") + SDL_getenv("DISPLAY") : std::string();
  if (!driverChosen) {
    if (!hasX11 && !hasWayland) return "the game needs a graphical desktop (DISPLAY is not set)";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, hasX11 && hasWayland ? "x11,wayland" : hasX11 ? "x11" : "wayland");
  }
  // SDL before 2.30 reads the X11 class from the environment only (else it takes the program's file name,
  // which a timed build or a renamed copy would change). A Wayland desktop finds a window's icon and name
  // through its app id, which SDL reads from the environment when its video starts. A value the user set
  // stays.
  SDL_SetHint("SDL_APP_ID", APP_ID);
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", APP_ID, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", APP_ID, 0);
  // SDL's X11 video keeps the handler in force when it starts and puts it back in its teardown, before it
  // closes its connections: ours must be that handler, or the errors of the closing reach Xlib's default.
  // Until the program closes it hands every error to Xlib's default handler, which ends the program.
  if (gXlibDefault == nullptr) gXlibDefault = XSetErrorHandler(OnXError);
  return {};
}

void DesktopClosing() { gClosing.store(true); }

// Asked of the server at each call: SDL's own global pointer state follows only the input extension's raw
// events, which synthetic pointers (XTEST) and some servers do not send. Wayland tells no program where the
// pointer is.
bool DesktopPointer(SDL_Window* window, int* x, int* y) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Window root = 0, child = 0;
  int wx = 0, wy = 0;
  unsigned int mask = 0;
  return XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, x, y, &wx, &wy, &mask) != 0;
}

}  // namespace platform
