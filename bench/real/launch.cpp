// bench_real_launch run INFO PROGRAM [ARGS...]
//   Starts PROGRAM on $DISPLAY and times, from outside, how long its window takes to be mapped: the X
//   server tells every client that listens on the root window the moment a top-level window is mapped, so
//   the launcher listens before it forks, reads the clock just before fork and again at the MapNotify. The
//   clock reading before fork is handed to the program in ZAMPO_BENCH_LAUNCH_NS, so that the program can
//   time its own first present from the same start. It writes INFO as it goes ("pid", "launch_ns",
//   "mapped_ns", and once the program has ended "exit" with its code, peak resident memory and CPU time)
//   and returns the program's exit code.
//
// bench_real_launch sample NAME PID XPID
//   Prints one line "NAME now_ns cpu_us xcpu_us wakeups xwakeups": the monotonic clock, the CPU time
//   (user + system, all threads, from /proc/<pid>/stat) and the times the threads were woken from sleep of
//   two processes, read as close together as a program can.
//
// bench_real_launch watch OUT PID XPID PERIOD_MS
//   Writes the same line, named "s", every PERIOD_MS into OUT until PID has ended: the report keeps the
//   intervals that lie wholly inside stretches where the game tick runs.
#include <X11/Xlib.h>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/real/timing_log.h"

namespace {

// utime + stime of a process in microseconds; -1 if it cannot be read.
long long ProcessCpuUs(const char* pid) {
  const std::string path = std::string("/proc/") + pid + "/stat";
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return -1;
  char buf[1024];
  const size_t got = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[got] = '\0';
  // The command name in parentheses may hold blanks: the fields are counted from its closing one.
  const char* p = std::strrchr(buf, ')');
  if (p == nullptr) return -1;
  long long utime = 0, stime = 0;
  int field = 2;
  for (const char* q = p + 1; *q != '\0' && field < 15; ++q)
    if (*q == ' ') {
      ++field;
      if (field == 14) utime = std::atoll(q + 1);
      if (field == 15) stime = std::atoll(q + 1);
    }
  return (utime + stime) * 1000000 / sysconf(_SC_CLK_TCK);
}

// How often the threads of a process have gone to sleep and been woken again (voluntary context switches,
// summed over its threads): what a loop that waits costs beyond its work.
long long ProcessWakeups(const char* pid) {
  const std::string tasks = std::string("/proc/") + pid + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return -1;
  long long sum = 0;
  while (const dirent* d = readdir(dir)) {
    if (d->d_name[0] == '.') continue;
    FILE* f = std::fopen((tasks + "/" + d->d_name + "/status").c_str(), "r");
    if (f == nullptr) continue;
    char line[256];
    while (std::fgets(line, sizeof line, f) != nullptr)
      if (std::strncmp(line, "voluntary_ctxt_switches:", 24) == 0) sum += std::atoll(line + 24);
    std::fclose(f);
  }
  closedir(dir);
  return sum;
}

// "NAME now_ns cpu_us xcpu_us wakeups xwakeups" into out; false once either process is gone.
bool SampleLine(FILE* out, const char* name, const char* pid, const char* xpid) {
  const long long now = benchreal::NowNs();
  const long long cpu = ProcessCpuUs(pid), xcpu = ProcessCpuUs(xpid);
  const long long wakes = ProcessWakeups(pid), xwakes = ProcessWakeups(xpid);
  if (cpu < 0 || xcpu < 0 || wakes < 0 || xwakes < 0) return false;
  std::fprintf(out, "%s %lld %lld %lld %lld %lld\n", name, now, cpu, xcpu, wakes, xwakes);
  std::fflush(out);
  return true;
}

int Sample(int argc, char** argv) {
  if (argc != 5) return 2;
  return SampleLine(stdout, argv[2], argv[3], argv[4]) ? 0 : 1;
}

int Watch(int argc, char** argv) {
  if (argc != 6) return 2;
  FILE* out = std::fopen(argv[2], "w");
  if (out == nullptr) {
    std::perror(argv[2]);
    return 2;
  }
  const long long periodNs = std::atoll(argv[5]) * 1000000LL;
  for (long long due = benchreal::NowNs();; due += periodNs) {
    if (!SampleLine(out, "s", argv[3], argv[4])) break;
    timespec until{time_t((due + periodNs) / 1000000000), long((due + periodNs) % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
  }
  std::fclose(out);
  return 0;
}

void Note(FILE* info, const char* line) {
  std::fputs(line, info);
  std::fflush(info);
}

int Run(int argc, char** argv) {
  if (argc < 4) return 2;
  FILE* info = std::fopen(argv[2], "w");
  if (info == nullptr) {
    std::perror(argv[2]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "bench_real_launch: cannot open the display\n");
    return 2;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const long long launch = benchreal::NowNs();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    return 2;
  }
  if (pid == 0) {
    setenv(benchreal::LAUNCH_VARIABLE, std::to_string(launch).c_str(), 1);
    close(ConnectionNumber(display));
    execv(argv[3], argv + 3);
    std::perror(argv[3]);
    _exit(127);
  }
  char line[128];
  std::snprintf(line, sizeof line, "pid %d\nlaunch_ns %lld\n", int(pid), launch);
  Note(info, line);

  // Wait for the map, giving up after ten seconds or when the program has ended without one.
  long long mapped = -1;
  int status = 0;
  rusage usage{};
  bool ended = false;
  const long long giveUp = launch + 10000000000LL;
  while (mapped < 0 && benchreal::NowNs() < giveUp) {
    while (XPending(display) > 0) {
      XEvent e;
      XNextEvent(display, &e);
      if (e.type == MapNotify && mapped < 0) mapped = benchreal::NowNs();
    }
    if (mapped >= 0) break;
    if (wait4(pid, &status, WNOHANG, &usage) == pid) {
      ended = true;
      break;
    }
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(ConnectionNumber(display), &fds);
    timeval tv{0, 1000};
    select(ConnectionNumber(display) + 1, &fds, nullptr, nullptr, &tv);
  }
  XCloseDisplay(display);
  std::snprintf(line, sizeof line, "mapped_ns %lld\n", mapped);
  Note(info, line);

  if (!ended && wait4(pid, &status, 0, &usage) != pid) {
    Note(info, "exit -1\n");
    return 1;
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  const long long cpuUs = (long long)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000 +
                          usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
  std::snprintf(line, sizeof line, "exit %d maxrss_kb %ld cpu_us %lld\n", code, usage.ru_maxrss, cpuUs);
  Note(info, line);
  std::fclose(info);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "run") == 0) return Run(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "sample") == 0) return Sample(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "watch") == 0) return Watch(argc, argv);
  std::fprintf(stderr, "usage: %s run INFO PROGRAM [ARGS...] | sample NAME PID XPID | watch OUT PID XPID PERIOD_MS\n",
               argv[0]);
  return 2;
}
