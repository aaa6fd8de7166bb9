// Recordings and replays of what drives the game: the toolkit's timers, key-downs, presence changes and
// key polls, in the order they happened. One source of events that the toolkit reads: while a replay runs
// it hands the toolkit each event in its turn, which the toolkit runs as it would run its own, and while a
// recording runs the toolkit tells it every event it ran. It knows nothing of the toolkit.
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
//   0x47        (version 2) the name of a timer: its index (byte), the name's length (varint) and text,
//               written before its first firing; "#" and the index for a timer the window did not name
// The game polls the four arrows on every tick, so a tick is a firing and a 0x43 record: four bytes, and
// a run of equal ticks (an arrow held along a corridor) a few bytes in all. Varints are little-endian, seven
// bits a byte, the top bit set on every byte but the last.
//
// A replay finds each timer by its name, so that the window may create its timers in another order. Version
// 1 named none: its indexes are the creation order of the window's four timers when it was written, which
// the game names (SetFirstVersionTimers).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

// One event of a replay; a firing repeated runs `times` times, everyMs apart, with the same polls.
struct ReplayEvent {
  enum Kind : uint8_t { Timer, Key, Presence };
  Kind kind = Timer;
  bool early = false;     // before the first timer turn: runs in the replay's first turn
  int16_t a = 0;          // the file's timer index, key code or presence
  int16_t b = 0;          // shift state of a key
  int64_t atMs = 0;       // since the first timer turn of the run
  uint32_t firstPoll = 0; // its polls: polls[firstPoll .. firstPoll + pollCount)
  uint32_t pollCount = 0;
  uint64_t times = 1;
  int64_t everyMs = 0;
};

struct ReplayData {
  std::vector<ReplayEvent> events;
  std::vector<uint8_t> polls;  // each 0..3: bit 0 the latch, bit 1 held
  int version = 0;
  std::vector<std::string> timers;  // the name of each timer index of the file ("" for one never named)
  std::string summary;
};

// The most a recording may hold. A tick every 10 ms takes at most four bytes with its four polls, the other
// timers a few more: under 450 bytes a second (arrows changed on every tick wrote 233 over whole games), so
// this holds ten hours of the busiest play; the parsed events take up to 20 times as
// much memory (a firing of two bytes is an event of 40), which is why a larger file is refused unread.
constexpr int64_t MAX_RECORDING_BYTES = 16 << 20;
// The latest time an event may have, from the origin: past it a recording is not one (and the sums of
// its times could overflow).
constexpr int64_t MAX_RECORDING_MS = int64_t(1000) * 24 * 3600 * 1000;
// The longest timer name a recording may hold.
constexpr uint64_t MAX_TIMER_NAME = 64;

// Reads a recording. Returns false with the reason when the file cannot be read, is not a recording, or is cut
// short. A FIFO, a device or a folder is refused before it is opened or waited on, as the pictures are
// (OpenRegularFile); a pipe the program was handed open is read up to MAX_RECORDING_BYTES; a file larger
// than that is refused before a byte of it is read.
bool ReadReplay(const std::string& path, ReplayData* out, std::string* error);
// The same from bytes in memory; `name` names them in the reason.
bool ParseReplay(const std::string& bytes, const std::string& name, ReplayData* out, std::string* error);

// ---- What the toolkit calls (toolkit.cpp) -------------------------------------------------------------------
bool Recording();
bool Replaying();
// Every timer turn begins here; the first one of the run sets the clock's origin for both.
void ReplayTurnStarts(int64_t nowUs);
// Recording: a timer's firing (name: the one the window gave it, "" for none), a key-down, a presence change.
void RecordTimer(int index, const char* name, int64_t nowUs);
void RecordKey(int16_t vk, int16_t shift, int64_t nowUs);
void RecordPresence(bool present, int64_t nowUs);
// The poll's answer as recorded (while replaying) or to be recorded; `live` is what the keys say now.
int16_t ReplayPoll(int16_t live);

// Replaying: the next event of this turn, if one is due. A firing names the running timer that stands for
// the recorded one, found among timerNames (the name of each index, "" for a timer without one); -1 when no
// timer here is it.
struct ReplayStep {
  ReplayEvent::Kind kind = ReplayEvent::Timer;
  int timer = -1;
  int16_t key = 0, shift = 0;
  bool present = false;
};
bool ReplayNext(std::span<const char* const> timerNames, ReplayStep* step);
// The step's timer is not running here: the replay has gone otherwise than its recording.
void ReplayTimerNotRunning();
// The step has run: the polls it took must be the recorded ones.
void ReplayStepDone();
// After the turn's steps: true once every event has run or the replay has gone otherwise (the window then
// unloads).
bool ReplayOver();
// Replaying: when the next event falls due (INT64_MAX when none is left).
int64_t ReplayNextDue();
// The end of the run: a recording writes its end and closes the file; a replay compares the summaries.
// Returns the exit code the run ends with.
int ReplayFinish(const std::string& summary);
// Both stopped and forgotten, without writing anything: the program-start state.
void ResetReplay();

}  // namespace platform
