// What the window needs to look right on a Wayland desktop, where SDL runs without X11 in between: the
// output's scale, which a Wayland compositor applies to every window that does not draw at it itself. (The
// name that ties the window to its desktop entry is the Linux half's, platform/linux/x11.cpp.)
#include <SDL.h>

#include <cstring>

#include "platform/sdl/sdl_backend.h"

namespace platform {

bool SdlOnWayland() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "wayland") == 0;
}

// Under Wayland a window made with SDL_WINDOW_ALLOW_HIGHDPI has a surface at the output's pixels while its
// size counts in the output's units: at output scale 2 a window of 448 x 553 units is 896 x 1106 pixels.
// SDL knows the scale of the output the window will open on before it is shown. Under X11 the two sizes
// are the same.
int SdlPixelsPerUnit(SDL_Window* window) {
  int units = 0, unitsH = 0, pixels = 0, pixelsH = 0;
  SDL_GetWindowSize(window, &units, &unitsH);
  SDL_GetWindowSizeInPixels(window, &pixels, &pixelsH);
  if (units <= 0 || pixels <= units) return 1;
  return pixels / units;
}

}  // namespace platform
