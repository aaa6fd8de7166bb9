// The browser half's fonts: the page has no installed faces to ask for, so the labels' face comes in the
// program's data, beside the pictures (tahoma.ttf, Wine's metric twin of Tahoma, the face the game's labels
// are laid out for). It stands in for any other face asked for.
#include <strings.h>

#include "platform/common/system.h"
#include "platform/platform.h"

namespace platform {

namespace {
constexpr const char* SHIPPED_FACE = "Tahoma";
constexpr const char* SHIPPED_FILE = "tahoma.ttf";
}  // namespace

std::string FontFileOfFace(const std::string& face, bool* exact) {
  const std::string file = FindFileAnyCase(GameFilePath(SHIPPED_FILE));
  *exact = !file.empty() && strcasecmp(face.c_str(), SHIPPED_FACE) == 0;
  return file;
}

}  // namespace platform
