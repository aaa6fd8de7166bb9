// What the page's benchmark reads of the running program: how many times the timers of one interval have
// fired. The count starts at the first call; it takes the scheduler's firing hook only while no recording
// holds it (the page records nothing).
#include <emscripten.h>

#include "platform/common/toolkit.h"

namespace {

int64_t gFirings[1001] = {};  // by interval in milliseconds

void CountFiring(int index, int64_t) {
  const auto& timers = platform::gToolkit.timers.timers;
  if (index < 0 || size_t(index) >= timers.size()) return;
  const int64_t ms = timers[size_t(index)].intervalUs / 1000;
  if (ms >= 0 && ms <= 1000) ++gFirings[ms];
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE double zampo_timer_firings(int intervalMs) {
  auto& hook = platform::gToolkit.timers.beforeFire;
  if (hook == nullptr) hook = CountFiring;
  if (intervalMs < 0 || intervalMs > 1000 || hook != CountFiring) return -1;
  return double(gFirings[intervalMs]);
}
