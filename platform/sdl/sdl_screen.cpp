// The window's picture on the screen: the window's scale and place, full screen, and the present that
// brings the changed rectangles of the window image to the screen.
//
// Presenting goes through SDL's window surface with its native X11 framebuffer and only the changed
// rectangles are sent, without vsync: a GL-backed surface or a renderer presenting every frame costs
// the X server twenty times as much for the game's few 32 x 32 changes a tick. At scale 1 the window
// image is composed straight into the window surface; at a larger scale it is composed at its own size
// and each changed rectangle is then enlarged into the window surface, every pixel a k x k block, so the
// labels are scaled with the picture like everything else (see README: why not crisp text). Full screen
// fills the screen's height with the picture, sharply filtered (scale.h), unless it is asked to keep a
// whole scale (--pixel-perfect, F10); the filter, too, runs on the changed rectangles only.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/common/resize.h"
#include "platform/common/scale.h"
#include "platform/common/toolkit.h"
#include "platform/sdl/sdl_backend.h"

using namespace platform;

namespace {

struct ScreenState;
// One way of bringing the changed rectangles of the window image onto the screen view, adding the screen
// rectangles it wrote to screenRects. The layout picks one for each new window surface.
using Enlarge = void (*)(ScreenState& s, const PixelView& screen, DirtyRects& rects);

struct ScreenState {
  WindowSettings settings;              // from main, before the window opens
  SDL_Window* window = nullptr;
  int scale = 1;                        // the window's whole scale k
  bool fullScreen = false;
  bool pixelPerfect = false;            // full screen keeps the largest whole scale (F10 switches)
  SDL_Surface* composedInto = nullptr;  // the window surface last presented to, to notice a new one
  int composedW = 0, composedH = 0;
  PictureLayout layout;                 // where the picture lies on that surface, at a whole scale
  FilledFit fit;                        // or, filling a full screen, its fit
  Rect placed;                          // the screen rectangle the picture covers (the rest is black)
  Enlarge enlarge = nullptr;            // how the picture gets there
  Image picture;                        // the window image at its own size, kept while it is enlarged
  SDL_Surface* shadow = nullptr;        // a 32-bit image of the surface's size when the surface is not
  std::vector<Rect> screenRects;        // scratch: the rectangles of the window surface that changed
  std::vector<SDL_Rect> sdlRects;       // the same for SDL_UpdateWindowSurfaceRects
};
ScreenState gScreen;

bool IsXrgb(const SDL_PixelFormat* f) {
  return f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000 && f->Gmask == 0x0000FF00 && f->Bmask == 0x000000FF;
}

// The desktop's scale: under X11 as X11 programs read it, from Xft.dpi or GDK_SCALE; under Wayland the
// scale of the output, in the window's pixels per unit of its size, which the usable area counts in.
int ScaleOfDesktop(SDL_Window* window, const SDL_Rect& usable, int width, int height, int perUnit) {
  if (SdlOnWayland()) return DesktopScale(96.0 * perUnit, "", usable.w * perUnit, usable.h * perUnit, width, height);
  const double dpi = DesktopDpi(window);
  const char* gdk = SDL_getenv("GDK_SCALE");
  return DesktopScale(dpi, gdk != nullptr ? gdk : "", usable.w, usable.h, width, height);
}

// SDL reads the framebuffer hint once, at the first SDL_GetWindowSurface of the program. Its native X11
// framebuffer knows only the pixel formats it can name; on a display it cannot (30-bit colour), and on
// drivers without one, the window surface comes from SDL's default: a texture through its renderer.
void ChooseFramebuffer(SDL_Window* window) {
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool native = driver != nullptr && std::strcmp(driver, "x11") == 0 &&
                      SDL_GetWindowPixelFormat(window) != SDL_PIXELFORMAT_UNKNOWN;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, native ? "0" : "1");
}

// The window image composed straight onto the screen, as it always was at its own size.
void AtOwnSize(ScreenState& s, const PixelView& screen, DirtyRects& rects) {
  const Rect& at = s.placed;
  const PixelView shifted{screen.pixels + size_t(at.y) * screen.pitch + at.x, at.w, at.h, screen.pitch};
  ComposeRects(rects.Rects(), shifted);
  for (const Rect& r : rects.Rects()) s.screenRects.push_back(Offset(Intersect(r, {0, 0, at.w, at.h}), at.x, at.y));
}

// The window image composed at its own size, kept for the enlargement; a new size is composed whole.
void ComposeApart(ScreenState& s, DirtyRects& rects) {
  const Rect area = WindowArea();
  if (s.picture.width != area.w || s.picture.height != area.h) {
    s.picture.Resize(area.w, area.h, 0);
    rects.Clear();
    rects.Add(area);
  }
  ComposeRects(rects.Rects(), ViewOf(s.picture));
}

void InBlocks(ScreenState& s, const PixelView& screen, DirtyRects& rects) {
  ComposeApart(s, rects);
  for (const Rect& r : rects.Rects()) s.screenRects.push_back(ScaleRect(screen, s.layout, s.picture, r));
}

void Filtered(ScreenState& s, const PixelView& screen, DirtyRects& rects) {
  ComposeApart(s, rects);
  for (const Rect& r : rects.Rects()) s.screenRects.push_back(FilterRect(screen, s.fit, s.picture, r));
}

// Where the picture goes on a window surface of that size, and how: at the window's scale; in full screen
// filling the screen, or at the largest whole scale that fits when it is to be pixel-perfect, centred. A
// fit that comes out a whole scale is drawn as one.
void LayOut(ScreenState& s, int surfaceW, int surfaceH) {
  const Rect area = WindowArea();
  const bool fill = s.fullScreen && !s.pixelPerfect;
  if (fill) s.fit = FitPicture(surfaceW, surfaceH, area.w, area.h);
  if (fill && !IsWholeScale(s.fit)) {
    s.placed = s.fit.place;
    s.enlarge = Filtered;
  } else {
    const int scale = fill ? s.fit.scale : s.fullScreen ? MAX_SCALE : s.scale;
    s.layout = LayoutPicture(surfaceW, surfaceH, area.w, area.h, scale);
    s.placed = ScaledRect(s.layout, area);
    s.enlarge = s.layout.scale == 1 ? AtOwnSize : InBlocks;
  }
  s.placed = Intersect(s.placed, {0, 0, surfaceW, surfaceH});
}

void SwitchFullScreen() {
  ScreenState& s = gScreen;
  const bool to = !s.fullScreen;
  if (SDL_SetWindowFullscreen(s.window, to ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    std::fprintf(stderr, "zampo: cannot switch to %s: %s\n", to ? "full screen" : "the window", SDL_GetError());
    return;
  }
  s.fullScreen = to;
  // The new window surface is painted whole at the next present; the size it ends up with comes later,
  // with the window manager's answer, and is painted whole again then.
  s.composedInto = nullptr;
  InvalidateAll();
}

// F10: the filled full screen or the pixel-perfect one; in full screen at once, else for the next one.
void SwitchPixelPerfect() {
  ScreenState& s = gScreen;
  s.pixelPerfect = !s.pixelPerfect;
  if (!s.fullScreen) return;
  s.composedInto = nullptr;  // laid out anew and painted whole, the black around it too
  InvalidateAll();
}

}  // namespace

void SetWindowSettings(const WindowSettings& settings) { gScreen.settings = settings; }

SDL_Window* platform::SdlCreateWindow(int width, int height) {
  ScreenState& s = gScreen;
  SDL_Rect bounds{0, 0, width, height}, usable;
  SDL_GetDisplayBounds(0, &bounds);
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = bounds;
  s.fullScreen = s.settings.fullScreen;
  s.pixelPerfect = s.settings.pixelPerfect;
  int x = 0, y = 0;
  PlaceWindow({bounds.x, bounds.y, bounds.w, bounds.h}, {usable.x, usable.y, usable.w, usable.h}, width, height, &x,
              &y);
  // Borderless, but in the taskbar and Alt+Tab: a window the desktop cannot list gets lost, and a game
  // held while its window is away with it. SDL_WINDOW_ALLOW_HIGHDPI: under Wayland the window then draws at
  // the output's own pixels, which the compositor shows as they are; without it the compositor would enlarge
  // a picture of the output's units, and smooth it. Under X11 it changes nothing.
  const Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
  s.window = SDL_CreateWindow("Zampo", x, y, width, height, flags);
  if (s.window == nullptr) return nullptr;
  // The desktop's resources come with SDL's connection: the window, still hidden, then takes its size, in
  // the units its size counts in. A scale that is no multiple of the output's gives a window a pixel or so
  // larger than the picture, which lies centred in it.
  const int perUnit = SdlPixelsPerUnit(s.window);
  s.scale = s.settings.scale > 0 ? s.settings.scale : ScaleOfDesktop(s.window, usable, width, height, perUnit);
  if (s.scale != perUnit) {
    const int unitsW = (width * s.scale + perUnit - 1) / perUnit, unitsH = (height * s.scale + perUnit - 1) / perUnit;
    PlaceWindow({bounds.x, bounds.y, bounds.w, bounds.h}, {usable.x, usable.y, usable.w, usable.h}, unitsW, unitsH,
                &x, &y);
    SDL_SetWindowSize(s.window, unitsW, unitsH);
    SDL_SetWindowPosition(s.window, x, y);
  }
  // Full screen once the window has its place and size, which it takes back on leaving full screen.
  if (s.fullScreen) SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  ChooseFramebuffer(s.window);
  return s.window;
}

void platform::SdlScreenWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    // Whatever the window went through, it is painted whole: an X server without backing store keeps
    // nothing of a window that was covered, minimised or resized.
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      InvalidateAll();
      break;
    default:
      break;
  }
}

bool platform::SdlScreenKey(const SDL_KeyboardEvent& e) {
  const SDL_Keycode sym = e.keysym.sym;
  const bool altEnter = (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (e.keysym.mod & KMOD_ALT) != 0;
  void (*const action)() = sym == SDLK_F11 || altEnter ? SwitchFullScreen
                           : sym == SDLK_F10           ? SwitchPixelPerfect
                                                       : nullptr;
  if (action == nullptr) return false;
  if (e.type == SDL_KEYDOWN && e.repeat == 0 && gScreen.window != nullptr) action();
  return true;
}

void platform::SdlScreenClose() {
  ScreenState& s = gScreen;
  if (s.shadow) SDL_FreeSurface(s.shadow);
  s.shadow = nullptr;
  s.window = nullptr;
  s.composedInto = nullptr;
  RecycleImage(s.picture);
}

// Composes the rectangles and sends them to the screen.
void platform::BackendPresent(DirtyRects& rects) {
  ScreenState& s = gScreen;
  if (s.window == nullptr || gToolkit.window.unloaded || rects.Empty()) return;
  SDL_Surface* target = SDL_GetWindowSurface(s.window);
  if (target == nullptr)
    PlatformFatal(std::string("cannot draw in the window on this display: ") + SDL_GetError());
  const Rect area = WindowArea();
  const bool fresh = target != s.composedInto || target->w != s.composedW || target->h != s.composedH;
  if (fresh) {
    // A new window surface (after a resize, an expose or a switch) holds nothing of ours yet: paint it all.
    s.composedInto = target;
    s.composedW = target->w;
    s.composedH = target->h;
    LayOut(s, target->w, target->h);
    rects.Clear();
    rects.Add(area);
  }
  const bool direct = IsXrgb(target->format);
  if (!direct && (s.shadow == nullptr || s.shadow->w != target->w || s.shadow->h != target->h)) {
    SDL_FreeSurface(s.shadow);
    s.shadow = SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, SDL_PIXELFORMAT_XRGB8888);
    if (s.shadow == nullptr) return;
  }
  SDL_Surface* into = direct ? target : s.shadow;
  const PixelView screen{static_cast<uint32_t*>(into->pixels), into->w, into->h, into->pitch / 4};

  if (SDL_MUSTLOCK(into)) SDL_LockSurface(into);
  const Rect whole{0, 0, screen.width, screen.height};
  if (fresh && s.placed != whole) FillRect(screen, whole, 0);  // the black around the picture
  s.screenRects.clear();
  s.enlarge(s, screen, rects);
  if (SDL_MUSTLOCK(into)) SDL_UnlockSurface(into);
  if (fresh) {
    s.screenRects.clear();
    s.screenRects.push_back(whole);
  }

  s.sdlRects.clear();
  for (const Rect& r : s.screenRects) {
    if (r.Empty()) continue;
    SDL_Rect sr{r.x, r.y, r.w, r.h};
    if (!direct) SDL_BlitSurface(s.shadow, &sr, target, &sr);
    s.sdlRects.push_back(sr);
  }
  SDL_UpdateWindowSurfaceRects(s.window, s.sdlRects.data(), int(s.sdlRects.size()));
}

// ---- The window's size from the keyboard ---------------------------------------------------------------

namespace {

// The window at another whole scale, its centre kept where the usable area allows. The present then
// finds a new window surface and paints it whole.
void SetScale(int scale) {
  ScreenState& s = gScreen;
  const Rect area = WindowArea();
  if (scale == s.scale || area.Empty()) return;
  SDL_Rect usable;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(s.window));
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 && SDL_GetDisplayBounds(display, &usable) != 0) return;
  // Sizes and places count in the window's units: under Wayland at an output scale of 2 a unit is 2 pixels.
  const int perUnit = SdlPixelsPerUnit(s.window);
  const auto units = [perUnit](int pixels) { return (pixels + perUnit - 1) / perUnit; };
  Rect now{0, 0, units(area.w * s.scale), units(area.h * s.scale)};
  SDL_GetWindowPosition(s.window, &now.x, &now.y);
  const Rect to =
      KeepCentre(now, units(area.w * scale), units(area.h * scale), {usable.x, usable.y, usable.w, usable.h});
  s.scale = scale;
  SDL_SetWindowSize(s.window, to.w, to.h);
  SDL_SetWindowPosition(s.window, to.x, to.y);
  s.composedInto = nullptr;
  InvalidateAll();
}

}  // namespace

bool platform::SdlScreenSizeKey(const SDL_KeyboardEvent& e) {
  if ((e.keysym.mod & KMOD_CTRL) == 0) return false;
  const SDL_Keycode sym = e.keysym.sym;
  const bool larger = sym == SDLK_PLUS || sym == SDLK_EQUALS || sym == SDLK_KP_PLUS;
  const bool smaller = sym == SDLK_MINUS || sym == SDLK_KP_MINUS;
  // The 0 by its place, as the game reads the digits: on AZERTY its key gives another character.
  const bool desktop = sym == SDLK_0 || sym == SDLK_KP_0 || e.keysym.scancode == SDL_SCANCODE_0;
  if (!larger && !smaller && !desktop) return false;
  ScreenState& s = gScreen;
  if (e.type != SDL_KEYDOWN || e.repeat != 0 || s.window == nullptr || s.fullScreen) return true;
  const Rect area = WindowArea();
  SDL_Rect usable;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(s.window));
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) SDL_GetDisplayBounds(display, &usable);
  const int perUnit = SdlPixelsPerUnit(s.window);
  if (desktop) {
    SetScale(ScaleOfDesktop(s.window, usable, area.w, area.h, perUnit));
  } else {
    // The largest scale that fits, as a desktop asking for the most would get it.
    const int largest =
        DesktopScale(96.0 * MAX_SCALE, "", usable.w * perUnit, usable.h * perUnit, area.w, area.h);
    SetScale(SteppedScale(s.scale, larger ? 1 : -1, largest));
  }
  return true;
}
