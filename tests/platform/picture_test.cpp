// BMP pictures: the kinds of file SDL's loader reads, the sizes refused before anything is allocated,
// and pictures put into surfaces.
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless.h"
#include "tests/platform/platform_test_util.h"

using namespace platform_test;

namespace {

// A 3 x 2 picture whose six pixels all differ.
const std::vector<uint32_t> PIXELS = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF, 0x00102030, 0x00000000};

std::vector<uint32_t> PixelsOf(PictureId p) {
  const SurfaceId s = SurfaceCreate(0, 0, 1, 1, {9, 9, 9}, false);
  SurfaceSetPicture(s, p, true);
  return std::vector<uint32_t>(SurfacePixels(s), SurfacePixels(s) + SurfaceWidth(s) * SurfaceHeight(s));
}

std::vector<uint8_t> Bmp8BottomUp() {
  // Palette index i is PIXELS[i]; rows padded to 4 bytes, the bottom row first.
  std::vector<uint32_t> palette(PIXELS.begin(), PIXELS.end());
  return BmpBytes(3, 2, 8, 0, palette, {3, 4, 5, 0, 0, 1, 2, 0});
}

std::vector<uint8_t> Bmp8Rle() {
  // RLE8: each row as runs (count, index), end of line (0, 0), end of picture (0, 1).
  std::vector<uint32_t> palette(PIXELS.begin(), PIXELS.end());
  return BmpBytes(3, 2, 8, 1, palette, {1, 3, 1, 4, 1, 5, 0, 0, 1, 0, 1, 1, 1, 2, 0, 0, 0, 1});
}

std::vector<uint8_t> Bmp32WithZeroAlpha() {
  std::vector<uint8_t> data;
  for (int row = 1; row >= 0; --row)
    for (int x = 0; x < 3; ++x) {
      const uint32_t p = PIXELS[size_t(row) * 3 + x];
      data.insert(data.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), 0});
    }
  return BmpBytes(3, 2, 32, 0, {}, data);
}

TEST(PictureLoad, ReadsEveryKindOfBmpIntoOpaquePixels) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"24-bit bottom-up", Bmp24(3, 2, PIXELS)},
      {"24-bit top-down", Bmp24(3, 2, PIXELS, true)},
      {"8-bit palette", Bmp8BottomUp()},
      {"8-bit RLE", Bmp8Rle()},
      {"32-bit without alpha", Bmp32WithZeroAlpha()},
  };
  const std::string folder = FreshFolder("bmp");
  for (const Case& c : cases) {
    HeadlessReset();
    const std::string path = folder + "/" + c.name + ".bmp";
    WriteFile(path, c.bytes);
    std::string error;
    const PictureId p = PictureLoad(path, &error);
    ASSERT_NE(p, 0) << c.name << ": " << error;
    EXPECT_EQ(PictureWidth(p), 3);
    EXPECT_EQ(PictureHeight(p), 2);
    EXPECT_EQ(PixelsOf(p), PIXELS) << c.name;
  }
}

TEST(PictureLoad, RefusesUnreasonableSizesBeforeReadingPixels) {
  struct Case {
    const char* name;
    int32_t width, height;
    bool accepted;
  } cases[] = {
      {"huge", 100000, 100000, false}, {"too wide", 4097, 1, false},   {"too high", 1, 4097, false},
      {"too high top-down", 1, -4097, false}, {"no width", 0, 5, false}, {"negative width", -3, 5, false},
      {"no height", 5, 0, false},       {"height of int min", 1, INT32_MIN, false},
      {"widest", 4096, 1, true},       {"highest top-down", 1, -4096, true},
  };
  const std::string folder = FreshFolder("declared");
  for (const Case& c : cases) {
    HeadlessReset();
    // A few hundred bytes at most: the header, and pixels for the sizes that are accepted.
    const size_t rowBytes = c.accepted ? size_t((std::abs(int64_t(c.width)) * 3 + 3) / 4 * 4) : 0;
    const size_t rows = c.accepted ? size_t(std::abs(int64_t(c.height))) : 0;
    const std::string path = folder + "/" + c.name + ".bmp";
    WriteFile(path, BmpBytes(c.width, c.height, 24, 0, {}, std::vector<uint8_t>(rowBytes * rows, 0x40)));
    std::string error;
    const PictureId p = PictureLoad(path, &error);
    if (c.accepted) {
      EXPECT_NE(p, 0) << c.name << ": " << error;
      EXPECT_EQ(PictureWidth(p), c.width);
    } else {
      EXPECT_EQ(p, 0) << c.name;
      EXPECT_NE(error.find("declares"), std::string::npos) << c.name << ": " << error;
      EXPECT_NE(error.find(path), std::string::npos) << "the reason names the file";
    }
  }
}

TEST(PictureLoad, GivesAReasonForAMissingOrBrokenFile) {
  HeadlessReset();
  const std::string folder = FreshFolder("broken");
  WriteFile(folder + "/text.bmp", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', ' ', 'o', 'f', ' ', 't', 'e', 'x', 't'});
  std::vector<uint8_t> cut = Bmp24(3, 2, PIXELS);
  cut.resize(60);  // the header and a few bytes of the pixels
  WriteFile(folder + "/cut.bmp", cut);
  for (const char* name : {"/missing.bmp", "/text.bmp", "/cut.bmp"}) {
    std::string error;
    EXPECT_EQ(PictureLoad(folder + name, &error), 0) << name;
    EXPECT_NE(error.find(folder + name), std::string::npos) << error;
  }
  EXPECT_EQ(PictureLoad(folder + "/missing.bmp", nullptr), 0) << "the reason is optional";
}

TEST(SurfacePicture, ReplacesTheImageAndCanTakeThePictureSize) {
  HeadlessReset();
  const std::string path = FreshFolder("set") + "/p.bmp";
  WriteFile(path, Bmp24(3, 2, PIXELS));
  const PictureId p = PictureLoad(path, nullptr);
  ASSERT_NE(p, 0);
  const uint32_t back = 0x00800080;
  // Larger than the picture: the rest shows the background, also where something was drawn before.
  const SurfaceId big = SurfaceCreate(0, 0, 5, 3, RgbOf(back), false);
  SetPixel(big, 4, 2, 0x00123456);
  SurfaceSetPicture(big, p);
  EXPECT_EQ(SurfaceWidth(big), 5);
  EXPECT_EQ(PixelAt(big, 0, 0), 0x00FF0000u);
  EXPECT_EQ(PixelAt(big, 2, 1), 0x00000000u);
  EXPECT_EQ(PixelAt(big, 3, 0), back);
  EXPECT_EQ(PixelAt(big, 4, 2), back);
  EXPECT_EQ(SurfaceGetPicture(big), p);
  // Smaller than the picture: cut at the right and the bottom.
  const SurfaceId small = SurfaceCreate(0, 0, 2, 1, RgbOf(back), false);
  SurfaceSetPicture(small, p);
  EXPECT_EQ(PixelAt(small, 1, 0), 0x0000FF00u);
  // Taking the picture's size.
  const SurfaceId sheet = SurfaceCreate(0, 0, 256, 352, RgbOf(back), false);
  EXPECT_EQ(SurfaceGetPicture(sheet), 0);
  SurfaceSetPicture(sheet, p, true);
  EXPECT_EQ(SurfaceWidth(sheet), 3);
  EXPECT_EQ(SurfaceHeight(sheet), 2);
  // Drawing on the surface leaves the picture itself as it was.
  SetPixel(sheet, 0, 0, 0x00ABCDEF);
  EXPECT_EQ(SurfaceGetPicture(sheet), p);
  EXPECT_EQ(PixelsOf(p), PIXELS);
  // No picture: the background alone.
  SurfaceSetPicture(big, 0);
  EXPECT_EQ(SurfaceGetPicture(big), 0);
  EXPECT_EQ(PixelAt(big, 0, 0), back);
}

}  // namespace

TEST(PictureLoad, ReadsAFileAgainOnlyWhenItChanged) {
  HeadlessReset();
  const std::string path = FreshFolder("again") + "/p.bmp";
  WriteFile(path, Bmp24(3, 2, PIXELS));
  const PictureId first = PictureLoad(path, nullptr);
  ASSERT_NE(first, 0);
  EXPECT_EQ(PictureLoad(path, nullptr), first) << "an unchanged file is the same picture";

  std::vector<uint32_t> other = PIXELS;
  other[0] = 0x00ABCDEF;
  WriteFile(path, BmpBytes(3, 2, 8, 0, other, {3, 4, 5, 0, 0, 1, 2, 0}));
  const PictureId second = PictureLoad(path, nullptr);
  ASSERT_NE(second, 0);
  EXPECT_NE(second, first) << "a rewritten file is read again";
  EXPECT_EQ(PixelsOf(second)[0], 0x00ABCDEFu);
  EXPECT_EQ(PixelsOf(first)[0], 0x00FF0000u) << "the picture read before stays as it was";
}
