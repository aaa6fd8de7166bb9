// The desktop's icons are PNG files: a writer small enough to need no image library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes a width x height picture of 0xAARRGGBB pixels (row after row from the top) as an 8-bit RGBA PNG,
// its image data in stored (uncompressed) deflate blocks. False if the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const uint32_t* pixels);
// The same picture as the bytes of a PNG file.
std::vector<uint8_t> PngBytes(int width, int height, const uint32_t* pixels);
