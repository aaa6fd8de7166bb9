// The SDL backend's window: one borderless window whose surface the toolkit composes into, the message
// loop that takes events, runs the due timers and repaints, and the orderly end of the program.
//
// Presenting goes through SDL's window surface with its native X11 framebuffer and only the changed
// rectangles are sent, without vsync: a GL-backed surface or a renderer presenting every frame costs
// the X server twenty times as much for the game's few 32 x 32 changes a tick.
#include <SDL.h>
#include <SDL_ttf.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/common/fatal_text.h"
#include "platform/common/toolkit.h"
#include "platform/sdl/sdl_backend.h"

namespace platform {

int64_t SdlNowUs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

}  // namespace platform

using namespace platform;

namespace {

struct SdlWindowState {
  bool videoUp = false;                // SDL video runs on a real display: a message box can be shown
  SDL_Window* window = nullptr;
  SDL_Surface* composedInto = nullptr; // the window surface last composed into, to notice a new one
  int composedW = 0, composedH = 0;
  SDL_Surface* shadow = nullptr;       // a 32-bit image to compose into when the window surface is not
  bool ending = false;                 // PlatformFatal or the end of the loop is closing everything
  std::vector<SDL_Rect> sdlRects;      // scratch for SDL_UpdateWindowSurfaceRects
};
SdlWindowState gSdl;

bool IsXrgb(const SDL_PixelFormat* f) {
  return f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000 && f->Gmask == 0x0000FF00 && f->Bmask == 0x000000FF;
}

}  // namespace

// Composes the rectangles into the window surface and sends them to the screen.
void platform::BackendPresent(DirtyRects& rects) {
  if (gSdl.window == nullptr || gToolkit.window.unloaded || rects.Empty()) return;
  SDL_Surface* target = SDL_GetWindowSurface(gSdl.window);
  if (target == nullptr) return;
  if (target != gSdl.composedInto || target->w != gSdl.composedW || target->h != gSdl.composedH) {
    // A new window surface (after a resize or an expose) holds nothing of ours yet: paint it all.
    gSdl.composedInto = target;
    gSdl.composedW = target->w;
    gSdl.composedH = target->h;
    rects.Clear();
    rects.Add(Intersect(WindowArea(), {0, 0, target->w, target->h}));
  }
  const bool direct = IsXrgb(target->format);
  if (!direct && (gSdl.shadow == nullptr || gSdl.shadow->w != target->w || gSdl.shadow->h != target->h)) {
    SDL_FreeSurface(gSdl.shadow);
    gSdl.shadow = SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, SDL_PIXELFORMAT_XRGB8888);
    if (gSdl.shadow == nullptr) return;
  }
  SDL_Surface* into = direct ? target : gSdl.shadow;
  if (SDL_MUSTLOCK(into)) SDL_LockSurface(into);
  ComposeRects(rects.Rects(), {static_cast<uint32_t*>(into->pixels), into->w, into->h, into->pitch / 4});
  if (SDL_MUSTLOCK(into)) SDL_UnlockSurface(into);

  gSdl.sdlRects.clear();
  for (const Rect& r : rects.Rects()) {
    SDL_Rect s{r.x, r.y, r.w, r.h};
    if (!direct) SDL_BlitSurface(gSdl.shadow, &s, target, &s);
    gSdl.sdlRects.push_back(s);
  }
  SDL_UpdateWindowSurfaceRects(gSdl.window, gSdl.sdlRects.data(), int(gSdl.sdlRects.size()));
}

namespace {

// The virtual-key code of a key, or 0 for a key the window does not report. Letters follow the keyboard
// layout, as their virtual keys do; the digits of the main row are taken by position, so that the row
// gives '0'..'9' on layouts whose unshifted row is not digits (AZERTY); the keypad is apart (96..105).
int16_t VirtualKey(const SDL_Keysym& key) {
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return int16_t('A' + (key.sym - SDLK_a));
  if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9)
    return int16_t('1' + (key.scancode - SDL_SCANCODE_1));
  if (key.scancode == SDL_SCANCODE_0) return '0';
  if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F12)
    return int16_t(112 + (key.scancode - SDL_SCANCODE_F1));
  if (key.scancode >= SDL_SCANCODE_KP_1 && key.scancode <= SDL_SCANCODE_KP_9)
    return int16_t(97 + (key.scancode - SDL_SCANCODE_KP_1));
  static constexpr struct { SDL_Keycode sym; int16_t vk; } kKeys[] = {
      {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_LEFT, VK_LEFT},    {SDLK_UP, VK_UP},       {SDLK_RIGHT, VK_RIGHT},
      {SDLK_DOWN, VK_DOWN},     {SDLK_RETURN, 13},       {SDLK_KP_ENTER, 13},    {SDLK_SPACE, 32},
      {SDLK_BACKSPACE, 8},      {SDLK_TAB, 9},           {SDLK_PAGEUP, 33},      {SDLK_PAGEDOWN, 34},
      {SDLK_END, 35},           {SDLK_HOME, 36},         {SDLK_INSERT, 45},      {SDLK_DELETE, 46},
      {SDLK_KP_0, 96},          {SDLK_LSHIFT, 16},       {SDLK_RSHIFT, 16},      {SDLK_LCTRL, 17},
      {SDLK_RCTRL, 17},         {SDLK_LALT, 18},         {SDLK_RALT, 18},
  };
  for (const auto& k : kKeys)
    if (k.sym == key.sym) return k.vk;
  return 0;
}

int16_t ShiftState(Uint16 mod) {
  return int16_t(((mod & KMOD_SHIFT) ? 1 : 0) | ((mod & KMOD_CTRL) ? 2 : 0) | ((mod & KMOD_ALT) ? 4 : 0));
}

void HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:  // the window manager's close, or SIGINT / SIGTERM
      WindowUnload();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
        InvalidateAll();
      break;
    case SDL_KEYDOWN: {
      if (e.key.repeat != 0) break;  // a held key reports its first press only
      const int16_t vk = VirtualKey(e.key.keysym);
      if (vk == 0) break;
      KeySetDown(vk, true);
      KeyDeliver(vk, ShiftState(e.key.keysym.mod));
      break;
    }
    case SDL_KEYUP: {
      const int16_t vk = VirtualKey(e.key.keysym);
      if (vk != 0) KeySetDown(vk, false);
      break;
    }
    default:
      break;
  }
}

// One turn of the message loop: every waiting event first, so a key tapped before a tick counts in that
// tick; then the due timers; then the repaints the handlers asked for.
void Turn() {
  SDL_Event e;
  while (!gToolkit.window.unloaded && SDL_PollEvent(&e)) HandleEvent(e);
  if (gToolkit.window.unloaded) return;
  ToolkitRunTimers(SdlNowUs);
  PaintPending();
}

// Sleeps until the next timer falls due or an event arrives. The whole milliseconds are spent in SDL's
// event wait, which wakes at once for a key; the last fraction of a millisecond in clock_nanosleep, which
// is exact where SDL's millisecond timeout would make the tick up to a millisecond late.
void WaitForWork() {
  const int64_t due = ToolkitNextTimerDue();
  const int64_t left = due == INT64_MAX ? INT64_MAX : due - SdlNowUs();
  if (left <= 0) return;
  if (left >= 1000) {
    SDL_Event e;
    const int ms = int(std::min<int64_t>(left / 1000, 1000));
    if (SDL_WaitEventTimeout(&e, ms)) {
      HandleEvent(e);
      return;
    }
    if (due == INT64_MAX || due - SdlNowUs() >= 1000) return;  // woken early: wait again
  }
  timespec until{time_t(due / 1000000), long(due % 1000000) * 1000};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

void CloseEverything() {
  SdlIgnoreXErrorsFromNowOn();
  SdlCloseAudio();
  if (gSdl.shadow) SDL_FreeSurface(gSdl.shadow);
  gSdl.shadow = nullptr;
  if (gSdl.window) SDL_DestroyWindow(gSdl.window);
  gSdl.window = nullptr;
  CloseFonts();
  if (TTF_WasInit()) TTF_Quit();
  SDL_Quit();
  gSdl.videoUp = false;
}

// The icon comes as 0xAARRGGBB pixels, row after row.
void SetIcon(const uint32_t* icon32) {
  if (icon32 == nullptr) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon32), 32, 32, 32, 32 * 4,
                                                         SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(gSdl.window, icon);
  SDL_FreeSurface(icon);
}

// Refuses to go on without a display. Unless a driver was asked for through SDL_VIDEODRIVER, SDL may
// try only the desktops that the environment names: otherwise it probes the others, whose libraries
// print their own complaints, and at last falls back to its offscreen driver, which shows nothing.
void OpenVideo() {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const bool chosen = asked != nullptr && *asked != '\0';
  if (!chosen) {
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const bool hasX11 = x11 != nullptr && *x11 != '\0', hasWayland = wayland != nullptr && *wayland != '\0';
    if (!hasX11 && !hasWayland) PlatformFatal("no display: the game needs a graphical desktop (DISPLAY is not set)");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, hasX11 && hasWayland ? "x11,wayland" : hasX11 ? "x11" : "wayland");
  }
  SdlTakeXErrors();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    const char* x11 = SDL_getenv("DISPLAY");
    PlatformFatal(std::string("no display: cannot open the desktop") +
                  (x11 && *x11 ? std::string(" of DISPLAY ") + x11 : std::string()) + " (" + SDL_GetError() + ")");
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string got = driver ? driver : "";
  if (!chosen && (got == "offscreen" || got == "dummy")) {
    SDL_Quit();
    PlatformFatal("no display: SDL found only its " + got + " video driver");
  }
}

// ---- The message box of PlatformFatal ----------------------------------------------------------------
//
// SDL shows the box from a process of its own (a fork that draws it, or zenity) and waits for it, retrying
// its wait when a signal comes: SIGTERM and SIGINT would be lost, and a SIGKILL of the game would leave the
// box on the screen behind an orphaned process. So while the box is up the two signals end the program,
// and every process forked meanwhile dies with it.

pid_t gBoxParent = 0;  // set while the box is up: the game's pid, which the box's processes die with

void EndDuringBox(int) { _exit(1); }

void BoxChildDiesWithParent() {
  if (gBoxParent == 0) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != gBoxParent) _exit(1);  // the parent ended before the line above
}

void ShowFatalBox(const std::string& line) {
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
  gBoxParent = getpid();
  // SDL's box is as wide as the text's longest line: a deep folder would push the file name off the
  // screen. The stderr line keeps the whole path.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Zampo", FatalBoxText(line).c_str(), gSdl.window);
  gBoxParent = 0;
}

// Whether the quit waits in SDL's queue: the window's close or a signal (SDL_QUIT), or Esc.
bool QuitQueued() {
  SDL_PumpEvents();
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) return true;
  const int keys = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN);
  if (keys <= 0) return false;
  std::vector<SDL_Event> queued(static_cast<size_t>(keys));
  const int got = SDL_PeepEvents(queued.data(), keys, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN);
  for (int i = 0; i < got; ++i)
    if (VirtualKey(queued[size_t(i)].key.keysym) == VK_ESCAPE) return true;
  return false;
}

}  // namespace

// The quit is looked for every few milliseconds: well within the tenth of a second a quit may take, and a
// sound's hold still ends on its microsecond.
bool platform::SdlHoldUnlessQuit(int64_t untilUs) {
  constexpr int64_t kQuitLookUs = 5000;
  for (;;) {
    if (gToolkit.window.unloaded) return false;
    if (gSdl.window != nullptr && QuitQueued()) {
      WindowUnload();
      return false;
    }
    const int64_t now = SdlNowUs();
    if (now >= untilUs) return true;
    const int64_t wake = std::min(untilUs, now + kQuitLookUs);
    timespec until{time_t(wake / 1000000), long(wake % 1000000) * 1000};
    // A signal cuts the sleep short: the quit it brings is seen at once.
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
  }
}

// ---- platform.h ----------------------------------------------------------------------------------------

void WindowShow(int width, int height, Rgb background, const uint32_t* icon32) {
  if (gSdl.window != nullptr || gToolkit.window.shown) return;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  OpenVideo();
  gSdl.videoUp = true;
  gSdl.window = SDL_CreateWindow("Zampo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_HIDDEN);
  if (gSdl.window == nullptr) PlatformFatal(std::string("cannot open the window: ") + SDL_GetError());
  SetIcon(icon32);
  ToolkitShowWindow(width, height, background);
  SdlOpenAudio();
  SDL_ShowWindow(gSdl.window);
  SDL_RaiseWindow(gSdl.window);
  PaintPending();
}

void DoEvents() {
  if (gSdl.window == nullptr || gToolkit.window.unloaded) return;
  Turn();
}

int RunMessageLoop() {
  while (gSdl.window != nullptr && !gToolkit.window.unloaded) {
    Turn();
    if (!gToolkit.window.unloaded) WaitForWork();
  }
  gSdl.ending = true;
  CloseEverything();
  return 0;
}

void WindowUnload() {
  ToolkitUnloadWindow();
  if (gSdl.window) SDL_HideWindow(gSdl.window);
}

void PlatformFatal(const std::string& message) {
  std::string line = message;
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::fprintf(stderr, "zampo: %s\n", line.c_str());
  if (!gSdl.ending) {
    gSdl.ending = true;
    // SDL's X11 message box cannot start in a UTF-8 locale; the program ends right after it anyway.
    std::setlocale(LC_ALL, "C");
    if (gSdl.videoUp) ShowFatalBox(line);
    CloseEverything();
  }
  std::exit(1);
}

void TimerEnable(TimerId timer, bool enabled) { ToolkitTimerEnable(timer, enabled, SdlNowUs()); }


std::string ProgramFolder() {
  static const std::string folder = ExecutableFolder();
  return folder;
}
