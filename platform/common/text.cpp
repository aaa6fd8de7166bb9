#include "platform/common/text.h"

#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include "platform/common/system.h"

namespace platform {

struct TextFont {
  TTF_Font* ttf = nullptr;
  std::string file;
  int pixels = 0;
  int ascent = 0;
};

namespace {

struct FontState {
  bool warned = false;                                      // the missing-face line was written
  std::map<std::string, std::string> fileOfFace;            // lower-case face -> file ("" if none)
  std::map<std::pair<std::string, int>, std::unique_ptr<TextFont>> open;  // (file, pixels) -> font
  // At the end of the program, so that a leak checker sees only what was really lost.
  ~FontState() {
    CloseFonts();
    if (TTF_WasInit()) TTF_Quit();
  }
};
FontState gFonts;

bool SetUp() {
  // Looked at each time, not once: the end of a run (the SDL backend's close) quits the renderer, and a
  // process may run the window again after it (the backend's tests run the program once per case).
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    std::fprintf(stderr, "zampo: cannot start the font renderer: %s\n", TTF_GetError());
    return false;
  }
  return true;
}

// The face itself if it is installed, else the system's stand-in for it.
std::string FileOfFace(const std::string& face) {
  std::string key = face;
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  auto found = gFonts.fileOfFace.find(key);
  if (found != gFonts.fileOfFace.end()) return found->second;
  bool exact = false;
  const std::string file = FontFileOfFace(face, &exact);
  gFonts.fileOfFace[key] = file;
  return file;
}

// Windows places a line of a label by the face's Windows ascent (usWinAscent of its OS/2 table, scaled to
// the pixel size and rounded), and the game's label boxes are sized for it: 29 pixels for 18 points,
// 25 for 15.75, 13 for 6.75. SDL_ttf's own ascent comes from other metrics (19 instead of 24 pixels for
// Tahoma at 18 points), which would cut accented capitals at the top of the box and leave the bottom
// empty; so the Windows ascent is read from the face itself where it has one. The file is read through SDL,
// as SDL_ttf reads it: FreeType's own opening takes a path in the system's narrow encoding, which on
// Windows is no UTF-8.
int WindowsAscent(const std::string& file, int pixels, int fallback) {
  size_t bytes = 0;
  void* data = SDL_LoadFile(file.c_str(), &bytes);
  if (data == nullptr) return fallback;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    SDL_free(data);
    return fallback;
  }
  int ascent = fallback;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, static_cast<const FT_Byte*>(data), FT_Long(bytes), 0, &face) == 0) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->usWinAscent > 0 && face->units_per_EM > 0)
      ascent = int(std::lround(double(os2->usWinAscent) * pixels / face->units_per_EM));
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  SDL_free(data);
  return ascent;
}

// The code points of a UTF-8 text; a byte that starts no valid sequence stands for itself.
std::vector<Uint32> CodePoints(const std::string& utf8) {
  std::vector<Uint32> out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    Uint32 c = extra == 0 ? b : b & (0x3F >> extra);
    bool valid = i + size_t(extra) < utf8.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const unsigned char n = static_cast<unsigned char>(utf8[i + size_t(k)]);
      valid = (n & 0xC0) == 0x80;
      c = (c << 6) | (n & 0x3F);
    }
    if (!valid) {
      out.push_back(b);
      ++i;
    } else {
      out.push_back(c);
      i += size_t(extra) + 1;
    }
  }
  return out;
}

// SDL_ttf puts the baseline of a rendered line at its ascent, but grows the image upward (and downward)
// by the amount any glyph reaches beyond the face's ascent (descent). The growth at the top follows from
// the glyphs' metrics; checked against the image height, with the height itself as the fallback.
int BaselineRow(TTF_Font* ttf, const std::string& utf8, int imageHeight) {
  const int ascent = TTF_FontAscent(ttf), height = TTF_FontHeight(ttf);
  int above = 0, below = 0;
  for (Uint32 c : CodePoints(utf8)) {
    int minx, maxx, miny, maxy, advance;
    if (TTF_GlyphMetrics32(ttf, c, &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
    above = std::max(above, maxy - ascent);
    below = std::max(below, -miny - (height - ascent));
  }
  if (height + above + below != imageHeight) above = std::max(0, imageHeight - height - below);
  return above + ascent;
}

}  // namespace

namespace {

// The face in `file` at a pixel size, opened once and kept; null when it cannot be opened.
TextFont* OpenFont(const std::string& file, int pixels) {
  auto key = std::make_pair(file, pixels);
  auto found = gFonts.open.find(key);
  if (found != gFonts.open.end()) return found->second.get();
  TTF_Font* ttf = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixels);
  if (ttf == nullptr) {
    gFonts.open[key] = nullptr;
    return nullptr;
  }
  auto font = std::make_unique<TextFont>();
  font->ttf = ttf;
  font->file = file;
  font->pixels = pixels;
  font->ascent = WindowsAscent(file, pixels, TTF_FontAscent(ttf));
  TextFont* result = font.get();
  gFonts.open[key] = std::move(font);
  return result;
}

}  // namespace

TextFont* FontFor(const std::string& face, double points) {
  if (!SetUp()) return nullptr;
  const int pixels = std::max(1, int(std::lround(points * 96.0 / 72.0)));
  const std::string file = FileOfFace(face);
  TextFont* font = OpenFont(file, pixels);
  if (font == nullptr && !gFonts.warned) {
    std::fprintf(stderr, "zampo: no font for \"%s\" (%s): labels show no text\n", face.c_str(),
                 file.empty() ? "no face installed" : TTF_GetError());
    gFonts.warned = true;
  }
  return font;
}

const std::string& FontFile(const TextFont* font) { return font->file; }
int FontPixels(const TextFont* font) { return font->pixels; }
int FontAscent(const TextFont* font) { return font->ascent; }

TextImage RenderText(TextFont* font, const std::string& utf8) {
  TextImage out;
  if (font == nullptr || utf8.empty()) return out;
  SDL_Surface* s = TTF_RenderUTF8_Blended(font->ttf, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (s == nullptr) return out;
  // Blended output is ARGB8888: the alpha of each pixel is the glyph's coverage.
  out.width = s->w;
  out.height = s->h;
  out.baseline = BaselineRow(font->ttf, utf8, s->h);
  out.coverage.resize(size_t(s->w) * size_t(s->h));
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) out.coverage[size_t(y) * s->w + x] = Uint8(row[x] >> 24);
  }
  SDL_FreeSurface(s);
  return out;
}

TextImage RenderTextToFit(TextFont* font, const std::string& utf8, int maxWidth) {
  if (font == nullptr || utf8.empty()) return {};
  int width = 0, height = 0;
  if (maxWidth <= 0 || TTF_SizeUTF8(font->ttf, utf8.c_str(), &width, &height) != 0 || width <= maxWidth)
    return RenderText(font, utf8);
  // Widths grow about in step with the size: start near the size that fits, then step down.
  const int smallest = std::max(1, (font->pixels + 1) / 2);
  for (int pixels = std::min(font->pixels - 1, font->pixels * maxWidth / width + 1); pixels >= smallest; --pixels) {
    TextFont* smaller = OpenFont(font->file, pixels);
    if (smaller == nullptr) break;
    if (TTF_SizeUTF8(smaller->ttf, utf8.c_str(), &width, &height) == 0 && width <= maxWidth)
      return RenderText(smaller, utf8);
  }
  return RenderText(font, utf8);
}

void CloseFonts() {
  for (auto& [key, font] : gFonts.open)
    if (font) TTF_CloseFont(font->ttf);
  gFonts.open.clear();
}

}  // namespace platform
