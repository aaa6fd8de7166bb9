// The asset files as both backends find and read them: names that match whatever their case, only regular
// files opened (the system's half, platform/common/system.h), and what a sound file holds before (or
// instead of) playing it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/common/system.h"

struct SDL_RWops;

namespace platform {

// The most a sound may last and the most its samples may take once decoded. SDL allocates what a WAV
// header declares before it reads a sample, and SDL_mixer then converts the whole of it to the device's
// format, so larger files are refused before SDL sees them.
constexpr int64_t MAX_SOUND_US = 60'000'000;
constexpr int64_t MAX_SOUND_SAMPLE_BYTES = 16 << 20;
// The sample rates taken: SDL_mixer's conversion from a rate far outside these overflows its sizes.
constexpr int64_t MIN_SOUND_RATE = 8000, MAX_SOUND_RATE = 192000;
constexpr int MAX_SOUND_CHANNELS = 8;

// The sound file asked for by path, found whatever the case of its name, opened and its WAV header checked:
// a stream at the file's start for SDL's WAV loaders (which close it). Null, with the reason, when it is
// missing, not a regular file, no WAV file, or declares a format, a length or a size out of reason.
SDL_RWops* OpenSoundFile(const std::string& path, std::string* reason);

// The playing time in microseconds of the sound file asked for by path, read with SDL's loader after the
// checks of OpenSoundFile; -1, with the reason, when it cannot be played.
int64_t WavLengthUs(const std::string& path, std::string* reason);

// The built-in sound played for a file that is missing or unreadable.
constexpr int64_t DEFAULT_SOUND_US = 150000;
// Its samples: a short falling two-tone chime, 16-bit signed, channels interleaved, at the given rate.
std::vector<int16_t> DefaultSoundSamples(int rate, int channels);

// The little-endian fields of the BMP and WAV headers, read before SDL sees a byte of the file.
inline uint32_t Le16(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
inline uint32_t Le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace platform
