// The window image, composed from the window's background, its labels and its visible surfaces with their
// own labels. Both backends compose through here: the SDL backend into its window surface, the headless
// one into an image in memory.
#include <algorithm>
#include <chrono>

#include "platform/common/toolkit.h"

namespace platform {

namespace {

uint32_t Blend(uint32_t under, uint32_t over, uint32_t coverage) {
  const uint32_t keep = 255 - coverage;
  auto channel = [&](int shift) {
    const uint32_t a = (over >> shift) & 0xFF, b = (under >> shift) & 0xFF;
    return ((a * coverage + b * keep + 127) / 255) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

int AlignOffset(Align align, int boxWidth, int textWidth) {
  switch (align) {
    case Align::Left: return 0;
    case Align::Centre: return (boxWidth - textWidth) >> 1;  // floor, also for text wider than the box
    case Align::Right: return boxWidth - textWidth;
  }
  return 0;
}

// The width the label's text may take, aligned in its box, without running under an opaque label that
// lies on top of it (an earlier one of the same container): the boxes of the score line overlap, and a
// text that reaches under its neighbour loses its first or last letters there.
int RoomForText(const LabelRec& l, const std::vector<int>& siblings) {
  const int self = int(&l - gToolkit.labels.data());
  int lo = l.box.x, hi = l.box.Right();
  for (int i : siblings) {
    if (i == self) break;  // the rest lie beneath it
    const LabelRec& o = gToolkit.labels[size_t(i)];
    if (!o.visible || !o.opaque || o.box.y >= l.box.Bottom() || o.box.Bottom() <= l.box.y) continue;
    if (o.box.x <= lo && o.box.Right() > lo)
      lo = std::min(hi, o.box.Right());
    else if (o.box.Right() >= hi && o.box.x < hi)
      hi = std::max(lo, o.box.x);
  }
  switch (l.align) {
    case Align::Left: return hi - l.box.x;
    case Align::Right: return l.box.Right() - lo;
    case Align::Centre: {
      const int centre = l.box.x + l.box.w / 2;
      return 2 * std::min(centre - lo, hi - centre);
    }
  }
  return l.box.w;
}

// Paints a label whose container's top-left corner lies at (originX, originY) of the window, clipped to
// its box, to the container's area and to r. siblings are the labels of its container, in their order.
void PaintLabel(LabelRec& l, const std::vector<int>& siblings, int originX, int originY, const Rect& containerArea,
                const Rect& r, const PixelView& screen) {
  if (!l.visible) return;
  const Rect box = Offset(l.box, originX, originY);
  const Rect clip = Intersect(Intersect(box, containerArea), r);
  if (clip.Empty()) return;
  if (l.opaque) FillRect(screen, clip, 0);
  if (!l.renderedValid) {
    // The only place text is rendered: once per change of text, at the first composition after it.
    l.rendered = RenderTextToFit(l.font, l.text, RoomForText(l, siblings));
    l.renderedValid = true;
    ++gToolkit.stats.textRenders;
  }
  const TextImage& t = l.rendered;
  if (t.width == 0) return;
  const int tx = box.x + AlignOffset(l.align, box.w, t.width);
  const int ty = box.y + FontAscent(l.font) - t.baseline;
  const Rect ink = Intersect({tx, ty, t.width, t.height}, clip);
  const uint32_t colour = PixelOf(l.colour);
  for (int y = ink.y; y < ink.Bottom(); ++y) {
    const uint8_t* cov = t.coverage.data() + size_t(y - ty) * t.width + (ink.x - tx);
    uint32_t* out = screen.pixels + size_t(y) * screen.pitch + ink.x;
    for (int x = 0; x < ink.w; ++x) {
      if (cov[x] == 255)
        out[x] = colour;
      else if (cov[x] != 0)
        out[x] = Blend(out[x], colour, cov[x]);
    }
  }
}

void ComposeOne(const Rect& r, const PixelView& screen) {
  Toolkit& tk = gToolkit;
  // Surfaces are opaque: beneath the topmost one that covers r whole, nothing needs painting.
  int bottom = int(tk.surfaces.size()) - 1;
  int cover = -1;
  for (int i = 0; i <= bottom; ++i) {
    const SurfaceRec& s = tk.surfaces[size_t(i)];
    if (s.visible && Contains(s.box, r)) {
      cover = i;
      break;
    }
  }
  if (cover >= 0) {
    bottom = cover;
  } else {
    FillRect(screen, r, tk.window.background);
    const Rect window = WindowArea();
    for (auto it = tk.window.labels.rbegin(); it != tk.window.labels.rend(); ++it)
      PaintLabel(tk.labels[size_t(*it)], tk.window.labels, 0, 0, window, r, screen);
  }
  // From the bottom up: an earlier control lies on top of a later one.
  for (int i = bottom; i >= 0; --i) {
    SurfaceRec& s = tk.surfaces[size_t(i)];
    if (!s.visible) continue;
    const Rect part = Intersect(s.box, r);
    if (part.Empty()) continue;
    CopyImageTo(screen, part, s.image, s.box.x, s.box.y);
    for (auto it = s.labels.rbegin(); it != s.labels.rend(); ++it)
      PaintLabel(tk.labels[size_t(*it)], s.labels, s.box.x, s.box.y, s.box, part, screen);
  }
}

}  // namespace

void ComposeRects(const std::vector<Rect>& rects, const PixelView& screen) {
  if (rects.empty() || screen.pixels == nullptr) return;
  const auto start = std::chrono::steady_clock::now();
  const Rect area = Intersect(WindowArea(), {0, 0, screen.width, screen.height});
  for (const Rect& given : rects) {
    const Rect r = Intersect(given, area);
    if (r.Empty()) continue;
    ComposeOne(r, screen);
    ++gToolkit.stats.rects;
    gToolkit.stats.pixels += r.Area();
  }
  ++gToolkit.stats.calls;
  gToolkit.stats.nanoseconds +=
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace platform
