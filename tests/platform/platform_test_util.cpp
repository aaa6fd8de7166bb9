#include "tests/platform/platform_test_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/common/asset_files.h"
#include "tools/harness/temp_folder.h"

namespace platform_test {

namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// The test program's own folder under the temporary folder, made on first use and removed when the program
// ends: two runs side by side (two builds, two people on one machine) never share a file, and none is left.
const std::filesystem::path& OwnFolder() {
  static const struct Root {
    std::filesystem::path path;
    Root() {
      path = zampo_test::MakeTempFolder(testing::TempDir(), "zampo_platform.");
      if (path.empty()) throw std::runtime_error("cannot make a folder under " + testing::TempDir());
    }
    ~Root() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } root;
  return root.path;
}

}  // namespace

void SetPixel(SurfaceId s, int x, int y, uint32_t pixel) {
  const SurfaceId dot = SurfaceCreate(1000, 1000, 1, 1, RgbOf(pixel), false);
  BitBlt(s, x, y, 1, 1, dot, 0, 0, SRCCOPY);
}

uint32_t PixelAt(SurfaceId s, int x, int y) { return SurfacePixels(s)[size_t(y) * SurfaceWidth(s) + x]; }

std::string FreshFolder(const std::string& name) {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path folder = OwnFolder() / (std::string(info->name()) + "_" + name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string();
}

std::filesystem::path PathOf(const std::string& utf8) { return std::u8string(utf8.begin(), utf8.end()); }

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(PathOf(path), std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> BmpBytes(int32_t width, int32_t height, uint16_t bitsPerPixel, uint32_t compression,
                              const std::vector<uint32_t>& palette, const std::vector<uint8_t>& pixelData) {
  std::vector<uint8_t> b;
  const uint32_t offset = 14 + 40 + uint32_t(palette.size()) * 4;
  b.push_back('B');
  b.push_back('M');
  Put32(b, offset + uint32_t(pixelData.size()));
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, 40);
  Put32(b, uint32_t(width));
  Put32(b, uint32_t(height));
  Put16(b, 1);
  Put16(b, bitsPerPixel);
  Put32(b, compression);
  Put32(b, uint32_t(pixelData.size()));
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, uint32_t(palette.size()));
  Put32(b, 0);
  for (uint32_t c : palette) Put32(b, c);
  b.insert(b.end(), pixelData.begin(), pixelData.end());
  return b;
}

std::vector<uint8_t> Bmp24(int width, int height, const std::vector<uint32_t>& pixels, bool topDown) {
  std::vector<uint8_t> data;
  const int pad = (4 - (width * 3) % 4) % 4;
  for (int row = 0; row < height; ++row) {
    const int y = topDown ? row : height - 1 - row;
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[size_t(y) * width + x];
      data.push_back(uint8_t(p));        // blue
      data.push_back(uint8_t(p >> 8));   // green
      data.push_back(uint8_t(p >> 16));  // red
    }
    data.insert(data.end(), size_t(pad), 0);
  }
  return BmpBytes(width, topDown ? -height : height, 24, 0, {}, data);
}

std::vector<uint8_t> WavBytes(int rate, int frames) {
  std::vector<uint8_t> b;
  const uint32_t dataBytes = uint32_t(frames) * 2;
  for (char c : std::string("RIFF")) b.push_back(uint8_t(c));
  Put32(b, 36 + dataBytes);
  for (char c : std::string("WAVEfmt ")) b.push_back(uint8_t(c));
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, uint32_t(rate));
  Put32(b, uint32_t(rate) * 2);
  Put16(b, 2);
  Put16(b, 16);
  for (char c : std::string("data")) b.push_back(uint8_t(c));
  Put32(b, dataBytes);
  b.insert(b.end(), dataBytes, 0);
  return b;
}

void ExpectWavLength(const std::string& path, int64_t heldUs, const char* refusal, const std::string& label) {
  std::string reason;
  const int64_t length = platform::WavLengthUs(path, &reason);
  if (*refusal == 0) {
    EXPECT_EQ(length, heldUs) << label << ": " << reason;
  } else {
    EXPECT_EQ(length, -1) << label;
    EXPECT_NE(reason.find(refusal), std::string::npos) << label << ": " << reason;
  }
}

}  // namespace platform_test
