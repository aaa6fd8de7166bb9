// The player's own settings, kept between runs: the window's scale when the player chose one, full screen,
// pixel-perfect full screen, the sound off. This is the part every platform shares: the text of the
// settings file, which setting wins, when it is written and what is said when it cannot be. Where the text
// is kept is each platform's own (settings_store.h).
//
// The game never sees any of it: the backend starts the window and the sound from these settings and
// reports the player's changes here. The cabinet's own state at start (theme, speed, coins, high score) is
// the game's and is never kept.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace platform {

struct PlayerSettings {
  int16_t scale = 0;         // 1..8, chosen with Ctrl+Plus or Ctrl+Minus; 0: the desktop's (Ctrl+0)
  bool fullScreen = false;   // F11, Alt+Enter
  bool pixelPerfect = false; // F10
  bool muted = false;        // M
  friend bool operator==(const PlayerSettings&, const PlayerSettings&) = default;
};

// The text of a settings file: one "key = value" line a setting, with a comment for whoever opens it.
std::string FormatSettings(const PlayerSettings& settings);
// Reads such a text. A file that is not wholly ours (an unknown key, a value out of range, a line that is
// no setting, a key given twice, bytes that are not text, a line longer than any we write) is refused
// whole: false, *why saying which line and how, *settings untouched. Taking the good lines of a spoiled
// file would start a mix the player never chose. A setting the file leaves out keeps its default; what an
// editor does to a file (blank lines, comments, spaces, CR LF line ends, a byte order mark) is read.
bool ParseSettings(const std::string& text, PlayerSettings* settings, std::string* why);

// What the run starts with: the command line's window settings (a scale of 0 and false mean "not asked
// for") over the kept ones.
WindowSettings WindowSettingsOver(const WindowSettings& commandLine, const PlayerSettings& kept);

// Called once at start by the backend, not for a replay: removes the kept settings first when asked to
// (--reset-settings), then reads them. A store that cannot be read or parsed, or removed, is one line on
// stderr naming it, and the run starts from the defaults. From then on the Remember calls write.
PlayerSettings StartKeepingSettings(bool removeFirst);
// Called by the backend when the player changed a setting by its key. Each writes the whole file when the
// kept value changes; a setting the command line gave is not written by starting with it, only by a key.
// The first write that fails says once, on stderr, that the settings will not be kept, and no more is
// written in this run. Without StartKeepingSettings (a replay, the tests of the backend) they do nothing.
void RememberScale(int16_t scale);
void RememberFullScreen(bool fullScreen);
void RememberPixelPerfect(bool pixelPerfect);
void RememberMuted(bool muted);

// The settings as last read or written in this run. For the tests.
PlayerSettings KeptSettings();
// Forgets this run's settings, as a new run starts: nothing kept, nothing written until
// StartKeepingSettings. For the tests, to simulate a restart.
void ResetKeptSettings();

}  // namespace platform
