#include <cstdio>

#include "tools/assetgen/assetgen.h"

namespace {

// Both formats are little-endian whatever the machine, so every field is written byte by byte.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

void PutText(std::vector<uint8_t>& out, const char* four) {
  out.insert(out.end(), four, four + 4);
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

Picture MakePicture(int width, int height) {
  return Picture{width, height, std::vector<uint32_t>(size_t(width) * size_t(height), BLACK_RGB)};
}

bool WriteBmp(const std::string& path, const Picture& picture) {
  const uint32_t rowBytes = (uint32_t(picture.width) * 3 + 3) & ~3u;  // rows are padded to 4 bytes
  const uint32_t dataBytes = rowBytes * uint32_t(picture.height);
  const uint32_t headerBytes = 14 + 40;
  std::vector<uint8_t> out;
  out.reserve(headerBytes + dataBytes);

  // File header, then the 40-byte info header that every loader reads.
  out.push_back('B');
  out.push_back('M');
  Put32(out, headerBytes + dataBytes);
  Put32(out, 0);
  Put32(out, headerBytes);
  Put32(out, 40);
  Put32(out, uint32_t(picture.width));
  Put32(out, uint32_t(picture.height));  // positive: rows stored bottom-up
  Put16(out, 1);                          // planes
  Put16(out, 24);                         // bits per pixel
  Put32(out, 0);                          // no compression
  Put32(out, dataBytes);
  Put32(out, 2835);                       // 72 dpi, as paint programs write it
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);

  for (int y = picture.height - 1; y >= 0; --y) {
    size_t rowStart = out.size();
    for (int x = 0; x < picture.width; ++x) {
      uint32_t rgb = picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)];
      out.push_back(uint8_t(rgb));        // blue
      out.push_back(uint8_t(rgb >> 8));   // green
      out.push_back(uint8_t(rgb >> 16));  // red
    }
    out.resize(rowStart + rowBytes, 0);
  }
  return WriteFile(path, out);
}

bool WriteWav(const std::string& path, const Samples& samples) {
  const uint32_t dataBytes = uint32_t(samples.size()) * 2;
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutText(out, "RIFF");
  Put32(out, 36 + dataBytes);
  PutText(out, "WAVE");
  PutText(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);                        // PCM
  Put16(out, 1);                        // mono
  Put32(out, SAMPLE_RATE);
  Put32(out, SAMPLE_RATE * 2);          // bytes per second
  Put16(out, 2);                        // bytes per sample frame
  Put16(out, 16);                       // bits per sample
  PutText(out, "data");
  Put32(out, dataBytes);
  for (int16_t s : samples) Put16(out, uint16_t(s));
  return WriteFile(path, out);
}
