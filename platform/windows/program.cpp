// The Windows half's clock, command line, console and fatal message box.
#include <windows.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/common/system.h"
#include "platform/windows/text.h"

namespace platform {

int64_t MonotonicUs() {
  static const int64_t frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return int64_t(f.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return int64_t(now.QuadPart / frequency * 1000000 + now.QuadPart % frequency * 1000000 / frequency);
}

// A high-resolution waitable timer (Windows 10 1803 on) sleeps to a fraction of a millisecond; elsewhere
// Sleep, at the timer period timeBeginPeriod would set, is up to 15.6 ms late, so the last two
// milliseconds are spent giving the processor away a turn at a time.
void SleepUntilUs(int64_t untilUs) {
  static HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, 0x00000002 /* HIGH_RESOLUTION */,
                                               TIMER_ALL_ACCESS);
  int64_t left = untilUs - MonotonicUs();
  if (left <= 0) return;
  if (timer != nullptr) {
    LARGE_INTEGER due;
    due.QuadPart = -left * 10;  // relative, in hundreds of nanoseconds
    if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
      WaitForSingleObject(timer, INFINITE);
      return;
    }
  }
  if (left > 2000) Sleep(DWORD((left - 2000) / 1000));
  while (MonotonicUs() < untilUs) Sleep(0);
}

void FatalMessageBox(const std::string& title, const std::string& text, SDL_Window* window) {
  HWND owner = nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WINDOWS)
    owner = info.info.win.window;
  MessageBoxW(owner, Wide(text).c_str(), Wide(title).c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace platform

namespace {

// Whether a standard handle leads somewhere: a GUI program started from Explorer has none, one started
// from a console has none either (Windows gives GUI programs no console), one whose output was redirected
// to a file or a pipe has that.
bool Usable(DWORD which) {
  const HANDLE h = GetStdHandle(which);
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void ProgramStart(int* argc, char*** argv) {
  using platform::Utf8;
  // The console of the program that started this one, for what is not redirected already. Its prompt has
  // come back by then (a console does not wait for a GUI program), so a line of ours goes after it.
  const bool out = Usable(STD_OUTPUT_HANDLE), err = Usable(STD_ERROR_HANDLE);
  if ((!out || !err) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (!out) std::freopen("CONOUT$", "w", stdout);
    if (!err) std::freopen("CONOUT$", "w", stderr);
    SetConsoleOutputCP(CP_UTF8);  // the lines are UTF-8, as the game writes them
  }
  // The arguments as Windows holds them, in UTF-16, made UTF-8: the C runtime's own are in the ANSI code
  // page, which has no "é" on a Greek system and no Cyrillic on a French one.
  int n = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n);
  if (wide == nullptr) return;
  static std::vector<std::string> strings;
  static std::vector<char*> pointers;
  strings.clear();
  for (int i = 0; i < n; ++i) strings.push_back(Utf8(wide[i]));
  LocalFree(wide);
  pointers.clear();
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  *argc = n;
  *argv = pointers.data();
}
