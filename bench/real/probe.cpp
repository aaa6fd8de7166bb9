// The timing probe of zampo_timed. zampo_timed is the game's own program, linked from the very libraries
// that zampo is linked from; the linker (--wrap) sends a few calls through here, each of which notes the
// time and calls the real function, so the game and its backend run as in zampo, but for a few readings of
// the clocks (a couple of microseconds a tick):
//
//   TimerCreate      every handler runs through a trampoline that notes when it starts, how long it runs
//                    and the CPU time it takes
//   TimerEnable      notes when a timer starts firing, so that periods are only taken within one run
//   SDL_ShowWindow   the moment the window is shown
//   SDL_GetWindowSurface, SDL_UpdateWindowSurfaceRects
//                    the first and the last call of the backend's present: between the two the window image
//                    is composed, and the second sends it to the X server
//   SDL_PollEvent, SDL_WaitEventTimeout
//                    the events the message loop is handed (keys and their repeats, window events), to
//                    set a late tick beside what woke the loop
//
// The C++ functions are diverted by their mangled names. Should a signature change, the name no longer
// matches and the link fails on the __real_ symbol, rather than the probe silently measuring nothing.
//
// The record is written when the program ends, to $ZAMPO_TIMING_LOG, or else zampo_timed.log beside the
// program.
#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "bench/real/timing_log.h"
#include "platform/common/toolkit.h"
#include "platform/platform.h"

using benchreal::Event;
using benchreal::EventKind;
using benchreal::MarkKind;
using benchreal::NowNs;

namespace {

benchreal::Log& TheLog() {
  static benchreal::Log log;
  return log;
}

// ---- Timers: a trampoline per timer, as a handler takes no argument to tell the timers apart -----------

constexpr int TRAMPOLINES = 16;  // the game creates four timers

struct TimedHandler {
  TimerHandler handler = nullptr;
  int intervalMs = 0;
};
std::array<TimedHandler, TRAMPOLINES> gHandlers;
int gHandlerCount = 0;

constexpr int MAX_TIMER_ID = 4096;
std::array<int, MAX_TIMER_ID> gIntervalOfTimer{};  // by TimerId; control handles are small integers

template <int N>
void Trampoline() {
  const TimedHandler& h = gHandlers[N];
  const int64_t start = NowNs(), cpu = benchreal::ThreadCpuNs();
  h.handler();
  TheLog().Add({EventKind::Tick, h.intervalMs, start, NowNs() - start, 0, 0, benchreal::ThreadCpuNs() - cpu});
}

template <int... N>
constexpr std::array<TimerHandler, sizeof...(N)> MakeTrampolines(std::integer_sequence<int, N...>) {
  return {&Trampoline<N>...};
}
constexpr auto TRAMPOLINE = MakeTrampolines(std::make_integer_sequence<int, TRAMPOLINES>{});

// ---- Presents ----------------------------------------------------------------------------------------

struct PresentState {
  int64_t startNs = -1;         // SDL_GetWindowSurface was entered: a present began
  int64_t cpuAtStart = 0;
  int64_t composedNsAtStart = 0;
  bool shown = false;           // SDL_ShowWindow has returned
  bool firstPresentSeen = false;
} gPresent;

void WriteLogAtExit() {
  benchreal::Log& log = TheLog();
  const char* asked = std::getenv("ZAMPO_TIMING_LOG");
  const std::string path = asked != nullptr && *asked != '\0' ? asked : ProgramFolder() + "/zampo_timed.log";
  if (!log.Write(path, benchreal::PeakRssKb())) std::fprintf(stderr, "zampo_timed: cannot write %s\n", path.c_str());
}

// Before main: the moment the program's own code first runs, and the writing of the record at its end.
struct StartOfProcess {
  StartOfProcess() {
    benchreal::Log& log = TheLog();
    log.launchNs = benchreal::LaunchNsFromEnvironment();
    log.Add({EventKind::Mark, int32_t(MarkKind::ProcessStart), NowNs(), 0, 0, 0, 0});
    std::atexit(WriteLogAtExit);
  }
} gStartOfProcess;

}  // namespace

extern "C" {

TimerId __real__Z11TimerCreateiPFvvE(int intervalMs, TimerHandler handler);
void __real__Z11TimerEnableib(TimerId timer, bool enabled);
void __real_SDL_ShowWindow(SDL_Window* window);
SDL_Surface* __real_SDL_GetWindowSurface(SDL_Window* window);
int __real_SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int numrects);
int __real_SDL_PollEvent(SDL_Event* event);
int __real_SDL_WaitEventTimeout(SDL_Event* event, int timeout);

int __wrap_SDL_PollEvent(SDL_Event* event) {
  const int got = __real_SDL_PollEvent(event);
  if (got != 0 && event != nullptr) TheLog().Add({EventKind::Input, int32_t(event->type), NowNs(), 0, 0, 0, 0});
  return got;
}

int __wrap_SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
  const int got = __real_SDL_WaitEventTimeout(event, timeout);
  if (got != 0 && event != nullptr) TheLog().Add({EventKind::Input, int32_t(event->type), NowNs(), 0, 0, 0, 0});
  return got;
}

// TimerCreate(int, TimerHandler)
TimerId __wrap__Z11TimerCreateiPFvvE(int intervalMs, TimerHandler handler) {
  TimerHandler run = handler;
  if (handler != nullptr && gHandlerCount < TRAMPOLINES) {
    gHandlers[size_t(gHandlerCount)] = {handler, intervalMs};
    run = TRAMPOLINE[size_t(gHandlerCount++)];
  }
  const TimerId id = __real__Z11TimerCreateiPFvvE(intervalMs, run);
  if (id > 0 && id < MAX_TIMER_ID) gIntervalOfTimer[size_t(id)] = intervalMs;
  return id;
}

// TimerEnable(TimerId, bool)
void __wrap__Z11TimerEnableib(TimerId timer, bool enabled) {
  const bool was = TimerEnabled(timer);
  __real__Z11TimerEnableib(timer, enabled);
  if (enabled && !was) {
    const int interval = timer > 0 && timer < MAX_TIMER_ID ? gIntervalOfTimer[size_t(timer)] : 0;
    TheLog().Add({EventKind::Enable, interval, NowNs(), 0, 0, 0, 0});
  }
}

void __wrap_SDL_ShowWindow(SDL_Window* window) {
  __real_SDL_ShowWindow(window);
  gPresent.shown = true;
  TheLog().Add({EventKind::Mark, int32_t(MarkKind::WindowShown), NowNs(), 0, 0, 0, 0});
}

SDL_Surface* __wrap_SDL_GetWindowSurface(SDL_Window* window) {
  gPresent.startNs = NowNs();
  gPresent.cpuAtStart = benchreal::ThreadCpuNs();
  gPresent.composedNsAtStart = platform::gToolkit.stats.nanoseconds;
  return __real_SDL_GetWindowSurface(window);
}

int __wrap_SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int numrects) {
  const int64_t composeNs = platform::gToolkit.stats.nanoseconds - gPresent.composedNsAtStart;
  const int result = __real_SDL_UpdateWindowSurfaceRects(window, rects, numrects);
  const int64_t end = NowNs(), cpu = benchreal::ThreadCpuNs();
  int64_t pixels = 0;
  for (int i = 0; i < numrects; ++i) pixels += int64_t(rects[i].w) * rects[i].h;
  const bool began = gPresent.startNs >= 0;
  TheLog().Add({EventKind::Present, numrects, began ? gPresent.startNs : end, began ? end - gPresent.startNs : 0, pixels,
                composeNs, began ? cpu - gPresent.cpuAtStart : 0});
  gPresent.startNs = -1;
  if (gPresent.shown && !gPresent.firstPresentSeen) {
    gPresent.firstPresentSeen = true;
    TheLog().Add({EventKind::Mark, int32_t(MarkKind::FirstPresent), end, 0, 0, 0, 0});
  }
  return result;
}

}  // extern "C"
