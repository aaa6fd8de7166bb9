// What the SDL backend's window and sound halves tell each other.
#pragma once

#include <cstdint>

namespace platform {

// The monotonic clock in microseconds: the clock of the timers.
int64_t SdlNowUs();
// Opens the audio device (or notes that there is none, and plays silently); called by WindowShow.
void SdlOpenAudio();
// Stops the sound and closes the device; called by the sound fuzzer between two runs.
void SdlCloseAudio();
// Stops the sound and frees every sound, the default one too, but leaves the device open for the end of
// the process to take: closing it waits on SDL's audio thread, which finishes the buffer it is on and then
// sleeps two more "for the audio to drain" (SDL 2.26: 46 to 70 ms with the dummy driver, more through a
// sound server), of a quit that may take 100. Afterwards the mixer's thread mixes silence and touches
// nothing of ours. True when a device is left open. Called once as the program closes.
bool SdlSilenceAudioForExit();
// Stops the sound and frees every sound kept, so the next play of each file reads it anew; the device stays
// as it is. Part of SdlCloseAudio; the sound fuzzer calls it between two inputs.
void SdlForgetSounds();

// Holds the thread until the monotonic time untilUs, as a sound played to its end does, taking only the
// quit meanwhile (Esc, the window manager's close, SIGINT / SIGTERM): then the window unloads and the
// result is false. Every other event stays queued, in order, for after the hold.
bool SdlHoldUnlessQuit(int64_t untilUs);

}  // namespace platform

// ---- The window's picture on the screen (sdl_screen.cpp) --------------------------------------------------
struct SDL_Window;
struct SDL_WindowEvent;
struct SDL_KeyboardEvent;

namespace platform {

// Creates the hidden window for a window image of width x height: at the scale of the window settings
// or the desktop's, centred, in full screen if asked for. Null on failure, the reason in SDL_GetError.
// Called by WindowShow.
SDL_Window* SdlCreateWindow(int width, int height);
// A window event: the whole window is repainted after whatever may have lost its picture. Called by the
// message loop for every window event.
void SdlScreenWindowEvent(const SDL_WindowEvent& e);
// F11 and Alt+Enter switch between the window and full screen; F10 between the filled full screen and the
// pixel-perfect one (at once in full screen, else for the next). True when the key was one of them: it is
// then the platform's, not the game's. Called by the message loop for every key-down and key-up.
bool SdlScreenKey(const SDL_KeyboardEvent& e);
// Ctrl+Plus and Ctrl+Minus (the keypad's too; Ctrl+= as the plus of layouts where plus is shifted) make the
// window one whole scale larger or smaller, from 1 to the largest that fits the usable area, its centre kept
// where the usable area allows; Ctrl+0 gives it the desktop's scale. Nothing in full screen. True when the
// key was one of them. Called by the message loop for every key-down and key-up.
bool SdlScreenSizeKey(const SDL_KeyboardEvent& e);
// Lets go of the screen's images; called once as the program closes, before the window is destroyed.
void SdlScreenClose();
// ---- Wayland (sdl_wayland.cpp) ----
// Whether SDL's video runs on Wayland.
bool SdlOnWayland();
// How many pixels of the window's surface one unit of its size is: the output's scale under Wayland
// (the window is made with SDL_WINDOW_ALLOW_HIGHDPI), 1 under X11. Called on the new window.
int SdlPixelsPerUnit(SDL_Window* window);

}  // namespace platform
