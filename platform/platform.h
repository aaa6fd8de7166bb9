// The platform boundary: everything the operating system gives the game.
//
// The game code (core/, game/, maze/, actors/, graphics/, frontend/, shared/) includes this header and
// nothing else of the system: no SDL, no X11. Two backends implement it, chosen at link time:
//   platform/sdl/       the real program: one window, SDL2 events, SDL_mixer sound
//   platform/headless/  tests and benchmarks: no window, a fake clock, recorded sounds, keys set by the test
//
// Each call says who in the game calls it. The last section holds the getters that only the tests and the
// tools call, to read back what the game did; the game asks the platform for its own state once only, when a
// hold of the game notes which of its timers ran (TimerEnabled).
//
// Everything here runs on the one thread of the window. Handlers (timers, key-down) are called from the
// message loop one at a time and never overlap; a handler that takes long (a sound played to its end)
// simply delays what comes after it.
//
// Handles: controls are small positive integers handed out in creation order; 0 means "none" or, as a
// container, the window itself. The creation order is the window's control order: a control created
// earlier lies on top of one created later, and a label always lies beneath any surface that covers it.
#pragma once

#include <cstdint>
#include <string>

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// ---- Raster operations: the three block-transfer codes the drawing uses --------------------------------
constexpr uint32_t SRCCOPY = 0x00CC0020;   // destination = source
constexpr uint32_t SRCAND = 0x008800C6;    // destination = destination AND source
constexpr uint32_t SRCPAINT = 0x00EE0086;  // destination = destination OR source

// ---- Virtual-key codes delivered by the key-down event and read by PollKey --------------------------
constexpr int16_t VK_PAUSE = 19;
constexpr int16_t VK_ESCAPE = 27;
constexpr int16_t VK_SPACE = 32;
constexpr int16_t VK_LEFT = 37;
constexpr int16_t VK_UP = 38;
constexpr int16_t VK_RIGHT = 39;
constexpr int16_t VK_DOWN = 40;
constexpr int16_t VK_NUMPAD1 = 97;
constexpr int16_t VK_NUMPAD2 = 98;
// Digits of the main row are '0'..'9' (48..57); letters are 'A'..'Z' (65..90) whatever the shift state, read by
// the key's position (its US letter) where the layout gives a letter outside the Latin alphabet. The keypad's
// digits are 96..105 with NumLock on; with NumLock off its arrows are the arrow keys. A gamepad's d-pad and
// left stick are the arrow keys too, and its buttons the keys they stand for: Start '1', the west button
// '2', Back 'I', the shoulders 'P' and 'V', Guide the Pause key.

using SurfaceId = int;
using LabelId = int;
using TimerId = int;
using PictureId = int;
constexpr int WINDOW_ID = 0;  // the window as a label's container

// ---- Window -------------------------------------------------------------------------------------------
// Shows the one borderless window, centred (its top never off the screen), at the scale and in the mode of
// the window settings, for a window image of width x height filled with the background colour. It has a
// taskbar entry and is in Alt+Tab like any program's window, its class the desktop entry's name, so that
// the desktop can always bring it back. icon is the window's icon, iconSize x iconSize pixels 0xAARRGGBB
// row after row (or null). A press and drag anywhere on it moves it (not in full screen); Ctrl+Plus and
// Ctrl+Minus make it one whole scale larger or smaller, Ctrl+0 gives it the desktop's scale: the window's
// own keys, which the game never sees. Called once by Form_Load. Without a display the program ends
// through PlatformFatal.
void WindowShow(int width, int height, Rgb background, const uint32_t* icon, int iconSize = 32);
// How the window shows the game on the desktop. scale: 0 takes the desktop's scale factor, 1..8 is
// asked for on the command line; every pixel of the window image becomes a scale x scale block.
// fullScreen: start in full screen. F11 and Alt+Enter switch between the window and full screen inside
// the platform; the game never sees those keys, and draws at its own size whatever the settings are.
// pixelPerfect: full screen shows the largest whole scale that fits rather than filling the screen's
// height; F10 switches it (in full screen at once, else for the next full screen).
// Called by main before Form_Load; without it the window takes the desktop's scale.
struct WindowSettings {
  int16_t scale = 0;
  bool fullScreen = false;
  bool pixelPerfect = false;
};
void SetWindowSettings(const WindowSettings& settings);
// Keeps the player's own settings between runs, where the platform keeps such things (a settings file on
// the desktop): the window's scale chosen with Ctrl+Plus or Ctrl+Minus (Ctrl+0 forgets it), full screen,
// the pixel-perfect full screen and the sound off, each written when the player changes it. The run starts
// from them, under what SetWindowSettings gave: an option of the command line wins for the run and is not
// written. A store that cannot be read is one line on stderr, and the run starts from the defaults.
// forgetFirst removes the kept settings first (--reset-settings). Called by main after SetWindowSettings,
// except for a replay, which runs as it was recorded and writes nothing; without it nothing is read or
// written.
void KeepPlayerSettings(bool forgetFirst);
// Where they are kept, for the usage text: a file's path, or empty when there is nowhere to keep them.
// Called by UsageText.
std::string PlayerSettingsPlace();
// Where the pictures and sounds are read, for the usage text's "Files:": lines that end in a newline.
// Called by UsageText.
std::string GameFilesHelp();
// Lets every waiting event (key-downs, due timers, repaints) run once, then returns. Called by Form_Load.
void DoEvents();
// Runs the message loop until WindowUnload; returns the program's exit code. Called by main.
int RunMessageLoop();
// Unloads the window and ends the program: every timer stops and no handler runs afterwards. The caller
// returns straight away. Called by QuitGame.
void WindowUnload();
// Ends the program in order because it cannot go on: one line on stderr (and a message box where a display
// is there), then a non-zero exit. The headless backend throws PlatformFatalError instead, so tests can
// look at the message. Called by LoadGamePicture for a picture it cannot load, and by the backends.
[[noreturn]] void PlatformFatal(const std::string& message);

// The window's key-down handler: virtual-key code and shift state (1 shift, 2 ctrl, 4 alt). Key repeats
// of a held key are not delivered. Set once by Form_Load.
using KeyDownHandler = void (*)(int16_t keyCode, int16_t shift);
void SetKeyDownHandler(KeyDownHandler handler);

// The window's presence handler: false when the window loses the keyboard focus or is minimised, true when
// it is back, focused and not minimised. Only changes are delivered; the window starts present. Set once by
// Form_Load; called by the message loop.
using PresenceHandler = void (*)(bool present);
void SetPresenceHandler(PresenceHandler handler);

// The held state of a key, the role of GetAsyncKeyState: non-zero while the key is down, and also once
// after a press that was released before this call, so that no tap between two polls is lost.
// Called by MovePlayer for the four arrow keys, once per tick each.
int16_t PollKey(int16_t vk);

// ---- Timers -----------------------------------------------------------------------------------------------
// Timers fire on the window's thread, scheduled by due time (next = due + interval, no drift). A handler
// that overruns delays the next firing instead of causing a burst of catch-up firings. A new timer is
// disabled. Enabling a disabled timer makes it first fire one interval later; enabling an enabled timer
// changes nothing.
using TimerHandler = void (*)();
TimerId TimerCreate(int intervalMs, TimerHandler handler);
// The name (a string that lives for the run, such as the control's name) is how recordings know a timer,
// whatever the order the timers were created in: it must not change while recordings made with it are to
// be replayed, and no two timers share one.
void TimerSetName(TimerId timer, const char* name);
// Called by Form_Load, once for each of the window's four timers.
inline TimerId TimerCreate(int intervalMs, TimerHandler handler, const char* name) {
  const TimerId timer = TimerCreate(intervalMs, handler);
  TimerSetName(timer, name);
  return timer;
}
// Called by the game flow (the tick, the ready sequence, the attract screen's timers), Form_Load and
// HoldGame.
void TimerEnable(TimerId timer, bool enabled);
// Whether the timer is enabled. Called by HoldGame, which stops the tick and the ready sequence while the
// game is held and starts again only those that ran.
bool TimerEnabled(TimerId timer);

// ---- Picture surfaces ----------------------------------------------------------------------------------
// A surface owns a persistent image of its own size (32-bit pixels, 0x00RRGGBB), filled with its background
// colour when created. Drawing into it reaches the screen when it is refreshed or repainted.
// Called by Form_Load for the window's five surfaces.
SurfaceId SurfaceCreate(int left, int top, int width, int height, Rgb background, bool visible);
// Called by the status bar's drawing and at game over: fill the image with the background colour.
void SurfaceClear(SurfaceId s);
// Called by the tick, the actors' reset and the status bar: bring what changed on it (and its labels) to
// the screen now.
void SurfaceRefresh(SurfaceId s);
// Called by the game flow: the play field shows during a game and hides at game over.
void SurfaceShow(SurfaceId s, bool visible);
void SurfaceSetLeft(SurfaceId s, int left);  // called by StartGame
// Replaces the whole image by the picture, drawn from the top-left corner; the rest shows the background.
// With resizeToPicture the surface takes the picture's size (the sprite sheet's surface does). Called by
// StartGame for the sprite sheet and by DrawLevel for the play field and its clean copy.
void SurfaceSetPicture(SurfaceId s, PictureId picture, bool resizeToPicture = false);

// A drawing context is the surface itself; the name keeps the calls readable next to BitBlt.
using Dc = SurfaceId;
inline Dc SurfaceDc(SurfaceId s) { return s; }
// Copies the w x h block at (sx, sy) of src onto (x, y) of dst with one raster operation. The transfer is
// clipped to both images: nothing outside either is ever read or written. Source and destination may be
// the same surface only if the blocks do not overlap. Called by the sprite, level and status-bar drawing
// and by the tick's wipe of an eaten dot.
void BitBlt(Dc dst, int x, int y, int w, int h, Dc src, int sx, int sy, uint32_t rop);

// ---- Labels ------------------------------------------------------------------------------------------------
enum class Align : int16_t { Left, Centre, Right };
struct LabelStyle {
  const char* face = "Tahoma";
  double points = 18.0;   // size in points at 96 DPI
  Rgb colour{255, 255, 255};
  bool opaque = true;     // opaque: the box is filled black under the text; else the container shows
  Align align = Align::Left;
};
// container is WINDOW_ID or a surface; left/top are relative to the container's client area. Called by
// Form_Load for the window's fourteen labels.
LabelId LabelCreate(int container, int left, int top, int width, int height, const std::string& text,
                    const LabelStyle& style, bool visible = true);
// Called by the window's key commands, the game flow and the score: shown at the next repaint or refresh.
void LabelSetText(LabelId l, const std::string& utf8);
// Called by the ready sequence and the attract screen's blinking and colour timers.
void LabelSetColour(LabelId l, Rgb colour);
// Called by the game flow for the key help line and by HoldGame for "PAUSE".
void LabelShow(LabelId l, bool visible);
void LabelRefresh(LabelId l);             // called by the game flow: redrawn on the screen at once

// ---- Pictures ------------------------------------------------------------------------------------------------
// Loads a BMP file by full path (any colour depth, palettes, RLE, top-down), converted once to the surfaces'
// pixel format; file names match whatever their case. Returns 0 at once when the file is missing, no regular
// file (a FIFO, a device, a folder), unreadable or declares an unreasonable size; the reason, naming the
// file, is then in *error. Pictures live until the program ends. Called by LoadGamePicture.
PictureId PictureLoad(const std::string& path, std::string* error);

// ---- Sound ----------------------------------------------------------------------------------------------------
constexpr int32_t SND_SYNC = 0;   // return when the sound has ended
constexpr int32_t SND_ASYNC = 1;  // return at once while the sound plays
// Plays a WAV file by full path; file names match whatever their case. One sound at a time: a new one stops
// the one playing. A file that cannot be loaded plays a short built-in sound instead: also one that is no
// regular file, or whose header declares more than 60 s, more than 16 MB of samples or an odd format (see
// platform/common/asset_files.h). Without an audio device the game goes on silently, and SND_SYNC still
// waits the sound's length. Called by PlaySound.
void SoundPlay(const std::string& path, int32_t mode);

// Switches every sound off, or on again. The platform keeps whether it is off, so that a run starts with
// the sound as the player left it (KeepPlayerSettings). A muted SND_SYNC sound still waits its whole length.
// Called by the M key's command.
void SoundSwitchMuted();

// ---- Recording and replaying ------------------------------------------------------------------------------
// Both are asked for once, before the window is shown (by ParseOptions, from the command line); each returns false
// with the reason in *error when it cannot start, and the program then ends with exit code 2.
//
// A recording writes to the file what drives the game: every timer firing and key-down in order, the
// window's presence changes, and what each PollKey answered. It ends with the game's summary when the
// message loop ends.
bool RecordTo(const std::string& path, std::string* error);
// A replay reads the whole file first, refusing one that is not a recording or is cut short, and before
// reading a byte a folder, a device, a FIFO (a pipe handed over open is read) or a file larger than any
// recording can be. Its events
// then drive the game at their recorded pace, in place of the keys (Esc still quits), the window's
// presence and the timers' own schedule. When the last event has run the window unloads; RunMessageLoop
// returns 1, after one line on stderr, if the game's summary then differs from the recorded one.
bool ReplayFrom(const std::string& path, std::string* error);
// Recordings of the first version named no timer: they number the window's timers in the order they were
// created then, and a replay of one takes names[i] for number i. Called by Form_Load.
void SetFirstVersionTimers(const char* const* names, int count);
// The game's state in one line of text, for the end of a recording and of a replay. Set by Form_Load.
using SummaryFn = std::string (*)();
void SetStateSummary(SummaryFn summary);

// ---- System -------------------------------------------------------------------------------------------------------
// Readies the command line and the standard output and error before anything reads them: the arguments
// become UTF-8 where the system hands them over in another encoding, and a program that is no console
// program on its system (Windows' GUI programs) writes to the console it was started from, so that --help,
// --version and a bad option answer there. Nothing to do where programs always have both. Called first
// by main.
void ProgramStart(int* argc, char*** argv);
// The folder of the program's own file (not the working directory), without a trailing separator. Called
// by GameFilePath.
std::string ProgramFolder();
// The full path of one of the game's own files by name ("level1.bmp"): beside the program when it is there
// (a build folder), else in the data folder of the program's install prefix, found from the program's own
// folder so that a prefix moved elsewhere still works. A file in neither place gets the path beside the
// program, so that whoever fails to open it names the file as it always has. Called by LoadGamePicture and
// PlaySound.
std::string GameFilePath(const std::string& name);
// A uniform number in [0, 1). Never seeded from the clock: every run draws the same sequence. Called by the
// ghosts (a side to leave the house by) and the credit line's colour timer.
double Rnd();

// ---- For the tests and the tools: reading back what the game did ------------------------------------------
// The game never calls these; the tests, the soak, the fuzzers and the benchmarks do.
bool SurfaceVisible(SurfaceId s);
PictureId SurfaceGetPicture(SurfaceId s);  // the picture last set, without anything drawn since; 0 if none
int SurfaceWidth(SurfaceId s);
int SurfaceHeight(SurfaceId s);
// The surface's pixels, row after row, width pixels a row.
const uint32_t* SurfacePixels(SurfaceId s);
const std::string& LabelText(LabelId l);
Rgb LabelColour(LabelId l);
bool LabelVisible(LabelId l);
bool SoundMuted();  // switched off by SoundSwitchMuted or by the kept settings
int PictureWidth(PictureId p);
int PictureHeight(PictureId p);
