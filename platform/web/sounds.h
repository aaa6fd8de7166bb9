// The page's sounds, written into a folder as the generator writes them beside the desktop's program.
#pragma once

#include <string>

// Every sound file of the game into 'folder'; false, each failure told on stderr, when one is not written.
bool WritePageSounds(const std::string& folder);
