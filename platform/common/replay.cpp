#include "platform/common/replay.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/common/toolkit.h"

namespace platform {

namespace {

constexpr char MAGIC[8] = {'Z', 'A', 'M', 'P', 'O', 'R', 'E', 'C'};
constexpr uint8_t VERSION = 1;
constexpr uint8_t TAG_TIMER_LAST = 0x3F, TAG_KEY = 0x40, TAG_PRESENCE = 0x41, TAG_END = 0x42, TAG_POLL4 = 0x43,
                  TAG_POLL1 = 0x44, TAG_REPEAT = 0x45, TAG_ORIGIN = 0x46;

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
};

struct Player {
  ReplayData data;
  size_t next = 0;           // the next event to run
  uint64_t ran = 0;          // how many times it has run (a repeated firing runs several times)
  uint32_t nextPoll = 0;     // the next poll to answer
  uint32_t pollEnd = 0;      // the end of the running event's polls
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

struct Reader {
  const std::string& bytes;
  size_t at = 0;
  bool Byte(uint8_t* v) {
    if (at >= bytes.size()) return false;
    *v = uint8_t(bytes[at++]);
    return true;
  }
  bool Varint(uint64_t* v) {
    *v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      uint8_t b;
      if (!Byte(&b)) return false;
      *v |= uint64_t(b & 0x7F) << shift;
      if ((b & 0x80) == 0) return true;
    }
    return false;
  }
};

void Fire(const ReplayEvent& e) {
  Player& p = gReplay.play;
  p.nextPoll = e.firstPoll;
  p.pollEnd = e.firstPoll + e.pollCount;
  switch (e.kind) {
    case ReplayEvent::Timer: {
      TimerScheduler& s = gToolkit.timers;
      if (e.a < 0 || e.a >= int(s.timers.size()) || !s.timers[size_t(e.a)].enabled ||
          s.timers[size_t(e.a)].handler == nullptr) {
        p.divergence = "timer " + std::to_string(e.a) + " fires at " + std::to_string(e.atMs) +
                       " ms in the recording but is not running here";
        return;
      }
      s.timers[size_t(e.a)].handler();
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
                   std::to_string(e.atMs) + " ms, " + std::to_string(e.pollCount) + " times in the recording";
}

}  // namespace

bool ParseReplay(const std::string& bytes, const std::string& name, ReplayData* out, std::string* error) {
  *out = ReplayData{};
  if (bytes.size() < sizeof MAGIC + 1 || std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0) {
    *error = name + " is not a Zampo recording";
    return false;
  }
  if (uint8_t(bytes[sizeof MAGIC]) != VERSION) {
    *error = name + " is a recording of another version (" + std::to_string(uint8_t(bytes[sizeof MAGIC])) + ")";
    return false;
  }
  Reader in{bytes, sizeof MAGIC + 1};
  const std::string cut = name + " is cut short: the recording stops at byte ";
  int64_t ms = 0;
  size_t groupStart = SIZE_MAX;  // the last firing's first event and poll, for the repeats
  int64_t lastDt = 0;            // the last firing's distance to the event before it
  bool afterRepeat = false;      // the last record was a repeat: its firing's polls are complete
  bool early = true;             // no origin yet
  size_t earlyCount = 0;         // events marked so far
  while (true) {
    const size_t recordAt = in.at;
    uint8_t tag;
    if (!in.Byte(&tag)) {
      *error = cut + std::to_string(recordAt) + " without its end";
      return false;
    }
    uint64_t v = 0, w = 0;
    uint8_t byte = 0;
    bool ok = true;
    if (tag != TAG_POLL4 && tag != TAG_POLL1) afterRepeat = tag == TAG_REPEAT && afterRepeat;
    if (tag <= TAG_TIMER_LAST) {
      ok = in.Varint(&v);
      ms += int64_t(v);
      lastDt = int64_t(v);
      groupStart = out->events.size();
      out->events.push_back({ReplayEvent::Timer, int16_t(tag), 0, ms, uint32_t(out->polls.size()), 0});
    } else if (tag == TAG_KEY) {
      ok = in.Varint(&v) && in.Varint(&w) && in.Byte(&byte);
      ms += int64_t(v);
      if (ok && w > 255) {
        *error = name + " is not a Zampo recording: a key code out of range at byte " + std::to_string(recordAt);
        return false;
      }
      groupStart = SIZE_MAX;
      out->events.push_back({ReplayEvent::Key, int16_t(w), int16_t(byte), ms, uint32_t(out->polls.size()), 0});
    } else if (tag == TAG_PRESENCE) {
      ok = in.Varint(&v) && in.Byte(&byte);
      ms += int64_t(v);
      groupStart = SIZE_MAX;
      out->events.push_back({ReplayEvent::Presence, int16_t(byte != 0), 0, ms, uint32_t(out->polls.size()), 0});
    } else if (tag == TAG_POLL4 || tag == TAG_POLL1) {
      ok = in.Byte(&byte);
      if (ok && (out->events.empty() || afterRepeat)) {
        *error = name + " is not a Zampo recording: a key poll without its event at byte " + std::to_string(recordAt);
        return false;
      }
      for (int i = 0; ok && i < (tag == TAG_POLL4 ? 4 : 1); ++i) {
        out->polls.push_back(uint8_t((byte >> (2 * i)) & 3));
        out->events.back().pollCount += 1;
      }
    } else if (tag == TAG_REPEAT) {
      ok = in.Varint(&v);
      if (ok && (groupStart != out->events.size() - 1 || groupStart == SIZE_MAX || v == 0 || v > (1ull << 40))) {
        *error = name + " is not a Zampo recording: a repeat of nothing at byte " + std::to_string(recordAt);
        return false;
      }
      if (ok) {
        ReplayEvent& e = out->events.back();
        e.times += v;
        e.everyMs = lastDt;
        ms = e.atMs + int64_t(e.times - 1) * lastDt;
        afterRepeat = true;
      }
    } else if (tag == TAG_ORIGIN) {
      if (!early) {
        *error = name + " is not a Zampo recording: a second origin at byte " + std::to_string(recordAt);
        return false;
      }
      early = false;
      ms = 0;
    } else if (tag == TAG_END) {
      ok = in.Varint(&v) && v <= bytes.size() - in.at;
      if (ok) {
        out->summary = bytes.substr(in.at, size_t(v));
        in.at += size_t(v);
        if (in.at != bytes.size()) {
          *error = name + " is not a Zampo recording: " + std::to_string(bytes.size() - in.at) +
                   " bytes after its end";
          return false;
        }
        return true;
      }
    } else {
      *error = name + " is not a Zampo recording: an unknown record " + std::to_string(tag) + " at byte " +
               std::to_string(recordAt);
      return false;
    }
    if (!out->events.empty() && out->events.size() > earlyCount) {
      for (size_t i = earlyCount; i < out->events.size(); ++i) out->events[i].early = early;
      earlyCount = out->events.size();
    }
    if (!ok) {
      *error = cut + std::to_string(recordAt) + ", in the middle of a record";
      return false;
    }
  }
}

bool ReadReplay(const std::string& path, ReplayData* out, std::string* error) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    *error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  std::string bytes;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  const bool readError = std::ferror(f) != 0;
  std::fclose(f);
  if (readError) {
    *error = "cannot read " + path;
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

void RecordTimer(int index, int64_t nowUs) {
  if (!gReplay.recording || index < 0 || index > TAG_TIMER_LAST) return;
  CloseGroup();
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
      if (p.divergence.empty()) p.divergence = "the game polled the keys more often than in the recording";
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
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    *error = "cannot write the recording " + path + ": " + std::strerror(errno);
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
