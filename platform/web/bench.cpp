// What the page's benchmark reads of the running program: how many times the timer of one interval has
// fired since the first call. The count wraps that timer's handler (the game's own runs unchanged inside);
// nothing of the game calls this, and a page that never asks runs without it.
#include <emscripten.h>

#include "platform/common/toolkit.h"

namespace {

TimerHandler gCounted = nullptr;  // the handler whose firings are counted
double gFirings = 0;

void Counting() {
  ++gFirings;
  gCounted();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE double zampo_timer_firings(int intervalMs) {
  for (platform::TimerSlot& slot : platform::gToolkit.timers.timers) {
    if (slot.intervalUs != int64_t(intervalMs) * 1000) continue;
    if (slot.handler != Counting) {
      if (gCounted != nullptr) return -1;  // counting another timer already
      gCounted = slot.handler;
      slot.handler = Counting;
    }
    return gFirings;
  }
  return -1;
}
