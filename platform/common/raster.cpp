#include "platform/common/raster.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

namespace platform {

Rect Intersect(const Rect& a, const Rect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.Right(), b.Right()), y1 = std::min(a.Bottom(), b.Bottom());
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Bounds(const Rect& a, const Rect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.Right(), b.Right()) - x0, std::max(a.Bottom(), b.Bottom()) - y0};
}

bool Contains(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.Right() <= outer.Right() &&
         inner.Bottom() <= outer.Bottom();
}

Rect Offset(const Rect& r, int dx, int dy) { return {r.x + dx, r.y + dy, r.w, r.h}; }

namespace {

std::vector<std::vector<uint32_t>> gSpareBuffers;  // given back by RecycleImage
constexpr size_t MAX_SPARE_BUFFERS = 32;

}  // namespace

void Image::Resize(int w, int h, uint32_t fill) {
  width = std::max(w, 0);
  height = std::max(h, 0);
  const size_t count = size_t(width) * size_t(height);
  if (pixels.capacity() < count) {
    // The smallest spare buffer that is big enough.
    auto best = gSpareBuffers.end();
    for (auto it = gSpareBuffers.begin(); it != gSpareBuffers.end(); ++it)
      if (it->capacity() >= count && (best == gSpareBuffers.end() || it->capacity() < best->capacity())) best = it;
    if (best != gSpareBuffers.end()) {
      pixels.swap(*best);
      if (best->capacity() == 0) gSpareBuffers.erase(best);
    }
  }
  pixels.assign(count, fill);
}

void RecycleImage(Image& image) {
  if (image.pixels.capacity() > 0 && gSpareBuffers.size() < MAX_SPARE_BUFFERS)
    gSpareBuffers.push_back(std::move(image.pixels));
  image = Image{};
}

void Image::Fill(uint32_t colour) { std::fill(pixels.begin(), pixels.end(), colour); }

Rect ClipBlock(int dstW, int dstH, int x, int y, int w, int h, int srcW, int srcH, int* sx, int* sy) {
  // Offsets i into the block are kept where 0 <= x + i < dstW and 0 <= sx + i < srcW.
  const int64_t loX = std::max<int64_t>({0, -int64_t(x), -int64_t(*sx)});
  const int64_t hiX = std::min<int64_t>({w, int64_t(dstW) - x, int64_t(srcW) - *sx});
  const int64_t loY = std::max<int64_t>({0, -int64_t(y), -int64_t(*sy)});
  const int64_t hiY = std::min<int64_t>({h, int64_t(dstH) - y, int64_t(srcH) - *sy});
  if (hiX <= loX || hiY <= loY) return {};
  *sx = int(*sx + loX);
  *sy = int(*sy + loY);
  return {int(x + loX), int(y + loY), int(hiX - loX), int(hiY - loY)};
}

Rop RopFromCode(uint32_t code) {
  switch (code) {
    case SRCCOPY: return Rop::Copy;
    case SRCAND: return Rop::And;
    case SRCPAINT: return Rop::Paint;
    default: return Rop::None;
  }
}

namespace {

// One loop per operation, on pointers that never overlap (TransferBlock copies overlapping blocks aside
// first), so the compiler can do each row many pixels at a time: this is the tick's hottest loop.
void TransferRows(uint32_t* __restrict dst, int dstPitch, const uint32_t* __restrict src, int srcPitch, int w,
                  int h, Rop rop) {
  switch (rop) {
    case Rop::Copy:
      for (int row = 0; row < h; ++row, dst += dstPitch, src += srcPitch)
        std::memcpy(dst, src, size_t(w) * sizeof(uint32_t));
      break;
    case Rop::And:
      for (int row = 0; row < h; ++row, dst += dstPitch, src += srcPitch)
        for (int i = 0; i < w; ++i) dst[i] &= src[i];
      break;
    case Rop::Paint:
      for (int row = 0; row < h; ++row, dst += dstPitch, src += srcPitch)
        for (int i = 0; i < w; ++i) dst[i] |= src[i];
      break;
    case Rop::None:
      break;
  }
}

}  // namespace

Rect TransferBlock(Image& dst, int x, int y, int w, int h, const Image& src, int sx, int sy, Rop rop) {
  if (rop == Rop::None) return {};
  const Rect to = ClipBlock(dst.width, dst.height, x, y, w, h, src.width, src.height, &sx, &sy);
  if (to.Empty()) return {};
  uint32_t* out = dst.pixels.data() + size_t(to.y) * dst.width + to.x;
  const uint32_t* in = src.pixels.data() + size_t(sy) * src.width + sx;
  if (&dst == &src && !Intersect(to, Rect{sx, sy, to.w, to.h}).Empty()) {
    // Overlapping blocks of one image: take the source aside first, so no row reads what another wrote.
    std::vector<uint32_t> copy(size_t(to.w) * to.h);
    for (int row = 0; row < to.h; ++row)
      std::memcpy(copy.data() + size_t(row) * to.w, in + size_t(row) * src.width, size_t(to.w) * 4);
    TransferRows(out, dst.width, copy.data(), to.w, to.w, to.h, rop);
  } else {
    TransferRows(out, dst.width, in, src.width, to.w, to.h, rop);
  }
  return to;
}

void FillRect(const PixelView& view, Rect r, uint32_t colour) {
  r = Intersect(r, {0, 0, view.width, view.height});
  for (int row = 0; row < r.h; ++row) {
    uint32_t* line = view.pixels + size_t(r.y + row) * view.pitch + r.x;
    std::fill(line, line + r.w, colour);
  }
}

void CopyImageTo(const PixelView& view, Rect r, const Image& image, int left, int top) {
  r = Intersect(Intersect(r, {0, 0, view.width, view.height}), {left, top, image.width, image.height});
  for (int row = 0; row < r.h; ++row) {
    const uint32_t* from = image.pixels.data() + size_t(r.y + row - top) * image.width + (r.x - left);
    std::memcpy(view.pixels + size_t(r.y + row) * view.pitch + r.x, from, size_t(r.w) * sizeof(uint32_t));
  }
}

void DirtyRects::Add(const Rect& r) {
  if (r.Empty()) return;
  Rect merged = r;
  for (size_t i = 0; i < rects_.size();) {
    const Rect& e = rects_[i];
    if (Contains(e, merged)) return;
    const Rect both = Bounds(merged, e);
    if (both.Area() <= merged.Area() + e.Area()) {
      // The grown rectangle may now reach others it could swallow: scan again from the start.
      merged = both;
      rects_.erase(rects_.begin() + long(i));
      i = 0;
    } else {
      ++i;
    }
  }
  rects_.push_back(merged);
  if (rects_.size() > MAX_RECTS) {
    Rect all;
    for (const Rect& e : rects_) all = Bounds(all, e);
    rects_.assign(1, all);
  }
}

void DirtyRects::RemoveInside(const Rect& r) {
  std::erase_if(rects_, [&](const Rect& e) { return Contains(r, e); });
}

}  // namespace platform
