// Where the game's pictures and sounds are: the build leaves them beside the program, an install puts them
// in the prefix's data folder.
#include "platform/common/asset_files.h"
#include "platform/common/system.h"
#include "platform/platform.h"

// The data folder as seen from the program's folder ("../share/zampo"), set by the build from the install
// folders it was configured with.
#ifndef ZAMPO_DATA_FROM_PROGRAM
#define ZAMPO_DATA_FROM_PROGRAM "../share/zampo"
#endif

namespace {

// Whatever the case of the name: the game asks for some sounds in another case than their files have, and
// the platform finds them so in whichever folder it is given.
bool Exists(const std::string& path) { return !platform::FindFileAnyCase(path).empty(); }

}  // namespace

std::string GameFilePath(const std::string& name) {
  const std::string beside = ProgramFolder() + "/" + name;
  if (Exists(beside)) return beside;
  const std::string installed = ProgramFolder() + "/" ZAMPO_DATA_FROM_PROGRAM "/" + name;
  if (Exists(installed)) return installed;
  return beside;
}

std::string GameFilesHelp() { return platform::GameFilesWords(); }
