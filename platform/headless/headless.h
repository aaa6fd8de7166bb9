// The headless backend's controls for tests and benchmarks: a fake clock, keys set by the test, the sounds
// asked for, and the window image composed in memory. Link zampo_headless instead of zampo_sdl.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"

// Thrown by PlatformFatal in the headless backend.
struct PlatformFatalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Returns the whole platform to its program-start state: no window, controls, timers or pictures; clock
// at 0; keys up; no sounds recorded; the random source back at its first number.
void HeadlessReset();

// The fake clock, in microseconds since HeadlessReset.
int64_t HeadlessNow();
// Moves the clock forward by us microseconds, firing every timer that falls due on the way, in order of
// due time (ties in creation order), exactly as the real message loop would.
void HeadlessAdvance(int64_t us);

// Key state for PollKey: down stays until released; a tap is a press and a release between two polls.
void HeadlessSetKey(int16_t vk, bool down);
void HeadlessTapKey(int16_t vk);
// Delivers a key-down event to the window's handler, as a key press in the real window would.
void HeadlessKeyDown(int16_t vk, int16_t shift = 0);

// The window loses its presence (focus lost or minimised) or has it back, as the real window reports it.
void HeadlessSetPresent(bool present);

// Every SoundPlay since the last clear: the full path and the mode. A SND_SYNC call advances the fake
// clock by the sound's length (without firing timers, as the real call holds the thread).
struct SoundCall {
  std::string path;
  int32_t mode = 0;
  int64_t atUs = 0;  // the fake clock when it was asked for
  bool muted = false;  // played while the sound was switched off
};
const std::vector<SoundCall>& HeadlessSounds();
void HeadlessClearSounds();

// The window image as the screen would show it after every pending repaint: width x height pixels,
// 0x00RRGGBB, composed from the window background, labels and visible surfaces. Empty before WindowShow.
std::vector<uint32_t> HeadlessWindowImage(int* width = nullptr, int* height = nullptr);
// Ends the run where it is, as the end of the message loop would: a recording (RecordTo) gets its end and
// is closed. Returns the exit code the loop would return.
int HeadlessEndRun();
// True once WindowUnload was called.
bool HeadlessWindowUnloaded();
// Overrides ProgramFolder (default: the folder of the running test executable).
void HeadlessSetProgramFolder(const std::string& folder);
