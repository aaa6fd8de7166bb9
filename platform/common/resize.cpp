#include "platform/common/resize.h"

#include <algorithm>

namespace platform {

int SteppedScale(int scale, int step, int largest) {
  const int next = scale + step;
  if (step > 0) return std::max(scale, std::min(next, std::max(largest, 1)));
  return std::max(next, 1);
}

namespace {

// One axis: the centre kept, then inside [from, from + room), the start first.
int Place(int at, int size, int newSize, int from, int room) {
  const int centred = at + size / 2 - newSize / 2;
  return std::max(from, std::min(centred, from + room - newSize));
}

}  // namespace

Rect KeepCentre(const Rect& window, int newW, int newH, const Rect& usable) {
  return {Place(window.x, window.w, newW, usable.x, usable.w), Place(window.y, window.h, newH, usable.y, usable.h),
          newW, newH};
}

}  // namespace platform
