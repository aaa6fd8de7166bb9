// The files the generator writes beside the program, and the names the game asks for them by. The build's
// list of the generator's outputs (tools/CMakeLists.txt) names the same files.
#pragma once

// The pictures, by file name.
constexpr const char* LEVEL_MODIFIED = "level1.bmp";
constexpr const char* LEVEL_ORIGINAL = "levelold.bmp";
constexpr const char* SHEET_MODIFIED = "zampopics.bmp";
constexpr const char* SHEET_ORIGINAL = "zampopicsold.bmp";

// The sounds, by file name without ".wav".
constexpr const char* SOUND_START_MODIFIED = "startMusic";
constexpr const char* SOUND_START_ORIGINAL = "startMusicold";
constexpr const char* SOUND_DOT = "eatpill";
constexpr const char* SOUND_POWER_DOT = "fruiteat";  // the coin's sound too
constexpr const char* SOUND_GHOST_EATEN = "ghosteat";
constexpr const char* SOUND_KILLED = "killed";
constexpr const char* SOUND_EXTRA_LIFE = "extralife";
// The eaten fruit plays the power dot's file, asked for with a capital F. The platform finds a sound file
// whatever the case of its name, so the player hears the same sound; the name the game asks with keeps
// its own spelling, and that is how the sounds asked for (all the headless backend records, and all the
// tests and the soak can see) tell an eaten fruit from a power dot or a coin.
constexpr const char* SOUND_FRUIT = "Fruiteat";

constexpr const char* PICTURE_FILES[] = {LEVEL_MODIFIED, LEVEL_ORIGINAL, SHEET_MODIFIED, SHEET_ORIGINAL};
constexpr const char* SOUND_FILES[] = {SOUND_START_MODIFIED, SOUND_START_ORIGINAL, SOUND_DOT,   SOUND_POWER_DOT,
                                       SOUND_GHOST_EATEN,    SOUND_KILLED,         SOUND_EXTRA_LIFE};
