// WAV headers that declare what no sound needs, and good ones laid out in the other ways SDL reads: the
// same refusals on every system, as the checks read the file through the system's half.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/common/asset_files.h"
#include "platform/headless/headless.h"
#include "tests/platform/platform_test_util.h"

using namespace platform_test;
using platform::DEFAULT_SOUND_US;

namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A WAV file whose fmt chunk says what the case gives and whose data chunk declares `declared` bytes, of
// which `present` follow in the file.
struct WavHeader {
  uint16_t tag = 1, channels = 1;
  uint32_t rate = 8000;
  uint16_t bits = 16;
  uint32_t declared = 0, present = 0;
};
std::vector<uint8_t> WavOf(const WavHeader& w) {
  std::vector<uint8_t> b;
  const uint16_t block = uint16_t(std::max(1, w.channels * w.bits / 8));
  for (char c : std::string("RIFF")) b.push_back(uint8_t(c));
  Put32(b, 36 + w.declared);
  for (char c : std::string("WAVEfmt ")) b.push_back(uint8_t(c));
  Put32(b, 16);
  Put16(b, w.tag);
  Put16(b, w.channels);
  Put32(b, w.rate);
  Put32(b, w.rate * block);
  Put16(b, block);
  Put16(b, w.bits);
  for (char c : std::string("data")) b.push_back(uint8_t(c));
  Put32(b, w.declared);
  b.insert(b.end(), w.present, 0);
  return b;
}

// The same file with a chunk of another kind between fmt and data: of an odd length, so padded by one byte.
std::vector<uint8_t> WithListChunk(std::vector<uint8_t> b) {
  const std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  b.insert(b.begin() + 36, list.begin(), list.end());
  b[4] = uint8_t(b[4] + list.size());  // the RIFF size; small in these files
  return b;
}
std::vector<uint8_t> WithRiffSize(std::vector<uint8_t> b, uint32_t size) {
  for (int i = 0; i < 4; ++i) b[size_t(4 + i)] = uint8_t(size >> (8 * i));
  return b;
}
// 16-bit mono PCM of `frames` silent frames at 8000 Hz, in the extensible fmt chunk some tools write.
std::vector<uint8_t> ExtensibleWav(uint32_t frames) {
  std::vector<uint8_t> b;
  for (char c : std::string("RIFF")) b.push_back(uint8_t(c));
  Put32(b, 60 + frames * 2);
  for (char c : std::string("WAVEfmt ")) b.push_back(uint8_t(c));
  Put32(b, 40);
  Put16(b, 0xFFFE);
  Put16(b, 1);
  Put32(b, 8000);
  Put32(b, 16000);
  Put16(b, 2);
  Put16(b, 16);
  Put16(b, 22);  // the extension's size
  Put16(b, 16);  // valid bits
  Put32(b, 4);   // the channel mask: front centre
  b.insert(b.end(), {1, 0, 0, 0, 0, 0, 16, 0, 128, 0, 0, 170, 0, 56, 155, 113});  // PCM's GUID
  for (char c : std::string("data")) b.push_back(uint8_t(c));
  Put32(b, frames * 2);
  b.insert(b.end(), frames * 2, 0);
  return b;
}

// A sound played to its end holds the fake clock for its length; one that is refused, for the default
// sound's. Both backends read the file through WavLengthUs's checks (the real one with a device through
// OpenSoundFile), so its reason is what the real program prints.
TEST(SoundPlay, RefusesHeadersOutOfReasonForTheDefaultSound) {
  const std::string folder = FreshFolder("headers");
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int64_t holdsUs;
    const char* reason;  // empty: the sound plays
  } cases[] = {
      // The six-hour wait: 44 KB of 16-bit mono at 1 Hz.
      {"/1hz.wav", WavOf({.rate = 1, .declared = 44000, .present = 44000}), DEFAULT_SOUND_US, "1 Hz"},
      {"/too-slow.wav", WavOf({.rate = 7999, .declared = 16000, .present = 16000}), DEFAULT_SOUND_US, "7999 Hz"},
      {"/fastest.wav", WavOf({.rate = 192000, .declared = 38400, .present = 38400}), 100'000, ""},
      {"/too-fast.wav", WavOf({.rate = 192001, .declared = 38400, .present = 38400}), DEFAULT_SOUND_US, "192001 Hz"},
      {"/no-channel.wav", WavOf({.channels = 0, .declared = 1600, .present = 1600}), DEFAULT_SOUND_US, "0 channels"},
      {"/nine-channels.wav", WavOf({.channels = 9, .declared = 14400, .present = 14400}), DEFAULT_SOUND_US, "9 channels"},
      {"/eight-channels.wav", WavOf({.channels = 8, .declared = 12800, .present = 12800}), 100'000, ""},
      {"/60s.wav", WavOf({.declared = 960000, .present = 960000}), 60'000'000, ""},
      {"/61s.wav", WavOf({.declared = 976000, .present = 976000}), DEFAULT_SOUND_US, "61 s"},
      // What the header declares counts, also where the file holds less: SDL allocates it first.
      {"/huge.wav", WavOf({.declared = 0x7FFFFFF0, .present = 1600}), DEFAULT_SOUND_US, "bytes of samples"},
      {"/16mb.wav", WavOf({.channels = 8, .rate = 192000, .bits = 32, .declared = 16 << 20, .present = 24576}),
       4'000, ""},
      {"/over-16mb.wav",
       WavOf({.channels = 8, .rate = 192000, .bits = 32, .declared = (16 << 20) + 32, .present = 6144}),
       DEFAULT_SOUND_US, "bytes of samples"},
      // 24-bit samples take 4 bytes each once SDL has decoded them: 12 MB of them are 16 MB.
      {"/24-bit-16mb.wav", WavOf({.rate = 192000, .bits = 24, .declared = 12 << 20, .present = 2304}), 4'000, ""},
      {"/24-bit-over-16mb.wav", WavOf({.rate = 192000, .bits = 24, .declared = (12 << 20) + 3, .present = 2304}),
       DEFAULT_SOUND_US, "bytes of samples"},
      // Good files laid out in other ways the checks must follow as SDL does.
      {"/list-chunk.wav", WithListChunk(WavOf({.declared = 1600, .present = 1600})), 100'000, ""},
      {"/riff-size-unknown.wav", WithRiffSize(WavOf({.declared = 1600, .present = 1600}), 0), 100'000, ""},
      {"/extensible.wav", ExtensibleWav(800), 100'000, ""},
      {"/cut-data.wav", WavOf({.declared = 4800, .present = 3200}), 200'000, ""},
      {"/cut-header.wav", {'R', 'I', 'F', 'F', 0x24, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0},
       DEFAULT_SOUND_US, "fmt chunk"},
      {"/unknown-format.wav", WavOf({.tag = 0x55, .declared = 1600, .present = 1600}), DEFAULT_SOUND_US, "format"},
      {"/12-bit.wav", WavOf({.bits = 12, .declared = 1600, .present = 1600}), DEFAULT_SOUND_US, "12-bit"},
      {"/text.wav", {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd', ' ', 'a', 't', ' ', 'a', 'l', 'l'},
       DEFAULT_SOUND_US, "not a WAV file"},
  };
  HeadlessReset();
  for (const Case& c : cases) {
    const std::string path = folder + c.name;
    WriteFile(path, c.bytes);
    const int64_t before = HeadlessNow();
    SoundPlay(path, SND_SYNC);
    EXPECT_EQ(HeadlessNow() - before, c.holdsUs) << c.name;
    ExpectWavLength(path, c.holdsUs, c.reason, c.name);
  }
}

}  // namespace
