// The Linux half's fonts: faces found through fontconfig, Wine's metric-compatible faces among them.
#include <fontconfig/fontconfig.h>
#include <strings.h>
#include <sys/stat.h>

#include "platform/common/system.h"

namespace platform {

namespace {

// Debian's fonts-wine carries a metric-compatible Tahoma here, in a folder fontconfig does not index.
constexpr const char* WINE_FONT_DIR = "/usr/share/wine/fonts";
constexpr const char* FALLBACK_FACE = "DejaVu Sans";

struct Fontconfig {
  bool ready = false;
  // At the end of the program, so that a leak checker sees only what was really lost.
  ~Fontconfig() {
    if (ready) FcFini();
  }
};
Fontconfig gFontconfig;

bool SetUp() {
  if (gFontconfig.ready) return true;
  if (!FcInit()) return false;
  struct stat st;
  if (stat(WINE_FONT_DIR, &st) == 0 && S_ISDIR(st.st_mode))
    FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(WINE_FONT_DIR));
  gFontconfig.ready = true;
  return true;
}

// The file of the installed face that fontconfig finds for `face`; *exact tells whether its family name
// is the one asked for (fontconfig always answers with something).
std::string MatchFace(const std::string& face, bool* exact) {
  *exact = false;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return {};
  std::string file;
  FcChar8* value = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch) file = reinterpret_cast<char*>(value);
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i)
    if (strcasecmp(reinterpret_cast<char*>(value), face.c_str()) == 0) *exact = true;
  FcPatternDestroy(match);
  return file;
}

}  // namespace

// The face itself if it is installed, else DejaVu Sans, else whatever fontconfig finds closest.
std::string FontFileOfFace(const std::string& face, bool* exact) {
  *exact = false;
  if (!SetUp()) return {};
  const std::string closest = MatchFace(face, exact);
  if (*exact) return closest;
  bool fallbackExact = false;
  const std::string fallback = MatchFace(FALLBACK_FACE, &fallbackExact);
  return fallbackExact ? fallback : closest;
}

}  // namespace platform
