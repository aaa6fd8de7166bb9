// Recordings and replays of what drives the game: the toolkit's timers, key-downs, presence changes and
// key polls, in the order they happened.
//
// The file: the 8 bytes "ZAMPOREC" and a version byte, then records, each opened by a tag byte:
//   0x00..0x3F  a firing of the timer of that index; then the milliseconds since the last event (varint)
//   0x40        a key-down: milliseconds (varint), the key code (varint), the shift state (byte)
//   0x41        a presence change: milliseconds (varint), 1 present or 0 away (byte)
//   0x42        the end: the summary's length (varint) and its text; nothing may follow
//   0x43        four key polls in a byte, two bits each (bit 0 the press latch, bit 1 held), first poll lowest
//   0x44        one key poll in a byte
//   0x45        the last firing and its polls again, n more times (varint), each as far after the last
//   0x46        the first timer turn of the run, the origin of the times: the events before it came during
//               the start-up's own turn (Form_Load's DoEvents), and a replay runs them there too
// The game polls the four arrows on every tick, so a tick is a firing and a 0x43 record: four bytes, and
// a run of equal ticks (an arrow held along a corridor) a few bytes in all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One event of a replay; a firing repeated runs `times` times, everyMs apart, with the same polls.
struct ReplayEvent {
  enum Kind : uint8_t { Timer, Key, Presence };
  Kind kind = Timer;
  int16_t a = 0;          // timer index, key code or presence
  int16_t b = 0;          // shift state of a key
  int64_t atMs = 0;       // since the first timer turn of the run
  uint32_t firstPoll = 0; // its polls: polls[firstPoll .. firstPoll + pollCount)
  uint32_t pollCount = 0;
  bool early = false;     // before the first timer turn: runs in the replay's first turn
  uint64_t times = 1;
  int64_t everyMs = 0;
};

struct ReplayData {
  std::vector<ReplayEvent> events;
  std::vector<uint8_t> polls;  // each 0..3: bit 0 the latch, bit 1 held
  std::string summary;
};

// Reads a recording. Returns false with the reason when the file cannot be read, is not a recording, or is cut
// short.
bool ReadReplay(const std::string& path, ReplayData* out, std::string* error);
// The same from bytes in memory; `name` names them in the reason.
bool ParseReplay(const std::string& bytes, const std::string& name, ReplayData* out, std::string* error);

// RecordTo and ReplayFrom of platform.h.
bool StartRecording(const std::string& path, std::string* error);
bool StartReplay(const std::string& path, std::string* error);

// ---- What the toolkit calls (toolkit.cpp) -------------------------------------------------------------------
bool Recording();
bool Replaying();
// The first timer turn of the run sets the clock's origin for both.
void ReplayTurnStarts(int64_t nowUs);
void RecordTimer(int index, int64_t nowUs);
void RecordKey(int16_t vk, int16_t shift, int64_t nowUs);
void RecordPresence(bool present, int64_t nowUs);
// The poll's answer as recorded (while replaying) or to be recorded; `live` is what the keys say now.
int16_t ReplayPoll(int16_t live);
// Replaying: runs the events due at nowUs, in order; returns how many ran.
int ReplayRunDue(int64_t (*now)(), bool (*stop)());
// Replaying: when the next event falls due (INT64_MAX when none is left).
int64_t ReplayNextDue();
// The end of the run: a recording writes its end and closes the file; a replay compares the summaries.
// Returns the exit code the run ends with.
int ReplayFinish(const std::string& summary);
// Both stopped and forgotten, without writing anything: the program-start state.
void ResetReplay();

}  // namespace platform
