// The window's picture on a bigger screen: which whole scale the desktop asks for, where the picture lies
// in the window or on the full screen, and the nearest-neighbour enlargement of the changed rectangles.
// Pure arithmetic on pixels, shared by the SDL backend and its tests.
#pragma once

#include <string>

#include "platform/common/raster.h"

namespace platform {

constexpr int MAX_SCALE = 8;

// The scale the desktop asks for: GDK_SCALE when it is a whole number of at least 1 (gdkScale is its
// value, or empty when unset), else the Xft.dpi resource divided by 96 and rounded down (xftDpi <= 0 when
// there is none); then lowered until a picture of pictureW x pictureH fits the usable area. At least 1.
int DesktopScale(double xftDpi, const std::string& gdkScale, int usableW, int usableH, int pictureW, int pictureH);

// Where the picture lies on a screen of screenW x screenH: at `scale`, or at the largest whole scale that
// fits when that is smaller (full screen asks for MAX_SCALE), centred; never smaller than 1 nor above
// the screen's top-left corner.
struct PictureLayout {
  int scale = 1;
  int left = 0, top = 0;
  friend bool operator==(const PictureLayout&, const PictureLayout&) = default;
};
PictureLayout LayoutPicture(int screenW, int screenH, int pictureW, int pictureH, int scale);

// The window's place: centred on the screen, but never above or left of the top-left corner of the
// screen's usable area (a window taller than the screen would put its top, the score line, out of reach).
void PlaceWindow(const Rect& screen, const Rect& usable, int windowW, int windowH, int* x, int* y);

// Copies the rectangle r of the picture to the screen, every pixel a scale x scale block, the picture's
// (0, 0) at the layout's (left, top). Clipped to both. Returns the screen rectangle written.
Rect ScaleRect(const PixelView& screen, const PictureLayout& layout, const Image& picture, const Rect& r);

// The screen rectangle that the picture's rectangle r covers.
Rect ScaledRect(const PictureLayout& layout, const Rect& r);

}  // namespace platform
