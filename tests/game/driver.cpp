#include "tests/game/driver.h"
#include "tests/game/host.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "core/records.h"
#include "frontend/frm_zampo.h"
#include "frontend/options.h"
#include "platform/common/toolkit.h"
#include "platform/sdl/sdl_backend.h"
#include "tests/input/virtual_pad.h"

namespace fs = std::filesystem;
using platform::gToolkit;

namespace game_driver {

namespace {

struct DriverState {
  bool running = false;
  fs::path scratch;
  fs::path said;               // the file stderr goes to while the tests run
  std::streamoff saidFrom = 0; // where this run's lines begin in it
  double longestTurn = 0;
  bool tidied = false;         // the test program's own end (Tidy), not the game's
  SDL_Joystick* pad = nullptr; // the virtual pad as the test holds it
  int padIndex = -1;
};
DriverState gDriver;

std::atomic<int64_t> gSamples{0}, gLoud{0};

// The mixer's output after every channel is mixed in: what the device is given to play.
void HearMix(void*, Uint8* stream, int len) {
  const auto* samples = reinterpret_cast<const int16_t*>(stream);
  const int count = len / int(sizeof(int16_t));
  int64_t loud = 0;
  for (int i = 0; i < count; ++i) loud += samples[i] != 0;
  gSamples += count;
  gLoud += loud;
}

void Push(SDL_Event e) { SDL_PushEvent(&e); }

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 mod, Uint8 repeat) {
  SDL_Event e{};
  e.type = type;
  e.key.timestamp = SDL_GetTicks();
  if (SDL_Window* w = TheWindow()) e.key.windowID = SDL_GetWindowID(w);
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  e.key.keysym.mod = mod;
  return e;
}

void WindowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.timestamp = SDL_GetTicks();
  if (SDL_Window* w = TheWindow()) e.window.windowID = SDL_GetWindowID(w);
  e.window.event = event;
  Push(e);
}

// Where a label lies on the window, with the surface that holds it (0 for the window itself).
struct Placed {
  const platform::LabelRec* label = nullptr;
  const platform::SurfaceRec* surface = nullptr;
  int surfaceHandle = 0;
};

Placed Find(LabelId l) {
  Placed p;
  if (l < 1 || l > int(gToolkit.controls.size())) return p;
  const platform::Control& c = gToolkit.controls[size_t(l) - 1];
  if (c.kind != platform::ControlKind::Label) return p;
  p.label = &gToolkit.labels[size_t(c.index)];
  if (p.label->container != WINDOW_ID) {
    const platform::Control& s = gToolkit.controls[size_t(p.label->container) - 1];
    p.surface = &gToolkit.surfaces[size_t(s.index)];
    p.surfaceHandle = p.label->container;
  }
  return p;
}

bool Overlap(const Box& a, const platform::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

fs::path NewScratch() {
  std::random_device random;
  const fs::path base = fs::temp_directory_path();
  for (;;) {
    const fs::path p = base / ("zampo-game-" + std::to_string(random()) + "-" + std::to_string(SDL_GetPerformanceCounter()));
    if (fs::create_directory(p)) return p;
  }
}

}  // namespace

SDL_Window* TheWindow() {
  // The game's window is the only one; its id grows with every start of SDL's video in the process.
  for (Uint32 id = 1; id < 100000; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

double Now() { return double(platform::SdlNowUs()) / 1e6; }
double NextDue() { return double(platform::ToolkitNextTimerDue()) / 1e6; }

bool Start(const Launch& launch, int* exitCode) {
  if (gDriver.running) End();
  SaidFromHere();
  if (!gDriver.scratch.empty()) fs::remove_all(gDriver.scratch);
  gDriver.scratch = NewScratch();

  // The video that needs no display; the audio of the case. The pad's events reach a window without the
  // keyboard focus, which the offscreen video never gives.
  SDL_setenv("SDL_VIDEODRIVER", launch.video.c_str(), 1);
  SDL_setenv("SDL_AUDIODRIVER", launch.audio.c_str(), 1);
  SDL_setenv("SDL_DISKAUDIOFILE", (gDriver.scratch / "audio.raw").string().c_str(), 1);
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // The player's settings in a folder of the run's own, where each system's store looks for them: a test
  // neither reads the settings of whoever runs it nor leaves any behind.
  const std::string config = (gDriver.scratch / "config").string();
  SDL_setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  SDL_setenv("APPDATA", config.c_str(), 1);
  for (const auto& [name, value] : launch.env) SDL_setenv(name.c_str(), value.c_str(), 1);

  ResetGameState();
  platform::ResetToolkit();
  gSamples = 0;
  gLoud = 0;
  gDriver.longestTurn = 0;
  Options = ProgramOptions{};
  std::vector<std::string> args = {"zampo"};
  args.insert(args.end(), launch.args.begin(), launch.args.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The program's own start, as main makes it; the test turns the message loop.
  gDriver.running = true;
  HostBeforeStart();
  if (const int code = StartProgram(int(args.size()), argv.data()); code >= 0) {
    gDriver.running = false;
    if (exitCode) *exitCode = code;
    return false;
  }
  if (AudioOpen()) Mix_SetPostMix(HearMix, nullptr);
  HostAfterStart();
  return true;
}

bool Running() { return gDriver.running; }

bool Unloaded() { return gToolkit.window.unloaded; }

int End() {
  if (!gDriver.running) return 0;
  PadDetach();
  if (!gToolkit.window.unloaded) WindowUnload();
  const int code = RunMessageLoop();
  // The program leaves its audio device to the process's end; the next run in this process needs it closed.
  if (AudioOpen()) Mix_SetPostMix(nullptr, nullptr);
  platform::SdlCloseAudio();
  SDL_Quit();
  gDriver.running = false;
  return code;
}

void Turn() {
  const double start = Now();
  // SDL ends a round of polling at a sentinel it queues when it gathers the devices' events: one queued by
  // the last wait would end this round before the events the test sent since. Taken away, the round
  // gathers anew and puts its sentinel after them, so that everything sent is handled in this turn.
  SDL_FlushEvent(SDL_POLLSENTINEL);
  DoEvents();
  gDriver.longestTurn = std::max(gDriver.longestTurn, Now() - start);
  if (gToolkit.window.unloaded) return;
  const int64_t due = platform::ToolkitNextTimerDue();
  const int64_t left = due == INT64_MAX ? 20000 : due - platform::SdlNowUs();
  if (left <= 0) return;
  // Whole milliseconds in SDL's wait, which an event cuts short; the timers fire once due, a little late at
  // worst, as under a busy desktop.
  SDL_WaitEventTimeout(nullptr, int(std::min<int64_t>((left + 999) / 1000, 20)));
}

bool WaitFor(const std::function<bool()>& done, double seconds) {
  double since = 0;
  return WaitFor(done, seconds, &since);
}

bool WaitFor(const std::function<bool()>& done, double seconds, double* since) {
  const double end = Now() + seconds;
  *since = Now();
  for (;;) {
    if (done()) return true;
    if (Now() > end || gToolkit.window.unloaded) return done();
    *since = Now();
    Turn();
  }
}

void TurnFor(double seconds) {
  const double end = Now() + seconds;
  while (Now() < end && !gToolkit.window.unloaded) Turn();
}

double LongestTurn() {
  const double longest = gDriver.longestTurn;
  gDriver.longestTurn = 0;
  return longest;
}

void KeyDown(SDL_Keycode key, Uint16 mod) { Push(KeyEvent(SDL_KEYDOWN, key, mod, 0)); }
void KeyUp(SDL_Keycode key) { Push(KeyEvent(SDL_KEYUP, key, KMOD_NONE, 0)); }
void KeyRepeat(SDL_Keycode key) { Push(KeyEvent(SDL_KEYDOWN, key, KMOD_NONE, 1)); }
void Tap(SDL_Keycode key, Uint16 mod) {
  KeyDown(key, mod);
  KeyUp(key);
}

void Focus(bool gained) { WindowEvent(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST); }
void Minimise(bool minimised) { WindowEvent(minimised ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED); }

void Quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  Push(e);
}

void PadAttach() {
  if (gDriver.pad != nullptr) return;
  gDriver.padIndex = AttachVirtualPad();
  if (gDriver.padIndex >= 0) gDriver.pad = SDL_JoystickOpen(gDriver.padIndex);
}

void PadDetach() {
  if (gDriver.pad == nullptr) return;
  SDL_JoystickClose(gDriver.pad);
  SDL_JoystickDetachVirtual(gDriver.padIndex);
  gDriver.pad = nullptr;
  gDriver.padIndex = -1;
}

void PadButton(SDL_GameControllerButton button, bool down) {
  if (gDriver.pad != nullptr) SDL_JoystickSetVirtualButton(gDriver.pad, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void PadStick(int16_t x, int16_t y) {
  if (gDriver.pad == nullptr) return;
  SDL_JoystickSetVirtualAxis(gDriver.pad, SDL_CONTROLLER_AXIS_LEFTX, x);
  SDL_JoystickSetVirtualAxis(gDriver.pad, SDL_CONTROLLER_AXIS_LEFTY, y);
}

Box Place(LabelId label) {
  const Placed p = Find(label);
  if (p.label == nullptr) return {};
  Box b{p.label->box.x, p.label->box.y, p.label->box.w, p.label->box.h};
  if (p.surface != nullptr) {
    b.x += p.surface->box.x;
    b.y += p.surface->box.y;
  }
  return b;
}

bool Shows(LabelId label) {
  const Placed p = Find(label);
  if (p.label == nullptr || !p.label->visible || p.label->text.empty()) return false;
  if (p.surface != nullptr && !p.surface->visible) return false;
  // Labels on the window lie beneath every surface; a surface's labels beneath the surfaces created before it.
  const Box box = Place(label);
  for (int h = 1; h <= int(gToolkit.controls.size()); ++h) {
    const platform::Control& c = gToolkit.controls[size_t(h) - 1];
    if (c.kind != platform::ControlKind::Surface) continue;
    if (p.surface != nullptr && h >= p.surfaceHandle) break;
    const platform::SurfaceRec& s = gToolkit.surfaces[size_t(c.index)];
    if (s.visible && Overlap(box, s.box)) return false;
  }
  return true;
}

const std::string& Text(LabelId label) { return LabelText(label); }

std::vector<std::string> ShownTexts() {
  std::vector<std::string> texts;
  for (int h = 1; h <= int(gToolkit.controls.size()); ++h)
    if (gToolkit.controls[size_t(h) - 1].kind == platform::ControlKind::Label && Shows(h)) texts.push_back(Text(h));
  return texts;
}

int Count(const Picture& picture, const Box& box, uint32_t colour) {
  int n = 0;
  for (int y = std::max(box.y, 0); y < std::min(box.y + box.h, picture.height); ++y)
    for (int x = std::max(box.x, 0); x < std::min(box.x + box.w, picture.width); ++x) n += picture.At(x, y) == colour;
  return n;
}

Heard HeardSoFar() { return {gSamples.load(), gLoud.load()}; }

bool AudioOpen() {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  return Mix_QuerySpec(&rate, &format, &channels) != 0;
}

namespace {
// A game that ends the process itself (a fatal error's exit) ends it inside a case, with no word from
// GoogleTest and its reason in the file stderr goes to: the reason is shown on stdout.
void ShowWhyTheGameEnded() {
  if (gDriver.tidied) return;
  std::fflush(stderr);
  std::printf("\nThe test process ended inside a case; the game's last run said:\n%s", Said().c_str());
  std::fflush(stdout);
}
}  // namespace

void SaidFromHere() {
  // stderr into a file of its own for the whole test program, so that a test can read what the game said:
  // bytes as written, with no carriage return added to a line's end where the system's text files have one.
  if (gDriver.said.empty()) {
    gDriver.said = NewScratch() / "stderr.txt";
    if (std::freopen(gDriver.said.string().c_str(), "wb", stderr) == nullptr) return;
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    std::atexit(ShowWhyTheGameEnded);
  }
  std::fflush(stderr);
  gDriver.saidFrom = std::streamoff(fs::file_size(gDriver.said));
}

std::string Said() {
  if (gDriver.said.empty()) return "";
  std::fflush(stderr);
  std::ifstream in(gDriver.said, std::ios::binary);
  in.seekg(gDriver.saidFrom);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Scratch() { return gDriver.scratch.string(); }

void Tidy() {
  End();
  gDriver.tidied = true;
  std::error_code ignored;  // where a folder cannot go (Windows keeps stderr's open file), it stays
  if (!gDriver.scratch.empty()) fs::remove_all(gDriver.scratch, ignored);
  gDriver.scratch.clear();
  if (!gDriver.said.empty()) {
    std::fflush(stderr);
    fs::remove_all(gDriver.said.parent_path(), ignored);
  }
}

std::string GameFile(const std::string& name) { return GameFilePath(name); }

}  // namespace game_driver
