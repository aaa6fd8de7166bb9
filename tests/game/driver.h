// The real game in the test's own process: the game's code on the real SDL backend, SDL's offscreen (or
// dummy) video and its dummy, disk or no audio. The test turns the message loop, sends SDL's own key,
// window and pad events, and asks the game by handle what shows: which labels, their texts and places,
// the records of the board and the actors, the held state, the sound heard, the window's picture as the
// backend presented it.
//
// Standard C++ and SDL only, so that the same tests run wherever the game runs. Time is the real clock's:
// a wait turns the loop until what it waits for holds, and its limit only stops a hang.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace game_driver {

struct Launch {
  // SDL_VIDEODRIVER for this run: "offscreen" needs no display; "x11" the X server of DISPLAY.
  std::string video = "offscreen";
  // SDL_AUDIODRIVER for this run: "dummy" a device that plays nowhere (in the page's build SDL's Web Audio
  // driver on a context that plays nowhere), "disk" the samples into a file, a name that SDL does not know
  // no device at all.
  std::string audio = "dummy";
  // More of the environment for this run (ALSA_CONFIG_PATH=...): set before SDL starts.
  std::vector<std::pair<std::string, std::string>> env;
  // The command line after the program's name ("--replay", FILE), read as main reads it.
  std::vector<std::string> args;
};

// Starts the game as main does, after ResetGameState and the toolkit's reset: the command line read (a
// recording or replay opened), the window settings, Form_Load. False when the command line ends the program
// instead (the exit code in *exitCode, what it said in Said()). One game at a time; End stops it.
bool Start(const Launch& launch = {}, int* exitCode = nullptr);
// Unloads the window if the game has not, finishes the message loop as the program does and brings SDL
// down whole: returns the exit code the program would return. Nothing when no game runs.
int End();
// The end of the test program: a game still running is ended, and the folders of the program's temporary
// files go (the last run's scratch, the file stderr went to), which would otherwise pile up in the
// temporary folder, two for every test process.
void Tidy();
bool Running();  // started and not yet ended by End
// The window has unloaded: the game quit (Esc, SDL's quit) or a replay reached its end.
bool Unloaded();

// One turn of the message loop (the waiting events, the due timers, the repaints), then a wait for the next
// timer or event, no longer than 20 ms.
void Turn();
// Turns the loop until done() holds or `seconds` of the real clock have passed: true if it holds.
bool WaitFor(const std::function<bool()>& done, double seconds);
// The same, and *since the clock at the start of the turn after which done() first held: what made it hold
// happened no earlier, however long that turn took (a sound's first load under Node takes a quarter of a
// second), where the clock after the wait is later by all of it.
bool WaitFor(const std::function<bool()>& done, double seconds, double* since);
// Turns the loop for `seconds` of the real clock, whatever happens (for checking that something does not).
void TurnFor(double seconds);
// The real clock in seconds (the timers' clock).
double Now();
// When the next timer falls due, or in a replay its next event, on that clock.
double NextDue();
// The longest single turn since the last call, in seconds: a sound played to its end holds a turn.
double LongestTurn();

// Keys as SDL delivers them: a press, a release, a tap (both), a repeat of a held key.
void KeyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE);
void KeyUp(SDL_Keycode key);
void Tap(SDL_Keycode key, Uint16 mod = KMOD_NONE);
void KeyRepeat(SDL_Keycode key);
// The window's focus and its minimising, as the desktop sends them.
void Focus(bool gained);
void Minimise(bool minimised);
// SDL's quit (the window manager's close, SIGTERM).
void Quit();

// A virtual gamepad, attached as a game controller, and its buttons and left stick.
void PadAttach();
void PadDetach();
void PadButton(SDL_GameControllerButton button, bool down);
void PadStick(int16_t x, int16_t y);

// ---- What the game shows -------------------------------------------------------------------------------------
struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Box&, const Box&) = default;
};
// The label's box in the window's coordinates.
Box Place(LabelId label);
// Whether a player sees the label: visible, with a text, its surface shown, and no shown surface on top of it.
bool Shows(LabelId label);
const std::string& Text(LabelId label);
// Every label a player sees now, by its text.
std::vector<std::string> ShownTexts();

// The window's picture as the backend presented it (SDL's window surface), 0x00RRGGBB, row after row.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};
Picture Screen();
// Pixels of exactly that colour in the box of the picture.
int Count(const Picture& picture, const Box& box, uint32_t colour);

// Sound: the samples the mixer put out since Start, and how many of them were not silence. Zero both
// without an audio device.
struct Heard {
  int64_t samples = 0, loud = 0;
};
Heard HeardSoFar();
bool AudioOpen();

// What the program wrote on stderr since Start, or since SaidFromHere.
std::string Said();
void SaidFromHere();

// The folder of the test's own scratch files, made afresh for each Start (under the system's temporary folder).
std::string Scratch();
// The full path of one of the game's own files (beside the test program).
std::string GameFile(const std::string& name);

}  // namespace game_driver
