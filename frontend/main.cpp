// zampo: the program. The command line is read first; everything else happens in the window.
#include "frontend/options.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  ProgramStart(&argc, &argv);
  if (const int exitCode = StartProgram(argc, argv); exitCode >= 0) return exitCode;
  return RunMessageLoop();
}
