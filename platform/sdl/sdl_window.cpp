// The SDL backend's window: one borderless window whose surface the toolkit composes into, the message
// loop that takes events, runs the due timers and repaints, and the orderly end of the program. How the
// picture reaches the screen (scale, full screen, the present) is in sdl_screen.cpp.
#include <SDL.h>
#include <SDL_ttf.h>
#include <time.h>

#include <algorithm>
#include <clocale>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
  bool ending = false;                 // PlatformFatal or the end of the loop is closing everything
};
SdlWindowState gSdl;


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
      SdlScreenWindowEvent(e.window);
      break;
    case SDL_KEYDOWN: {
      if (SdlScreenKey(e.key)) break;  // full screen: the platform's keys, not the game's
      if (e.key.repeat != 0) break;  // a held key reports its first press only
      const int16_t vk = VirtualKey(e.key.keysym);
      if (vk == 0) break;
      KeySetDown(vk, true);
      KeyDeliver(vk, ShiftState(e.key.keysym.mod));
      break;
    }
    case SDL_KEYUP: {
      if (SdlScreenKey(e.key)) break;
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
  SdlScreenClose();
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

}  // namespace

// ---- platform.h ----------------------------------------------------------------------------------------

void WindowShow(int width, int height, Rgb background, const uint32_t* icon32) {
  if (gSdl.window != nullptr || gToolkit.window.shown) return;
  OpenVideo();
  gSdl.videoUp = true;
  gSdl.window = SdlCreateWindow(width, height);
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
    if (gSdl.videoUp) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Zampo", line.c_str(), gSdl.window);
    CloseEverything();
  }
  std::exit(1);
}

void TimerEnable(TimerId timer, bool enabled) { ToolkitTimerEnable(timer, enabled, SdlNowUs()); }


std::string ProgramFolder() {
  static const std::string folder = ExecutableFolder();
  return folder;
}
