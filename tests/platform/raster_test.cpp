// Block transfers: the three raster operations, and clipping to both surfaces for any block.
#include <gtest/gtest.h>

#include <climits>

#include "platform/headless/headless.h"
#include "tests/platform/platform_test_util.h"

using namespace platform_test;

namespace {

TEST(BitBlt, RasterOperationsCombineEveryColourBit) {
  struct Case {
    uint32_t rop;
    uint32_t dst, src, expected;
  } cases[] = {
      {SRCCOPY, 0x00F0F00F, 0x003C3C3C, 0x003C3C3C},
      {SRCAND, 0x00F0F00F, 0x003C3C3C, 0x0030300C},
      {SRCPAINT, 0x00F0F00F, 0x003C3C3C, 0x00FCFC3F},
      {SRCAND, 0x00123456, 0x00FFFFFF, 0x00123456},  // a white mask keeps the background
      {SRCAND, 0x00123456, 0x00000000, 0x00000000},  // a black mask clears it
      {SRCPAINT, 0x00000000, 0x00ABCDEF, 0x00ABCDEF},
      {0x00330008, 0x00123456, 0x00ABCDEF, 0x00123456},  // a code the drawing never uses changes nothing
      {0, 0x00123456, 0x00ABCDEF, 0x00123456},
  };
  for (const Case& c : cases) {
    HeadlessReset();
    const SurfaceId dst = SurfaceCreate(0, 0, 2, 1, RgbOf(c.dst), false);
    const SurfaceId src = SurfaceCreate(0, 0, 2, 1, RgbOf(c.src), false);
    BitBlt(dst, 1, 0, 1, 1, src, 0, 0, c.rop);
    EXPECT_EQ(PixelAt(dst, 1, 0), c.expected) << std::hex << "rop " << c.rop;
    EXPECT_EQ(PixelAt(dst, 0, 0), c.dst) << "outside the block";
  }
}

TEST(BitBlt, MaskThenPaintDrawsTheSpriteOverTheBackground) {
  HeadlessReset();
  const uint32_t back = 0x00204080, sprite = 0x00FFC000;
  const SurfaceId field = SurfaceCreate(0, 0, 3, 1, RgbOf(back), false);
  const SurfaceId mask = SurfaceCreate(0, 0, 3, 1, {255, 255, 255}, false);
  const SurfaceId picture = SurfaceCreate(0, 0, 3, 1, {0, 0, 0}, false);
  SetPixel(mask, 1, 0, 0);  // the sprite covers the middle pixel only
  SetPixel(picture, 1, 0, sprite);
  BitBlt(field, 0, 0, 3, 1, mask, 0, 0, SRCAND);
  BitBlt(field, 0, 0, 3, 1, picture, 0, 0, SRCPAINT);
  EXPECT_EQ(PixelAt(field, 0, 0), back);
  EXPECT_EQ(PixelAt(field, 1, 0), sprite);
  EXPECT_EQ(PixelAt(field, 2, 0), back);
}

// A destination of 8 x 6 and a source of 5 x 4 whose pixels all differ; every case is checked pixel by
// pixel against the plain rule: a destination pixel changes exactly when it lies in the block and its
// source pixel lies inside the source.
constexpr int DST_W = 8, DST_H = 6, SRC_W = 5, SRC_H = 4;
constexpr uint32_t UNTOUCHED = 0x00A0A0A0;
uint32_t SourcePixel(int64_t x, int64_t y) { return uint32_t((y + 1) << 16 | (x + 1) << 8 | 5); }

struct ClipCase {
  const char* name;
  int x, y, w, h, sx, sy;
};

void PrintTo(const ClipCase& c, std::ostream* os) {
  *os << c.name << " (" << c.x << ", " << c.y << ", " << c.w << " x " << c.h << " from " << c.sx << ", " << c.sy << ")";
}

class BitBltClip : public testing::TestWithParam<ClipCase> {};

TEST_P(BitBltClip, ChangesExactlyThePixelsInsideBothSurfaces) {
  const ClipCase& c = GetParam();
  HeadlessReset();
  const SurfaceId dst = SurfaceCreate(0, 0, DST_W, DST_H, RgbOf(UNTOUCHED), false);
  const SurfaceId src = SurfaceCreate(0, 0, SRC_W, SRC_H, {0, 0, 0}, false);
  for (int y = 0; y < SRC_H; ++y)
    for (int x = 0; x < SRC_W; ++x) SetPixel(src, x, y, SourcePixel(x, y));

  BitBlt(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy, SRCCOPY);

  for (int py = 0; py < DST_H; ++py)
    for (int px = 0; px < DST_W; ++px) {
      const int64_t i = int64_t(px) - c.x, j = int64_t(py) - c.y;
      const int64_t fx = c.sx + i, fy = c.sy + j;
      const bool inBlock = i >= 0 && i < c.w && j >= 0 && j < c.h;
      const bool inSource = fx >= 0 && fx < SRC_W && fy >= 0 && fy < SRC_H;
      const uint32_t expected = inBlock && inSource ? SourcePixel(fx, fy) : UNTOUCHED;
      ASSERT_EQ(PixelAt(dst, px, py), expected) << "pixel (" << px << ", " << py << ")";
    }
  // The source is never written.
  for (int y = 0; y < SRC_H; ++y)
    for (int x = 0; x < SRC_W; ++x) ASSERT_EQ(PixelAt(src, x, y), SourcePixel(x, y));
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, BitBltClip,
    testing::Values(ClipCase{"inside", 1, 1, 3, 2, 1, 1}, ClipCase{"whole_source", 0, 0, 5, 4, 0, 0},
                    ClipCase{"over_dst_left", -2, 1, 4, 2, 0, 0}, ClipCase{"over_dst_right", 6, 1, 4, 2, 0, 0},
                    ClipCase{"over_dst_top", 1, -3, 3, 4, 0, 0}, ClipCase{"over_dst_bottom", 1, 4, 3, 4, 0, 0},
                    ClipCase{"over_src_left", 1, 1, 3, 3, -2, 0}, ClipCase{"over_src_right", 1, 1, 4, 2, 3, 0},
                    ClipCase{"over_src_top", 1, 1, 2, 3, 0, -2}, ClipCase{"over_src_bottom", 1, 1, 2, 3, 0, 2},
                    ClipCase{"over_every_edge", -3, -3, 20, 20, -1, -1},
                    ClipCase{"over_dst_and_src_apart", 6, -1, 4, 4, -1, 2},
                    ClipCase{"zero_width", 1, 1, 0, 2, 0, 0}, ClipCase{"zero_height", 1, 1, 2, 0, 0, 0},
                    ClipCase{"negative_width", 3, 1, -3, 2, 0, 0}, ClipCase{"negative_height", 1, 3, 2, -3, 0, 0},
                    ClipCase{"beyond_dst", 100, 100, 3, 3, 0, 0}, ClipCase{"before_dst", -100, -100, 50, 50, 0, 0},
                    ClipCase{"beyond_src", 1, 1, 3, 3, 50, 50}, ClipCase{"huge_block", 0, 0, INT_MAX, INT_MAX, 0, 0},
                    ClipCase{"far_corner", INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, 0},
                    ClipCase{"from_int_min", INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MIN},
                    ClipCase{"source_at_int_max", 1, 1, 3, 3, INT_MAX, INT_MAX},
                    ClipCase{"source_at_int_min", 0, 0, INT_MAX, INT_MAX, INT_MIN, INT_MIN}),
    [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST(BitBlt, InvalidHandlesChangeNothing) {
  HeadlessReset();
  const SurfaceId dst = SurfaceCreate(0, 0, 4, 4, RgbOf(UNTOUCHED), false);
  const LabelId label = LabelCreate(WINDOW_ID, 0, 0, 4, 4, "", LabelStyle{});
  const TimerId timer = TimerCreate(10, [] {});
  for (int bad : {0, -1, 999, label, timer}) {
    BitBlt(dst, 0, 0, 4, 4, bad, 0, 0, SRCCOPY);
    BitBlt(bad, 0, 0, 4, 4, dst, 0, 0, SRCCOPY);
  }
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(dst, x, y), UNTOUCHED);
}

TEST(BitBlt, WithinOneSurfaceReadsTheSourceBeforeWriting) {
  HeadlessReset();
  const SurfaceId s = SurfaceCreate(0, 0, 6, 1, {0, 0, 0}, false);
  for (int x = 0; x < 6; ++x) SetPixel(s, x, 0, uint32_t(x + 1));
  BitBlt(s, 1, 0, 4, 1, s, 0, 0, SRCCOPY);  // overlapping, shifted right by one
  const uint32_t expected[] = {1, 1, 2, 3, 4, 6};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(PixelAt(s, x, 0), expected[x]) << x;
}

}  // namespace
