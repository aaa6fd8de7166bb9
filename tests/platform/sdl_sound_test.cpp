// The SDL backend's sounds as they come out of SDL_mixer: each file converted to the device's format, and
// files that convert to nothing, freed and read again. SDL's disk audio driver stands for the sound card: it
// writes what the mixer plays to a file, at the pace a card would take it.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

std::string gAudioFile;  // where the disk audio driver writes
std::string gFolder;     // the test's sound files

// The device the game opens: 44100 frames a second of two 16-bit samples.
constexpr long DEVICE_RATE = 44100;
constexpr long BYTES_PER_FRAME = 4;

long AudioBytes() {
  std::ifstream in(gAudioFile, std::ios::binary | std::ios::ate);
  return in ? long(in.tellg()) : 0;
}

// What the driver wrote from `from` on, once it has written `bytes` more (or the wait gave up: what there is).
std::vector<int16_t> HeardAfter(long from, long bytes) {
  // The driver takes 23 ms of sound at a time at the card's pace; a loaded machine may be far slower.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (AudioBytes() < from + bytes && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::ifstream in(gAudioFile, std::ios::binary);
  in.seekg(from);
  std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(raw.size() / 2);
  if (!samples.empty()) std::memcpy(samples.data(), raw.data(), samples.size() * 2);
  return samples;
}

void Put(std::vector<uint8_t>& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// A WAV file of `frames` frames of one value in every channel, and `extra` bytes more in its data chunk.
struct Wav {
  uint16_t tag = 1, channels = 1;
  uint32_t rate = 44100;
  uint16_t bits = 16;
  uint32_t frames = 0, extra = 0;
  uint32_t value = 0;  // one sample as the file stores it
  uint16_t block = 0;  // the block size the header declares, when not that of one frame
};
std::vector<uint8_t> WavBytes(const Wav& w) {
  const uint32_t block = w.channels * w.bits / 8;
  const uint32_t data = w.frames * block + w.extra;
  std::vector<uint8_t> b;
  for (char c : std::string("RIFF")) b.push_back(uint8_t(c));
  Put(b, 36 + data, 4);
  for (char c : std::string("WAVEfmt ")) b.push_back(uint8_t(c));
  Put(b, 16, 4);
  Put(b, w.tag, 2);
  Put(b, w.channels, 2);
  Put(b, w.rate, 4);
  Put(b, w.rate * block, 4);
  Put(b, w.block != 0 ? w.block : block, 2);
  Put(b, w.bits, 2);
  for (char c : std::string("data")) b.push_back(uint8_t(c));
  Put(b, data, 4);
  for (uint32_t i = 0; i < w.frames * w.channels; ++i) Put(b, w.value, w.bits / 8);
  b.insert(b.end(), w.extra, 0x5A);
  return b;
}

std::string WriteWav(const std::string& name, const Wav& w) {
  const std::string path = gFolder + "/" + name + ".wav";
  const std::vector<uint8_t> bytes = WavBytes(w);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

uint32_t FloatBits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}

// Samples of 4000 frames a tenth of a second apart from the next play: room for the mixer's last buffer.
constexpr long AFTER_BYTES = 4096 * BYTES_PER_FRAME;

// Each file plays, converted to the device's 16-bit stereo, as the value it holds and for as long as it
// lasts (to a tenth, for the resampler's edges), whatever the format it comes in.
TEST(SdlSound, PlaysEachFormatAsTheValueItHoldsForItsLength) {
  platform::SdlForgetSounds();
  struct Case {
    const char* name;
    Wav wav;
    int heard;  // the 16-bit value heard
  } cases[] = {
      {"device-format", {.channels = 2, .frames = 8820, .value = 8000}, 8000},
      {"float-stereo", {.tag = 3, .channels = 2, .bits = 32, .frames = 8820, .value = FloatBits(0.25f)}, 8192},
      {"mono-22050", {.rate = 22050, .frames = 4410, .value = uint32_t(-8000) & 0xFFFF}, -8000},
      {"8-bit-11025", {.rate = 11025, .bits = 8, .frames = 2205, .value = 192}, 16384},
  };
  for (const Case& c : cases) {
    const std::string path = WriteWav(c.name, c.wav);
    const long from = AudioBytes();
    SoundPlay(path, SND_ASYNC);
    const long frames = long(c.wav.frames) * DEVICE_RATE / long(c.wav.rate);  // 200 ms
    const std::vector<int16_t> heard = HeardAfter(from, frames * BYTES_PER_FRAME + AFTER_BYTES);
    long near = 0, first = -1, last = -1;
    for (size_t i = 0; i < heard.size(); ++i) {
      // Within 1 %: the resampler's filter passes a steady value a little below its size.
      if (std::abs(heard[i] - c.heard) <= 2 + std::abs(c.heard) / 100) ++near;
      if (heard[i] != 0) {
        if (first < 0) first = long(i);
        last = long(i);
      }
    }
    ASSERT_GE(first, 0) << c.name << ": nothing heard";
    const long heardFrames = (last - first) / 2 + 1;
    EXPECT_NEAR(double(heardFrames), double(frames), frames / 10.0) << c.name;
    EXPECT_GE(near, frames * 2 * 9 / 10) << c.name << ": the value heard is not the file's, but " << heard[first + frames];
  }
  platform::SdlForgetSounds();
}

// A file whose data chunk holds no whole sample frame loads as a sound of nothing: nothing is heard (not the
// default sound), and the sound is freed once when forgotten, then read and freed again. In formats the mixer
// must convert, the conversion gives 0 bytes, where SDL2_mixer 2.8 over SDL 2.32 freed its buffer twice.
TEST(SdlSound, ASoundOfNoWholeFrameIsHeardAsNothingAndFreedOnce) {
  platform::SdlForgetSounds();
  struct Case {
    const char* name;
    Wav wav;
  } cases[] = {
      {"float-3-bytes", {.tag = 3, .channels = 2, .bits = 32, .extra = 3}},
      {"float-empty", {.tag = 3, .channels = 2, .bits = 32}},
      {"mono-22050-1-byte", {.rate = 22050, .extra = 1}},
      {"8-bit-empty", {.rate = 11025, .bits = 8}},
      {"device-format-3-bytes", {.channels = 2, .extra = 3}},
      // One silent frame at the fastest rate: the resampler may make it nothing.
      {"float-one-frame-192000", {.tag = 3, .rate = 192000, .bits = 32, .frames = 1}},
  };
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      const std::string path = WriteWav(c.name, c.wav);
      const long from = AudioBytes();
      SoundPlay(path, SND_ASYNC);
      const std::vector<int16_t> heard = HeardAfter(from, AFTER_BYTES);
      EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](int16_t s) { return s == 0; }))
          << c.name << ": something was heard";
    }
    platform::SdlForgetSounds();
  }
}

// A file whose header declares blocks of half a frame, which SDL reads, can end its data in half a frame: the
// mixer is handed only the whole frames, converted or not, never the half frame past them.
TEST(SdlSound, TheMixerIsHandedWholeFramesOnly) {
  platform::SdlForgetSounds();
  struct Case {
    const char* name;
    Wav wav;
  } cases[] = {
      {"device-format-half-frame", {.channels = 2, .frames = 100, .extra = 2, .value = 8000, .block = 2}},
      {"float-stereo-half-frame",
       {.tag = 3, .channels = 2, .bits = 32, .frames = 100, .extra = 4, .value = FloatBits(0.25f), .block = 4}},
  };
  for (const Case& c : cases) {
    const std::string path = WriteWav(c.name, c.wav);
    EXPECT_EQ(platform::SdlSoundBytes(path), size_t(c.wav.frames) * BYTES_PER_FRAME) << c.name;
  }
  platform::SdlForgetSounds();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  gAudioFile = testing::TempDir() + "zampo-sound-" + std::to_string(getpid()) + ".raw";
  gFolder = testing::TempDir() + "zampo-sound-" + std::to_string(getpid());
  if (std::error_code error; !std::filesystem::create_directory(gFolder, error)) {
    std::fprintf(stderr, "%s: cannot make the folder\n", gFolder.c_str());
    return 1;
  }
  SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
  SDL_setenv("SDL_DISKAUDIOFILE", gAudioFile.c_str(), 1);
  // The device as the program opens it when its window shows; it must be the one the test expects.
  platform::SdlOpenAudio();
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || rate != DEVICE_RATE || channels != 2 || format != AUDIO_S16SYS) {
    std::fprintf(stderr, "sdl_sound_tests: the disk audio device did not open as 44100 Hz 16-bit stereo\n");
    return 1;
  }
  const int result = RUN_ALL_TESTS();
  platform::SdlCloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  std::remove(gAudioFile.c_str());
  std::error_code ignored;
  std::filesystem::remove_all(gFolder, ignored);
  return result;
}
