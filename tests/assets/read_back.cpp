#include "tests/assets/read_back.h"

#include <SDL.h>

#include <fstream>
#include <iterator>

#include "platform/common/system.h"

// The program's own folder, as the system's half tells it: SDL's base path is the page's root in the
// browser build, whose tests run under Node beside their files.
std::string AssetFolder() { return platform::ExecutableFolder() + "/"; }

LoadedPicture LoadPicture(const std::string& path) {
  LoadedPicture picture;
  SDL_Surface* surface = SDL_LoadBMP(path.c_str());
  if (!surface) return picture;
  picture.loaded = true;
  picture.width = surface->w;
  picture.height = surface->h;
  picture.bitsPerPixel = surface->format->BitsPerPixel;
  picture.pixels.resize(size_t(surface->w) * size_t(surface->h));
  SDL_LockSurface(surface);
  const int bytes = surface->format->BytesPerPixel;
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x) {
      const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * bytes;
      uint32_t raw = 0;
      for (int b = 0; b < bytes; ++b) raw |= uint32_t(p[b]) << (8 * b);  // little-endian pixel bytes
      uint8_t r, g, b;
      SDL_GetRGB(raw, surface->format, &r, &g, &b);
      picture.pixels[size_t(y) * size_t(surface->w) + size_t(x)] = (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return picture;
}

std::vector<char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
