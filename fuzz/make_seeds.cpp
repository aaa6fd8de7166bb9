// zampo_fuzz_seeds FOLDER: writes the picture fuzzer's seed inputs, small valid BMP files of every kind the
// loader takes, paired as level picture and sprite sheet in the fuzzer's input format. Each picture is loaded
// back through the platform first: a seed that does not load is a fault of this program and fails it.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/seed_files.h"
#include "platform/headless/headless.h"

namespace {


// How a picture's file is laid out.
struct Layout {
  int32_t width, height;  // a negative height stores the rows from the top down
  uint16_t bits;
  uint32_t compression = 0;  // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields
  uint32_t infoSize = 40;    // 12 is the old core header with 16-bit sizes; 108 and 124 the later ones
  std::vector<uint32_t> palette = {};
  std::vector<uint32_t> masks = {};  // red, green, blue (and alpha) with bit fields
};

Bytes Bmp(const Layout& l, const Bytes& pixels) {
  const bool core = l.infoSize == 12;
  const uint32_t paletteEntry = core ? 3 : 4;
  // With the 40-byte header the bit-field masks follow it; the later headers hold them.
  const uint32_t trailingMasks = l.compression == 3 && l.infoSize == 40 ? uint32_t(l.masks.size()) * 4 : 0;
  const uint32_t offset = 14 + l.infoSize + trailingMasks + uint32_t(l.palette.size()) * paletteEntry;
  Bytes b = {'B', 'M'};
  Put32(b, offset + uint32_t(pixels.size()));
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, l.infoSize);
  if (core) {
    Put16(b, uint32_t(l.width));
    Put16(b, uint32_t(l.height));
    Put16(b, 1);
    Put16(b, l.bits);
  } else {
    Put32(b, uint32_t(l.width));
    Put32(b, uint32_t(l.height));
    Put16(b, 1);
    Put16(b, l.bits);
    Put32(b, l.compression);
    Put32(b, uint32_t(pixels.size()));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, uint32_t(l.palette.size()));
    Put32(b, 0);
    if (l.infoSize > 40) {
      for (size_t i = 0; i < 4; ++i) Put32(b, i < l.masks.size() ? l.masks[i] : 0);
      while (b.size() < 14 + l.infoSize) b.push_back(0);  // colour space and the rest: all zero
    } else {
      for (uint32_t m : l.masks) Put32(b, m);
    }
  }
  for (uint32_t c : l.palette) {
    b.push_back(uint8_t(c));
    b.push_back(uint8_t(c >> 8));
    b.push_back(uint8_t(c >> 16));
    if (!core) b.push_back(0);
  }
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

// Uncompressed rows from a colour index per pixel (or a packed value for 16, 24 and 32 bits), each row padded
// to four bytes, in the order of the layout's height.
Bytes Rows(const Layout& l, uint32_t (*pixel)(int x, int y)) {
  const int h = l.height < 0 ? -l.height : l.height;
  Bytes out;
  for (int k = 0; k < h; ++k) {
    const int y = l.height < 0 ? k : h - 1 - k;
    Bytes row;
    uint32_t acc = 0;
    int used = 0;
    for (int x = 0; x < l.width; ++x) {
      const uint32_t v = pixel(x, y);
      if (l.bits < 8) {
        acc = acc << l.bits | v;
        used += l.bits;
        if (used == 8) row.push_back(uint8_t(acc)), acc = 0, used = 0;
      } else {
        for (int byte = 0; byte < l.bits / 8; ++byte) row.push_back(uint8_t(v >> (8 * byte)));
      }
    }
    if (used > 0) row.push_back(uint8_t(acc << (8 - used)));
    while (row.size() % 4 != 0) row.push_back(0);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// RLE8 rows from runs of (count, index), the bottom row first, each ended by (0, 0); (0, 1) ends the picture.
using Runs = std::vector<std::pair<int, int>>;
Bytes Rle8(int height, Runs (*row)(int y)) {
  Bytes out;
  for (int y = height - 1; y >= 0; --y) {
    for (auto [count, index] : row(y)) {
      for (; count > 0; count -= 255) {
        out.push_back(uint8_t(count > 255 ? 255 : count));
        out.push_back(uint8_t(index));
      }
    }
    out.insert(out.end(), {0, 0});
  }
  out.insert(out.end(), {0, 1});
  return out;
}

const std::vector<uint32_t> PALETTE = {0x000000, 0x0000FF, 0xFF93C7, 0xFFFFFF, 0xFFFF00, 0xFF0000};
const std::vector<uint32_t> GREYS16 = {0x000000, 0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666, 0x777777,
                                       0x888888, 0x999999, 0xAAAAAA, 0xBBBBBB, 0xCCCCCC, 0xDDDDDD, 0xEEEEEE, 0xFFFFFF};

uint32_t Index2(int x, int y) { return uint32_t(x + y) % 2; }
uint32_t Index16(int x, int y) { return uint32_t(3 * x + 5 * y) % 16; }
uint32_t Index6(int x, int y) { return uint32_t(x + 2 * y) % 6; }
uint32_t Rgb555(int x, int y) { return uint32_t(x * 6) << 10 | uint32_t(y * 10) << 5 | 0x1F; }
uint32_t Rgb565(int x, int y) { return uint32_t(x * 6) << 11 | uint32_t(y * 20) << 5 | 0x1F; }
uint32_t Rgb24(int x, int y) { return uint32_t(x * 60) << 16 | uint32_t(y * 120) << 8 | 0x80; }
uint32_t Argb(int x, int y) { return uint32_t(x * 40) << 24 | Rgb24(x, y); }

// A level picture of the real size: black, with the double outer line of the maze in blue.
Runs LevelRow(int y) {
  if (y < 2 || y > 493) return {{448, 1}};
  if ((y >= 6 && y <= 7) || (y >= 488 && y <= 489)) return {{2, 1}, {4, 0}, {436, 1}, {4, 0}, {2, 1}};
  return {{2, 1}, {4, 0}, {2, 1}, {432, 0}, {2, 1}, {4, 0}, {2, 1}};
}

// A sprite sheet of the real size: 32 x 32 cells of colour, white and black, so masks keep and clear.
Runs SheetRow(int y) {
  Runs runs;
  for (int cell = 0; cell < 8; ++cell) runs.push_back({32, (cell + y / 32) % 4 == 3 ? 3 : (cell + y / 32) % 4});
  return runs;
}

// RLE8, 6 x 3, with both escapes: pixels given as they are, and a delta that skips pixels.
Bytes Rle8Escapes() {
  return {3, 1, 0, 3, 2, 4, 5, 0, 0, 0,  // bottom row: a run of 3, then 3 pixels as they are, padded to a word
          0, 2, 2, 0, 4, 3, 0, 0,        // middle row: skip 2 pixels, then a run of 4
          6, 2, 0, 0,                    // top row
          0, 1};                         // the end of the picture
}

// RLE4, 5 x 3: a run alternates the two colours of its byte.
Bytes Rle4Rows() { return {5, 0x12, 0, 0, 5, 0x34, 0, 0, 4, 0x56, 1, 0x70, 0, 0, 0, 1}; }

struct Picture {
  const char* name;
  Bytes bytes;
};

std::vector<Picture> Pictures() {
  const Layout bits1{5, 3, 1, 0, 40, {0x000000, 0xFFFFFF}};
  const Layout bits4{5, 3, 4, 0, 40, GREYS16};
  const Layout bits8{5, 3, 8, 0, 40, PALETTE};
  const Layout rgb555{5, 3, 16};
  const Layout rgb565{5, 3, 16, 3, 40, {}, {0xF800, 0x07E0, 0x001F}};
  const Layout rgb24TopDown{5, -3, 24};
  const Layout argbV5{5, 3, 32, 3, 124, {}, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}};
  const Layout argbV4{3, -2, 32, 3, 108, {}, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}};
  const Layout core24{3, 2, 24, 0, 12};
  const Layout core8{3, 2, 8, 0, 12, PALETTE};
  const Layout one{1, 1, 24};
  const Layout widest{4096, 1, 1, 0, 40, {0x000000, 0xFFFFFF}};
  return {
      {"level-rle8", Bmp({448, 496, 8, 1, 40, PALETTE}, Rle8(496, LevelRow))},
      {"sheet-rle8", Bmp({256, 352, 8, 1, 40, PALETTE}, Rle8(352, SheetRow))},
      {"1bit", Bmp(bits1, Rows(bits1, Index2))},
      {"4bit", Bmp(bits4, Rows(bits4, Index16))},
      {"8bit", Bmp(bits8, Rows(bits8, Index6))},
      {"rle4", Bmp({5, 3, 4, 2, 40, GREYS16}, Rle4Rows())},
      {"rle8-escapes", Bmp({6, 3, 8, 1, 40, PALETTE}, Rle8Escapes())},
      {"16bit-555", Bmp(rgb555, Rows(rgb555, Rgb555))},
      {"16bit-565-bitfields", Bmp(rgb565, Rows(rgb565, Rgb565))},
      {"24bit-top-down", Bmp(rgb24TopDown, Rows(rgb24TopDown, Rgb24))},
      {"32bit-v5-alpha", Bmp(argbV5, Rows(argbV5, Argb))},
      {"32bit-v4-top-down", Bmp(argbV4, Rows(argbV4, Argb))},
      {"core-24bit", Bmp(core24, Rows(core24, Rgb24))},
      {"core-8bit", Bmp(core8, Rows(core8, Index6))},
      {"1x1", Bmp(one, Rows(one, Rgb24))},
      {"4096x1", Bmp(widest, Rows(widest, Index2))},
  };
}

// The fuzzer's input: the level picture's length, the level picture, the sprite sheet.
Bytes Pair(const Bytes& level, const Bytes& sheet) {
  Bytes input;
  Put32(input, uint32_t(level.size()));
  input.insert(input.end(), level.begin(), level.end());
  input.insert(input.end(), sheet.begin(), sheet.end());
  return input;
}

bool Loads(const std::string& folder, const Picture& p) {
  const std::string path = folder + "/check.bmp";
  WriteFile(path, p.bytes);
  HeadlessReset();
  std::string error;
  const bool ok = PictureLoad(path, &error) != 0;
  if (!ok) std::fprintf(stderr, "zampo_fuzz_seeds: %s does not load: %s\n", p.name, error.c_str());
  std::filesystem::remove(path);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zampo_fuzz_seeds FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::filesystem::create_directories(folder);
  const std::vector<Picture> pictures = Pictures();
  bool ok = true;
  for (const Picture& p : pictures) ok = Loads(folder, p) && ok;
  if (!ok) return 1;

  // The real sizes together; each small kind as both pictures; a small picture in each role beside a real one.
  const Bytes& level = pictures[0].bytes;
  const Bytes& sheet = pictures[1].bytes;
  std::vector<std::pair<std::string, Bytes>> seeds = {
      {"real-sizes", Pair(level, sheet)},
      {"level-as-sheet", Pair(level, level)},
      {"small-level", Pair(pictures[9].bytes, sheet)},
      {"small-sheet", Pair(level, pictures[4].bytes)},
  };
  for (size_t i = 2; i < pictures.size(); ++i)
    seeds.push_back({std::string("both-") + pictures[i].name, Pair(pictures[i].bytes, pictures[i].bytes)});

  WriteSeeds(folder, seeds);
  return 0;
}
