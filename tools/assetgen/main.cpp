// zampo_assetgen FOLDER: writes every picture and sound of the game into FOLDER.
// zampo_assetgen --icons FOLDER: writes the desktop's icons, zampo-16.png to zampo-256.png, into FOLDER.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "shared/asset_names.h"
#include "shared/icon.h"
#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/png.h"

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

// The sizes of the icon theme's folders that menus and task bars look in.
constexpr int ICON_SIZES[] = {16, 32, 48, 64, 128, 256};

int WriteIcons(const std::string& folder) {
  bool ok = true;
  for (int size : ICON_SIZES) {
    std::vector<uint32_t> icon(size_t(size) * size_t(size));
    DrawZampoIcon(size, icon.data());
    const std::string path = folder + "/zampo-" + std::to_string(size) + ".png";
    if (!WritePng(path, size, size, icon.data())) {
      std::fprintf(stderr, "zampo_assetgen: cannot write %s\n", path.c_str());
      ok = false;
    }
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) return WriteIcons(argv[2]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER | --icons FOLDER\n", argv[0]);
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
