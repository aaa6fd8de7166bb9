// bench_real_report MARKS GAME_LOG GAME_INFO FLOOR_LOG FLOOR_INFO IDLE_LOG IDLE_INFO [--markdown]
// bench_real_report --screens [NAME MARKS GAME_LOG FLOOR_LOG]... [--markdown]
//
// Reads what one run of the bench script gathered and prints the figures of the real program beside the
// floor's, with the targets they are held to:
//   MARKS      lines "NAME now_ns cpu_us xcpu_us wakeups xwakeups" that `bench_real_launch sample` took
//              at the start and end of each phase: attract_begin/end and play_begin/end of the game,
//              floor_begin/end and idle_begin/end of the floor program; and the game's, named "s", that
//              `bench_real_launch watch` took four times a second
//   *_LOG      the records that zampo_timed and bench_real_floor wrote when they ended
//   *_INFO     what bench_real_launch noted about each: launch and map times, exit, peak memory
//
// The game's play is set against the floor that shows sixteen blocks a tick, its attract screen against
// the idle floor. A figure that could not be measured prints as "-", never as a pass; a missing log makes
// the exit code 1, a missed target does not.
//
// With --screens it prints one row per screen the game played on (a scale, or full screen): the CPU of
// the program and the X server while the tick runs beside the floor's at the same window size, and the
// refreshes, whose p99 is held under 1 ms at scale 3 and in full screen.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/real/timing_log.h"

using benchreal::MarkKind;

namespace {

struct Ev {
  std::string kind;
  long long a = 0, t = 0, d = 0, n = 0, c = 0, u = 0;
};

struct Run {
  std::vector<Ev> events;
  long long launchNs = -1, vmhwmKb = -1, dropped = 0;
  std::map<std::string, long long> info;  // from the launcher: pid, launch_ns, mapped_ns, exit, maxrss_kb
  bool ok = false;
};

struct Mark {
  long long ns = -1, cpuUs = -1, xcpuUs = -1, wakeups = -1, xwakeups = -1;
};

Run ReadRun(const char* logPath, const char* infoPath) {
  Run run;
  std::ifstream log(logPath);
  std::string line;
  while (std::getline(log, line)) {
    std::istringstream in(line);
    Ev e;
    in >> e.kind;
    if (e.kind == "log") {
      std::string word;
      while (in >> word) {
        long long v = 0;
        in >> v;
        if (word == "launch") run.launchNs = v;
        if (word == "dropped") run.dropped = v;
        if (word == "vmhwm_kb") run.vmhwmKb = v;
      }
      run.ok = true;
      continue;
    }
    in >> e.a >> e.t >> e.d >> e.n >> e.c >> e.u;
    if (in) run.events.push_back(e);
  }
  std::ifstream info(infoPath);
  while (std::getline(info, line)) {
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
      long long v = 0;
      if (in >> v) run.info[word] = v;
    }
  }
  return run;
}

struct Marks {
  std::map<std::string, Mark> named;
  std::vector<Mark> samples;  // in time order
};

Marks ReadMarks(const char* path) {
  Marks marks;
  std::ifstream f(path);
  std::string name;
  Mark m;
  while (f >> name >> m.ns >> m.cpuUs >> m.xcpuUs >> m.wakeups >> m.xwakeups) {
    if (name == "s")
      marks.samples.push_back(m);
    else
      marks.named[name] = m;
  }
  std::sort(marks.samples.begin(), marks.samples.end(), [](const Mark& a, const Mark& b) { return a.ns < b.ns; });
  return marks;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  const size_t rank = size_t(std::ceil(p * double(v.size())));
  return v[std::min(v.size() - 1, rank == 0 ? 0 : rank - 1)];
}

double Mean(const std::vector<double>& v) {
  if (v.empty()) return NAN;
  double sum = 0;
  for (double x : v) sum += x;
  return sum / double(v.size());
}

double Max(const std::vector<double>& v) { return v.empty() ? NAN : *std::max_element(v.begin(), v.end()); }

// One phase of one program: its timer's periods, its presents, its CPU.
struct Phase {
  long long ticks = 0;           // firings of the timer looked at
  long long overran = 0;         // firings whose handler ran past the interval: a sound played to its
                                 // end holds the game by design (the caught player's)
  long long held = 0;            // periods left out because the firing before them overran
  std::vector<double> periodMs;  // between consecutive firings within one run of the timer
  std::vector<double> lateMs;    // how long after its due time each firing started
  long long inputs = 0;          // events from the X server handed to the program
  std::vector<double> handlerMs; // how long each handler ran, those that overran left out
  std::vector<double> presentMs, composeMs, pushMs, pixels, presentCpuMs;
  double handlerCpuPct = NAN, presentCpuPct = NAN;  // the program's CPU inside every timer handler, in refreshes
  double seconds = NAN, cpuPct = NAN, xcpuPct = NAN;
  double wakeupsPerSecond = NAN, xwakeupsPerSecond = NAN;  // of the program's threads, of the X server
  // The same over the sampled intervals that lie wholly inside stretches where the timer runs: play
  // without its ready sequences, the sound of a caught player and the moments between games.
  double runningSeconds = NAN, runningCpuPct = NAN, runningXcpuPct = NAN, runningHandlerCpuPct = NAN;
  double runningWakeupsPerSecond = NAN, runningXwakeupsPerSecond = NAN;
};

// The stretches where a timer fires: from its enabling to the start of its last firing before it is
// enabled again (the last firing of a run is the one that stopped it, for play often with a sound that
// holds the game to its end).
std::vector<std::pair<long long, long long>> RunningStretches(const Run& run, int intervalMs) {
  std::vector<std::pair<long long, long long>> stretches;
  long long from = -1, lastTick = -1;
  auto close = [&] {
    if (from >= 0 && lastTick > from) stretches.push_back({from, lastTick});
  };
  for (const Ev& e : run.events) {
    if (e.kind == "enable" && e.a == intervalMs) {
      close();
      from = e.t;
      lastTick = -1;
    } else if (e.kind == "tick" && e.a == intervalMs) {
      lastTick = e.t;
    }
  }
  close();
  return stretches;
}

void MeasureRunning(Phase& p, const Run& run, const std::vector<Mark>& samples, const Mark& begin, const Mark& end,
                    int intervalMs) {
  double seconds = 0, cpu = 0, xcpu = 0, handlerCpu = 0, wakes = 0, xwakes = 0;
  for (const auto& [from, to] : RunningStretches(run, intervalMs)) {
    const long long lo = std::max(from, begin.ns), hi = std::min(to, end.ns);
    const Mark* first = nullptr;
    const Mark* last = nullptr;
    for (const Mark& m : samples)
      if (m.ns >= lo && m.ns <= hi) {
        if (first == nullptr) first = &m;
        last = &m;
      }
    if (first == nullptr || last == first) continue;
    seconds += double(last->ns - first->ns) / 1e9;
    cpu += double(last->cpuUs - first->cpuUs) / 1e6;
    xcpu += double(last->xcpuUs - first->xcpuUs) / 1e6;
    wakes += double(last->wakeups - first->wakeups);
    xwakes += double(last->xwakeups - first->xwakeups);
    for (const Ev& e : run.events)
      if (e.kind == "tick" && e.t >= first->ns && e.t < last->ns) handlerCpu += double(e.u) / 1e9;
  }
  if (seconds <= 0) return;
  p.runningSeconds = seconds;
  p.runningCpuPct = 100.0 * cpu / seconds;
  p.runningXcpuPct = 100.0 * xcpu / seconds;
  p.runningHandlerCpuPct = 100.0 * handlerCpu / seconds;
  p.runningWakeupsPerSecond = wakes / seconds;
  p.runningXwakeupsPerSecond = xwakes / seconds;
}

Phase Measure(const Run& run, const Mark& begin, const Mark& end, int intervalMs) {
  Phase p;
  if (begin.ns < 0 || end.ns <= begin.ns) return p;
  long long last = -1, lastLength = 0;
  long long scheduleFrom = -1, firings = 0;  // the ideal schedule of the run: due at scheduleFrom + k intervals
  const long long intervalNs = intervalMs * 1000000LL;
  double handlerCpuNs = 0, presentCpuNs = 0;
  for (const Ev& e : run.events) {
    const bool inPhase = e.t >= begin.ns && e.t <= end.ns;
    if (e.kind == "enable" && e.a == intervalMs) {  // a new run: no period across the pause
      last = -1;
      scheduleFrom = e.t;
      firings = 0;
    } else if (e.kind == "tick" && e.a == intervalMs) {
      // After a firing that overran, the scheduler makes the next one due at once and counts on from it.
      const bool afterOverrun = last >= 0 && lastLength >= intervalNs;
      if (afterOverrun) {
        scheduleFrom = e.t - intervalNs;
        firings = 0;
      }
      ++firings;
      if (inPhase) {
        ++p.ticks;
        if (scheduleFrom >= 0) p.lateMs.push_back(double(e.t - (scheduleFrom + firings * intervalNs)) / 1e6);
        if (e.d >= intervalNs)
          ++p.overran;
        else
          p.handlerMs.push_back(double(e.d) / 1e6);
        if (afterOverrun)
          ++p.held;
        else if (last >= 0)
          p.periodMs.push_back(double(e.t - last) / 1e6);
      }
      last = e.t;
      lastLength = e.d;
    }
    if (!inPhase) continue;
    if (e.kind == "input") ++p.inputs;
    if (e.kind == "tick") {
      handlerCpuNs += double(e.u);
    } else if (e.kind == "present") {
      p.presentMs.push_back(double(e.d) / 1e6);
      p.composeMs.push_back(double(e.c) / 1e6);
      p.pushMs.push_back(double(e.d - e.c) / 1e6);
      p.pixels.push_back(double(e.n));
      p.presentCpuMs.push_back(double(e.u) / 1e6);
      presentCpuNs += double(e.u);
    }
  }
  p.seconds = double(end.ns - begin.ns) / 1e9;
  p.handlerCpuPct = 100.0 * handlerCpuNs / 1e9 / p.seconds;
  p.presentCpuPct = 100.0 * presentCpuNs / 1e9 / p.seconds;
  if (begin.cpuUs >= 0 && end.cpuUs >= 0) p.cpuPct = 100.0 * double(end.cpuUs - begin.cpuUs) / 1e6 / p.seconds;
  if (begin.xcpuUs >= 0 && end.xcpuUs >= 0) p.xcpuPct = 100.0 * double(end.xcpuUs - begin.xcpuUs) / 1e6 / p.seconds;
  if (begin.wakeups >= 0 && end.wakeups >= 0) p.wakeupsPerSecond = double(end.wakeups - begin.wakeups) / p.seconds;
  if (begin.xwakeups >= 0 && end.xwakeups >= 0) p.xwakeupsPerSecond = double(end.xwakeups - begin.xwakeups) / p.seconds;
  return p;
}

double MarkAfterLaunch(const Run& run, MarkKind kind) {
  if (run.launchNs < 0) return NAN;
  for (const Ev& e : run.events)
    if (e.kind == "mark" && e.a == int(kind)) return double(e.t - run.launchNs) / 1e6;
  return NAN;
}

double MappedAfterLaunch(const Run& run) {
  const auto launch = run.info.find("launch_ns"), mapped = run.info.find("mapped_ns");
  if (launch == run.info.end() || mapped == run.info.end() || mapped->second < 0) return NAN;
  return double(mapped->second - launch->second) / 1e6;
}

double PeakMb(const Run& run) {
  const auto rss = run.info.find("maxrss_kb");
  const long long kb = rss != run.info.end() ? rss->second : run.vmhwmKb;
  return kb > 0 ? double(kb) / 1024.0 : NAN;
}

// ---- The table ---------------------------------------------------------------------------------------

bool gMarkdown = false;
int gMissed = 0;

std::string Num(double v, int decimals) {
  if (std::isnan(v)) return "-";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

void Heading(const char* text) {
  if (gMarkdown)
    std::printf("| **%s** | | | | | |\n", text);
  else
    std::printf("\n%s\n", text);
}

// verdict: +1 met, -1 missed, 0 no target or not measured
void Row(const std::string& figure, const std::string& target, double game, double floor, int decimals,
         int verdict, bool ratio = true) {
  const std::string r = ratio && !std::isnan(game) && !std::isnan(floor) && floor > 0 ? Num(game / floor, 2) : "";
  const char* v = verdict > 0 ? "met" : verdict < 0 ? "MISSED" : "";
  if (verdict < 0) ++gMissed;
  if (gMarkdown)
    std::printf("| %s | %s | %s | %s | %s | %s |\n", figure.c_str(), target.c_str(), Num(game, decimals).c_str(),
                Num(floor, decimals).c_str(), r.c_str(), v);
  else
    std::printf("  %-48s %-20s %10s %10s %7s  %s\n", figure.c_str(), target.c_str(), Num(game, decimals).c_str(),
                Num(floor, decimals).c_str(), r.c_str(), v);
}

int Verdict(double v, bool met) { return std::isnan(v) ? 0 : met ? 1 : -1; }

// With comparable false the floor's column stays empty: its timer has another interval.
void PacingRows(const char* what, const Phase& g, Phase f, double intervalMs, bool targets, bool comparable) {
  if (!comparable) f = Phase{};
  const double mean = Mean(g.periodMs), p99 = Percentile(g.periodMs, 0.99);
  const std::string meanTarget = Num(intervalMs, 2) + " ms +-0.5 %";
  const std::string p99Target = "<= " + Num(intervalMs + 1, 2) + " ms";
  Row(std::string(what) + ": firings measured", targets ? ">= 3000" : "", double(g.ticks),
      comparable ? double(f.ticks) : NAN, 0,
      targets ? Verdict(double(g.ticks), g.ticks >= 3000) : 0, false);
  Row(std::string(what) + ": period mean (ms)", meanTarget, mean, Mean(f.periodMs), 3,
      Verdict(mean, std::fabs(mean - intervalMs) <= intervalMs * 0.005), false);
  Row(std::string(what) + ": period p50 (ms)", "", Percentile(g.periodMs, 0.5), Percentile(f.periodMs, 0.5), 3, 0, false);
  Row(std::string(what) + ": period p99 (ms)", p99Target, p99, Percentile(f.periodMs, 0.99), 3,
      Verdict(p99, std::fabs(p99 - intervalMs) <= 1.0), false);
  Row(std::string(what) + ": period max (ms)", "", Max(g.periodMs), Max(f.periodMs), 3, 0, false);
  Row(std::string(what) + ": late on its schedule, p50 (ms)", "", Percentile(g.lateMs, 0.5),
      Percentile(f.lateMs, 0.5), 3, 0, false);
  Row(std::string(what) + ": late, p99 (ms)", "", Percentile(g.lateMs, 0.99), Percentile(f.lateMs, 0.99), 3, 0, false);
  Row(std::string(what) + ": late, max (ms)", "", Max(g.lateMs), Max(f.lateMs), 3, 0, false);
  Row(std::string(what) + ": held by a sound played out", "(by design)", double(g.overran), NAN, 0, 0, false);
  Row(std::string(what) + ": periods left out after those", "", double(g.held), NAN, 0, 0, false);
}

void CostRows(const Phase& g, const Phase& f, double cpuTarget, bool running) {
  const double together = g.cpuPct + g.xcpuPct, floorTogether = f.cpuPct + f.xcpuPct;
  const std::string target = "< " + Num(cpuTarget, 1) + " %";
  Row("CPU, program (% of one core)", "", g.cpuPct, f.cpuPct, 2, 0);
  Row("  in timer handlers", "", g.handlerCpuPct, f.handlerCpuPct, 2, 0);
  Row("  of which in refreshes", "", g.presentCpuPct, f.presentCpuPct, 2, 0);
  Row("  outside handlers: waiting, events, sound", "", g.cpuPct - g.handlerCpuPct, f.cpuPct - f.handlerCpuPct, 2, 0);
  Row("CPU, X server (% of one core)", "", g.xcpuPct, f.xcpuPct, 2, 0);
  Row("CPU, together (% of one core)", target, together, floorTogether, 2, Verdict(together, together < cpuTarget));
  if (running) {
    const double busy = g.runningCpuPct + g.runningXcpuPct;
    Row("while the tick runs: CPU, program", "", g.runningCpuPct, f.cpuPct, 2, 0);
    Row("  in timer handlers", "", g.runningHandlerCpuPct, f.handlerCpuPct, 2, 0);
    Row("  outside handlers: waiting, events, sound", "", g.runningCpuPct - g.runningHandlerCpuPct,
        f.cpuPct - f.handlerCpuPct, 2, 0);
    Row("while the tick runs: CPU, X server", "", g.runningXcpuPct, f.xcpuPct, 2, 0);
    Row("while the tick runs: CPU, together", target, busy, floorTogether, 2, Verdict(busy, busy < cpuTarget));
    Row("while the tick runs: wake-ups/s, program", "", g.runningWakeupsPerSecond, f.wakeupsPerSecond, 0, 0, false);
    Row("while the tick runs: wake-ups/s, X server", "", g.runningXwakeupsPerSecond, f.xwakeupsPerSecond, 0, 0, false);
    Row("while the tick runs: seconds sampled", "", g.runningSeconds, NAN, 1, 0, false);
  }
  const double p99 = Percentile(g.presentMs, 0.99);
  Row("refresh, window image to screen, mean (ms)", "", Mean(g.presentMs), Mean(f.presentMs), 3, 0);
  Row("refresh p99 (ms)", "< 0.5 ms", p99, Percentile(f.presentMs, 0.99), 3, Verdict(p99, p99 < 0.5));
  Row("refresh max (ms)", "", Max(g.presentMs), Max(f.presentMs), 3, 0);
  Row("  of which composing, mean (ms)", "", Mean(g.composeMs), NAN, 3, 0, false);
  Row("  of which sending to the X server, mean (ms)", "", Mean(g.pushMs), Mean(f.pushMs), 3, 0);
  Row("refresh, CPU of the program, mean (ms)", "", Mean(g.presentCpuMs), Mean(f.presentCpuMs), 3, 0);
  Row("wake-ups per second, program", "", g.wakeupsPerSecond, f.wakeupsPerSecond, 0, 0, false);
  Row("wake-ups per second, X server", "", g.xwakeupsPerSecond, f.xwakeupsPerSecond, 0, 0, false);
  Row("events from the X server per second", "", double(g.inputs) / g.seconds, NAN, 1, 0, false);
  Row("refreshes per second", "", double(g.presentMs.size()) / g.seconds, double(f.presentMs.size()) / f.seconds, 1, 0);
  Row("pixels per refresh, mean", "", Mean(g.pixels), Mean(f.pixels), 0, 0);
  Row("timer handler, mean (ms)", "", Mean(g.handlerMs), Mean(f.handlerMs), 3, 0, false);
  Row("timer handler, p99 (ms)", "", Percentile(g.handlerMs, 0.99), Percentile(f.handlerMs, 0.99), 3, 0, false);
  Row("phase length (s)", "", g.seconds, f.seconds, 1, 0, false);
}

// One row per screen: NAME MARKS GAME_LOG FLOOR_LOG, four arguments each.
int ScreensTable(int argc, char** argv) {
  bool complete = true;
  if (gMarkdown)
    std::printf("| screen | CPU, program + X, while the tick runs | floor, same size | ratio (goal <= 1.5) | "
                "refresh mean / p99 (ms) | floor refresh p99 (ms) | pixels per refresh | |\n"
                "|---|---|---|---|---|---|---|---|\n");
  else
    std::printf("  %-40s %12s %12s %8s %18s %12s %10s\n", "screen", "CPU %", "floor %", "ratio", "refresh mean/p99",
                "floor p99", "pixels");
  for (int i = 0; i + 3 < argc; i += 4) {
    const std::string name = argv[i];
    const Marks marks = ReadMarks(argv[i + 1]);
    const Run game = ReadRun(argv[i + 2], ""), floor = ReadRun(argv[i + 3], "");
    if (!game.ok || !floor.ok || game.dropped > 0 || floor.dropped > 0) complete = false;
    auto mark = [&](const char* n) {
      const auto found = marks.named.find(n);
      return found != marks.named.end() ? found->second : Mark{};
    };
    Phase play = Measure(game, mark("play_begin"), mark("play_end"), 10);
    MeasureRunning(play, game, marks.samples, mark("play_begin"), mark("play_end"), 10);
    const Phase f = Measure(floor, mark("floor_begin"), mark("floor_end"), 10);
    const double cpu = play.runningCpuPct + play.runningXcpuPct, floorCpu = f.cpuPct + f.xcpuPct;
    const double ratio = floorCpu > 0 ? cpu / floorCpu : NAN;
    const double p99 = Percentile(play.presentMs, 0.99);
    // The targets the refresh is held to: at scale 3 and in every full screen.
    const bool p99Held = name == "scale 3" || name.rfind("full screen", 0) == 0;
    int verdict = Verdict(ratio, ratio <= 1.5);
    if (p99Held && verdict >= 0) verdict = Verdict(p99, p99 < 1.0);
    if (verdict < 0) ++gMissed;
    const char* v = verdict > 0 ? "met" : verdict < 0 ? "MISSED" : "";
    const std::string refresh = Num(Mean(play.presentMs), 3) + " / " + Num(p99, 3) + (p99Held ? " (< 1)" : "");
    if (gMarkdown)
      std::printf("| %s | %s %% | %s %% | %s | %s | %s | %s | %s |\n", name.c_str(), Num(cpu, 2).c_str(),
                  Num(floorCpu, 2).c_str(), Num(ratio, 2).c_str(), refresh.c_str(),
                  Num(Percentile(f.presentMs, 0.99), 3).c_str(), Num(Mean(play.pixels), 0).c_str(), v);
    else
      std::printf("  %-40s %12s %12s %8s %18s %12s %10s  %s\n", name.c_str(), Num(cpu, 2).c_str(),
                  Num(floorCpu, 2).c_str(), Num(ratio, 2).c_str(), refresh.c_str(),
                  Num(Percentile(f.presentMs, 0.99), 3).c_str(), Num(Mean(play.pixels), 0).c_str(), v);
  }
  std::printf(gMarkdown ? "\n%d target(s) missed\n" : "\n  %d target(s) missed\n", gMissed);
  if (!complete) std::fprintf(stderr, "bench_real_report: a log is missing or has dropped events\n");
  return complete ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--screens") == 0) {
    int n = argc - 2;
    if (n > 0 && std::strcmp(argv[argc - 1], "--markdown") == 0) {
      gMarkdown = true;
      --n;
    }
    return ScreensTable(n, argv + 2);
  }
  if (argc < 8) {
    std::fprintf(stderr, "usage: %s MARKS GAME_LOG GAME_INFO FLOOR_LOG FLOOR_INFO IDLE_LOG IDLE_INFO [--markdown]\n",
                 argv[0]);
    return 2;
  }
  gMarkdown = argc > 8 && std::strcmp(argv[8], "--markdown") == 0;
  const Marks allMarks = ReadMarks(argv[1]);
  const auto& marks = allMarks.named;
  const Run game = ReadRun(argv[2], argv[3]), floor = ReadRun(argv[4], argv[5]), idle = ReadRun(argv[6], argv[7]);
  auto mark = [&](const char* name) {
    const auto found = marks.find(name);
    return found != marks.end() ? found->second : Mark{};
  };
  bool complete = true;
  for (const auto* r : {&game, &floor, &idle})
    if (!r->ok || r->dropped > 0) {
      std::fprintf(stderr, "bench_real_report: a log is missing or has dropped events\n");
      complete = false;
    }

  Phase play = Measure(game, mark("play_begin"), mark("play_end"), 10);
  MeasureRunning(play, game, allMarks.samples, mark("play_begin"), mark("play_end"), 10);
  const Phase attract = Measure(game, mark("attract_begin"), mark("attract_end"), 100);
  const Phase floorPlay = Measure(floor, mark("floor_begin"), mark("floor_end"), 10);
  const Phase floorIdle = Measure(idle, mark("idle_begin"), mark("idle_end"), 10);

  if (gMarkdown) {
    std::printf("| figure | target | game | floor | ratio | |\n|---|---|---|---|---|---|\n");
  } else {
    std::printf("  %-48s %-20s %10s %10s %7s\n", "figure", "target", "game", "floor", "ratio");
  }
  Heading("play (floor: sixteen 32 x 32 blocks a tick)");
  PacingRows("game tick", play, floorPlay, 10.0, true, true);
  CostRows(play, floorPlay, 3.0, true);

  Heading("attract screen (floor: idle, 100 Hz, nothing shown; the game tick is stopped here)");
  PacingRows("credit-line timer", attract, floorIdle, 100.0, false, false);
  CostRows(attract, floorIdle, 1.5, false);

  Heading("whole run (floor: the sixteen-block program)");
  const double peak = PeakMb(game);
  Row("peak memory, VmHWM (MB)", "< 60 MB", peak, PeakMb(floor), 1, Verdict(peak, peak < 60));
  const double visible = MarkAfterLaunch(game, MarkKind::FirstPresent), mapped = MappedAfterLaunch(game);
  Row("start to first present after showing (ms)", "< 200 ms", visible, MarkAfterLaunch(floor, MarkKind::FirstPresent),
      1, Verdict(visible, visible < 200));
  Row("start to window mapped, from outside (ms)", "< 200 ms", mapped, MappedAfterLaunch(floor), 1,
      Verdict(mapped, mapped < 200));
  Row("  start to the program's own code (ms)", "", MarkAfterLaunch(game, MarkKind::ProcessStart),
      MarkAfterLaunch(floor, MarkKind::ProcessStart), 1, 0);
  Row("  start to window shown (ms)", "", MarkAfterLaunch(game, MarkKind::WindowShown),
      MarkAfterLaunch(floor, MarkKind::WindowShown), 1, 0);
  const auto exitCode = game.info.find("exit");
  Row("exit code after Esc", "0", exitCode != game.info.end() ? double(exitCode->second) : NAN, NAN, 0,
      exitCode != game.info.end() ? Verdict(0, exitCode->second == 0) : -1, false);

  std::printf(gMarkdown ? "\n%d target(s) missed\n" : "\n  %d target(s) missed\n", gMissed);
  // A missed target is a figure, not a failure; what could not be measured is.
  return complete ? 0 : 1;
}
