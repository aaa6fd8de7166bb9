// The window's toolkit as both backends share it: the controls and their images, the pictures, the
// timers, the keys, the random source, and the composition of the window image from all of them.
//
// The common code implements every call of platform.h that needs neither a clock nor a screen. The
// backends implement the rest (window, message loop, timer enabling, refreshes, sound, program folder)
// on top of what is declared here, so that both run the same composition and the same scheduler.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/raster.h"
#include "platform/common/scheduler.h"
#include "platform/common/system.h"
#include "platform/common/text.h"
#include "platform/platform.h"

namespace platform {

enum class ControlKind : uint8_t { Timer, Surface, Label };

struct Control {
  ControlKind kind;
  int index;  // into Toolkit::timers, surfaces or labels
};

struct SurfaceRec {
  Rect box;                   // place and size in the window's client area
  uint32_t background = 0;    // 0x00RRGGBB
  bool visible = false;
  Image image;                // always box.w x box.h
  PictureId picture = 0;      // the picture last set
  DirtyRects drawn;           // drawn into since the last refresh, in the surface's coordinates
  std::vector<int> labels;    // indexes into Toolkit::labels of the labels it contains, creation order
};

struct LabelRec {
  int container = WINDOW_ID;    // WINDOW_ID or a surface's handle
  Rect box;                   // relative to the container's top-left corner
  std::string text;
  std::string face;
  double points = 0;
  Rgb colour;
  bool opaque = true;
  Align align = Align::Left;
  bool visible = true;
  TextFont* font = nullptr;   // owned by the font cache
  TextImage rendered;         // the text as last rendered
  bool renderedValid = false; // false after a change of text: rendered again at the next composition
};

struct WindowRec {
  bool shown = false;         // WindowShow was called
  bool unloaded = false;      // WindowUnload was called: no handler runs any more
  int width = 0, height = 0;
  uint32_t background = 0;
  std::vector<int> labels;    // indexes of the labels lying on the window itself, creation order
};

struct KeyState {
  bool down[256] = {};        // held now
  bool pressed[256] = {};     // went down since the last PollKey of that key
  KeyDownHandler handler = nullptr;
  PresenceHandler presenceHandler = nullptr;
  bool away = false;          // the window lost the focus or is minimised
};

// Time spent composing, for the demo's report and the benchmarks.
struct ComposeStats {
  int64_t calls = 0;          // ComposeRects calls
  int64_t rects = 0;          // rectangles composed
  int64_t pixels = 0;         // pixels composed
  int64_t nanoseconds = 0;    // time spent in ComposeRects
  int64_t textRenders = 0;    // label texts rendered: once per change of text, never per repaint
};

// Everything the toolkit knows, in one place, returned to the program-start state by ResetToolkit.
struct Toolkit {
  WindowRec window;
  std::vector<Control> controls;      // handle h is controls[h - 1]; creation order is the z-order
  std::vector<SurfaceRec> surfaces;   // creation order: an earlier one lies on top of a later one
  std::vector<LabelRec> labels;       // creation order
  TimerScheduler timers;
  std::vector<Image> pictures;        // picture p is pictures[p - 1]
  // The file each picture came from, as it was then: the game loads the level picture at every board and
  // change of turn, and an unchanged file is not read (nor kept) twice.
  struct PictureSource {
    std::string path;
    int64_t size = 0, modified = 0;
    PictureId picture = 0;
  };
  std::vector<PictureSource> pictureSources;
  DirtyRects invalid;                 // window areas to repaint once the handlers of this turn have run
  KeyState keys;
  uint32_t rndSeed = 0x50000;         // the random source's state; this start value on every run
  ClockFn clock = nullptr;            // the backend's clock, as the last timer turn was given it
  SummaryFn summary = nullptr;        // the game's state in a line, for recordings and replays
  ComposeStats stats;
};
extern Toolkit gToolkit;

// Back to the program-start state: no window, controls, timers or pictures; keys up; the random source
// at its first number. Fonts stay open.
void ResetToolkit();

// The window: sizes it, paints it whole at the next composition. Backends call these from WindowShow
// and WindowUnload.
void ToolkitShowWindow(int width, int height, Rgb background);
void ToolkitUnloadWindow();
Rect WindowArea();

// Timers: enabling needs the backend's clock.
void ToolkitTimerEnable(TimerId timer, bool enabled, int64_t nowUs);
// Runs the due timers once (see SchedulerRunDue); nothing once the window is unloaded.
int ToolkitRunTimers(ClockFn now);
int64_t ToolkitNextTimerDue();

// Keys, fed by the backend: held state, the press latch for PollKey, and the key-down handler.
void KeySetDown(int16_t vk, bool down);
void KeyLatchPress(int16_t vk);
void KeyDeliver(int16_t vk, int16_t shift);
// The window's presence as the backend sees it; only changes reach the game's handler. While a replay runs
// the recorded changes (fromReplay) take the place of the window's.
void PresenceDeliver(bool present, bool fromReplay = false);
// The end of the message loop: a recording is finished, a replay's end compared. Returns the exit code.
int ToolkitFinishRun();

// Refreshing. Each of these moves what must reach the screen now into `out`, in window coordinates;
// the backend then composes `out` onto its screen with ComposeRects and presents it.
// Each backend's way of bringing composed rectangles to its screen (the SDL window, or the headless image).
void BackendPresent(DirtyRects& rects);
// The message loop's repaint of the invalidated areas, after the handlers of a turn.
void PaintPending();

void TakeSurfaceRefresh(SurfaceId s, DirtyRects& out);  // what was drawn on it and its pending repaints
void TakeLabelRefresh(LabelId l, DirtyRects& out);      // its box
void TakeInvalid(DirtyRects& out);                      // every pending repaint
void InvalidateAll();

// Composes the window image in the given rectangles onto a view of the window's size: the window's
// background, its labels, then the visible surfaces from the bottom up, each with its own labels.
void ComposeRects(const std::vector<Rect>& rects, const PixelView& screen);

inline uint32_t PixelOf(Rgb c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

}  // namespace platform
