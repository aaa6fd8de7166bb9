// The SDL backend's sound: SDL_mixer on one channel, so a new sound stops the one playing. Each file is
// loaded once and kept. Without an audio device the game plays silently but keeps the sounds' timing,
// because a sound played to its end holds the game for its length.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/common/asset_files.h"
#include "platform/common/toolkit.h"
#include "platform/sdl/sdl_backend.h"

using namespace platform;

namespace {

struct LoadedSound {
  Mix_Chunk* chunk = nullptr;  // null while there is no device, or when the file holds no whole sample frame
  int64_t lengthUs = 0;
  // The chunk's samples in the device's format. They are ours, not the mixer's: the chunk only points at them
  // (see ConvertedSamples), so freeing the chunk never frees a sample buffer.
  std::vector<Uint8> samples;
};

struct SoundState {
  bool open = false;                        // the device is open
  int rate = 0, channels = 0;               // its format (samples are 16-bit)
  Uint16 format = 0;
  std::vector<int16_t> defaultSamples;      // kept alive for the default chunk, which does not copy them
  LoadedSound defaultSound{nullptr, DEFAULT_SOUND_US, {}};  // played for a file that cannot be loaded
  std::map<std::string, LoadedSound> byPath;  // by the path asked for
};
SoundState gSound;

// How long `bytes` of samples in the device's format play.
int64_t LengthUs(size_t bytes) {
  const int64_t bytesPerSecond = int64_t(gSound.rate) * gSound.channels * (SDL_AUDIO_BITSIZE(gSound.format) / 8);
  return bytesPerSecond > 0 ? int64_t(bytes) * 1000000 / bytesPerSecond : 0;
}

// Reads a WAV file and converts its samples to the device's format into `samples`, as Mix_LoadWAV_RW would,
// but into a buffer of our own. SDL2_mixer 2.8 shrinks its converted buffer with SDL_realloc(buffer,
// converted length); when the file holds less than one sample frame that length is 0, SDL 2.32 hands a
// size of 0 on to the C library's realloc, which frees the buffer and returns null, and the mixer, taking
// the null for a failed shrink, keeps the freed buffer in the chunk for Mix_FreeChunk to free again. Here
// the mixer never owns a sample buffer, so no release of it can free one twice. An empty result (no whole
// frame) is a sound that plays nothing for no time, as the silent path measures it. Closes the file.
bool ConvertedSamples(SDL_RWops* file, std::vector<Uint8>* samples, std::string* problem) {
  SDL_AudioSpec spec;
  Uint8* wav = nullptr;
  Uint32 wavBytes = 0;
  if (SDL_LoadWAV_RW(file, 1, &spec, &wav, &wavBytes) == nullptr) {
    *problem = SDL_GetError();
    return false;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, gSound.format, Uint8(gSound.channels),
                        gSound.rate) < 0) {
    *problem = SDL_GetError();
    SDL_FreeWAV(wav);
    return false;
  }
  // Whole frames only, as the mixer takes them.
  const Uint32 frameBytes = Uint32(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
  const Uint32 wholeBytes = frameBytes > 0 ? wavBytes - wavBytes % frameBytes : 0;
  // SDL converts in place in a buffer len_mult times the input, and counts its bytes in an int.
  if (int64_t(wholeBytes) * std::max(cvt.len_mult, 1) > INT32_MAX) {
    *problem = "its samples would take more than 2 GB once converted";
    SDL_FreeWAV(wav);
    return false;
  }
  samples->clear();
  if (wholeBytes == 0) {
    SDL_FreeWAV(wav);
    return true;
  }
  samples->assign(size_t(wholeBytes) * size_t(std::max(cvt.len_mult, 1)), 0);
  SDL_memcpy(samples->data(), wav, wholeBytes);
  SDL_FreeWAV(wav);
  cvt.len = int(wholeBytes);
  cvt.buf = samples->data();
  if (SDL_ConvertAudio(&cvt) < 0) {
    *problem = SDL_GetError();
    samples->clear();
    return false;
  }
  samples->resize(size_t(std::max(cvt.len_cvt, 0)));
  samples->shrink_to_fit();
  return true;
}

const LoadedSound& SoundFor(const std::string& path) {
  auto found = gSound.byPath.find(path);
  if (found != gSound.byPath.end()) return found->second;
  // Both ways check the file as OpenSoundFile does before SDL reads it, and refuse the same files.
  LoadedSound sound;
  std::string problem;
  bool loaded = false;
  if (gSound.open) {
    if (SDL_RWops* file = OpenSoundFile(path, &problem)) loaded = ConvertedSamples(file, &sound.samples, &problem);
  } else {
    sound.lengthUs = WavLengthUs(path, &problem);
    loaded = sound.lengthUs >= 0;
  }
  if (!loaded) {
    std::fprintf(stderr, "zampo: cannot play %s (%s): the default sound plays instead\n", path.c_str(),
                 problem.c_str());
    return gSound.byPath[path] = gSound.defaultSound;
  }
  // The samples are moved into their place in the map before the chunk points at them, and the map's
  // entries never move.
  LoadedSound& kept = gSound.byPath[path] = std::move(sound);
  if (gSound.open) {
    kept.lengthUs = LengthUs(kept.samples.size());
    if (!kept.samples.empty()) kept.chunk = Mix_QuickLoad_RAW(kept.samples.data(), Uint32(kept.samples.size()));
  }
  return kept;
}

}  // namespace

namespace platform {

void SdlOpenAudio() {
  gSound.defaultSound = {nullptr, DEFAULT_SOUND_US, {}};
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    std::fprintf(stderr, "zampo: no audio device (%s): the game plays silently\n", Mix_GetError());
    return;
  }
  gSound.open = true;
  int channels = 0;
  Mix_QuerySpec(&gSound.rate, &gSound.format, &channels);
  gSound.channels = channels;
  Mix_AllocateChannels(1);
  // The default sound is made here in the device's own format: Mix_OpenAudio keeps 16-bit samples and
  // may change only the rate and the channel count.
  gSound.defaultSamples = DefaultSoundSamples(gSound.rate, gSound.channels);
  gSound.defaultSound.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(gSound.defaultSamples.data()),
                                                Uint32(gSound.defaultSamples.size() * sizeof(int16_t)));
  if (gSound.defaultSound.chunk != nullptr) gSound.defaultSound.lengthUs = LengthUs(gSound.defaultSound.chunk->alen);
}

void SdlForgetSounds() {
  if (gSound.open) Mix_HaltChannel(-1);
  for (auto& [path, sound] : gSound.byPath)
    if (sound.chunk != nullptr && sound.chunk != gSound.defaultSound.chunk) Mix_FreeChunk(sound.chunk);
  gSound.byPath.clear();
}

void SdlCloseAudio() {
  if (!SdlSilenceAudioForExit()) return;
  Mix_CloseAudio();
  gSound.open = false;
}

bool SdlSilenceAudioForExit() {
  SdlForgetSounds();
  if (!gSound.open) return false;
  // Freed, and so taken off the mixer's channel, before the end of the process destroys the samples it
  // plays from: the mixer's thread runs on until the very end.
  if (gSound.defaultSound.chunk) Mix_FreeChunk(gSound.defaultSound.chunk);
  gSound.defaultSound.chunk = nullptr;
  return true;
}

}  // namespace platform

void SoundPlay(const std::string& path, int32_t mode) {
  if (gToolkit.window.unloaded) return;
  const int64_t start = SdlNowUs();
  const LoadedSound& sound = SoundFor(path);
  if (gSound.open && sound.chunk != nullptr) Mix_PlayChannel(0, sound.chunk, 0);
  if ((mode & SND_ASYNC) != 0) return;
  // Played to its end: the thread is held. No handler runs meanwhile, so keys pressed now wait in SDL's
  // queue and are handled after the sound, none lost; only the quit is taken at once.
  const int64_t end = start + sound.lengthUs;
  if (!SdlHoldUnlessQuit(end)) return;
  // The mixer may still be draining its last buffer; do not wait on it for long.
  while (gSound.open && Mix_Playing(0) && SdlNowUs() < end + 100000)
    if (!SdlHoldUnlessQuit(SdlNowUs() + 1000)) return;
}
