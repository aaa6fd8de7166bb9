// The page's sounds: made as the program starts, by the same generator that the build runs beside the
// desktop's program, into the page's files in memory where the game looks for them. They are most of what
// the page would otherwise fetch (400 KB gzipped, as noise and tones pack badly), and making them takes a
// small part of the load; the pictures come in the data file, as drawing them would take longer than the
// fetch of them.
#include <cstdio>

#include "platform/platform.h"
#include "platform/web/sounds.h"
#include "shared/asset_names.h"
#include "tools/assetgen/assetgen.h"

bool WritePageSounds(const std::string& folder) {
  bool ok = true;
  for (const char* name : SOUND_FILES) {
    const std::string path = folder + "/" + name + ".wav";
    if (!WriteWav(path, MakeSound(name))) {
      // The game goes on without that sound, as it does on the desktop when a file is missing.
      std::fprintf(stderr, "zampo: cannot write %s\n", path.c_str());
      ok = false;
    }
  }
  return ok;
}

// The page hands the program no command line of its own, and its output goes to the browser's console.
void ProgramStart(int*, char***) { WritePageSounds(ProgramFolder()); }
