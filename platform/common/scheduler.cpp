#include "platform/common/scheduler.h"

#include <limits>

namespace platform {

namespace {

bool Fires(const TimerSlot& t) { return t.enabled && t.intervalUs > 0 && t.handler != nullptr; }

// A timer that fell more than one interval behind restarts its schedule from now: one firing as soon as
// possible, then every interval from there, instead of a burst of the firings it missed.
void CatchUp(TimerScheduler& s, int64_t nowUs) {
  for (TimerSlot& t : s.timers)
    if (Fires(t) && nowUs - t.dueUs > t.intervalUs) t.dueUs = nowUs;
}

}  // namespace

int SchedulerAdd(TimerScheduler& s, int64_t intervalUs, TimerHandler handler) {
  TimerSlot slot;
  slot.intervalUs = intervalUs;
  slot.handler = handler;
  s.timers.push_back(slot);
  return int(s.timers.size()) - 1;
}

void SchedulerEnable(TimerScheduler& s, int index, bool enabled, int64_t nowUs) {
  if (index < 0 || index >= int(s.timers.size())) return;
  TimerSlot& t = s.timers[size_t(index)];
  if (enabled && !t.enabled) t.dueUs = nowUs + t.intervalUs;
  t.enabled = enabled;
}

bool SchedulerEnabled(const TimerScheduler& s, int index) {
  return index >= 0 && index < int(s.timers.size()) && s.timers[size_t(index)].enabled;
}

void SchedulerDisableAll(TimerScheduler& s) {
  for (TimerSlot& t : s.timers) t.enabled = false;
}

int64_t SchedulerNextDue(const TimerScheduler& s) {
  int64_t next = std::numeric_limits<int64_t>::max();
  for (const TimerSlot& t : s.timers)
    if (Fires(t) && t.dueUs < next) next = t.dueUs;
  return next;
}

int SchedulerRunDue(TimerScheduler& s, ClockFn now, StopFn stop) {
  const uint64_t run = ++s.runs;
  const int64_t turnUs = now();
  CatchUp(s, turnUs);
  int fired = 0;
  while (!stop()) {
    // Handlers may create, enable or disable timers, so the choice is made afresh every time.
    int best = -1;
    for (size_t i = 0; i < s.timers.size(); ++i) {
      const TimerSlot& t = s.timers[i];
      if (!Fires(t) || t.firedInRun == run || t.dueUs > turnUs) continue;
      if (best < 0 || t.dueUs < s.timers[size_t(best)].dueUs) best = int(i);
    }
    if (best < 0) break;
    TimerSlot& t = s.timers[size_t(best)];
    t.firedInRun = run;
    t.dueUs += t.intervalUs;
    const TimerHandler handler = t.handler;  // the slot may move if the handler creates a timer
    if (s.beforeFire != nullptr) s.beforeFire(best, now());
    handler();
    ++fired;
    CatchUp(s, now());
  }
  return fired;
}

}  // namespace platform
