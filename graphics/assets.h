// The asset files (beside the program, or in the install's data folder), and sound playback (module basSetUp).
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "shared/asset_names.h"

// Loads a picture of the game by file name (LEVEL_MODIFIED, "level1.bmp"), found by GameFilePath. A picture
// that cannot be loaded ends the program in order with a message that names the file.
PictureId LoadGamePicture(const char* name);

// Plays the sound of that name (SOUND_DOT, "eatpill"), found by GameFilePath: SND_SYNC (0) waits for its end,
// SND_ASYNC (1) returns at once.
void PlaySound(const std::string& name, int32_t mode);
