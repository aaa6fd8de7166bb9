// Muting the SDL backend's sound. The mixer goes on playing at no volume, so a sound played to its end
// still holds the game for its whole length and the pace of the game never changes. Whether it is muted is
// kept here, not by the game, so that a run starts muted when the player left it so.
#include <SDL_mixer.h>

#include "platform/common/settings.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {
bool gMuted = false;
}  // namespace

void SoundSwitchMuted() {
  gMuted = !gMuted;
  platform::SdlApplyMute();
  platform::RememberMuted(gMuted);
}

bool SoundMuted() { return gMuted; }

void platform::SdlStartMuted(bool muted) {
  gMuted = muted;
  SdlApplyMute();
}

void platform::SdlApplyMute() { Mix_MasterVolume(gMuted ? 0 : MIX_MAX_VOLUME); }
