// What the operating system (or the browser) gives the platform layer, one half per system beside the
// others: platform/linux/, platform/windows/, platform/web/. CMake links exactly one of them, as the
// library zampo_system; the rest of platform/ is the same everywhere and includes no system header.
//
// Each function says who calls it. Paths are UTF-8 everywhere: a half that speaks another encoding to its
// system converts at its own edge.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace platform {

// ---- Files ------------------------------------------------------------------------------------------------
// The file at path when that exact name exists (whatever kind of file it is); else a file of the same
// folder whose name matches it whatever the case ("Fruiteat.wav" finds "fruiteat.wav"), the first by name
// if several do. Empty when there is none. Called by the asset loaders and GameFilePath.
std::string FindFileAnyCase(const std::string& path);

// Opens a file found by FindFileAnyCase for reading, if it is a regular file or a link to one. What is not
// (a FIFO, a device, a folder, a name the system reserves) is refused without being waited on, and so is a
// file that another program holds locked. Null, with the reason (which does not repeat the path), when it
// cannot be opened. With orPipe, a pipe the program was handed already open (the shell's `<(zcat game.gz)`
// names one /dev/fd/N) is taken too: its writer exists, while a named FIFO may never get one. The caller
// then reads it with a bound of its own, as it has no size to check first. Called by the picture, sound
// and replay loaders.
std::FILE* OpenRegularFile(const std::string& path, std::string* reason, bool orPipe = false);

// The size in bytes of a file opened by OpenRegularFile; -1 when it has none (a pipe). Called by the
// sound and replay loaders before they read.
int64_t OpenFileBytes(std::FILE* file);

// Moves an open file to a byte offset from its start, past 2 GB too. False when it cannot. Called by the
// sound loader's header checks.
bool SeekOpenFile(std::FILE* file, int64_t at);

// Whether the file at path is a regular file, with its size and the time of its last change in
// nanoseconds, which tell a file changed since it was last read. Called by the picture loader's cache.
bool RegularFileStamp(const std::string& path, int64_t* bytes, int64_t* modifiedNs);

// Creates (or empties) the file at path for writing, as fopen's "wb". Null, with the reason, when it
// cannot. Called by a recording's end.
std::FILE* CreateFileForWriting(const std::string& path, std::string* reason);

// The folder of the running program's file, without a trailing separator; "." when the system does not
// tell. Called by ProgramFolder of both backends.
std::string ExecutableFolder();

// Where the game's pictures and sounds are read, for the usage text: whole lines, each indented by two
// spaces and ending in a newline. Each system's install puts them in a place of its own. Called by
// GameFilesHelp.
std::string GameFilesWords();

// ---- Fonts ------------------------------------------------------------------------------------------------
// The file of the installed face of that family name (regular weight, upright) and *exact true; else the
// file of the system's stand-in for it (*exact false), empty when there is none at all. Called once per
// face by the labels' text.
std::string FontFileOfFace(const std::string& face, bool* exact);

// ---- Time -------------------------------------------------------------------------------------------------
// The monotonic clock in microseconds: the clock of the real backend's timers.
int64_t MonotonicUs();
// Holds the thread until MonotonicUs() reaches untilUs, to the microsecond as far as the system allows. A
// signal may end it early (the caller looks at its queue and waits again). Called by the message loop's
// wait for the next timer and by a sound's hold.
void SleepUntilUs(int64_t untilUs);
// Waits up to ms milliseconds for the next event of SDL's queue and takes it (true); false when none came
// in that time. Called by the message loop's wait for its next timer.
bool WaitForEvent(SDL_Event* event, int ms);
// The message loop has ended, with the program's exit code. Where main's return does not end the program
// (the page's program, whose main returns to no one once it has waited under asyncify) the half ends it
// here; elsewhere nothing. Called by RunMessageLoop of the real backend just before it returns.
void ProgramEnding(int code);

// ---- The program ------------------------------------------------------------------------------------------
// Each half also defines ProgramStart of platform/platform.h: the command line in UTF-8 and the console of
// the program's start, which main asks for first.

// Shows the fatal message's text in the system's own message box, owned by the window when there is one,
// and returns when the player has closed it. Called once by PlatformFatal of the real backend, when the
// desktop is up.
void FatalMessageBox(const std::string& title, const std::string& text, SDL_Window* window);

// ---- The desktop, around SDL's video (called by the real backend) ----------------------------------------
// Readies the process for SDL's video, before SDL_Init(SDL_INIT_VIDEO): names the program to the desktop,
// chooses the video drivers the environment offers unless driverChosen (SDL_VIDEODRIVER was set), and
// tells the desktop the program draws at the screen's own pixels. Returns why there is no desktop at all
// (the program then ends), empty when there may be one; *name gets words that name the desktop in a
// message (" of DISPLAY :0"), maybe empty.
std::string DesktopBeforeVideo(bool driverChosen, std::string* name);
// From here on, the desktop's complaints about windows already destroyed are ignored. Called as the
// program closes.
void DesktopClosing();
// Where the pointer is on the screen of the window, in the units of SDL's window positions. False when the
// desktop does not tell (the window then cannot follow a drag). Called by the window's drag.
bool DesktopPointer(SDL_Window* window, int* x, int* y);
// The dots per inch the desktop asks programs to draw at on the window's screen (96 is a scale of 1), 0
// when it says nothing. Called by the window's choice of the desktop's scale.
double DesktopDpi(SDL_Window* window);

}  // namespace platform
