// BMP pictures: SDL's loader reads every kind of BMP (any depth, palettes, RLE, top-down); the size the
// file declares is checked first, because SDL allocates what the header asks for before it reads a pixel.
// Names match whatever their case, and only regular files are opened, as for the sounds.
#include <SDL.h>

#include <cstdio>
#include <memory>


#include "platform/common/asset_files.h"
#include "platform/common/toolkit.h"

namespace platform {

namespace {

constexpr int64_t MAX_PICTURE_SIDE = 4096;

// Reads the declared width and height from the header of the open file. False, with the reason, if the file
// is no BMP or declares a size we refuse.
bool CheckHeader(std::FILE* f, const std::string& path, std::string* reason) {
  unsigned char h[26] = {};
  const size_t got = std::fread(h, 1, sizeof h, f);
  if (got < 18 || h[0] != 'B' || h[1] != 'M') {
    *reason = path + " is not a BMP file";
    return false;
  }
  const int32_t infoSize = int32_t(Le32(h + 14));
  int64_t width = 0, height = 0;
  if (infoSize == 12 && got >= 22) {  // the old core header: 16-bit sizes
    width = Le16(h + 18);
    height = Le16(h + 20);
  } else if (infoSize >= 40 && got >= 26) {
    width = int32_t(Le32(h + 18));
    height = int32_t(Le32(h + 22));
    if (height < 0) height = -height;  // a negative height marks a top-down picture
  } else {
    *reason = path + " has a BMP header of an unknown kind";
    return false;
  }
  if (width <= 0 || height <= 0 || width > MAX_PICTURE_SIDE || height > MAX_PICTURE_SIDE) {
    *reason = path + " declares " + std::to_string(width) + " x " + std::to_string(height) +
              " pixels; a picture must be 1 to " + std::to_string(MAX_PICTURE_SIDE) + " pixels each way";
    return false;
  }
  return true;
}

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

}  // namespace

}  // namespace platform

using namespace platform;

PictureId PictureLoad(const std::string& path, std::string* error) {
  std::string file = FindFileAnyCase(path);
  if (file.empty()) file = path;  // missing: the reason names the path asked for
  int64_t bytes = 0, modified = 0;
  const bool known = RegularFileStamp(file, &bytes, &modified);
  if (known) {
    for (const Toolkit::PictureSource& s : gToolkit.pictureSources)
      if (s.path == path && s.size == bytes && s.modified == modified) return s.picture;
  }

  std::string reason;
  std::FILE* f = OpenRegularFile(file, &reason);
  if (f == nullptr) {
    if (error) *error = "cannot open " + file + ": " + reason;
    return 0;
  }
  if (!CheckHeader(f, file, &reason)) {
    std::fclose(f);
    if (error) *error = reason;
    return 0;
  }
  std::rewind(f);
  // SDL reads the file already opened and checked, not whatever the path names by then.
  SDL_RWops* stream = SDL_RWFromFP(f, SDL_TRUE);
  if (stream == nullptr) std::fclose(f);
  SurfacePtr loaded(stream ? SDL_LoadBMP_RW(stream, 1) : nullptr);
  SurfacePtr pixels(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_XRGB8888, 0) : nullptr);
  if (!pixels) {
    if (error) *error = "cannot read " + file + ": " + SDL_GetError();
    return 0;
  }
  // Every pixel opaque and in the surfaces' format: whatever alpha the file carried is dropped.
  Image image;
  image.Resize(pixels->w, pixels->h, 0);
  for (int y = 0; y < pixels->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels->pixels) + y * pixels->pitch);
    for (int x = 0; x < pixels->w; ++x) image.pixels[size_t(y) * image.width + x] = row[x] & 0x00FFFFFF;
  }
  gToolkit.pictures.push_back(std::move(image));
  const PictureId picture = int(gToolkit.pictures.size());
  if (known) gToolkit.pictureSources.push_back({path, bytes, modified, picture});
  return picture;
}
