// The Windows half's desktop: the program draws at the screen's own pixels (per-monitor DPI awareness),
// and takes the screen's scale as its own, as the X11 half takes Xft.dpi.
#include <windows.h>
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/common/system.h"

namespace platform {

namespace {

HWND WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return nullptr;
  return info.info.win.window;
}

// Windows 10's per-monitor awareness (version 2: the non-client parts scale too), else Windows 8.1's,
// else Vista's whole-system one: without any, Windows draws the window at 96 dpi and stretches it, blurred.
void BecomeDpiAware() {
  const HMODULE user = GetModuleHandleW(L"user32.dll");
  using SetContext = BOOL(WINAPI*)(HANDLE);
  if (auto set = reinterpret_cast<SetContext>(reinterpret_cast<void*>(GetProcAddress(user, "SetProcessDpiAwarenessContext"))))
    if (set(reinterpret_cast<HANDLE>(-4) /* DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 */)) return;
  if (const HMODULE shcore = LoadLibraryW(L"shcore.dll")) {
    using SetAwareness = HRESULT(WINAPI*)(int);
    if (auto set = reinterpret_cast<SetAwareness>(reinterpret_cast<void*>(GetProcAddress(shcore, "SetProcessDpiAwareness"))))
      if (set(2 /* PROCESS_PER_MONITOR_DPI_AWARE */) == S_OK) return;
  }
  SetProcessDPIAware();
}

}  // namespace

std::string DesktopBeforeVideo(bool, std::string* name) {
  name->clear();
  // SDL's own awareness hint would do the same, but the awareness must come before SDL's first window
  // call, and SDL must not scale sizes itself: the game scales its picture by whole numbers of its own.
  BecomeDpiAware();
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "0");
  SDL_SetMainReady();  // the program's main is its own, not SDL2main's
  return {};  // Windows always has its desktop
}

void DesktopClosing() {}

// In the screen's pixels, as SDL places a window of a DPI-aware program.
bool DesktopPointer(SDL_Window*, int* x, int* y) {
  POINT p;
  if (!GetCursorPos(&p)) return false;
  *x = p.x;
  *y = p.y;
  return true;
}

double DesktopDpi(SDL_Window* window) {
  const HWND hwnd = WindowOf(window);
  using GetForWindow = UINT(WINAPI*)(HWND);
  const HMODULE user = GetModuleHandleW(L"user32.dll");
  if (auto get = reinterpret_cast<GetForWindow>(reinterpret_cast<void*>(GetProcAddress(user, "GetDpiForWindow"))))
    if (hwnd != nullptr)
      if (const UINT dpi = get(hwnd); dpi > 0) return dpi;
  // Before Windows 10: the system's one scale.
  const HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 0;
}

}  // namespace platform
