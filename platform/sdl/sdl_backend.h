// What the SDL backend's window and sound halves tell each other.
#pragma once

#include <cstdint>

namespace platform {

// The monotonic clock in microseconds: the clock of the timers.
int64_t SdlNowUs();
// Opens the audio device (or notes that there is none, and plays silently); called by WindowShow.
void SdlOpenAudio();
// Stops the sound and closes the device; called once at the end of the program.
void SdlCloseAudio();

// From here on, X errors (about a window already destroyed) are ignored; called as the program closes.
void SdlIgnoreXErrorsFromNowOn();

}  // namespace platform
