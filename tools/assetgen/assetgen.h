// The asset generator: every picture and sound of the game is drawn or synthesized here, from code, and
// written beside the program by zampo_assetgen at build time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Both themes draw the same geometry; Original keeps the arcade look, Modified (the default) its own.
enum class Theme { Modified, Original };

// A picture in memory: 0xRRGGBB per pixel, row after row from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

constexpr uint32_t BLACK_RGB = 0x000000;
constexpr uint32_t WHITE_RGB = 0xFFFFFF;

constexpr uint32_t Rgb(int r, int g, int b) {
  return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// A black picture of that size.
Picture MakePicture(int width, int height);

// Mono 16-bit samples at SAMPLE_RATE.
constexpr int SAMPLE_RATE = 22050;
using Samples = std::vector<int16_t>;

// level.cpp: the 448 x 496 maze picture of a theme, walls only.
Picture DrawLevelPicture(Theme theme);

// sheet.cpp: the 256 x 352 sprite sheet of a theme with every cell and mask.
Picture DrawSpriteSheet(Theme theme);

// sound.cpp: the sound of that file name without ".wav" ("eatpill", "startMusicold", ...); empty if unknown.
Samples MakeSound(const std::string& name);

// files.cpp: 24-bit Windows bitmap and 16-bit mono PCM wave writers; false if the file cannot be written.
bool WriteBmp(const std::string& path, const Picture& picture);
bool WriteWav(const std::string& path, const Samples& samples);
