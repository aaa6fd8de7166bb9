#include "platform/common/scale.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

int DesktopScale(double xftDpi, const std::string& gdkScale, int usableW, int usableH, int pictureW, int pictureH) {
  int scale = 1;
  char* end = nullptr;
  errno = 0;
  const long gdk = gdkScale.empty() ? 0 : std::strtol(gdkScale.c_str(), &end, 10);
  if (!gdkScale.empty() && errno == 0 && *end == '\0' && gdk >= 1)
    scale = int(std::min<long>(gdk, MAX_SCALE));
  else if (xftDpi >= 96)
    scale = int(std::min<double>(xftDpi / 96.0, MAX_SCALE));
  while (scale > 1 && (int64_t(pictureW) * scale > usableW || int64_t(pictureH) * scale > usableH)) --scale;
  return scale;
}

PictureLayout LayoutPicture(int screenW, int screenH, int pictureW, int pictureH, int scale) {
  PictureLayout l;
  l.scale = std::max(1, scale);
  if (pictureW > 0 && pictureH > 0) l.scale = std::max(1, std::min({l.scale, screenW / pictureW, screenH / pictureH}));
  l.left = std::max(0, (screenW - pictureW * l.scale) / 2);
  l.top = std::max(0, (screenH - pictureH * l.scale) / 2);
  return l;
}

void PlaceWindow(const Rect& screen, const Rect& usable, int windowW, int windowH, int* x, int* y) {
  *x = std::max({screen.x, usable.x, screen.x + (screen.w - windowW) / 2});
  *y = std::max({screen.y, usable.y, screen.y + (screen.h - windowH) / 2});
}

Rect ScaledRect(const PictureLayout& layout, const Rect& r) {
  return {layout.left + r.x * layout.scale, layout.top + r.y * layout.scale, r.w * layout.scale, r.h * layout.scale};
}

Rect ScaleRect(const PixelView& screen, const PictureLayout& layout, const Image& picture, const Rect& r) {
  const int k = layout.scale;
  // Only whole picture pixels whose blocks lie wholly on the screen: a block is never cut in two.
  Rect from = Intersect(r, picture.Area());
  const Rect fits{0, 0, std::max(0, (screen.width - layout.left) / k), std::max(0, (screen.height - layout.top) / k)};
  from = Intersect(from, fits);
  if (from.Empty() || screen.pixels == nullptr) return {};
  const Rect to = ScaledRect(layout, from);
  for (int y = from.y; y < from.Bottom(); ++y) {
    const uint32_t* in = picture.pixels.data() + size_t(y) * picture.width + from.x;
    uint32_t* first = screen.pixels + size_t(layout.top + y * k) * screen.pitch + to.x;
    uint32_t* out = first;
    for (int x = 0; x < from.w; ++x, out += k) std::fill(out, out + k, in[x]);
    // The other rows of the blocks are the same row again.
    for (int copy = 1; copy < k; ++copy)
      std::memcpy(first + size_t(copy) * screen.pitch, first, size_t(to.w) * sizeof(uint32_t));
  }
  return to;
}

}  // namespace platform
