// The asset files as both backends find and read them: names that match whatever their case, and what a
// sound file holds before (or instead of) playing it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The file at path; when that exact name is missing, a file of the same folder whose name matches it
// whatever the case ("Fruiteat.wav" finds "fruiteat.wav"). Empty when there is none.
std::string FindFileAnyCase(const std::string& path);

// The playing time of a WAV file in microseconds, read with SDL's loader; -1 when it cannot be read.
int64_t WavLengthUs(const std::string& path);

// The built-in sound played for a file that is missing or unreadable.
constexpr int64_t kDefaultSoundUs = 150000;
// Its samples: a short falling two-tone chime, 16-bit signed, channels interleaved, at the given rate.
std::vector<int16_t> DefaultSoundSamples(int rate, int channels);

}  // namespace platform
