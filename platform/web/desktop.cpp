// The browser half around SDL's video: the page is the desktop. SDL's Emscripten driver is the one there
// is; it takes the keys on the canvas, not on the whole page, so that the page's own listeners (the
// browser's keys, the play-again screen) see them first and the canvas holds the keyboard focus
// (zampo-page.js). There is no pointer to follow and no desktop scale: the canvas has the device's pixels.
#include <SDL.h>

#include "platform/common/system.h"

namespace platform {

std::string DesktopBeforeVideo(bool driverChosen, std::string* name) {
  *name = " of the page";
  if (!driverChosen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "emscripten");
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  return {};
}

void DesktopClosing() {}

bool DesktopPointer(SDL_Window*, int*, int*) { return false; }

double DesktopDpi(SDL_Window*) { return 0; }

}  // namespace platform
