#include "graphics/assets.h"

PictureId LoadGamePicture(const char* name) {
  const std::string path = GameFilePath(name);
  std::string reason;
  const PictureId picture = PictureLoad(path, &reason);
  // Without its pictures the game cannot draw a board: end in order. The reason names the file.
  if (picture == 0) PlatformFatal(reason);
  return picture;
}

void PlaySound(const std::string& name, int32_t mode) {
  // The path goes to the platform as UTF-8 text; the mode is its flags word, unchanged.
  SoundPlay(GameFilePath(name + ".wav"), mode);
}
