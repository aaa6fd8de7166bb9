#include "platform/common/asset_files.h"

#include <SDL.h>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>

namespace platform {

std::string FindFileAnyCase(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return {};
  std::string found;
  while (dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, name.c_str()) != 0) continue;
    std::string candidate = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + entry->d_name;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      found = candidate;
      break;
    }
  }
  closedir(dir);
  return found;
}

int64_t WavLengthUs(const std::string& path) {
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(path.c_str(), &spec, &buffer, &length) == nullptr) return -1;
  SDL_FreeWAV(buffer);
  const int64_t bytesPerSecond = int64_t(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels * spec.freq;
  if (bytesPerSecond <= 0) return -1;
  return int64_t(length) * 1000000 / bytesPerSecond;
}

std::vector<int16_t> DefaultSoundSamples(int rate, int channels) {
  const int frames = int(int64_t(rate) * kDefaultSoundUs / 1000000);
  std::vector<int16_t> samples(size_t(frames) * size_t(channels));
  double phase = 0;
  for (int i = 0; i < frames; ++i) {
    const double t = double(i) / frames;
    const double pitch = t < 0.5 ? 880.0 : 660.0;               // two notes, falling
    const double envelope = std::min(1.0, (1.0 - t) * 8.0) * std::min(1.0, t * 200.0);  // no clicks
    phase += 2.0 * M_PI * pitch / rate;
    const auto value = int16_t(std::lround(6000.0 * envelope * std::sin(phase)));
    for (int c = 0; c < channels; ++c) samples[size_t(i) * channels + c] = value;
  }
  return samples;
}

}  // namespace platform
