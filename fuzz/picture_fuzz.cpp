// libFuzzer target of the picture path: arbitrary bytes become the level picture and the sprite sheet beside
// the program, and a game is started with them through the keys and played for a few ticks.
//
// An input is [n: 4 bytes, little-endian][the level picture][the sprite sheet]: the level picture is the
// first n mod (size - 3) bytes after the four, so every input splits somewhere. A picture that cannot be
// loaded ends the game through PlatformFatal, which the headless backend throws: that is an expected outcome.
// Anything else that goes wrong (a crash, a read or write outside an image, undefined behaviour) is a finding.
//
// SDL's BMP reader is not instrumented, so coverage says little about which of its ways an input took. Half
// the mutations therefore set one header field of one picture to a value that matters to a reader or to the
// drawing (sizes around the sheet's and the level's, the loader's limits, every depth and compression),
// the other half are libFuzzer's own.
#include <sanitizer/lsan_interface.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/records.h"
#include "frontend/frm_zampo.h"
#include "graphics/assets.h"
#include "platform/headless/headless.h"

namespace {

// The ready sequence of a new game is nine half-seconds; then the game ticks every 10 ms.
constexpr int64_t READY_US = 9 * 500'000;
constexpr int64_t TICKS_US = 20 * 10'000;

std::string gFolder;  // the private program folder of this process

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(gFolder, ignored);
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

uint32_t ReadLe32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Where the two pictures lie in an input.
struct Split {
  size_t levelAt, levelSize, sheetAt, sheetSize;
};
Split SplitInput(const uint8_t* data, size_t size) {
  if (size < 4) return {0, size, size, 0};
  const size_t levelSize = ReadLe32(data) % (size - 3);
  return {4, levelSize, 4 + levelSize, size - 4 - levelSize};
}

// Header fields of a BMP file (file header, then the 40-byte information header) and values worth trying.
struct HeaderField {
  size_t offset, width;
  std::vector<int64_t> values;
};
const std::vector<HeaderField>& HeaderFields() {
  static const std::vector<HeaderField> fields = {
      {2, 4, {0, 1, 54, 0x7FFFFFFF}},                                                    // file size
      {10, 4, {0, 14, 54, 118, 1078, 0xFFFF, 0x7FFFFFFF}},                               // offset of the pixels
      {14, 4, {12, 16, 40, 52, 56, 64, 108, 124, 200}},                                  // information header size
      {18, 4, {1, 2, 31, 32, 33, 255, 256, 257, 447, 448, 449, 4096, 4097, -1}},         // width
      {22, 4, {1, 2, 31, 32, 351, 352, 353, 494, 495, 496, 497, 4096, -1, -352, -496}},  // height
      {26, 2, {0, 1, 2}},                                                                // planes
      {28, 2, {0, 1, 2, 4, 8, 15, 16, 24, 32, 48, 64}},                                  // bits per pixel
      {30, 4, {0, 1, 2, 3, 4, 5, 6}},                                                    // compression
      {34, 4, {0, 1, 0x7FFFFFFF}},                                                       // size of the pixels
      {46, 4, {0, 1, 2, 16, 255, 256, 257, 0x10000}},                                    // colours used
  };
  return fields;
}

// Sets one header field of the picture at [at, at + size) to one of its values; false if it has no header.
bool MutateHeader(uint8_t* data, size_t at, size_t size, unsigned seed) {
  if (size < 50 || data[at] != 'B' || data[at + 1] != 'M') return false;
  const HeaderField& field = HeaderFields()[seed % HeaderFields().size()];
  const auto value = static_cast<uint32_t>(field.values[(seed / 16) % field.values.size()]);
  for (size_t i = 0; i < field.width; ++i) data[at + field.offset + i] = uint8_t(value >> (8 * i));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (std::filesystem::temp_directory_path() / "zampo_fuzz_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("zampo_fuzz: mkdtemp");
    std::exit(1);
  }
  gFolder = pattern;
  std::atexit(RemoveFolder);

  // The window once, so the label fonts are opened before the first input: they are kept for the whole run,
  // and fontconfig holds what it read of its configuration as offsets rather than pointers, which the leak
  // check libFuzzer makes between inputs would take for lost. The program frees both at its end.
  __lsan_disable();
  HeadlessReset();
  ResetGameState();
  Form_Load();
  (void)HeadlessWindowImage();
  __lsan_enable();
  return 0;
}

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  if (seed % 2 == 0) {
    const Split split = SplitInput(data, size);
    const bool sheet = seed & 2;
    if (MutateHeader(data, sheet ? split.sheetAt : split.levelAt, sheet ? split.sheetSize : split.levelSize, seed / 4))
      return size;
  }
  return LLVMFuzzerMutate(data, size, maxSize);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // 1. The two pictures beside the program.
  const Split split = SplitInput(data, size);
  WriteFile(gFolder + "/" + LEVEL_MODIFIED, data + split.levelAt, split.levelSize);
  WriteFile(gFolder + "/" + SHEET_MODIFIED, data + split.sheetAt, split.sheetSize);

  // 2. A fresh program: every picture of the last input is forgotten with the platform's state.
  HeadlessReset();
  ResetGameState();
  HeadlessSetProgramFolder(gFolder);
  Form_Load();

  // 3. A coin, a one-player game (the sheet, then the level picture are loaded), the ready sequence and a few
  //    ticks with an arrow held, so sprites are drawn, erased and the status bar is drawn from the sheet.
  try {
    HeadlessKeyDown('I');
    HeadlessKeyDown('1');
    HeadlessSetKey(VK_LEFT, true);
    HeadlessAdvance(READY_US + TICKS_US);
    (void)HeadlessWindowImage();
  } catch (const PlatformFatalError&) {
    // The picture could not be loaded: the program would end here in order, naming the file.
  }
  return 0;
}
