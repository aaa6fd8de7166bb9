// Muting the SDL backend's sound. The mixer goes on playing at no volume, so a sound played to its end
// still holds the game for its whole length and the pace of the game never changes.
#include <SDL_mixer.h>

#include "platform/platform.h"

void SoundSetMuted(bool muted) { Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME); }
