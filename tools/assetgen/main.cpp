// zampo_assetgen FOLDER: writes every picture and sound of the game into FOLDER.
// zampo_assetgen --icons FOLDER: writes the desktop's icons, zampo-16.png to zampo-256.png, into FOLDER.
// zampo_assetgen --windows-icon FILE: writes the same icons as one Windows icon file, the program's icon.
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

void Put16(std::vector<uint8_t>& out, unsigned v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// An ICO file whose images are PNG files, which Windows takes at every size since Vista: the directory
// (six bytes, then sixteen an image), then the images. A size of 256 is written as 0.
int WriteWindowsIcon(const std::string& path) {
  std::vector<std::vector<uint8_t>> images;
  for (int size : ICON_SIZES) {
    std::vector<uint32_t> icon(size_t(size) * size_t(size));
    DrawZampoIcon(size, icon.data());
    images.push_back(PngBytes(size, size, icon.data()));
  }
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, 1);  // an icon, not a cursor
  Put16(out, unsigned(images.size()));
  uint32_t at = uint32_t(6 + 16 * images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const int size = ICON_SIZES[i];
    out.push_back(uint8_t(size % 256));
    out.push_back(uint8_t(size % 256));
    out.insert(out.end(), {0, 0});  // no palette, reserved
    Put16(out, 1);                  // planes
    Put16(out, 32);                 // bits a pixel
    Put32(out, uint32_t(images[i].size()));
    Put32(out, at);
    at += uint32_t(images[i].size());
  }
  for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
  std::FILE* file = std::fopen(path.c_str(), "wb");
  const bool written = file != nullptr && std::fwrite(out.data(), 1, out.size(), file) == out.size();
  if (file == nullptr || std::fclose(file) != 0 || !written) {
    std::fprintf(stderr, "zampo_assetgen: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) return WriteIcons(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--windows-icon") == 0) return WriteWindowsIcon(argv[2]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER | --icons FOLDER | --windows-icon FILE\n", argv[0]);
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
