// bench_real_quit PID term
// bench_real_quit PID run COMMAND [ARGS...]
//   Times one quit of the running program PID: reads the monotonic clock, then sends SIGTERM itself or runs
//   COMMAND (xdotool pressing Esc, x_poke sending the window manager's close), and reads the clock again the
//   moment PID has ended. Prints the milliseconds between the two, three decimals, and exits 0; exits 1
//   when PID is still there after 10 s, or cannot be watched.
//
// The end is seen through a pidfd, which becomes readable when the process exits, whoever its parent is:
// the script that started the game collects it afterwards, and no polling loop rounds the figure up. A
// quit sent through COMMAND counts COMMAND's own start: the figure is what a user sees, at most that much
// more than the game's own share.
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/real/timing_log.h"

int main(int argc, char** argv) {
  const bool term = argc == 3 && std::strcmp(argv[2], "term") == 0;
  const bool run = argc >= 4 && std::strcmp(argv[2], "run") == 0;
  if (!term && !run) {
    std::fprintf(stderr, "usage: bench_real_quit PID term | bench_real_quit PID run COMMAND [ARGS...]\n");
    return 2;
  }
  const pid_t pid = pid_t(std::atol(argv[1]));
  const int watch = int(syscall(SYS_pidfd_open, pid, 0));
  if (watch < 0) {
    std::perror("bench_real_quit: pidfd_open");
    return 1;
  }

  const int64_t sent = benchreal::NowNs();
  pid_t sender = -1;
  if (term) {
    if (kill(pid, SIGTERM) != 0) {
      std::perror("bench_real_quit: kill");
      return 1;
    }
  } else {
    sender = fork();
    if (sender == 0) {
      execvp(argv[3], argv + 3);
      std::perror("bench_real_quit: exec");
      _exit(127);
    }
  }

  pollfd ended{watch, POLLIN, 0};
  const int ready = poll(&ended, 1, 10000);
  const int64_t gone = benchreal::NowNs();
  int status = 0;
  if (sender > 0 && (waitpid(sender, &status, 0) != sender || !WIFEXITED(status) || WEXITSTATUS(status) != 0)) {
    std::fprintf(stderr, "bench_real_quit: %s failed\n", argv[3]);
    return 1;
  }
  if (ready != 1) {
    std::fprintf(stderr, "bench_real_quit: %d still running 10 s after the quit\n", int(pid));
    return 1;
  }
  std::printf("%.3f\n", double(gone - sent) / 1e6);
  return 0;
}
