// zampo_assetgen FOLDER: writes every picture and sound of the game into FOLDER.
#include <cstdio>
#include <string>

#include "tools/assetgen/assetgen.h"

namespace {

struct PictureFile {
  const char* name;
  Picture (*draw)(Theme);
  Theme theme;
};

constexpr PictureFile PICTURES[] = {
    {"level1.bmp", DrawLevelPicture, Theme::Modified},
    {"levelold.bmp", DrawLevelPicture, Theme::Original},
    {"zampopics.bmp", DrawSpriteSheet, Theme::Modified},
    {"zampopicsold.bmp", DrawSpriteSheet, Theme::Original},
};

constexpr const char* SOUNDS[] = {"startMusic", "startMusicold", "eatpill", "fruiteat",
                                  "ghosteat",   "killed",        "extralife"};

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
  for (const char* name : SOUNDS) {
    std::string path = folder + "/" + name + ".wav";
    Samples samples = MakeSound(name);
    if (samples.empty() || !WriteWav(path, samples)) {
      std::fprintf(stderr, "zampo_assetgen: cannot write %s\n", path.c_str());
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
