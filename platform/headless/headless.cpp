// The headless backend: no window and no SDL video or audio. A fake clock drives the same scheduler the
// real message loop runs, the keys are set by the test, sounds are recorded, and the window image is
// composed in memory by the same code that composes the real window.
#include "platform/headless/headless.h"

#include <algorithm>
#include <map>

#include "platform/common/asset_files.h"
#include "platform/common/settings.h"
#include "platform/common/toolkit.h"

using namespace platform;

namespace {

struct HeadlessState {
  int64_t nowUs = 0;                             // the fake clock
  std::vector<SoundCall> sounds;                 // every SoundPlay since the last clear
  std::map<std::string, int64_t> soundLengthUs;  // by the path asked for
  std::string folder;                            // ProgramFolder's answer when set by the test
  Image screen;                                  // what the screen shows: composed only where repainted
  bool muted = false;                            // SoundSwitchMuted
};
HeadlessState gHeadless;

int64_t Now() { return gHeadless.nowUs; }


int64_t SoundLengthUs(const std::string& path) {
  auto found = gHeadless.soundLengthUs.find(path);
  if (found != gHeadless.soundLengthUs.end()) return found->second;
  std::string reason;
  int64_t length = WavLengthUs(path, &reason);  // the real backend's checks and loader, without a device
  if (length < 0) length = DEFAULT_SOUND_US;     // what the real backend plays in its place
  gHeadless.soundLengthUs[path] = length;
  return length;
}

}  // namespace

void platform::BackendPresent(DirtyRects& rects) {
  if (gHeadless.screen.pixels.empty()) return;
  ComposeRects(rects.Rects(), ViewOf(gHeadless.screen));
}

// ---- headless.h ------------------------------------------------------------------------------------------

void HeadlessReset() {
  ResetToolkit();
  RecycleImage(gHeadless.screen);
  gHeadless = HeadlessState{};
  platform::ResetKeptSettings();
}

int64_t HeadlessNow() { return gHeadless.nowUs; }

void HeadlessAdvance(int64_t us) {
  const int64_t target = gHeadless.nowUs + std::max<int64_t>(us, 0);
  // One turn of the real loop per due time: the due timers, then the repaints.
  while (!gToolkit.window.unloaded) {
    const int64_t due = ToolkitNextTimerDue();
    if (due > target) break;
    gHeadless.nowUs = std::max(gHeadless.nowUs, due);
    ToolkitRunTimers(Now);
    PaintPending();
  }
  gHeadless.nowUs = std::max(gHeadless.nowUs, target);
}

void HeadlessSetKey(int16_t vk, bool down) { KeySetDown(vk, down); }
void HeadlessTapKey(int16_t vk) { KeyLatchPress(vk); }

void HeadlessSetPresent(bool present) {
  PresenceDeliver(present);
  PaintPending();
}

void HeadlessKeyDown(int16_t vk, int16_t shift) {
  KeyDeliver(vk, shift);
  PaintPending();
}

const std::vector<SoundCall>& HeadlessSounds() { return gHeadless.sounds; }
void HeadlessClearSounds() { gHeadless.sounds.clear(); }

std::vector<uint32_t> HeadlessWindowImage(int* width, int* height) {
  if (width) *width = gHeadless.screen.width;
  if (height) *height = gHeadless.screen.height;
  PaintPending();
  return gHeadless.screen.pixels;
}

int HeadlessEndRun() { return ToolkitFinishRun(); }

bool HeadlessWindowUnloaded() { return gToolkit.window.unloaded; }

void HeadlessSetProgramFolder(const std::string& folder) { gHeadless.folder = folder; }

// ---- platform.h: the calls that need the clock or the screen -----------------------------------------------

void WindowShow(int width, int height, Rgb background, const uint32_t* /*icon*/, int /*iconSize*/) {
  if (gToolkit.window.shown) return;
  ToolkitShowWindow(width, height, background);
  gHeadless.screen.Resize(gToolkit.window.width, gToolkit.window.height, PixelOf(background));
  PaintPending();
}

void DoEvents() {
  if (!gToolkit.window.shown) return;
  ToolkitRunTimers(Now);
  PaintPending();
}

// Runs the timers on the fake clock until the window is unloaded. With no timer enabled nothing can ever
// happen again (keys come only from the test), so it returns then.
int RunMessageLoop() {
  while (!gToolkit.window.unloaded) {
    const int64_t due = ToolkitNextTimerDue();
    if (due == INT64_MAX) break;
    HeadlessAdvance(due - gHeadless.nowUs);
  }
  return ToolkitFinishRun();
}

void WindowUnload() { ToolkitUnloadWindow(); }

void PlatformFatal(const std::string& message) { throw PlatformFatalError(message); }

void TimerEnable(TimerId timer, bool enabled) { ToolkitTimerEnable(timer, enabled, gHeadless.nowUs); }


void SoundSwitchMuted() {
  gHeadless.muted = !gHeadless.muted;
  platform::RememberMuted(gHeadless.muted);
}
bool SoundMuted() { return gHeadless.muted; }

// The settings as the real backend keeps them, in the same store; only the sound starts from them here,
// as there is no window to show the others.
void KeepPlayerSettings(bool forgetFirst) { gHeadless.muted = platform::StartKeepingSettings(forgetFirst).muted; }

void SoundPlay(const std::string& path, int32_t mode) {
  gHeadless.sounds.push_back({path, mode, gHeadless.nowUs, gHeadless.muted});
  // The real call holds the thread for the sound's length: the clock moves on, no timer fires meanwhile.
  if ((mode & SND_ASYNC) == 0) gHeadless.nowUs += SoundLengthUs(path);
}

std::string ProgramFolder() {
  if (!gHeadless.folder.empty()) return gHeadless.folder;
  static const std::string executable = ExecutableFolder();
  return executable;
}
