// The window's size from the keyboard: the next whole scale, and where the window goes at its new size.
// Pure arithmetic, shared by the SDL backend and its tests.
#pragma once

#include "platform/common/raster.h"

namespace platform {

// The scale after one step (+1 larger, -1 smaller) from `scale`, kept from 1 to `largest`, the largest
// that fits the usable area; a window above it (the desktop's scale on a screen too small) may still step
// down.
int SteppedScale(int scale, int step, int largest);

// Where a window now at `window` goes at newW x newH: its centre kept, then moved as little as it takes to
// lie inside the usable area; one larger than the area keeps its top-left corner on it.
Rect KeepCentre(const Rect& window, int newW, int newH, const Rect& usable);

}  // namespace platform
