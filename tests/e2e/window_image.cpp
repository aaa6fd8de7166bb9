// e2e_window_image OUT.ppm [KEY...]: the attract screen as the game composes it, written as a PPM file,
// for the end-to-end tests to hold the real window's screenshots against. It runs the game's own start-up
// on the headless backend (the same composition as the real window, at the window's own size) and
// presses the given keys (letters, as the window's key-down event gives them) before it writes.
#include <cstdio>
#include <vector>

#include "platform/headless/headless.h"
#include "tools/harness/fresh.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT.ppm [KEY...]\n", argv[0]);
    return 2;
  }
  StartWithWindow();
  for (int i = 2; i < argc; ++i) HeadlessKeyDown(int16_t(argv[i][0]));
  int w = 0, h = 0;
  const std::vector<uint32_t> image = HeadlessWindowImage(&w, &h);
  FILE* f = std::fopen(argv[1], "wb");
  if (f == nullptr || w == 0) return 1;
  std::fprintf(f, "P6\n%d %d\n255\n", w, h);
  for (uint32_t p : image) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                  static_cast<unsigned char>(p)};
    std::fwrite(rgb, 1, 3, f);
  }
  return std::fclose(f) == 0 ? 0 : 1;
}
