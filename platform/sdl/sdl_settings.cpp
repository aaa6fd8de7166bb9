// The player's settings in the SDL backend: read once before the window opens; the window and the sound
// start from them and report the player's changes back (sdl_screen.cpp, sdl_mute.cpp).
#include "platform/common/settings.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

void KeepPlayerSettings(bool forgetFirst) {
  const platform::PlayerSettings kept = platform::StartKeepingSettings(forgetFirst);
  platform::SdlStartWindowFrom(kept);
  platform::SdlStartMuted(kept.muted);
}
