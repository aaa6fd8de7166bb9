// zampo: the program. The command line is read first; everything else happens in the window.
#include "frontend/frm_zampo.h"
#include "frontend/options.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  ProgramStart(&argc, &argv);
  if (const int exitCode = ParseOptions(argc, argv); exitCode >= 0) return exitCode;
  SetWindowSettings({Options.scale, Options.fullscreen, Options.pixelPerfect});
  Form_Load();
  return RunMessageLoop();
}
