// Pixel rectangles and block transfers on 32-bit images, shared by both backends.
//
// Every operation here clips to the images it touches: callers may pass any coordinates and sizes, and
// nothing outside an image is ever read or written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  int Right() const { return x + w; }
  int Bottom() const { return y + h; }
  int64_t Area() const { return Empty() ? 0 : int64_t(w) * h; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The common part of two rectangles (empty when they do not meet).
Rect Intersect(const Rect& a, const Rect& b);
// The smallest rectangle holding both; an empty one is ignored.
Rect Bounds(const Rect& a, const Rect& b);
bool Contains(const Rect& outer, const Rect& inner);
Rect Offset(const Rect& r, int dx, int dy);

// An image of 0x00RRGGBB pixels, row after row.
struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  // Takes the size, every pixel `fill`. Reuses a buffer given back with RecycleImage where one is big enough.
  void Resize(int w, int h, uint32_t fill);
  void Fill(uint32_t colour);
  Rect Area() const { return {0, 0, width, height}; }
};

// Empties the image and keeps its buffer for the next Resize. The headless backend's reset lets go of a
// few megabytes of images thousands of times in a test run, and fresh memory costs a page fault per page.
void RecycleImage(Image& image);

// A view of someone else's pixels: a screen or a window surface. pitch is in pixels.
struct PixelView {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0, pitch = 0;
};
inline PixelView ViewOf(Image& image) { return {image.pixels.data(), image.width, image.height, image.width}; }

// Clips the w x h block at (sx, sy) of a srcW x srcH image, going to (x, y) of a dstW x dstH image, to
// both images. Returns the destination rectangle that remains (empty if none) and moves sx, sy along.
// Negative sizes transfer nothing. Computed in 64 bits, so no coordinate can overflow.
Rect ClipBlock(int dstW, int dstH, int x, int y, int w, int h, int srcW, int srcH, int* sx, int* sy);

// The three raster operations of the drawing code; any other code transfers nothing.
enum class Rop { Copy, And, Paint, None };
Rop RopFromCode(uint32_t code);

// Transfers a block from src to dst with one raster operation, clipped to both images. Returns the
// destination rectangle actually written. src and dst may be the same image, even with overlapping blocks.
Rect TransferBlock(Image& dst, int x, int y, int w, int h, const Image& src, int sx, int sy, Rop rop);

// Fills the part of r that lies inside the view.
void FillRect(const PixelView& view, Rect r, uint32_t colour);
// Copies the rectangle r of the view's coordinates from the image, whose top-left corner lies at
// (left, top) of the view. Only the part inside both is copied.
void CopyImageTo(const PixelView& view, Rect r, const Image& image, int left, int top);

// The changed areas of an image or screen, kept few: a rectangle that overlaps an earlier one so much
// that their bounding box costs no more than both is merged into it, and past a limit all of them become
// one bounding box. Composing costs per pixel, so a merge only pays when it does not grow the area.
class DirtyRects {
 public:
  void Add(const Rect& r);
  void Clear() { rects_.clear(); }
  bool Empty() const { return rects_.empty(); }
  const std::vector<Rect>& Rects() const { return rects_; }
  // Drops every rectangle that lies wholly inside r (they are being painted with it).
  void RemoveInside(const Rect& r);

 private:
  static constexpr std::size_t MAX_RECTS = 64;
  std::vector<Rect> rects_;
};

}  // namespace platform
