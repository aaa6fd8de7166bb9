// The window's picture on a bigger screen: which whole scale the desktop asks for, where the picture lies
// in the window or on the full screen, the nearest-neighbour enlargement of the changed rectangles, and the
// sharp fit that fills a full screen. Pure arithmetic on pixels, shared by the SDL backend and its tests.
#pragma once

#include <string>
#include <vector>

#include "platform/common/raster.h"

namespace platform {

constexpr int MAX_SCALE = 8;

// The whole scale for a desktop whose scale is `desktop` (1.5 at 150 %): the nearest, halves up, so that
// 125 % gives 1 and 150 % and 175 % give 2 (a 175 % laptop screen rounded down would get the smallest
// window), from 1 to MAX_SCALE; then lowered until a picture of pictureW x pictureH fits the usable area,
// counted in the same pixels. At least 1.
int WholeScale(double desktop, int usableW, int usableH, int pictureW, int pictureH);

// The scale an X11 desktop asks for: GDK_SCALE when it is a whole number of at least 1 (gdkScale is its
// value, or empty when unset), else the whole scale nearest the Xft.dpi resource divided by 96 (xftDpi <= 0
// when there is none), as WholeScale takes it.
int DesktopScale(double xftDpi, const std::string& gdkScale, int usableW, int usableH, int pictureW, int pictureH);

// The window's size in units for a picture of `pixels` on an output of `perUnit` pixels a unit (its scale,
// perhaps fractional: a whole number of 120ths, as Wayland's fractional scaling gives it): the fewest units
// that are a whole number of pixels, and at least `pixels`. A compositor places a window at any unit, which
// at a fractional scale may fall between two pixels; rounded there, a window of a whole number of pixels
// still covers exactly that many, so its buffer is shown one pixel for one, where one of 552.5 pixels
// (442 units at 125 %) would be shown 552 or 553 high by where it lies, resampled. The spare pixels are the
// margin: none at 100 %, 175 % or 200 % for the game's picture, 1 or 2 at 150 % and 250 %, up to 4 at 125 %.
int UnitsFor(int pixels, double perUnit);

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

// ---- The picture filling the screen -------------------------------------------------------------------------
// A whole scale leaves most of a common screen black (553 lines fit a 1080-line screen once), so full screen
// shows the picture as large as the screen allows with its shape kept, centred, and sharp: every picture
// pixel is first enlarged to `scale` x `scale`, the next whole number above the fit, and that image is
// filtered down (bilinear) to the fitted size. Only where two blocks meet does an output pixel mix two
// colours; every other one has its picture pixel's colour, and every row and column of the picture keeps the
// same width to a fraction of a pixel (a nearest-neighbour fit would double some rows and not their
// neighbours). The filter is separable: each output column and row reads one picture pixel, or two
// neighbours, by its tap.
struct FilterTap {
  int from = 0;         // the picture's column (or row)
  uint32_t weight = 0;  // 0..255: how much of the next one, from + 1, is mixed in (in 256ths)
};
struct FilledFit {
  int scale = 1;                  // the whole enlargement before the filter
  Rect place;                     // the fitted picture on the screen
  int pictureW = 0, pictureH = 0;
  std::vector<FilterTap> columns;  // one per column of `place`, left to right
  std::vector<FilterTap> rows;     // one per row of `place`, top to bottom
  // Scratch of FilterRect: two picture rows filtered across, the row each holds (-1: none).
  std::vector<uint32_t> across[2];
  int acrossRow[2] = {-1, -1};
};

// The fit of a pictureW x pictureH picture on a screen of screenW x screenH: as large as the screen allows
// with the picture's shape kept (rounded to whole pixels), centred. On a screen smaller than the picture on
// either side it is the picture at scale 1, placed as LayoutPicture places it.
FilledFit FitPicture(int screenW, int screenH, int pictureW, int pictureH);
// True when the fit is a whole scale (the fitted size is `scale` times the picture's): then it is exactly
// the picture in scale x scale blocks, which ScaleRect draws faster.
bool IsWholeScale(const FilledFit& fit);
// The screen rectangle whose pixels read something of the picture's rectangle r (its neighbours' blends
// included): what changes on the screen when r changes.
Rect FilteredRect(const FilledFit& fit, const Rect& r);
// Filters the picture onto the screen in FilteredRect(fit, r), clipped to the screen. Returns the screen
// rectangle written. The picture must be fit.pictureW x fit.pictureH.
Rect FilterRect(const PixelView& screen, FilledFit& fit, const Image& picture, const Rect& r);

}  // namespace platform
