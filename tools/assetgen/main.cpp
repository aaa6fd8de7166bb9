// zampo_assetgen FOLDER: writes every picture and sound of the game into FOLDER.
#include <cstdio>
#include <string>

#include "shared/asset_names.h"
#include "tools/assetgen/assetgen.h"

namespace {

struct PictureFile {
  const char* name;
  Picture (*draw)(Theme);
  Theme theme;
};

constexpr PictureFile PICTURES[] = {
    {LEVEL_MODIFIED, DrawLevelPicture, Theme::Modified},
    {LEVEL_ORIGINAL, DrawLevelPicture, Theme::Original},
    {SHEET_MODIFIED, DrawSpriteSheet, Theme::Modified},
    {SHEET_ORIGINAL, DrawSpriteSheet, Theme::Original},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = true;
  for (const PictureFile& p : PICTURES) {
    std::string path = folder + "/" + p.name;
    if (!WriteBmp(path, p.draw(p.theme))) {
      std::fprintf(stderr, "zampo_assetgen: cannot write %s\n", path.c_str());
      ok = false;
    }
  }
  for (const char* name : SOUND_FILES) {
    std::string path = folder + "/" + name + ".wav";
    Samples samples = MakeSound(name);
    if (samples.empty() || !WriteWav(path, samples)) {
      std::fprintf(stderr, "zampo_assetgen: cannot write %s\n", path.c_str());
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
