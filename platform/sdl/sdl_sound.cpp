// The SDL backend's sound: SDL_mixer on one channel, so a new sound stops the one playing. Each file is
// loaded once and kept. Without an audio device the game plays silently but keeps the sounds' timing,
// because a sound played to its end holds the game for its length.
#include <SDL.h>
#include <SDL_mixer.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <map>

#include "platform/common/asset_files.h"
#include "platform/common/toolkit.h"
#include "platform/sdl/sdl_backend.h"

using namespace platform;

namespace {

struct LoadedSound {
  Mix_Chunk* chunk = nullptr;  // null while there is no device
  int64_t lengthUs = 0;
};

struct SoundState {
  bool open = false;                        // the device is open
  int rate = 0, channels = 0;               // its format (samples are 16-bit)
  Uint16 format = 0;
  std::vector<int16_t> defaultSamples;      // kept alive for the default chunk, which does not copy them
  LoadedSound defaultSound{nullptr, DEFAULT_SOUND_US};  // played for a file that cannot be loaded
  std::map<std::string, LoadedSound> byPath;  // by the path asked for
};
SoundState gSound;

int64_t ChunkLengthUs(const Mix_Chunk* chunk) {
  const int64_t bytesPerSecond = int64_t(gSound.rate) * gSound.channels * (SDL_AUDIO_BITSIZE(gSound.format) / 8);
  return bytesPerSecond > 0 ? int64_t(chunk->alen) * 1000000 / bytesPerSecond : 0;
}

const LoadedSound& SoundFor(const std::string& path) {
  auto found = gSound.byPath.find(path);
  if (found != gSound.byPath.end()) return found->second;
  // Both ways check the file as OpenSoundFile does before SDL reads it, and refuse the same files.
  LoadedSound sound;
  std::string problem;
  bool loaded = false;
  if (gSound.open) {
    if (SDL_RWops* file = OpenSoundFile(path, &problem)) {
      sound.chunk = Mix_LoadWAV_RW(file, 1);
      loaded = sound.chunk != nullptr;
      if (loaded)
        sound.lengthUs = ChunkLengthUs(sound.chunk);
      else
        problem = Mix_GetError();
    }
  } else {
    sound.lengthUs = WavLengthUs(path, &problem);
    loaded = sound.lengthUs >= 0;
  }
  if (!loaded) {
    std::fprintf(stderr, "zampo: cannot play %s (%s): the default sound plays instead\n", path.c_str(),
                 problem.c_str());
    sound = gSound.defaultSound;
  }
  return gSound.byPath[path] = sound;
}

}  // namespace

namespace platform {

void SdlOpenAudio() {
  gSound.defaultSound = {nullptr, DEFAULT_SOUND_US};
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
  if (gSound.defaultSound.chunk != nullptr) gSound.defaultSound.lengthUs = ChunkLengthUs(gSound.defaultSound.chunk);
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
