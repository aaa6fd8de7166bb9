#include "platform/common/asset_files.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <numbers>

namespace platform {

namespace {

bool ReadAt(std::FILE* f, int64_t at, unsigned char* to, size_t n) {
  return SeekOpenFile(f, at) && std::fread(to, 1, n, f) == n;
}

// The sample encodings SDL's WAV loader decodes, by their format tag.
enum : uint32_t { WAVE_PCM = 1, MS_ADPCM = 2, FLOAT = 3, A_LAW = 6, MU_LAW = 7, IMA_ADPCM = 0x11, EXTENSIBLE = 0xFFFE };

// What a WAV file's fmt chunk says, as far as the checks need it.
struct WavFormat {
  uint32_t encoding = 0, channels = 0, rate = 0, blockBytes = 0, bits = 0;
};

// Finds the fmt and data chunks as SDL's loader does: the first of each, inside the RIFF chunk (whose
// size 0 means unknown), the fmt chunk before the data. False, with the reason, if they are not there.
bool FindWavChunks(std::FILE* f, int64_t fileBytes, WavFormat* format, int64_t* dataBytes, std::string* reason) {
  unsigned char h[12];
  if (!ReadAt(f, 0, h, sizeof h) || std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, "WAVE", 4) != 0) {
    *reason = "no RIFF/WAVE header: not a WAV file";
    return false;
  }
  const int64_t riffEnd = 8 + int64_t(Le32(h + 4) == 0 ? UINT32_MAX : Le32(h + 4));
  int64_t fmtAt = -1, fmtBytes = 0, dataAt = -1;
  int chunks = 0;
  for (int64_t at = 12; at < riffEnd && at + 8 <= fileBytes && (fmtAt < 0 || dataAt < 0); ++chunks) {
    if (chunks == 10000) {  // SDL's own limit
      *reason = "more than 10000 chunks";
      return false;
    }
    unsigned char c[8];
    if (!ReadAt(f, at, c, sizeof c)) break;
    const int64_t length = Le32(c + 4);
    if (std::memcmp(c, "fmt ", 4) == 0 && fmtAt < 0) {
      if (dataAt >= 0) {
        *reason = "its fmt chunk comes after its data chunk";
        return false;
      }
      fmtAt = at + 8;
      fmtBytes = length;
    } else if (std::memcmp(c, "data", 4) == 0 && dataAt < 0) {
      dataAt = at + 8;
      *dataBytes = length;
    }
    at += 8 + length + (length & 1);
  }
  unsigned char fmt[40] = {};
  const size_t wanted = size_t(std::min<int64_t>(fmtBytes, sizeof fmt));
  if (fmtAt < 0 || fmtBytes < 16 || !ReadAt(f, fmtAt, fmt, wanted)) {
    *reason = fmtAt < 0 ? "no fmt chunk" : fmtBytes < 16 ? "its fmt chunk is too short" : "its fmt chunk is cut short";
    return false;
  }
  if (dataAt < 0) {
    *reason = "no data chunk";
    return false;
  }
  format->encoding = Le16(fmt);
  format->channels = Le16(fmt + 2);
  format->rate = Le32(fmt + 4);
  format->blockBytes = Le16(fmt + 12);
  format->bits = Le16(fmt + 14);
  if (format->encoding == EXTENSIBLE) {
    // The encoding is then the first two bytes of a GUID whose other fourteen are always these.
    static const unsigned char GUID_TAIL[14] = {0, 0, 0, 0, 16, 0, 128, 0, 0, 170, 0, 56, 155, 113};
    format->encoding = fmtBytes >= 40 && Le16(fmt + 16) >= 22 && std::memcmp(fmt + 26, GUID_TAIL, 14) == 0
                           ? Le16(fmt + 24) : 0;
  }
  return true;
}

// The sample frames the data chunk holds at most, and the bytes each one takes once SDL has decoded it
// (24-bit samples become 32-bit; companded and ADPCM ones 16-bit). False, with the reason, for a format
// SDL does not decode.
bool FramesOf(const WavFormat& w, int64_t dataBytes, int64_t* frames, int64_t* frameBytes, std::string* reason) {
  const int64_t channels = w.channels;
  switch (w.encoding) {
    case WAVE_PCM:
    case FLOAT:
      if (w.encoding == WAVE_PCM ? (w.bits != 8 && w.bits != 16 && w.bits != 24 && w.bits != 32) : w.bits != 32) break;
      *frames = dataBytes / w.blockBytes;
      *frameBytes = channels * (w.bits == 24 ? 4 : w.bits / 8);
      return true;
    case A_LAW:
    case MU_LAW:
      if (w.bits != 8) break;
      *frames = dataBytes / w.blockBytes;
      *frameBytes = channels * 2;
      return true;
    case MS_ADPCM:
    case IMA_ADPCM:
      if (w.bits != 4) break;
      // A block's header holds one or two frames; after it, each byte holds two samples.
      *frames = (dataBytes + w.blockBytes - 1) / w.blockBytes * (2 + 2 * int64_t(w.blockBytes) / channels);
      *frameBytes = channels * 2;
      return true;
    default:
      *reason = "its samples are in a format SDL does not read (tag " + std::to_string(w.encoding) + ")";
      return false;
  }
  *reason = std::to_string(w.bits) + "-bit samples of format " + std::to_string(w.encoding) + ", which SDL does not read";
  return false;
}

// Reads the WAV header of an open file and refuses what would cost SDL unreasonable memory or time.
bool CheckWavHeader(std::FILE* f, std::string* reason) {
  const int64_t fileBytes = OpenFileBytes(f);
  if (fileBytes < 0) {
    *reason = "its size cannot be read";
    return false;
  }
  WavFormat w;
  int64_t dataBytes = 0;
  if (!FindWavChunks(f, fileBytes, &w, &dataBytes, reason)) return false;
  if (w.channels < 1 || w.channels > MAX_SOUND_CHANNELS) {
    *reason = "declares " + std::to_string(w.channels) + " channels; a sound has 1 to " +
              std::to_string(MAX_SOUND_CHANNELS);
    return false;
  }
  if (w.rate < MIN_SOUND_RATE || w.rate > MAX_SOUND_RATE) {
    *reason = "declares a rate of " + std::to_string(w.rate) + " Hz; a sound's rate is " +
              std::to_string(MIN_SOUND_RATE) + " to " + std::to_string(MAX_SOUND_RATE) + " Hz";
    return false;
  }
  if (w.blockBytes == 0) {
    *reason = "declares sample frames of 0 bytes";
    return false;
  }
  int64_t frames = 0, frameBytes = 0;
  if (!FramesOf(w, dataBytes, &frames, &frameBytes, reason)) return false;
  // What the header declares counts, also where the file is cut short: SDL allocates that much first.
  const int64_t sampleBytes = std::max(dataBytes, frames * frameBytes);
  if (sampleBytes > MAX_SOUND_SAMPLE_BYTES) {
    *reason = "declares " + std::to_string(sampleBytes) + " bytes of samples; a sound may have " +
              std::to_string(MAX_SOUND_SAMPLE_BYTES);
    return false;
  }
  const int64_t lengthUs = frames * 1'000'000 / w.rate;
  if (lengthUs > MAX_SOUND_US) {
    *reason = "declares " + std::to_string(lengthUs / 1'000'000) + " s of sound; a sound may last " +
              std::to_string(MAX_SOUND_US / 1'000'000) + " s";
    return false;
  }
  return true;
}

}  // namespace

SDL_RWops* OpenSoundFile(const std::string& path, std::string* reason) {
  const std::string file = FindFileAnyCase(path);
  if (file.empty()) {
    *reason = std::strerror(ENOENT);
    return nullptr;
  }
  std::FILE* f = OpenRegularFile(file, reason);
  if (f == nullptr) return nullptr;
  if (!CheckWavHeader(f, reason)) {
    std::fclose(f);
    return nullptr;
  }
  std::rewind(f);
  SDL_RWops* stream = SDL_RWFromFP(f, SDL_TRUE);
  if (stream == nullptr) {
    *reason = SDL_GetError();
    std::fclose(f);
  }
  return stream;
}

int64_t WavLengthUs(const std::string& path, std::string* reason) {
  SDL_RWops* file = OpenSoundFile(path, reason);
  if (file == nullptr) return -1;
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(file, 1, &spec, &buffer, &length) == nullptr) {
    *reason = SDL_GetError();
    return -1;
  }
  SDL_FreeWAV(buffer);
  const int64_t bytesPerSecond = int64_t(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels * spec.freq;
  if (bytesPerSecond <= 0) {
    *reason = "no samples a second";
    return -1;
  }
  return int64_t(length) * 1000000 / bytesPerSecond;
}

std::vector<int16_t> DefaultSoundSamples(int rate, int channels) {
  const int frames = int(int64_t(rate) * DEFAULT_SOUND_US / 1000000);
  std::vector<int16_t> samples(size_t(frames) * size_t(channels));
  double phase = 0;
  for (int i = 0; i < frames; ++i) {
    const double t = double(i) / frames;
    const double pitch = t < 0.5 ? 880.0 : 660.0;               // two notes, falling
    const double envelope = std::min(1.0, (1.0 - t) * 8.0) * std::min(1.0, t * 200.0);  // no clicks
    phase += 2.0 * std::numbers::pi * pitch / rate;
    const auto value = int16_t(std::lround(6000.0 * envelope * std::sin(phase)));
    for (int c = 0; c < channels; ++c) samples[size_t(i) * channels + c] = value;
  }
  return samples;
}

}  // namespace platform
