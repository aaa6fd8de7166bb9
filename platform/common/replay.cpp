#include "platform/common/replay.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/common/asset_files.h"
#include "platform/common/toolkit.h"

namespace platform {

namespace {

constexpr char MAGIC[8] = {'Z', 'A', 'M', 'P', 'O', 'R', 'E', 'C'};
constexpr uint8_t VERSION = 2;
constexpr uint64_t MAX_REPEATS_AT_ONCE = 1000;
constexpr uint8_t TAG_TIMER_LAST = 0x3F, TAG_KEY = 0x40, TAG_PRESENCE = 0x41, TAG_END = 0x42, TAG_POLL4 = 0x43,
                  TAG_POLL1 = 0x44, TAG_REPEAT = 0x45, TAG_ORIGIN = 0x46,
                  TAG_TIMER_NAME = 0x47;

void PutVarint(std::string& out, uint64_t v) {
  while (v >= 0x80) {
    out += char(uint8_t(v) | 0x80);
    v >>= 7;
  }
  out += char(uint8_t(v));
}

struct Recorder {
  FILE* file = nullptr;
  std::string path;
  bool failed = false;       // a write failed: reported at the end
  int64_t lastMs = 0;        // the time of the last event written or held back
  std::string group;         // the firing being recorded and its polls so far
  std::string previous;      // the last firing written, with its polls
  uint64_t repeats = 0;      // firings equal to `previous` held back
  uint8_t polls = 0;         // polls not yet written, two bits each
  int pollCount = 0;
  uint64_t named = 0;        // the timers named in the file, a bit for each index
};

struct Player {
  ReplayData data;
  size_t next = 0;           // the next event to run
  uint64_t ran = 0;          // how many times it has run (a repeated firing runs several times)
  uint32_t nextPoll = 0;     // the next poll to answer
  uint32_t pollStart = 0;    // the running event's polls: polls[pollStart .. pollEnd)
  uint32_t pollEnd = 0;
  int64_t firingAtMs = 0;    // the recorded time of the event running now
  std::string divergence;    // the first place where the game did otherwise than in the recording
  bool finished = false;     // every event has run
  int turns = 0;             // timer turns so far
};

struct ReplayState {
  bool recording = false, replaying = false;
  bool originSet = false;
  int64_t originUs = 0;
  Recorder rec;
  Player play;
};
ReplayState gReplay;

int64_t MsOf(int64_t nowUs) { return (nowUs - gReplay.originUs) / 1000; }

void Write(const std::string& bytes) {
  Recorder& r = gReplay.rec;
  if (r.file == nullptr || bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), r.file) != bytes.size()) r.failed = true;
}

// The held-back repeats go out before anything else does.
void FlushRepeats() {
  Recorder& r = gReplay.rec;
  if (r.repeats == 0) return;
  std::string out(1, char(TAG_REPEAT));
  PutVarint(out, r.repeats);
  r.repeats = 0;
  Write(out);
}

// Polls belong to the event whose handler made them: the firing being recorded, or else the key-down or
// presence change just written.
void AppendPolls(const std::string& bytes) {
  Recorder& r = gReplay.rec;
  if (!r.group.empty()) {
    r.group += bytes;
  } else {
    FlushRepeats();
    Write(bytes);
  }
}

void FlushPolls() {
  Recorder& r = gReplay.rec;
  std::string out;
  for (int i = 0; i < r.pollCount; ++i) {
    out += char(TAG_POLL1);
    out += char((r.polls >> (2 * i)) & 3);
  }
  r.polls = 0;
  r.pollCount = 0;
  if (!out.empty()) AppendPolls(out);
}

// A firing is written once the next event begins, so that a firing equal to the last one costs nothing.
void CloseGroup() {
  Recorder& r = gReplay.rec;
  FlushPolls();
  if (r.group.empty()) return;
  if (r.group == r.previous) {
    ++r.repeats;
  } else {
    FlushRepeats();
    Write(r.group);
    r.previous = r.group;
  }
  r.group.clear();
}

// The milliseconds since the last event; a firing repeated keeps the same distance to the one before it.
uint64_t Elapsed(int64_t nowUs) {
  if (!gReplay.originSet) return 0;  // before the origin: the start-up's turn, no time of its own
  const int64_t ms = std::max<int64_t>(MsOf(nowUs), gReplay.rec.lastMs);
  const uint64_t since = uint64_t(ms - gReplay.rec.lastMs);
  gReplay.rec.lastMs = ms;
  return since;
}

// ---- Reading ----------------------------------------------------------------------------------------------
// One reader per kind of record, each checking what its own record may hold; what they share is the place
// in the bytes and the few facts that tell which record may come next. Every value is assembled from
// single bytes, little end first, so a recording reads the same on any machine.

struct Parse {
  const std::string& bytes;
  const std::string& name;  // names the file in the reasons
  ReplayData* out;
  int version = 0;
  size_t at = 0;            // the next byte
  size_t recordAt = 0;      // the tag of the record being read
  int64_t ms = 0;           // the time of the last event (of the last firing of a repeated one)
  int64_t lastDt = 0;       // the last firing's distance to the event before it
  bool repeatable = false;  // the last event is a firing, and nothing but its polls followed it
  bool pollable = false;    // the polls that follow belong to the last event
  bool origin = false;      // the first timer turn has been seen
  bool ended = false;
  std::string error;

  bool Bad(const std::string& why) {
    error = name + " is not a Zampo recording: " + why + " at byte " + std::to_string(recordAt);
    return false;
  }
  bool Cut() {
    error = name + " is cut short: the recording stops at byte " + std::to_string(recordAt) +
            ", in the middle of a record";
    return false;
  }
  bool Byte(uint8_t* v) {
    if (at >= bytes.size()) return Cut();
    *v = uint8_t(bytes[at++]);
    return true;
  }
  bool Varint(uint64_t* v) {
    *v = 0;
    for (int shift = 0;; shift += 7) {
      uint8_t b = 0;
      if (!Byte(&b)) return false;
      if (shift == 63 && b > 1) return Bad("a number of more than 64 bits");
      *v |= uint64_t(b & 0x7F) << shift;
      if ((b & 0x80) == 0) return true;
    }
  }
  // The distance of an event to the one before it, checked against the latest time a recording may have.
  bool Time(uint64_t* dt) {
    if (!Varint(dt)) return false;
    if (*dt > uint64_t(MAX_RECORDING_MS - ms)) return Bad("an event more than 1000 days after the start");
    return true;
  }
  void AddEvent(ReplayEvent::Kind kind, int16_t a, int16_t b, uint64_t dt) {
    ms += int64_t(dt);
    ReplayEvent e;
    e.kind = kind;
    e.early = !origin;
    e.a = a;
    e.b = b;
    e.atMs = ms;
    e.firstPoll = uint32_t(out->polls.size());
    out->events.push_back(e);
    repeatable = kind == ReplayEvent::Timer;
    pollable = true;
  }
};

bool ReadFiring(Parse& p, uint8_t tag) {
  uint64_t dt = 0;
  if (!p.Time(&dt)) return false;
  if (p.version >= 2 && (tag >= p.out->timers.size() || p.out->timers[tag].empty()))
    return p.Bad("a firing of timer " + std::to_string(tag) + ", which it never named,");
  p.AddEvent(ReplayEvent::Timer, int16_t(tag), 0, dt);
  p.lastDt = int64_t(dt);
  return true;
}

bool ReadKey(Parse& p, uint8_t) {
  uint64_t dt = 0, code = 0;
  uint8_t shift = 0;
  if (!p.Time(&dt) || !p.Varint(&code) || !p.Byte(&shift)) return false;
  if (code > 255) return p.Bad("a key code out of range");
  p.AddEvent(ReplayEvent::Key, int16_t(code), int16_t(shift), dt);
  return true;
}

bool ReadPresence(Parse& p, uint8_t) {
  uint64_t dt = 0;
  uint8_t present = 0;
  if (!p.Time(&dt) || !p.Byte(&present)) return false;
  p.AddEvent(ReplayEvent::Presence, int16_t(present != 0), 0, dt);
  return true;
}

bool ReadPolls(Parse& p, uint8_t tag) {
  uint8_t byte = 0;
  if (!p.Byte(&byte)) return false;
  if (!p.pollable) return p.Bad("a key poll without its event");
  for (int i = 0; i < (tag == TAG_POLL4 ? 4 : 1); ++i) {
    p.out->polls.push_back(uint8_t((byte >> (2 * i)) & 3));
    p.out->events.back().pollCount += 1;
  }
  return true;
}

// A repeated firing keeps its distance: its last firing comes (times - 1) distances after its first. A
// timer fires at most once a turn, so repeats at no distance at all are few, and a file of millions of them
// would hold a replay in one turn for good.
bool ReadRepeat(Parse& p, uint8_t) {
  uint64_t more;
  if (!p.Varint(&more)) return false;
  if (!p.repeatable || more == 0) return p.Bad("a repeat of nothing");
  ReplayEvent& e = p.out->events.back();
  const uint64_t most = p.lastDt > 0 ? uint64_t((MAX_RECORDING_MS - e.atMs) / p.lastDt) : MAX_REPEATS_AT_ONCE;
  if (more > most || e.times - 1 + more > most)
    return p.Bad(p.lastDt > 0 ? "an event more than 1000 days after the start"
                              : "more than " + std::to_string(MAX_REPEATS_AT_ONCE) + " firings at one time");
  e.times += more;
  e.everyMs = p.lastDt;
  p.ms = e.atMs + int64_t(e.times - 1) * p.lastDt;
  p.pollable = false;  // the repeats carry the polls of the first firing, and none of their own
  return true;
}

bool ReadOrigin(Parse& p, uint8_t) {
  if (p.origin) return p.Bad("a second origin");
  p.origin = true;
  p.ms = 0;
  p.repeatable = p.pollable = false;
  return true;
}

bool ReadTimerName(Parse& p, uint8_t) {
  uint8_t index = 0;
  uint64_t length;
  if (!p.Byte(&index) || !p.Varint(&length)) return false;
  if (p.version < 2) return p.Bad("a timer name in a recording of version 1");
  if (index > TAG_TIMER_LAST) return p.Bad("a name for timer " + std::to_string(index) + ", past the last");
  if (length == 0 || length > MAX_TIMER_NAME) return p.Bad("a timer name of " + std::to_string(length) + " bytes");
  if (length > p.bytes.size() - p.at) return p.Cut();
  std::vector<std::string>& timers = p.out->timers;
  if (index < timers.size() && !timers[index].empty()) return p.Bad("a second name for timer " + std::to_string(index));
  if (index >= timers.size()) timers.resize(size_t(index) + 1);
  timers[index] = p.bytes.substr(p.at, size_t(length));
  p.at += size_t(length);
  return true;
}

bool ReadEnd(Parse& p, uint8_t) {
  uint64_t length;
  if (!p.Varint(&length)) return false;
  if (length > p.bytes.size() - p.at) return p.Cut();
  p.out->summary = p.bytes.substr(p.at, size_t(length));
  p.at += size_t(length);
  if (p.at != p.bytes.size()) {
    p.error = p.name + " is not a Zampo recording: " + std::to_string(p.bytes.size() - p.at) + " bytes after its end";
    return false;
  }
  p.ended = true;
  return true;
}

struct EntryKind {
  uint8_t firstTag, lastTag;
  bool (*read)(Parse& p, uint8_t tag);
};
constexpr EntryKind ENTRY_KINDS[] = {
    {0x00, TAG_TIMER_LAST, ReadFiring},
    {TAG_KEY, TAG_KEY, ReadKey},
    {TAG_PRESENCE, TAG_PRESENCE, ReadPresence},
    {TAG_END, TAG_END, ReadEnd},
    {TAG_POLL4, TAG_POLL1, ReadPolls},
    {TAG_REPEAT, TAG_REPEAT, ReadRepeat},
    {TAG_ORIGIN, TAG_ORIGIN, ReadOrigin},
    {TAG_TIMER_NAME, TAG_TIMER_NAME, ReadTimerName},
};

// The index of the running timer that the file's timer index stands for; -1 when there is none.
int TimerHere(const ReplayData& data, int fileIndex) {
  const std::vector<TimerSlot>& slots = gToolkit.timers.timers;
  const std::string& name = size_t(fileIndex) < data.timers.size() ? data.timers[size_t(fileIndex)] : std::string();
  if (name.empty()) return -1;
  if (name[0] == '#') {
    const std::string unnamed = "#" + std::to_string(fileIndex);
    return name == unnamed && size_t(fileIndex) < slots.size() && slots[size_t(fileIndex)].name[0] == '\0' ? fileIndex
                                                                                                        : -1;
  }
  for (size_t i = 0; i < slots.size(); ++i)
    if (name == slots[i].name) return int(i);
  return -1;
}

std::string TimerNameOf(const ReplayData& data, int fileIndex) {
  if (size_t(fileIndex) < data.timers.size() && !data.timers[size_t(fileIndex)].empty())
    return data.timers[size_t(fileIndex)];
  return "number " + std::to_string(fileIndex);
}

void Fire(const ReplayEvent& e) {
  Player& p = gReplay.play;
  p.nextPoll = p.pollStart = e.firstPoll;
  p.pollEnd = e.firstPoll + e.pollCount;
  p.firingAtMs = e.atMs + int64_t(p.ran) * e.everyMs;
  switch (e.kind) {
    case ReplayEvent::Timer: {
      const int index = TimerHere(p.data, e.a);
      TimerScheduler& s = gToolkit.timers;
      if (index < 0 || !s.timers[size_t(index)].enabled || s.timers[size_t(index)].handler == nullptr) {
        p.divergence = "the timer " + TimerNameOf(p.data, e.a) + " fires at " + std::to_string(p.firingAtMs) +
                       " ms in the recording but is not running here";
        return;
      }
      s.timers[size_t(index)].handler();
      break;
    }
    case ReplayEvent::Key:
      KeyDeliver(e.a, e.b);
      break;
    case ReplayEvent::Presence:
      PresenceDeliver(e.a != 0, true);
      break;
  }
  if (p.divergence.empty() && p.nextPoll != p.pollEnd)
    p.divergence = "the game polled the keys " + std::to_string(p.nextPoll - e.firstPoll) + " times at " +
                   std::to_string(p.firingAtMs) + " ms, " + std::to_string(e.pollCount) + " times in the recording";
}

}  // namespace

bool ParseReplay(const std::string& bytes, const std::string& name, ReplayData* out, std::string* error) {
  *out = ReplayData{};
  Parse p{bytes, name, out, 0, 0, 0, 0, 0, false, false, false, false, {}};
  if (bytes.size() < sizeof MAGIC + 1 || std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0) {
    *error = name + " is not a Zampo recording";
    return false;
  }
  p.version = uint8_t(bytes[sizeof MAGIC]);
  if (p.version != 1 && p.version != VERSION) {
    *error = name + " is a recording of another version (" + std::to_string(p.version) + ")";
    return false;
  }
  if (p.version == 1) out->timers.assign(std::begin(VERSION_1_TIMERS), std::end(VERSION_1_TIMERS));
  p.at = sizeof MAGIC + 1;
  while (!p.ended) {
    p.recordAt = p.at;
    uint8_t tag = 0;
    if (p.at >= bytes.size()) {
      *error = name + " is cut short: the recording stops at byte " + std::to_string(p.at) + " without its end";
      return false;
    }
    p.Byte(&tag);
    const EntryKind* kind = nullptr;
    for (const EntryKind& k : ENTRY_KINDS)
      if (tag >= k.firstTag && tag <= k.lastTag) kind = &k;
    if (kind == nullptr) p.Bad("an unknown record " + std::to_string(tag));
    if (kind == nullptr || !kind->read(p, tag)) {
      *out = ReplayData{};
      *error = p.error;
      return false;
    }
  }
  return true;
}

bool ReadReplay(const std::string& path, ReplayData* out, std::string* error) {
  std::string reason;
  FILE* f = OpenRegularFile(path, &reason, true);
  if (f == nullptr) {
    *error = "cannot read " + path + ": " + reason;
    return false;
  }
  const std::string tooLarge = "cannot read " + path + ": more than " + std::to_string(MAX_RECORDING_BYTES) +
                               " bytes, larger than any recording (ten hours of the busiest play take less)";
  if (OpenFileBytes(f) > MAX_RECORDING_BYTES) {
    std::fclose(f);
    *error = tooLarge;
    return false;
  }
  // A pipe has no size to check: it is read up to the bound, and a byte past it is enough to refuse it.
  std::string bytes;
  char buf[65536];
  size_t n;
  while (bytes.size() <= size_t(MAX_RECORDING_BYTES) && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
    bytes.append(buf, n);
  const bool readError = std::ferror(f) != 0;
  std::fclose(f);
  if (readError) {
    *error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  if (bytes.size() > size_t(MAX_RECORDING_BYTES)) {
    *error = tooLarge;
    return false;
  }
  return ParseReplay(bytes, path, out, error);
}

bool Recording() { return gReplay.recording; }
bool Replaying() { return gReplay.replaying; }

void ReplayTurnStarts(int64_t nowUs) {
  if (gReplay.originSet) return;
  gReplay.originSet = true;
  gReplay.originUs = nowUs;
  if (gReplay.recording) {
    CloseGroup();
    FlushRepeats();
    Write(std::string(1, char(TAG_ORIGIN)));
    gReplay.rec.previous.clear();
    gReplay.rec.lastMs = 0;
  }
}

// A timer is named before its first firing, by then with the name the window gave it; one without a name
// is known by its index ("#3"), and a replay takes only an unnamed timer of that index for it.
void NameTimer(int index) {
  Recorder& r = gReplay.rec;
  if (r.named & (uint64_t(1) << index)) return;
  r.named |= uint64_t(1) << index;
  const char* given = gToolkit.timers.timers[size_t(index)].name;
  std::string name = given[0] != '\0' ? std::string(given) : "#" + std::to_string(index);
  name.resize(std::min<size_t>(name.size(), MAX_TIMER_NAME));
  FlushRepeats();
  std::string out{char(TAG_TIMER_NAME), char(uint8_t(index))};
  PutVarint(out, name.size());
  Write(out + name);
}

void RecordTimer(int index, int64_t nowUs) {
  if (!gReplay.recording || index < 0 || index > TAG_TIMER_LAST || size_t(index) >= gToolkit.timers.timers.size())
    return;
  CloseGroup();
  NameTimer(index);
  std::string& g = gReplay.rec.group;
  g += char(uint8_t(index));
  PutVarint(g, Elapsed(nowUs));
}

// A key-down or a presence change ends the firing before it; the firing after it is written whole.
void RecordEvent(uint8_t tag, uint64_t a, int b, int64_t nowUs) {
  Recorder& r = gReplay.rec;
  CloseGroup();
  FlushRepeats();
  std::string out(1, char(tag));
  PutVarint(out, Elapsed(nowUs));
  if (tag == TAG_KEY) PutVarint(out, a);
  out += char(uint8_t(tag == TAG_KEY ? b : int(a)));
  Write(out);
  r.previous.clear();
}

void RecordKey(int16_t vk, int16_t shift, int64_t nowUs) {
  if (gReplay.recording) RecordEvent(TAG_KEY, uint64_t(uint8_t(vk)), shift & 0xFF, nowUs);
}

void RecordPresence(bool present, int64_t nowUs) {
  if (gReplay.recording) RecordEvent(TAG_PRESENCE, present ? 1 : 0, 0, nowUs);
}

int16_t ReplayPoll(int16_t live) {
  if (gReplay.replaying) {
    Player& p = gReplay.play;
    if (p.nextPoll >= p.pollEnd) {
      if (p.divergence.empty())
        p.divergence = "the game polled the keys more often at " + std::to_string(p.firingAtMs) +
                       " ms than in the recording (" + std::to_string(p.pollEnd - p.pollStart) + " times)";
      return 0;
    }
    const uint8_t v = p.data.polls[p.nextPoll++];
    return int16_t(((v & 2) ? 0x8000 : 0) | (v & 1));
  }
  if (gReplay.recording) {
    Recorder& r = gReplay.rec;
    const uint8_t v = uint8_t(((live & 0x8000) ? 2 : 0) | (live & 1));
    r.polls = uint8_t(r.polls | v << (2 * r.pollCount));
    if (++r.pollCount == 4) {
      AppendPolls(std::string{char(TAG_POLL4), char(r.polls)});
      r.polls = 0;
      r.pollCount = 0;
    }
  }
  return live;
}

int ReplayRunDue(int64_t (*now)(), bool (*stop)()) {
  Player& p = gReplay.play;
  if (!gReplay.replaying || !gReplay.originSet || p.finished) return 0;
  int ran = 0;
  const int64_t turnMs = MsOf(now());
  const bool first = ++p.turns == 1;
  while (!stop() && p.divergence.empty() && p.next < p.data.events.size()) {
    const ReplayEvent& e = p.data.events[p.next];
    if (first ? !e.early : e.atMs + int64_t(p.ran) * e.everyMs > turnMs) break;
    Fire(e);
    ++ran;
    if (++p.ran == e.times) {
      ++p.next;
      p.ran = 0;
    }
  }
  p.finished = p.next == p.data.events.size() && p.divergence.empty();
  // The recorded run ended here (or this one went another way): so does the replay.
  if (!stop() && (p.finished || !p.divergence.empty())) WindowUnload();
  return ran;
}

int64_t ReplayNextDue() {
  const Player& p = gReplay.play;
  if (!gReplay.originSet) return std::numeric_limits<int64_t>::min();
  if (p.next >= p.data.events.size()) return std::numeric_limits<int64_t>::max();
  const ReplayEvent& e = p.data.events[p.next];
  return gReplay.originUs + (e.atMs + int64_t(p.ran) * e.everyMs) * 1000;
}

int ReplayFinish(const std::string& summary) {
  int code = 0;
  if (gReplay.recording) {
    Recorder& r = gReplay.rec;
    CloseGroup();
    FlushRepeats();
    std::string out(1, char(TAG_END));
    PutVarint(out, summary.size());
    out += summary;
    Write(out);
    if (r.file != nullptr && std::fclose(r.file) != 0) r.failed = true;
    r.file = nullptr;
    if (r.failed) {
      std::fprintf(stderr, "zampo: the recording %s could not be written whole\n", r.path.c_str());
      code = 1;
    }
  }
  if (gReplay.replaying) {
    const Player& p = gReplay.play;
    if (!p.divergence.empty()) {
      std::fprintf(stderr, "zampo: the replay went otherwise than its recording: %s\n", p.divergence.c_str());
      code = 1;
    } else if (p.finished && summary != p.data.summary) {
      std::fprintf(stderr, "zampo: the replay ended otherwise than its recording:\n  recorded: %s\n  replayed: %s\n",
                   p.data.summary.c_str(), summary.c_str());
      code = 1;
    }
  }
  ResetReplay();
  return code;
}

void ResetReplay() {
  if (gReplay.rec.file != nullptr) std::fclose(gReplay.rec.file);
  gReplay = ReplayState{};
}

bool StartRecording(const std::string& path, std::string* error) {
  if (gReplay.replaying) {
    *error = "a replay records nothing: --record and --replay do not go together";
    return false;
  }
  std::string reason;
  FILE* f = CreateFileForWriting(path, &reason);
  if (f == nullptr) {
    *error = "cannot write the recording " + path + ": " + reason;
    return false;
  }
  gReplay.rec = Recorder{};
  gReplay.rec.file = f;
  gReplay.rec.path = path;
  gReplay.recording = true;
  std::string head(MAGIC, sizeof MAGIC);
  head += char(VERSION);
  Write(head);
  return true;
}

bool StartReplay(const std::string& path, std::string* error) {
  if (gReplay.recording) {
    *error = "a replay records nothing: --record and --replay do not go together";
    return false;
  }
  ReplayData data;
  if (!ReadReplay(path, &data, error)) return false;
  gReplay.play = Player{};
  gReplay.play.data = std::move(data);
  gReplay.replaying = true;
  return true;
}

}  // namespace platform
