// The record that the timed game and the floor program keep while they run and write out when they end,
// and that the report reads back: one line per event, times in nanoseconds of CLOCK_MONOTONIC, so that
// they line up with the phase marks the bench script takes from outside with the same clock.
//
// Recording must not disturb what it measures: the events go into room reserved up front (its pages are
// touched only as events arrive, so the unused part costs no memory), nothing is formatted or written
// until the program ends, and a full log drops further events and says so in the file.
#pragma once

#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace benchreal {

inline int64_t NowNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// CPU time of the calling thread: what a handler or a present cost the processor, as against the time
// it took, which includes waiting for the X server. One system call of well under a microsecond.
inline int64_t ThreadCpuNs() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

enum class EventKind : uint8_t {
  Enable,   // a timer went from disabled to enabled: a = its interval in ms; its firings count from here
  Tick,     // a timer's handler ran: a = interval in ms, t = start, d = how long it ran, u = its CPU time
  Present,  // a refresh went to the screen: t = start, d = whole cost, a = rectangles, n = pixels,
            // c = of which composing the window image (0 where there is none, as in the floor), u = CPU time
  Mark,     // a moment of the program's life: a = one of the MarkKind values
  Input,    // SDL handed the program an event from the X server: a = SDL's event type, t = when
};

enum class MarkKind : int32_t { ProcessStart = 0, WindowShown = 1, FirstPresent = 2 };

struct Event {
  EventKind kind;
  int32_t a;
  int64_t t, d, n, c, u;
};

// About 200 events a second in play (a tick and one or two refreshes each 10 ms): room for over an hour.
constexpr size_t MAX_EVENTS = 1 << 20;

struct Log {
  std::vector<Event> events;
  size_t dropped = 0;
  int64_t launchNs = -1;  // the launcher's clock just before fork, from the environment; -1 if not launched so

  Log() { events.reserve(MAX_EVENTS); }

  void Add(const Event& e) {
    if (events.size() < MAX_EVENTS)
      events.push_back(e);
    else
      ++dropped;
  }

  // Lines of "<kind> a t d n c u"; a header line carries the launch time, the drops and the peak memory.
  bool Write(const std::string& path, long peakRssKb) const {
    FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return false;
    std::fprintf(f, "log launch %lld dropped %zu vmhwm_kb %ld\n", (long long)launchNs, dropped, peakRssKb);
    static const char* const EVENT_NAMES[] = {"enable", "tick", "present", "mark", "input"};
    for (const Event& e : events)
      std::fprintf(f, "%s %d %lld %lld %lld %lld %lld\n", EVENT_NAMES[int(e.kind)], e.a, (long long)e.t, (long long)e.d,
                   (long long)e.n, (long long)e.c, (long long)e.u);
    return std::fclose(f) == 0;
  }
};

// The launcher passes its clock reading taken just before fork in this variable.
constexpr const char* LAUNCH_VARIABLE = "ZAMPO_BENCH_LAUNCH_NS";

inline int64_t LaunchNsFromEnvironment() {
  const char* v = std::getenv(LAUNCH_VARIABLE);
  return v != nullptr && *v != '\0' ? std::atoll(v) : -1;
}

// The high-water mark of resident memory (VmHWM) of this process, in kB; -1 if unknown.
inline long PeakRssKb() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, f) != nullptr)
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atol(line + 6);
  std::fclose(f);
  return kb;
}

}  // namespace benchreal
