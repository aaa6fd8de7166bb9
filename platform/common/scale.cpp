#include "platform/common/scale.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace platform {

int WholeScale(double desktop, int usableW, int usableH, int pictureW, int pictureH) {
  int scale = 1;
  if (desktop >= 1) scale = int(std::min<double>(std::floor(desktop + 0.5), MAX_SCALE));
  while (scale > 1 && (int64_t(pictureW) * scale > usableW || int64_t(pictureH) * scale > usableH)) --scale;
  return scale;
}

int DesktopScale(double xftDpi, const std::string& gdkScale, int usableW, int usableH, int pictureW, int pictureH) {
  char* end = nullptr;
  errno = 0;
  const long gdk = gdkScale.empty() ? 0 : std::strtol(gdkScale.c_str(), &end, 10);
  const bool whole = !gdkScale.empty() && errno == 0 && *end == '\0' && gdk >= 1;
  const double desktop = whole ? double(std::min<long>(gdk, MAX_SCALE)) : xftDpi / 96.0;
  return WholeScale(desktop, usableW, usableH, pictureW, pictureH);
}

int UnitsFor(int pixels, double perUnit) {
  if (pixels <= 0) return 0;
  if (!(perUnit >= 1.0 / 120 && perUnit <= 120)) return pixels;  // no scale an output has: as X11 counts
  // The scale in 120ths, n; u units are u n / 120 pixels, a whole number when u is a multiple of `step`.
  const int64_t n = std::llround(perUnit * 120);
  const int64_t step = 120 / std::gcd(n, int64_t(120));
  const int64_t units = (int64_t(pixels) * 120 + n - 1) / n;
  return int((units + step - 1) / step * step);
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

// ---- The picture filling the screen -------------------------------------------------------------------------

namespace {

// The taps of `out` output pixels reading a line of n picture pixels, each first made `k` pixels: the
// centre of output pixel o lies at u = (o + 1/2) * kn / out - 1/2 on the enlarged line, between its pixels
// floor(u) and floor(u) + 1. In whole numbers, so that a whole scale comes out exact.
std::vector<FilterTap> TapsOf(int out, int n, int k) {
  std::vector<FilterTap> taps(size_t(std::max(0, out)));
  const int64_t enlarged = int64_t(k) * n, den = 2 * int64_t(out);
  for (int o = 0; o < out; ++o) {
    const int64_t num = (2 * int64_t(o) + 1) * enlarged - out;  // u * den; never below 0, as kn >= out
    int64_t first = num / den;
    uint32_t weight = uint32_t(((num % den) * 256 + out) / den);
    if (weight == 256) {  // as good as on the next enlarged pixel
      ++first;
      weight = 0;
    }
    first = std::min(first, enlarged - 1);
    const int64_t next = std::min(first + 1, enlarged - 1);
    // Two enlarged pixels of the same picture pixel mix to its own colour: no weight to carry.
    if (next / k == first / k) weight = 0;
    taps[size_t(o)] = {int(first / k), weight};
  }
  return taps;
}

// a and b mixed, weight 256ths of b; exact when weight is 0 or the two are alike.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const uint32_t rb = (((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8) & 0xFF00FF;
  const uint32_t g = (((a & 0x00FF00) * keep + (b & 0x00FF00) * weight) >> 8) & 0x00FF00;
  return rb | g;
}

// The output pixels [first, end) of a line whose taps read something of the picture's pixels [from, to).
void SpanOf(const std::vector<FilterTap>& taps, int from, int to, int* first, int* end) {
  const auto begin = taps.begin();
  *first = int(std::partition_point(begin, taps.end(), [&](const FilterTap& t) {
                 return t.from + (t.weight > 0 ? 1 : 0) < from;
               }) - begin);
  *end = int(std::partition_point(begin, taps.end(), [&](const FilterTap& t) { return t.from < to; }) - begin);
}

}  // namespace

FilledFit FitPicture(int screenW, int screenH, int pictureW, int pictureH) {
  FilledFit fit;
  fit.pictureW = pictureW;
  fit.pictureH = pictureH;
  if (pictureW <= 0 || pictureH <= 0) return fit;
  int w = pictureW, h = pictureH;
  if (int64_t(screenW) * pictureH <= int64_t(screenH) * pictureW) {  // the width decides
    w = screenW;
    h = int((2 * int64_t(pictureH) * screenW + pictureW) / (2 * int64_t(pictureW)));
  } else {
    h = screenH;
    w = int((2 * int64_t(pictureW) * screenH + pictureH) / (2 * int64_t(pictureH)));
  }
  if (w < pictureW || h < pictureH) {
    // Nothing to enlarge: the picture as the window shows it at scale 1.
    const PictureLayout at = LayoutPicture(screenW, screenH, pictureW, pictureH, 1);
    w = pictureW;
    h = pictureH;
    fit.place = {at.left, at.top, w, h};
  } else {
    fit.place = {(screenW - w) / 2, (screenH - h) / 2, w, h};
  }
  fit.scale = std::max((w + pictureW - 1) / pictureW, (h + pictureH - 1) / pictureH);
  fit.columns = TapsOf(w, pictureW, fit.scale);
  fit.rows = TapsOf(h, pictureH, fit.scale);
  return fit;
}

bool IsWholeScale(const FilledFit& fit) {
  return fit.place.w == fit.scale * fit.pictureW && fit.place.h == fit.scale * fit.pictureH;
}

Rect FilteredRect(const FilledFit& fit, const Rect& r) {
  const Rect in = Intersect(r, {0, 0, fit.pictureW, fit.pictureH});
  if (in.Empty()) return {};
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  SpanOf(fit.columns, in.x, in.Right(), &x0, &x1);
  SpanOf(fit.rows, in.y, in.Bottom(), &y0, &y1);
  return {fit.place.x + x0, fit.place.y + y0, x1 - x0, y1 - y0};
}

Rect FilterRect(const PixelView& screen, FilledFit& fit, const Image& picture, const Rect& r) {
  if (picture.width != fit.pictureW || picture.height != fit.pictureH || screen.pixels == nullptr) return {};
  const Rect on = Intersect(FilteredRect(fit, r), {0, 0, screen.width, screen.height});
  if (on.Empty()) return {};
  const int x0 = on.x - fit.place.x;
  const size_t width = size_t(on.w);

  // A picture row filtered across the output columns; each output row mixes one or two of them, and the
  // output rows that follow one another mostly read the same ones again.
  fit.acrossRow[0] = fit.acrossRow[1] = -1;
  auto across = [&](int y) -> const uint32_t* {
    const int slot = y & 1;  // the two rows an output row reads are neighbours, never in the same slot
    std::vector<uint32_t>& line = fit.across[slot];
    if (line.size() < width) line.resize(width);
    if (fit.acrossRow[slot] != y) {
      fit.acrossRow[slot] = y;
      const uint32_t* in = picture.pixels.data() + size_t(y) * size_t(picture.width);
      const FilterTap* tap = fit.columns.data() + x0;
      for (size_t i = 0; i < width; ++i, ++tap)
        line[i] = tap->weight == 0 ? in[tap->from] : Mix(in[tap->from], in[tap->from + 1], tap->weight);
    }
    return line.data();
  };

  for (int y = on.y; y < on.Bottom(); ++y) {
    const FilterTap& tap = fit.rows[size_t(y - fit.place.y)];
    uint32_t* out = screen.pixels + size_t(y) * size_t(screen.pitch) + size_t(on.x);
    const uint32_t* a = across(tap.from);
    if (tap.weight == 0) {
      std::memcpy(out, a, width * sizeof(uint32_t));
      continue;
    }
    const uint32_t* b = across(tap.from + 1);
    for (size_t i = 0; i < width; ++i) out[i] = Mix(a[i], b[i], tap.weight);
  }
  return on;
}

}  // namespace platform
