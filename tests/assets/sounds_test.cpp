// The sounds, loaded by SDL as the game loads them: valid mono 16-bit waves of the right length that
// are heard, and that end in silence instead of a click.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "tests/assets/read_back.h"

namespace {

struct SoundCase {
  const char* name;
  double shortest, longest;  // seconds
};

// The start tunes must end inside the 4.5 s ready sequence; "killed" holds the game while it plays; a
// dot's blip is restarted at every dot.
constexpr SoundCase SOUNDS[] = {
    {"startMusic", 3.5, 4.4}, {"startMusicold", 3.5, 4.4}, {"eatpill", 0.05, 0.1}, {"fruiteat", 0.15, 0.6},
    {"ghosteat", 0.25, 0.8},  {"killed", 1.0, 2.0},        {"extralife", 0.5, 1.5},
};

void PrintTo(const SoundCase& s, std::ostream* out) { *out << s.name; }

class Sound : public testing::TestWithParam<SoundCase> {};

TEST_P(Sound, IsAMonoSixteenBitWaveOfItsLengthThatIsHeardAndEndsQuietly) {
  const SoundCase& s = GetParam();
  std::string path = AssetFolder() + s.name + ".wav";
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  ASSERT_NE(SDL_LoadWAV(path.c_str(), &spec, &buffer, &bytes), nullptr) << path << ": " << SDL_GetError();
  EXPECT_EQ(spec.format, AUDIO_S16LSB);
  EXPECT_EQ(spec.channels, 1);
  ASSERT_GT(spec.freq, 0);

  const Sint16* samples = reinterpret_cast<const Sint16*>(buffer);
  const size_t count = bytes / 2;
  const double seconds = double(count) / spec.freq;
  EXPECT_GE(seconds, s.shortest);
  EXPECT_LE(seconds, s.longest);

  int peak = 0;
  double energy = 0;
  for (size_t i = 0; i < count; ++i) {
    peak = std::max(peak, std::abs(int(samples[i])));
    energy += double(samples[i]) * samples[i];
  }
  EXPECT_GT(peak, 32767 / 4) << "too quiet";
  EXPECT_GT(std::sqrt(energy / double(std::max<size_t>(count, 1))), 32767 / 40.0) << "nearly silent";

  // The first and last two milliseconds stay near zero: the sound starts and stops without a click.
  const size_t edge = size_t(spec.freq / 500);
  ASSERT_GT(count, 2 * edge);
  EXPECT_LT(std::abs(int(samples[0])), 32767 / 50);
  for (size_t i = count - edge; i < count; ++i) ASSERT_LT(std::abs(int(samples[i])), 32767 / 20) << "sample " << i;
  SDL_FreeWAV(buffer);
}

INSTANTIATE_TEST_SUITE_P(AllSeven, Sound, testing::ValuesIn(SOUNDS),
                         [](const testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

// The two start tunes are different pieces, not one tune twice.
TEST(Sounds, TheThemesStartTunesDiffer) {
  std::vector<char> modified = ReadBytes(AssetFolder() + "startMusic.wav");
  std::vector<char> original = ReadBytes(AssetFolder() + "startMusicold.wav");
  ASSERT_FALSE(modified.empty());
  ASSERT_FALSE(original.empty());
  EXPECT_NE(modified, original);
}

}  // namespace
