// Reading the generated assets back the way the game does, through SDL's own loaders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The folder of the test program, where the build leaves the assets beside every program; ends in "/".
std::string AssetFolder();

// A picture as loaded: its size, its bits per pixel and every pixel as 0xRRGGBB.
struct LoadedPicture {
  bool loaded = false;
  int width = 0, height = 0, bitsPerPixel = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

LoadedPicture LoadPicture(const std::string& path);

// A whole file's bytes; empty if it cannot be read.
std::vector<char> ReadBytes(const std::string& path);

constexpr uint32_t BLACK = 0x000000, WHITE = 0xFFFFFF;
