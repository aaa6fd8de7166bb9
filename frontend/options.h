// The program's command line: one table of options, read once before the window opens.
#pragma once

#include <cstdint>
#include <string>

// What the command line asked for; all zero (nothing asked) at program start.
struct ProgramOptions {
  bool help;      // --help: print the usage and exit
  bool version;   // --version: print the version and exit
  std::string record;  // --record FILE: write what drives the game to FILE
  std::string replay;  // --replay FILE: play FILE back in the window, without keys
  int16_t scale;  // --scale N: the window's whole scale, 1..8; 0: the desktop's
  bool fullscreen;  // --fullscreen: start in full screen
  bool pixelPerfect;  // --pixel-perfect: full screen at the largest whole scale, not filled
  bool resetSettings;  // --reset-settings: remove the kept settings, then start from the defaults
};
extern ProgramOptions Options;

// Reads argv into Options. Returns -1 when the program goes on; otherwise the exit code the program ends
// with at once: 0 after --help or --version (printed on stdout), 2 after a wrong option or value (the
// reason and the usage on stderr).
int ParseOptions(int argc, char** argv);

// The program's start before its message loop: the command line read, the window's settings under the
// player's kept ones (none for a replay, which runs exactly as recorded), and the window loaded. Returns
// the exit code when the program ends here (--help, a wrong option), else -1. Called by main, and by the
// tests that run the real game in their own process.
int StartProgram(int argc, char** argv);

// The usage text: options, keys and files.
std::string UsageText();
