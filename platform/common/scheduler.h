// The interval timers of the window, run on its one thread. Both backends run this same scheduler: the
// SDL backend on the monotonic clock, the headless backend on its fake clock. Times are microseconds.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace platform {

struct TimerSlot {
  int64_t intervalUs = 0;     // 0 or less: the timer never fires
  TimerHandler handler = nullptr;
  bool enabled = false;
  int64_t dueUs = 0;          // when it fires next, while enabled
  uint64_t firedInRun = 0;    // the run that fired it last: one run fires each timer at most once
  const char* name = "";      // what recordings call it, as their replays find it whatever its index
};

struct TimerScheduler {
  std::vector<TimerSlot> timers;  // in creation order: ties of due time fire in this order
  uint64_t runs = 0;              // runs so far, to tell one run's firings from the next
  void (*beforeFire)(int index, int64_t nowUs) = nullptr;  // told of every firing (a recording writes it)
};

using ClockFn = int64_t (*)();
using StopFn = bool (*)();

// Adds a disabled timer and returns its index.
int SchedulerAdd(TimerScheduler& s, int64_t intervalUs, TimerHandler handler);
// Enabling a disabled timer makes it due one interval after nowUs; enabling an enabled one changes nothing.
void SchedulerEnable(TimerScheduler& s, int index, bool enabled, int64_t nowUs);
bool SchedulerEnabled(const TimerScheduler& s, int index);
void SchedulerDisableAll(TimerScheduler& s);
// The earliest due time of an enabled timer; INT64_MAX when none is enabled.
int64_t SchedulerNextDue(const TimerScheduler& s);

// One turn of the message loop's timer work: fires every enabled timer that is due at the clock's time when
// the turn starts, in order of due time, ties in creation order, each at most once; a timer's next due time
// is its due time plus its interval, so lateness never accumulates into drift. After every handler, a timer
// more than one interval behind the clock (a handler that held the thread) is made due at once instead of
// firing all the intervals it missed. stop() is asked before each firing (the window may have been unloaded).
// Returns the number of handlers run.
int SchedulerRunDue(TimerScheduler& s, ClockFn now, StopFn stop);

}  // namespace platform
