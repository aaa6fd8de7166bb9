// Small helpers shared by the platform tests: pixels set one by one, and BMP and WAV files written to a
// fresh temporary folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform_test {

inline Rgb RgbOf(uint32_t pixel) { return {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)}; }

// Sets one pixel of a surface through the public calls only: a 1 x 1 surface of that colour, copied.
void SetPixel(SurfaceId s, int x, int y, uint32_t pixel);
uint32_t PixelAt(SurfaceId s, int x, int y);

// A fresh empty folder under the test's temporary folder.
std::string FreshFolder(const std::string& name);
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
// The path of a UTF-8 name, as the platform's paths are, for the standard library's files: its narrow
// strings are in the ANSI code page on Windows.
std::filesystem::path PathOf(const std::string& utf8);

// A BMP file's bytes: a 14-byte file header, a 40-byte info header, an optional palette and the given
// pixel data, which the caller lays out (rows padded to 4 bytes, bottom-up unless height < 0).
std::vector<uint8_t> BmpBytes(int32_t width, int32_t height, uint16_t bitsPerPixel, uint32_t compression,
                              const std::vector<uint32_t>& palette, const std::vector<uint8_t>& pixelData);
// A 24-bit BMP of the given 0x00RRGGBB pixels (row after row, top row first), stored bottom-up or top-down.
std::vector<uint8_t> Bmp24(int width, int height, const std::vector<uint32_t>& pixels, bool topDown = false);

// A 16-bit mono PCM WAV file of `frames` silent frames at `rate` frames a second.
std::vector<uint8_t> WavBytes(int rate, int frames);

// What the platform says a sound file lasts agrees with how long the game waited on it: that length
// when `refusal` is empty, else no length and a reason holding `refusal`.
void ExpectWavLength(const std::string& path, int64_t heldUs, const char* refusal, const std::string& label);

}  // namespace platform_test
