#include "platform/common/toolkit.h"

#include <algorithm>
#include <climits>

#include "platform/common/replay.h"

namespace platform {

Toolkit gToolkit;

namespace {

Control* ControlOf(int handle, ControlKind kind) {
  if (handle < 1 || handle > int(gToolkit.controls.size())) return nullptr;
  Control& c = gToolkit.controls[size_t(handle) - 1];
  return c.kind == kind ? &c : nullptr;
}

SurfaceRec* SurfaceOf(SurfaceId s) {
  Control* c = ControlOf(s, ControlKind::Surface);
  return c ? &gToolkit.surfaces[size_t(c->index)] : nullptr;
}

LabelRec* LabelOf(LabelId l) {
  Control* c = ControlOf(l, ControlKind::Label);
  return c ? &gToolkit.labels[size_t(c->index)] : nullptr;
}

int TimerIndexOf(TimerId t) {
  Control* c = ControlOf(t, ControlKind::Timer);
  return c ? c->index : -1;
}

int AddControl(ControlKind kind, int index) {
  gToolkit.controls.push_back({kind, index});
  return int(gToolkit.controls.size());
}

// Schedules a repaint of part of the window. Nothing is kept before the window is shown: showing it
// paints it whole.
void Invalidate(const Rect& r) {
  if (!gToolkit.window.shown || gToolkit.window.unloaded) return;
  gToolkit.invalid.Add(Intersect(r, WindowArea()));
}

// The part of the window a label's box covers, clipped to its container; empty while its container
// is a hidden surface.
Rect LabelWindowBox(const LabelRec& l) {
  if (l.container == WINDOW_ID) return Intersect(l.box, WindowArea());
  const SurfaceRec* s = SurfaceOf(l.container);
  if (s == nullptr || !s->visible) return {};
  return Intersect(Offset(l.box, s->box.x, s->box.y), s->box);
}

void InvalidateSurface(SurfaceRec& s) {
  if (!s.visible) return;
  Invalidate(s.box);
  s.drawn.Clear();  // the repaint of the whole box brings every drawing with it
}

const Image* PictureOf(PictureId p) {
  if (p < 1 || p > int(gToolkit.pictures.size())) return nullptr;
  return &gToolkit.pictures[size_t(p) - 1];
}

bool Unloaded() { return gToolkit.window.unloaded; }

}  // namespace

void ResetToolkit() {
  for (SurfaceRec& s : gToolkit.surfaces) RecycleImage(s.image);
  for (Image& p : gToolkit.pictures) RecycleImage(p);
  gToolkit = Toolkit{};
  ResetReplay();
}

void ToolkitShowWindow(int width, int height, Rgb background) {
  WindowRec& w = gToolkit.window;
  if (w.shown) return;
  w.shown = true;
  w.width = std::max(width, 0);
  w.height = std::max(height, 0);
  w.background = PixelOf(background);
  InvalidateAll();
}

void ToolkitUnloadWindow() {
  gToolkit.window.unloaded = true;
  SchedulerDisableAll(gToolkit.timers);
  gToolkit.invalid.Clear();
}

Rect WindowArea() { return {0, 0, gToolkit.window.width, gToolkit.window.height}; }

void InvalidateAll() {
  if (!gToolkit.window.shown || gToolkit.window.unloaded) return;
  gToolkit.invalid.Clear();
  gToolkit.invalid.Add(WindowArea());
  for (SurfaceRec& s : gToolkit.surfaces) s.drawn.Clear();
}

// ---- Timers ------------------------------------------------------------------------------------------

void ToolkitTimerEnable(TimerId timer, bool enabled, int64_t nowUs) {
  if (Unloaded()) return;
  SchedulerEnable(gToolkit.timers, TimerIndexOf(timer), enabled, nowUs);
}

int ToolkitRunTimers(ClockFn now) {
  if (Unloaded()) return 0;
  gToolkit.clock = now;
  ReplayTurnStarts(now());
  if (Replaying()) return ReplayRunDue(now, Unloaded);
  gToolkit.timers.beforeFire = Recording() ? RecordTimer : nullptr;
  return SchedulerRunDue(gToolkit.timers, now, Unloaded);
}

int64_t ToolkitNextTimerDue() {
  if (Replaying()) return ReplayNextDue();
  return SchedulerNextDue(gToolkit.timers);
}

int ToolkitFinishRun() { return ReplayFinish(gToolkit.summary != nullptr ? gToolkit.summary() : std::string()); }

// ---- Keys ----------------------------------------------------------------------------------------------

void KeySetDown(int16_t vk, bool down) {
  if (vk < 0 || vk > 255) return;
  if (down && !gToolkit.keys.down[vk]) gToolkit.keys.pressed[vk] = true;
  gToolkit.keys.down[vk] = down;
}

void KeyLatchPress(int16_t vk) {
  if (vk >= 0 && vk <= 255) gToolkit.keys.pressed[vk] = true;
}

namespace {
int64_t ClockNow() { return gToolkit.clock != nullptr ? gToolkit.clock() : 0; }
}  // namespace

void KeyDeliver(int16_t vk, int16_t shift) {
  if (gToolkit.keys.handler == nullptr || Unloaded()) return;
  RecordKey(vk, shift, ClockNow());
  gToolkit.keys.handler(vk, shift);
}

void PresenceDeliver(bool present, bool fromReplay) {
  KeyState& k = gToolkit.keys;
  if (k.away == !present || Unloaded() || Replaying() != fromReplay) return;
  k.away = !present;
  RecordPresence(present, ClockNow());
  if (k.presenceHandler != nullptr) k.presenceHandler(present);
}

// ---- Refreshing ----------------------------------------------------------------------------------------

void TakeSurfaceRefresh(SurfaceId id, DirtyRects& out) {
  SurfaceRec* s = SurfaceOf(id);
  if (s == nullptr) return;
  if (s->visible && gToolkit.window.shown && !Unloaded()) {
    for (const Rect& r : s->drawn.Rects()) out.Add(Intersect(Offset(r, s->box.x, s->box.y), WindowArea()));
    // Its labels' changes and any other repaint pending over it come along.
    for (const Rect& r : gToolkit.invalid.Rects()) out.Add(Intersect(r, s->box));
    gToolkit.invalid.RemoveInside(s->box);
  }
  s->drawn.Clear();
}

void TakeLabelRefresh(LabelId id, DirtyRects& out) {
  LabelRec* l = LabelOf(id);
  if (l == nullptr || !gToolkit.window.shown || Unloaded()) return;
  const Rect box = LabelWindowBox(*l);
  out.Add(box);
  gToolkit.invalid.RemoveInside(box);
}

void TakeInvalid(DirtyRects& out) {
  for (const Rect& r : gToolkit.invalid.Rects()) out.Add(r);
  gToolkit.invalid.Clear();
}

// ---- System --------------------------------------------------------------------------------------------

void PaintPending() {
  DirtyRects rects;
  TakeInvalid(rects);
  BackendPresent(rects);
}

}  // namespace platform

using namespace platform;

void SurfaceRefresh(SurfaceId s) {
  DirtyRects rects;
  TakeSurfaceRefresh(s, rects);
  BackendPresent(rects);
}

void LabelRefresh(LabelId l) {
  DirtyRects rects;
  TakeLabelRefresh(l, rects);
  BackendPresent(rects);
}

// ---- platform.h: what needs neither clock nor screen ---------------------------------------------------

void SetKeyDownHandler(KeyDownHandler handler) { gToolkit.keys.handler = handler; }
void SetPresenceHandler(PresenceHandler handler) { gToolkit.keys.presenceHandler = handler; }
void SetStateSummary(SummaryFn summary) { gToolkit.summary = summary; }
bool RecordTo(const std::string& path, std::string* error) { return StartRecording(path, error); }
bool ReplayFrom(const std::string& path, std::string* error) { return StartReplay(path, error); }

int16_t PollKey(int16_t vk) {
  if (vk < 0 || vk > 255) return 0;
  KeyState& k = gToolkit.keys;
  // As GetAsyncKeyState: the top bit while held, the low bit for a press since the last call.
  const int16_t state = int16_t((k.down[vk] ? 0x8000 : 0) | (k.pressed[vk] ? 1 : 0));
  k.pressed[vk] = false;
  return ReplayPoll(state);  // a recording notes the answer; a replay gives the recorded one
}

void TimerSetName(TimerId timer, const char* name) {
  const int index = TimerIndexOf(timer);
  if (index < 0 || index >= int(gToolkit.timers.timers.size()) || name == nullptr) return;
  gToolkit.timers.timers[size_t(index)].name = name;
}

TimerId TimerCreate(int intervalMs, TimerHandler handler) {
  const int index = SchedulerAdd(gToolkit.timers, int64_t(intervalMs) * 1000, handler);
  return AddControl(ControlKind::Timer, index);
}

bool TimerEnabled(TimerId timer) { return SchedulerEnabled(gToolkit.timers, TimerIndexOf(timer)); }

SurfaceId SurfaceCreate(int left, int top, int width, int height, Rgb background, bool visible) {
  SurfaceRec s;
  s.box = {left, top, std::max(width, 0), std::max(height, 0)};
  s.background = PixelOf(background);
  s.visible = visible;
  s.image.Resize(s.box.w, s.box.h, s.background);
  gToolkit.surfaces.push_back(std::move(s));
  const int handle = AddControl(ControlKind::Surface, int(gToolkit.surfaces.size()) - 1);
  InvalidateSurface(gToolkit.surfaces.back());
  return handle;
}

void SurfaceClear(SurfaceId id) {
  SurfaceRec* s = SurfaceOf(id);
  if (s == nullptr) return;
  s->image.Fill(s->background);
  InvalidateSurface(*s);
}

void SurfaceShow(SurfaceId id, bool visible) {
  SurfaceRec* s = SurfaceOf(id);
  if (s == nullptr || s->visible == visible) return;
  if (s->visible) InvalidateSurface(*s);  // uncovers what lies beneath
  s->visible = visible;
  InvalidateSurface(*s);
  s->drawn.Clear();
}

bool SurfaceVisible(SurfaceId id) {
  SurfaceRec* s = SurfaceOf(id);
  return s != nullptr && s->visible;
}

void SurfaceSetLeft(SurfaceId id, int left) {
  SurfaceRec* s = SurfaceOf(id);
  if (s == nullptr || s->box.x == left) return;
  InvalidateSurface(*s);
  s->box.x = left;
  InvalidateSurface(*s);
}

void SurfaceSetPicture(SurfaceId id, PictureId picture, bool resizeToPicture) {
  SurfaceRec* s = SurfaceOf(id);
  if (s == nullptr) return;
  const Image* pic = PictureOf(picture);
  InvalidateSurface(*s);  // the old box, in case the size changes
  if (resizeToPicture && pic != nullptr) {
    s->box.w = pic->width;
    s->box.h = pic->height;
  }
  s->image.Resize(s->box.w, s->box.h, s->background);
  if (pic != nullptr) TransferBlock(s->image, 0, 0, pic->width, pic->height, *pic, 0, 0, Rop::Copy);
  s->picture = pic != nullptr ? picture : 0;
  InvalidateSurface(*s);
}

PictureId SurfaceGetPicture(SurfaceId id) {
  SurfaceRec* s = SurfaceOf(id);
  return s ? s->picture : 0;
}

int SurfaceWidth(SurfaceId id) {
  SurfaceRec* s = SurfaceOf(id);
  return s ? s->box.w : 0;
}

int SurfaceHeight(SurfaceId id) {
  SurfaceRec* s = SurfaceOf(id);
  return s ? s->box.h : 0;
}

const uint32_t* SurfacePixels(SurfaceId id) {
  SurfaceRec* s = SurfaceOf(id);
  return s ? s->image.pixels.data() : nullptr;
}

void BitBlt(Dc dst, int x, int y, int w, int h, Dc src, int sx, int sy, uint32_t rop) {
  SurfaceRec* to = SurfaceOf(dst);
  SurfaceRec* from = SurfaceOf(src);
  if (to == nullptr || from == nullptr) return;
  const Rect written = TransferBlock(to->image, x, y, w, h, from->image, sx, sy, RopFromCode(rop));
  // A hidden surface is painted whole when it is shown, so only a visible one keeps its drawn areas.
  if (to->visible) to->drawn.Add(written);
}

LabelId LabelCreate(int container, int left, int top, int width, int height, const std::string& text,
                    const LabelStyle& style, bool visible) {
  if (container != WINDOW_ID && SurfaceOf(container) == nullptr) return 0;
  LabelRec l;
  l.container = container;
  l.box = {left, top, std::max(width, 0), std::max(height, 0)};
  l.text = text;
  l.face = style.face != nullptr ? style.face : "";
  l.points = style.points;
  l.colour = style.colour;
  l.opaque = style.opaque;
  l.align = style.align;
  l.visible = visible;
  l.font = FontFor(l.face, l.points);
  gToolkit.labels.push_back(std::move(l));
  const int index = int(gToolkit.labels.size()) - 1;
  if (container == WINDOW_ID)
    gToolkit.window.labels.push_back(index);
  else
    SurfaceOf(container)->labels.push_back(index);
  if (visible) Invalidate(LabelWindowBox(gToolkit.labels.back()));
  return AddControl(ControlKind::Label, index);
}

void LabelSetText(LabelId id, const std::string& utf8) {
  LabelRec* l = LabelOf(id);
  if (l == nullptr || l->text == utf8) return;
  l->text = utf8;
  l->renderedValid = false;
  if (l->visible) Invalidate(LabelWindowBox(*l));
}

const std::string& LabelText(LabelId id) {
  static const std::string none;
  LabelRec* l = LabelOf(id);
  return l ? l->text : none;
}

void LabelSetColour(LabelId id, Rgb colour) {
  LabelRec* l = LabelOf(id);
  if (l == nullptr || l->colour == colour) return;
  l->colour = colour;  // the coverage stays: only the colour it is painted in changes
  if (l->visible) Invalidate(LabelWindowBox(*l));
}

Rgb LabelColour(LabelId id) {
  LabelRec* l = LabelOf(id);
  return l ? l->colour : Rgb{};
}

void LabelShow(LabelId id, bool visible) {
  LabelRec* l = LabelOf(id);
  if (l == nullptr || l->visible == visible) return;
  l->visible = visible;
  Invalidate(LabelWindowBox(*l));
}

bool LabelVisible(LabelId id) {
  LabelRec* l = LabelOf(id);
  return l != nullptr && l->visible;
}

int PictureWidth(PictureId p) {
  const Image* pic = PictureOf(p);
  return pic ? pic->width : 0;
}

int PictureHeight(PictureId p) {
  const Image* pic = PictureOf(p);
  return pic ? pic->height : 0;
}

// The unseeded sequence of the classic BASIC runtime: a 24-bit linear congruential generator started at
// 0x50000 (Toolkit::rndSeed), never seeded from the clock, so every run draws the same numbers.
double Rnd() {
  gToolkit.rndSeed = (gToolkit.rndSeed * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
  return gToolkit.rndSeed / 16777216.0;
}
