// The desktop: SDL's own video and audio drivers, and the picture in the SDL window's surface, which the
// backend presents.
#include <cstdlib>

#include "tests/game/driver.h"
#include "tests/game/host.h"

namespace game_driver {

void HostBeforeStart() {}
void HostAfterStart() {}
void HostExit(int status) { std::exit(status); }

Picture Screen() {
  Picture p;
  SDL_Window* w = TheWindow();
  SDL_Surface* s = w ? SDL_GetWindowSurface(w) : nullptr;
  if (s == nullptr) return p;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_XRGB8888, 0);
  if (rgb == nullptr) return p;
  p.width = rgb->w;
  p.height = rgb->h;
  p.pixels.resize(size_t(p.width) * size_t(p.height));
  SDL_LockSurface(rgb);
  for (int y = 0; y < p.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(rgb->pixels) + size_t(y) * size_t(rgb->pitch));
    for (int x = 0; x < p.width; ++x) p.pixels[size_t(y) * size_t(p.width) + size_t(x)] = row[x] & 0xFFFFFF;
  }
  SDL_UnlockSurface(rgb);
  SDL_FreeSurface(rgb);
  return p;
}

}  // namespace game_driver
