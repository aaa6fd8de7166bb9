// The SDL backend's window: one borderless window whose surface the toolkit composes into, the message
// loop that takes events, runs the due timers and repaints, and the orderly end of the program. How the
// picture reaches the screen (scale, full screen, the present) is in sdl_screen.cpp.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/common/fatal_text.h"
#include "platform/common/system.h"
#include "platform/common/toolkit.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_input.h"

namespace platform {

int64_t SdlNowUs() { return MonotonicUs(); }

}  // namespace platform

using namespace platform;

namespace {

struct SdlWindowState {
  bool videoUp = false;                // SDL video runs on a real display: a message box can be shown
  SDL_Window* window = nullptr;
  bool ending = false;                 // PlatformFatal or the end of the loop is closing everything
};
SdlWindowState gSdl;


// A press and drag anywhere on the window moves it; the game has no other use for the mouse. The move
// starts only once the pointer has gone a few pixels with the button down, so a click changes nothing. On
// X11 the window follows the pointer, as the X server tells where it is: asking the window manager to
// move it (_NET_WM_MOVERESIZE) at the press would leave the manager's move waiting for a release that a
// quick click has already sent, with the pointer and the keyboard grabbed. Wayland lets no program place
// its window: there the compositor moves it from the press (SDL's hit test), as it does by a title bar.
// A full screen stays where it is.
struct WindowDrag {
  bool pressed = false, moving = false;
  int pointerX = 0, pointerY = 0;  // where the press was, on the screen
  int windowX = 0, windowY = 0;    // where the window was then
};
WindowDrag gDrag;
constexpr int DRAG_THRESHOLD = 4;  // pixels the pointer goes before a press becomes a drag

bool FullScreen() { return (SDL_GetWindowFlags(gSdl.window) & SDL_WINDOW_FULLSCREEN) != 0; }

SDL_HitTestResult DragAnywhere(SDL_Window*, const SDL_Point*, void*) {
  return FullScreen() ? SDL_HITTEST_NORMAL : SDL_HITTEST_DRAGGABLE;
}

// The window where the pointer has taken it, once the press has become a drag.
void FollowPointer(WindowDrag& d) {
  int x = 0, y = 0;
  if (!DesktopPointer(gSdl.window, &x, &y)) return;
  const int dx = x - d.pointerX, dy = y - d.pointerY;
  if (!d.moving && std::abs(dx) <= DRAG_THRESHOLD && std::abs(dy) <= DRAG_THRESHOLD) return;
  d.moving = true;
  SDL_SetWindowPosition(gSdl.window, d.windowX + dx, d.windowY + dy);
}

void MouseEvent(const SDL_Event& e) {
  WindowDrag& d = gDrag;
  if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT && !FullScreen()) {
    d = WindowDrag{};
    d.pressed = DesktopPointer(gSdl.window, &d.pointerX, &d.pointerY);
    SDL_GetWindowPosition(gSdl.window, &d.windowX, &d.windowY);
  } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
    // SDL drops a motion whose place in the window equals the last one it reported, and a window that
    // follows the pointer puts the pointer back at that place: a step can go unreported, and so can every
    // step of a quick drag. The release puts the window where the pointer ended, whatever motions were
    // lost; a pointer still within a click's few pixels leaves it where it is.
    if (d.pressed && !FullScreen()) FollowPointer(d);
    d = WindowDrag{};
  } else if (e.type == SDL_MOUSEMOTION && d.pressed && !FullScreen()) {
    FollowPointer(d);
  }
}

void HandleEvent(const SDL_Event& e) {
  // F11 and Alt+Enter switch to full screen and back, F10 its kind, Ctrl+Plus, Ctrl+Minus and Ctrl+0 size the
  // window: the platform's keys, never the game's.
  if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && (SdlScreenKey(e.key) || SdlScreenSizeKey(e.key))) return;
  if (SdlHandleInputEvent(e)) return;  // keys and the other input devices: sdl_input.cpp
  switch (e.type) {
    case SDL_QUIT:  // the window manager's close, or SIGINT / SIGTERM
      WindowUnload();
      break;
    case SDL_WINDOWEVENT:
      SdlScreenWindowEvent(e.window);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      if (!SdlOnWayland()) MouseEvent(e);
      break;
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
// event wait, which wakes at once for a key; the last fraction of a millisecond in the system's own sleep,
// which is exact where SDL's millisecond timeout would make the tick up to a millisecond late.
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
  while (SdlNowUs() < due) SleepUntilUs(due);
}

// The orderly end, short of the audio device: the process's end takes that (see SdlSilenceAudioForExit),
// so SDL's audio stays up and everything else goes down in SDL_Quit's order.
void CloseEverything() {
  DesktopClosing();
  const bool audioLeftOpen = SdlSilenceAudioForExit();
  SdlScreenClose();
  if (gSdl.window) SDL_DestroyWindow(gSdl.window);
  gSdl.window = nullptr;
  CloseFonts();
  if (TTF_WasInit()) TTF_Quit();
  if (audioLeftOpen)
    SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~SDL_INIT_AUDIO);
  else
    SDL_Quit();
  gSdl.videoUp = false;
}

// The icon comes as 0xAARRGGBB pixels, row after row. A taskbar and Alt+Tab show it at 48 px and more:
// the caller gives it at least that large, as a small one would be blurred up.
void SetIcon(const uint32_t* icon, int size) {
  if (icon == nullptr || size <= 0) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon), size, size, 32, size * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(gSdl.window, surface);
  SDL_FreeSurface(surface);
}


// Refuses to go on without a display, as the system's half tells it, or with only SDL's offscreen or
// dummy driver, which show nothing.
void OpenVideo() {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const bool chosen = asked != nullptr && *asked != '\0';
  std::string desktop;
  const std::string none = DesktopBeforeVideo(chosen, &desktop);
  if (!none.empty()) PlatformFatal("no display: " + none);
  if (SDL_Init(SDL_INIT_VIDEO) != 0)
    PlatformFatal("no display: cannot open the desktop" + desktop + " (" + SDL_GetError() + ")");
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string got = driver ? driver : "";
  if (!chosen && (got == "offscreen" || got == "dummy")) {
    SDL_Quit();
    PlatformFatal("no display: SDL found only its " + got + " video driver");
  }
}

// SDL's box is as wide as the text's longest line: a deep folder would push the file name off the screen.
// The stderr line keeps the whole path.
void ShowFatalBox(const std::string& line) { FatalMessageBox("Zampo", FatalBoxText(line), gSdl.window); }

// Whether the quit waits in SDL's queue: the window's close or a signal (SDL_QUIT), or Esc.
bool QuitQueued() {
  SDL_PumpEvents();
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) return true;
  const int keys = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN);
  if (keys <= 0) return false;
  std::vector<SDL_Event> queued(static_cast<size_t>(keys));
  const int got = SDL_PeepEvents(queued.data(), keys, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN);
  for (int i = 0; i < got; ++i)
    if (SdlVirtualKey(queued[size_t(i)].key.keysym) == VK_ESCAPE) return true;
  return false;
}

}  // namespace

// The quit is looked for every few milliseconds: well within the tenth of a second a quit may take, and a
// sound's hold still ends on its microsecond.
bool platform::SdlHoldUnlessQuit(int64_t untilUs) {
  constexpr int64_t QUIT_LOOK_US = 5000;
  for (;;) {
    if (gToolkit.window.unloaded) return false;
    if (gSdl.window != nullptr && QuitQueued()) {
      WindowUnload();
      return false;
    }
    const int64_t now = SdlNowUs();
    if (now >= untilUs) return true;
    const int64_t wake = std::min(untilUs, now + QUIT_LOOK_US);
    SleepUntilUs(wake);  // a signal cuts the sleep short: the quit it brings is seen at once
  }
}

// ---- platform.h ----------------------------------------------------------------------------------------

void WindowShow(int width, int height, Rgb background, const uint32_t* icon, int iconSize) {
  if (gSdl.window != nullptr || gToolkit.window.shown) return;
  OpenVideo();
  gSdl.videoUp = true;
  gSdl.window = SdlCreateWindow(width, height);
  if (gSdl.window == nullptr) PlatformFatal(std::string("cannot open the window: ") + SDL_GetError());
  SetIcon(icon, iconSize);
  if (SdlOnWayland()) SDL_SetWindowHitTest(gSdl.window, DragAnywhere, nullptr);
  ToolkitShowWindow(width, height, background);
  SdlOpenAudio();
  SdlOpenInput();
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
  const int code = ToolkitFinishRun();  // a recording's end, a replay's comparison
  CloseEverything();
  return code;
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
