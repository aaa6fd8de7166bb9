// libFuzzer target of the sound path: arbitrary bytes become the game's seven sound files beside the program,
// and the sounds are then played through the real program's sound backend, by the names and in the order a
// game asks for them: with SDL_mixer on SDL's silent driver, as the end-to-end tests run the game, or, with
// ZAMPO_FUZZ_NO_DEVICE=1 in the environment, with no audio device at all, where only the lengths are read.
//
// An input is, for each of the seven files, n (4 bytes, little-endian) and then n bytes: a length beyond what
// is left takes what is left, and a file past the end of the input is missing. A sound that cannot be loaded
// is reported on stderr and the default sound plays in its place: an expected outcome. Anything else (a crash,
// a read or write outside a buffer, undefined behaviour, a leak) is a finding.
//
// The backend loads a file on its first play and keeps it until the device closes. Opening and closing the
// device costs fifty times all the rest, so it opens once, as the program's window shows, and closes at the
// end of the run; between two inputs every sound kept is forgotten, so each input's files are read afresh and
// the input frees all it took (which lets libFuzzer tell a leak by the input that made it).
//
// Every sound is asked for asynchronously: the catch's sound, played to its end by the game, differs only in
// the wait for its length afterwards, which would hold the fuzzer up to a minute an input and test nothing of
// the file. SDL's WAV reader is not instrumented, so half the mutations set one header field of one file to a
// value that matters to a reader (formats, channel counts, rates, sizes, widths, block alignments); the other
// half are libFuzzer's own.
#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "shared/asset_names.h"

namespace {

std::string gFolder;   // the private program folder of this process
bool gDeviceOpen = false;

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(gFolder, ignored);
}

// The sound stops, every sound kept is freed, the device closes (the program itself leaves the device to
// the end of its process).
void CloseDevice() {
  platform::SdlCloseAudio();
  if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gDeviceOpen = false;
}

uint32_t ReadLe32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

constexpr size_t FILE_COUNT = sizeof(SOUND_FILES) / sizeof(SOUND_FILES[0]);

// Where each file lies in an input; a file the input does not reach is not present (missing beside the program).
struct Piece {
  size_t at = 0, size = 0;
  bool present = false;
};
std::vector<Piece> SplitInput(const uint8_t* data, size_t size) {
  std::vector<Piece> pieces(FILE_COUNT);
  size_t next = 0;
  for (Piece& p : pieces) {
    if (next + 4 > size) break;
    const size_t left = size - next - 4;
    const size_t n = ReadLe32(data + next);
    p = {next + 4, n < left ? n : left, true};
    next = p.at + p.size;
  }
  return pieces;
}

// The sounds of a game in the order it plays them: a coin, the start music, dots (the second one from what
// was loaded for the first), a power dot, the fruit (asked for with another case of its name), a ghost eaten,
// an extra life, a catch, and the other theme's start music.
const char* const GAME_PLAYS[] = {SOUND_POWER_DOT, SOUND_START_MODIFIED, SOUND_DOT,        SOUND_DOT,
                                  SOUND_POWER_DOT, SOUND_FRUIT,          SOUND_GHOST_EATEN, SOUND_EXTRA_LIFE,
                                  SOUND_KILLED,    SOUND_START_ORIGINAL};

// Header fields of a WAV file laid out as the generator writes it (RIFF, then "fmt " at 12, "data" at 36),
// and values worth trying.
struct HeaderField {
  size_t offset, width;
  std::vector<int64_t> values;
};
const std::vector<HeaderField>& HeaderFields() {
  static const std::vector<HeaderField> fields = {
      {4, 4, {0, 4, 36, 0x7FFFFFFF, 0xFFFFFFFF}},                                            // RIFF size
      {16, 4, {0, 14, 16, 18, 40, 0xFFFF, 0x7FFFFFFF}},                                       // fmt size
      {20, 2, {0, 1, 2, 3, 6, 7, 0x11, 0x55, 0xFFFE}},                                        // format
      {22, 2, {0, 1, 2, 3, 6, 8, 255, 0xFFFF}},                                               // channels
      {24, 4, {0, 1, 2, 8000, 11025, 22050, 44100, 48000, 96000, 384000, 0x7FFFFFFF, 0xFFFFFFFF}},  // rate
      {28, 4, {0, 1, 0x7FFFFFFF, 0xFFFFFFFF}},                                                // bytes a second
      {32, 2, {0, 1, 2, 3, 4, 6, 256, 2048, 0xFFFF}},                                         // block alignment
      {34, 2, {0, 1, 4, 7, 8, 12, 16, 20, 24, 32, 64, 0xFFFF}},                               // bits a sample
      {40, 4, {0, 1, 2, 3, 0x7FFFFFFF, 0xFFFFFFFF}},                                          // data size
  };
  return fields;
}

// Sets one header field of the file at [at, at + size) to one of its values; false if it is not laid out so.
bool MutateHeader(uint8_t* data, size_t at, size_t size, unsigned seed) {
  if (size < 44 || std::memcmp(data + at, "RIFF", 4) != 0 || std::memcmp(data + at + 12, "fmt ", 4) != 0) return false;
  const HeaderField& field = HeaderFields()[seed % HeaderFields().size()];
  const auto value = static_cast<uint32_t>(field.values[(seed / 16) % field.values.size()]);
  for (size_t i = 0; i < field.width; ++i) data[at + field.offset + i] = uint8_t(value >> (8 * i));
  return true;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (std::filesystem::temp_directory_path() / "zampo_sound_fuzz_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("zampo_sound_fuzz: mkdtemp");
    std::exit(1);
  }
  gFolder = pattern;
  std::atexit(RemoveFolder);
  std::atexit(CloseDevice);
  const char* none = std::getenv("ZAMPO_FUZZ_NO_DEVICE");
  setenv("SDL_AUDIODRIVER", none != nullptr && std::string(none) == "1" ? "zampo-none" : "dummy", 1);
  return 0;
}

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  if (seed % 2 == 0) {
    const std::vector<Piece> pieces = SplitInput(data, size);
    const Piece& p = pieces[(seed / 2) % FILE_COUNT];
    if (p.present && MutateHeader(data, p.at, p.size, seed / 16)) return size;
  }
  return LLVMFuzzerMutate(data, size, maxSize);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // 1. The device as the program opens it when its window shows (or the note that there is none).
  if (!gDeviceOpen) {
    platform::SdlOpenAudio();
    gDeviceOpen = true;
  }

  // 2. The seven files beside the program; those the input does not reach are missing.
  const std::vector<Piece> pieces = SplitInput(data, size);
  for (size_t i = 0; i < FILE_COUNT; ++i) {
    const std::string path = gFolder + "/" + SOUND_FILES[i] + ".wav";
    if (pieces[i].present)
      WriteFile(path, data + pieces[i].at, pieces[i].size);
    else
      std::filesystem::remove(path);
  }

  // 3. The game's sounds, each loaded on its first play and kept; then forgotten for the next input.
  for (const char* name : GAME_PLAYS) SoundPlay(gFolder + "/" + name + ".wav", SND_ASYNC);
  platform::SdlForgetSounds();
  return 0;
}
