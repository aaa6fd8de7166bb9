// The Linux half's clock and fatal message box.
#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>

#include "platform/common/system.h"

namespace platform {

int64_t MonotonicUs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// clock_nanosleep is exact where a millisecond timeout would make a tick up to a millisecond late. A
// signal cuts the sleep short: the quit it brings is seen at once.
void SleepUntilUs(int64_t untilUs) {
  timespec until{time_t(untilUs / 1000000), long(untilUs % 1000000) * 1000};
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
}

// ---- The message box of PlatformFatal ----------------------------------------------------------------
//
// SDL shows the box from a process of its own (a fork that draws it, or zenity) and waits for it, retrying
// its wait when a signal comes: SIGTERM and SIGINT would be lost, and a SIGKILL of the game would leave the
// box on the screen behind an orphaned process. So while the box is up the two signals end the program,
// and every process forked meanwhile dies with it.

namespace {

pid_t gBoxParent = 0;  // set while the box is up: the game's pid, which the box's processes die with

void EndDuringBox(int) { _exit(1); }

void BoxChildDiesWithParent() {
  if (gBoxParent == 0) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != gBoxParent) _exit(1);  // the parent ended before the line above
}

}  // namespace

void FatalMessageBox(const std::string& title, const std::string& text, SDL_Window* window) {
  static const bool registered = pthread_atfork(nullptr, nullptr, BoxChildDiesWithParent) == 0;
  (void)registered;
  struct sigaction end = {};
  end.sa_handler = EndDuringBox;
  sigemptyset(&end.sa_mask);
  for (const int sig : {SIGTERM, SIGINT}) {
    struct sigaction was = {};
    sigaction(sig, nullptr, &was);
    if (was.sa_handler != SIG_IGN) sigaction(sig, &end, nullptr);  // an ignored one stays ignored
  }
  // SDL's X11 message box cannot start in a UTF-8 locale; the program ends right after it anyway.
  std::setlocale(LC_ALL, "C");
  gBoxParent = getpid();
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), window);
  gBoxParent = 0;
}

}  // namespace platform
