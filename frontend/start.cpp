// The program's start before its message loop, apart from the command line's reading so that what reads only
// the command line (the headless tests) links no window.
#include "frontend/frm_zampo.h"
#include "frontend/options.h"
#include "platform/platform.h"

int StartProgram(int argc, char** argv) {
  if (const int exitCode = ParseOptions(argc, argv); exitCode >= 0) return exitCode;
  SetWindowSettings({Options.scale, Options.fullscreen, Options.pixelPerfect});
  // A replay runs exactly as it was recorded and writes nothing: the player's settings stay out of it.
  if (Options.replay.empty()) KeepPlayerSettings(Options.resetSettings);
  Form_Load();
  return -1;
}
