// The window's picture in the page: the canvas fills the browser's viewport at the device's pixels, and the
// picture lies on it as on the desktop's full screen, through the same layout and filter (scale.h): filling
// the canvas with its shape kept and sharply filtered, or at the largest whole scale that fits on F10.
//
// SDL's own framebuffer on Emscripten copies the whole canvas through JavaScript at every present, pixel by
// pixel; at a 2x screen's full page that is millions of pixels a tick. Here only the changed rectangles are
// filtered into an image of the canvas's size, turned into the canvas's byte order, and put on the canvas.
// F11 and the zoom keys are the browser's: the page never lets them reach the program.
#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/common/resize.h"
#include "platform/common/scale.h"
#include "platform/common/settings.h"
#include "platform/common/toolkit.h"
#include "platform/sdl/sdl_backend.h"

using namespace platform;

namespace {

// The page's canvas: its size in device pixels, as zampo-page.js keeps it.
EM_JS(int, CanvasWidth, (), { return Module['canvas'].width; });
EM_JS(int, CanvasHeight, (), { return Module['canvas'].height; });

// SDL sets the canvas to the window's size when it makes the window, and at a device pixel ratio other
// than 1 writes that size into its CSS too: the page takes the canvas back to the viewport.
EM_JS(void, GiveCanvasToPage, (), {
  var canvas = Module['canvas'];
  canvas.style.removeProperty('width');
  canvas.style.removeProperty('height');
  if (Module['zampoSizeCanvas']) Module['zampoSizeCanvas']();
});

// Puts the rectangles (x, y, w, h, four ints each) of the RGBA image of the canvas's size on the canvas.
EM_JS(void, PutRects, (const uint32_t* pixels, int width, int height, const int* rects, int count), {
  var canvas = Module['canvas'];
  if (canvas.width != width || canvas.height != height) return;
  var s = Module['zampoScreen'];
  if (!s || s.pixels != pixels || s.image.width != width || s.image.height != height ||
      s.image.data.buffer !== HEAPU8.buffer) {
    // A view on the program's memory, made again when the memory grows (the old buffer is then gone).
    var view = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    s = Module['zampoScreen'] = {pixels : pixels, image : new ImageData(view, width, height),
                                 context : canvas.getContext('2d', {alpha : false})};
  }
  for (var i = 0; i < count; i++) {
    var r = (rects >> 2) + i * 4;
    s.context.putImageData(s.image, 0, 0, HEAP32[r], HEAP32[r + 1], HEAP32[r + 2], HEAP32[r + 3]);
  }
  // For the page's measurements: when the first picture showed, how many followed, and a hook told of
  // each (the key-to-screen benchmark).
  if (!Module['zampoFirstFrame']) Module['zampoFirstFrame'] = performance.now();
  Module['zampoPresents'] = (Module['zampoPresents'] || 0) + 1;
  if (Module['zampoOnPresent']) Module['zampoOnPresent']();
});

struct PageScreen {
  WindowSettings settings;
  SDL_Window* window = nullptr;
  bool pixelPerfect = false;   // F10: the largest whole scale that fits instead of filling the canvas
  bool laidOut = false;        // false: the next present lays the picture out anew and paints it whole
  int canvasW = 0, canvasH = 0;
  FilledFit fit;
  PictureLayout layout;
  bool filtered = false;
  Rect placed;
  Image picture;               // the window image at its own size
  Image screen;                // the canvas's pixels, 0x00RRGGBB
  std::vector<uint32_t> rgba;  // the same in the canvas's byte order, R G B A
  std::vector<Rect> screenRects;
  std::vector<int> putRects;
};
PageScreen gPage;

void LayOut(PageScreen& s) {
  const Rect area = WindowArea();
  s.fit = FitPicture(s.canvasW, s.canvasH, area.w, area.h);
  s.filtered = !s.pixelPerfect && !IsWholeScale(s.fit);
  if (s.filtered) {
    s.placed = s.fit.place;
  } else {
    s.layout = LayoutPicture(s.canvasW, s.canvasH, area.w, area.h, s.pixelPerfect ? MAX_SCALE : s.fit.scale);
    s.placed = ScaledRect(s.layout, area);
  }
  s.placed = Intersect(s.placed, {0, 0, s.canvasW, s.canvasH});
  s.laidOut = true;
}

// 0x00RRGGBB to the bytes R, G, B, 255 of a canvas image, in the rectangle.
void ToCanvasOrder(PageScreen& s, const Rect& r) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    const uint32_t* from = s.screen.pixels.data() + size_t(y) * s.screen.width + r.x;
    uint32_t* to = s.rgba.data() + size_t(y) * s.canvasW + r.x;
    for (int x = 0; x < r.w; ++x) {
      const uint32_t p = from[x];
      to[x] = 0xFF000000u | (p & 0x0000FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
    }
  }
}

}  // namespace

void SetWindowSettings(const WindowSettings& settings) { gPage.settings = settings; }

// Of the kept settings the page takes the pixel-perfect fit (and the sound, elsewhere): the canvas fills
// the page, whatever scale or full screen the desktop's program kept.
void platform::SdlStartWindowFrom(const PlayerSettings& kept) { gPage.settings = WindowSettingsOver(gPage.settings, kept); }

SDL_Window* platform::SdlCreateWindow(int width, int height) {
  PageScreen& s = gPage;
  s.pixelPerfect = s.settings.pixelPerfect;
  s.window = SDL_CreateWindow("Zampo", 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
  if (s.window == nullptr) return nullptr;
  GiveCanvasToPage();
  s.laidOut = false;
  return s.window;
}

void platform::SdlScreenWindowEvent(const SDL_WindowEvent& e) {
  if (e.event == SDL_WINDOWEVENT_SHOWN || e.event == SDL_WINDOWEVENT_EXPOSED ||
      e.event == SDL_WINDOWEVENT_FOCUS_GAINED)
    InvalidateAll();
}

bool platform::SdlScreenKey(const SDL_KeyboardEvent& e) {
  const SDL_Keycode sym = e.keysym.sym;
  if (sym != SDLK_F10 && sym != SDLK_F11) return false;
  if (sym == SDLK_F10 && e.type == SDL_KEYDOWN && e.repeat == 0) {
    gPage.pixelPerfect = !gPage.pixelPerfect;
    gPage.laidOut = false;
    InvalidateAll();
    RememberPixelPerfect(gPage.pixelPerfect);
  }
  return true;
}

// The zoom keys belong to the page: the program sees none of them, and would do nothing with one.
bool platform::SdlScreenSizeKey(const SDL_KeyboardEvent&) { return false; }

void platform::SdlScreenClose() {
  gPage.window = nullptr;
  gPage.laidOut = false;
}

void platform::BackendPresent(DirtyRects& rects) {
  PageScreen& s = gPage;
  if (s.window == nullptr || gToolkit.window.unloaded) return;
  const int w = CanvasWidth(), h = CanvasHeight();
  if (w <= 0 || h <= 0) return;
  const Rect area = WindowArea();
  const bool fresh = !s.laidOut || w != s.canvasW || h != s.canvasH || s.picture.width != area.w ||
                     s.picture.height != area.h;
  if (!fresh && rects.Empty()) return;
  if (fresh) {
    s.canvasW = w;
    s.canvasH = h;
    s.screen.Resize(w, h, 0);
    s.rgba.assign(size_t(w) * h, 0xFF000000u);
    s.picture.Resize(area.w, area.h, 0);
    LayOut(s);
    rects.Clear();
    rects.Add(area);
  }
  ComposeRects(rects.Rects(), ViewOf(s.picture));
  const PixelView view{s.screen.pixels.data(), s.screen.width, s.screen.height, s.screen.width};
  s.screenRects.clear();
  for (const Rect& r : rects.Rects())
    s.screenRects.push_back(s.filtered ? FilterRect(view, s.fit, s.picture, r) : ScaleRect(view, s.layout, s.picture, r));
  if (fresh) {
    s.screenRects.clear();
    s.screenRects.push_back({0, 0, w, h});  // the black around the picture with it
  }
  s.putRects.clear();
  for (const Rect& r0 : s.screenRects) {
    const Rect r = Intersect(r0, {0, 0, w, h});
    if (r.Empty()) continue;
    ToCanvasOrder(s, r);
    s.putRects.insert(s.putRects.end(), {r.x, r.y, r.w, r.h});
  }
  PutRects(s.rgba.data(), w, h, s.putRects.data(), int(s.putRects.size() / 4));
}
