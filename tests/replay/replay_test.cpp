// Replays as the program runs them: the command line, the window and the message loop of main, on the
// headless backend, over a recording of a short game and spoiled copies of it. Each spoiled recording must
// end the program with its own line on stderr and exit code: 2 for a file refused before the window, 1 for
// a replay that goes otherwise than recorded; a good one ends at the recorded time of its last event.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/records.h"
#include "frontend/frm_zampo.h"
#include "frontend/options.h"
#include "platform/common/replay.h"
#include "platform/headless/headless.h"
#include "tools/harness/fresh.h"

namespace {

namespace fs = std::filesystem;

std::string Folder() {
  static const std::string folder = [] {
    const std::string f = ::testing::TempDir() + "zampo-replay-" + std::to_string(getpid());
    fs::remove_all(f);
    fs::create_directories(f);
    return f;
  }();
  return folder;
}

// The folder goes when the tests end, with whatever a failing test left in it.
struct RemoveFolder : ::testing::Environment {
  void TearDown() override { fs::remove_all(Folder()); }
};
::testing::Environment* const gRemoveFolder = ::testing::AddGlobalTestEnvironment(new RemoveFolder);

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string WriteFile(const std::string& name, const std::string& bytes) {
  const std::string path = Folder() + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

// A one-player game of some seconds: a coin and the start, an arrow held along
// the corridors (runs of equal ticks), a coin in the middle of a run, then Esc as the last event.
struct Recorded {
  std::string bytes;
  std::string summary;
  int64_t lastEventMs = 0;  // Esc, from the first timer turn, by the recording's own clock
};

const Recorded& Game() {
  static const Recorded game = [] {
    Recorded r;
    const std::string path = Folder() + "/game.zrp";
    StartFresh();
    std::string error;
    EXPECT_TRUE(RecordTo(path, &error)) << error;
    Form_Load();
    const int64_t originUs = HeadlessNow();  // the first timer turn: Form_Load's DoEvents
    HeadlessKeyDown('I');
    HeadlessKeyDown('1');
    HeadlessSetKey(VK_LEFT, true);
    HeadlessAdvance(6'003'000);
    HeadlessKeyDown('I');
    HeadlessSetKey(VK_LEFT, false);
    HeadlessSetKey(VK_UP, true);
    HeadlessAdvance(2'507'000);
    r.lastEventMs = (HeadlessNow() - originUs) / 1000;
    HeadlessKeyDown(VK_ESCAPE);
    r.summary = GameSummary();
    EXPECT_EQ(RunMessageLoop(), 0);
    r.bytes = ReadAll(path);
    return r;
  }();
  return game;
}

// Where each record of a recording begins, read apart from the reader under test, for the spoils to find
// their places.
struct Record {
  uint8_t tag;
  size_t at, size;
};

std::vector<Record> Records(const std::string& b) {
  std::vector<Record> records;
  size_t i = 9;
  auto number = [&] {
    uint64_t v = 0;
    int shift = 0;
    for (; uint8_t(b.at(i)) & 0x80; shift += 7) v |= uint64_t(uint8_t(b[i++]) & 0x7F) << shift;
    return v | uint64_t(uint8_t(b[i++])) << shift;
  };
  while (i < b.size()) {
    const size_t at = i;
    const uint8_t tag = uint8_t(b[i++]);
    if (tag <= 0x3F || tag == 0x45) number();
    if (tag == 0x40) number(), number(), ++i;
    if (tag == 0x41 || tag == 0x43 || tag == 0x44) ++i;
    if (tag == 0x47) ++i, i += number();
    if (tag == 0x42) i += number();
    records.push_back({tag, at, i - at});
  }
  return records;
}

// The first record with the tag.
Record Find(const std::string& b, uint8_t tag) {
  for (const Record& r : Records(b))
    if (r.tag == tag) return r;
  ADD_FAILURE() << "no record " << int(tag);
  return {0, 0, 0};
}

// The recorded time of the event whose record holds the byte at, by a count of the events before it.
int64_t TimeOfEventAt(const std::string& b, size_t at) {
  platform::ReplayData data;
  std::string error;
  EXPECT_TRUE(platform::ParseReplay(b, "game", &data, &error)) << error;
  size_t events = 0;
  for (const Record& r : Records(b))
    if (r.at <= at && (r.tag <= 0x41)) ++events;
  return events == 0 ? -1 : data.events.at(events - 1).atMs;
}

std::string Varint(uint64_t v) {
  std::string out;
  for (; v >= 0x80; v >>= 7) out += char(uint8_t(v) | 0x80);
  return out + char(uint8_t(v));
}

std::string Insert(std::string b, size_t at, const std::string& what) { return b.insert(at, what); }

// What the program did: main's steps with the recording on its command line.
struct Ran {
  int exitCode = 0;
  std::string err;
  int64_t endMs = -1;  // the clock when the loop ended, from its first turn (the replay's origin)
};

Ran RunProgram(const std::string& path) {
  StartFresh();
  Options = ProgramOptions{};
  std::string args[] = {"zampo", "--replay", path};
  char* argv[] = {args[0].data(), args[1].data(), args[2].data()};
  Ran ran;
  testing::internal::CaptureStderr();
  ran.exitCode = ParseOptions(3, argv);
  if (ran.exitCode < 0) {
    Form_Load();
    const int64_t startUs = HeadlessNow();
    ran.exitCode = RunMessageLoop();
    ran.endMs = (HeadlessNow() - startUs) / 1000;
  }
  ran.err = testing::internal::GetCapturedStderr();
  return ran;
}

// Runs the program on its own thread, so that one that waits on a FIFO fails instead of hanging: the FIFO
// is then opened for writing and closed, which frees it.
Ran RunWithoutWaitingOn(const std::string& fifo, const std::string& path) {
  auto done = std::async(std::launch::async, [&] { return RunProgram(path); });
  // Nothing is ever waited on: the deadline only bounds a failure.
  if (done.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << path << ": the program waited on the FIFO";
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
      const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) close(fd);
    }
  }
  return done.get();
}

struct Spoiled {
  const char* name;
  std::function<std::string(const std::string& good)> spoil;  // the bytes of the file
  int exitCode;
  // All of stderr, for the file at path; the places it names are those of the good bytes.
  std::function<std::string(const std::string& path, const std::string& good)> says;
  bool lastEventAsRecorded = false;
};

TEST(Replay, EachSpoiledRecordingEndsTheProgramWithItsLineAndExitCode) {
  const Recorded& game = Game();
  ASSERT_GT(game.bytes.size(), 100u);
  auto refused = [](std::string why) {
    return [why](const std::string& path, const std::string&) { return "zampo: " + path + why + "\n"; };
  };
  auto nothing = [](const std::string&, const std::string&) { return std::string(); };
  auto endOf = [](const std::string& b) { return Find(b, 0x42).at; };
  const std::string summary = game.summary;
  std::string other = summary;
  other.back() = other.back() == '0' ? '1' : '0';

  const Spoiled cases[] = {
      {"as recorded", [](const std::string& b) { return b; }, 0, nothing, true},
      // As if the window had created its first two timers the other way round: found by their names.
      {"the timers created in another order",
       [](const std::string& b) {
         std::string s = b;
         for (const Record& r : Records(b)) {
           if (r.tag == 0x47 && uint8_t(s[r.at + 1]) <= 1) s[r.at + 1] = char(1 - s[r.at + 1]);
           if (r.tag <= 1) s[r.at] = char(1 - r.tag);
         }
         return s;
       },
       0, nothing, true},
      // The events and their polls all as recorded: only the summary at the end can tell.
      {"another summary at the end",
       [&](const std::string& b) { return b.substr(0, b.size() - 1) + other.back(); }, 1,
       [&](const std::string&, const std::string&) {
         return "zampo: the replay ended otherwise than its recording:\n  recorded: " + other +
                "\n  replayed: " + summary + "\n";
       }},
      // Esc polls no key; a poll more in the recording is the only difference.
      {"a poll more than the game makes",
       [&](const std::string& b) { return Insert(b, endOf(b), "\x44\x01"); }, 1,
       [&](const std::string&, const std::string&) {
         return "zampo: the replay went otherwise than its recording: the game polled the keys 0 times at " +
                std::to_string(game.lastEventMs) + " ms, 1 times in the recording\n";
       }},
      {"a poll fewer than the game makes",
       [](const std::string& b) {
         std::string s = b;
         s[Find(b, 0x43).at] = 0x44;
         return s;
       },
       1,
       [](const std::string&, const std::string& b) {
         return "zampo: the replay went otherwise than its recording: the game polled the keys more often at " +
                std::to_string(TimeOfEventAt(b, Find(b, 0x43).at)) + " ms than in the recording (1 times)\n";
       }},
      {"a timer of another name",
       [](const std::string& b) {
         std::string s = b;
         s.replace(s.find("tmrKeyBoard"), 11, "tmrKeyBoarx");
         return s;
       },
       1,
       [](const std::string&, const std::string& b) {
         return "zampo: the replay went otherwise than its recording: the timer tmrKeyBoarx fires at " +
                std::to_string(TimeOfEventAt(b, Find(b, 0x03).at)) + " ms in the recording but is not running here\n";
       }},
      {"cut short in its end", [](const std::string& b) { return b.substr(0, b.size() - 3); }, 2,
       [&](const std::string& path, const std::string& b) {
         return "zampo: " + path + " is cut short: the recording stops at byte " + std::to_string(endOf(b)) +
                ", in the middle of a record\n";
       }},
      {"cut short before its end", [&](const std::string& b) { return b.substr(0, endOf(b)); }, 2,
       [&](const std::string& path, const std::string& b) {
         return "zampo: " + path + " is cut short: the recording stops at byte " + std::to_string(endOf(b)) +
                " without its end\n";
       }},
      {"a picture", [](const std::string&) { return std::string("BM6\x0c\x00\x00\x00\x00", 8); }, 2,
       refused(" is not a Zampo recording")},
      {"another version", [](const std::string& b) { return b.substr(0, 8) + '\x09' + b.substr(9); }, 2,
       refused(" is a recording of another version (9)")},
      {"bytes after its end", [](const std::string& b) { return b + "zz"; }, 2,
       refused(" is not a Zampo recording: 2 bytes after its end")},
      {"an unknown record", [&](const std::string& b) { return Insert(b, endOf(b), "\x7f"); }, 2,
       [&](const std::string& path, const std::string& b) {
         return "zampo: " + path + " is not a Zampo recording: an unknown record 127 at byte " +
                std::to_string(endOf(b)) + "\n";
       }},
      {"a firing of a timer never named", [&](const std::string& b) { return Insert(b, endOf(b), "\x09\x01"); }, 2,
       [&](const std::string& path, const std::string& b) {
         return "zampo: " + path + " is not a Zampo recording: a firing of timer 9, which it never named, at byte " +
                std::to_string(endOf(b)) + "\n";
       }},
      {"a poll before any event", [](const std::string& b) { return Insert(b, 9, "\x44\x01"); }, 2,
       refused(" is not a Zampo recording: a key poll without its event at byte 9")},
      {"a poll after a repeat", [](const std::string& b) { return Insert(b, Find(b, 0x45).at + 2, "\x44\x01"); }, 2,
       [](const std::string& path, const std::string& b) {
         return "zampo: " + path + " is not a Zampo recording: a key poll without its event at byte " +
                std::to_string(Find(b, 0x45).at + 2) + "\n";
       }},
      {"a repeat after a key-down", [&](const std::string& b) { return Insert(b, endOf(b), "\x45\x02"); }, 2,
       [&](const std::string& path, const std::string& b) {
         return "zampo: " + path + " is not a Zampo recording: a repeat of nothing at byte " +
                std::to_string(endOf(b)) + "\n";
       }},
      {"a second origin", [&](const std::string& b) { return Insert(b, endOf(b), "\x46"); }, 2,
       [&](const std::string& path, const std::string& b) {
         return "zampo: " + path + " is not a Zampo recording: a second origin at byte " + std::to_string(endOf(b)) +
                "\n";
       }},
      {"a key code out of range", [&](const std::string& b) { return Insert(b, endOf(b), "\x40\x01\x80\x02\x00"); },
       2,
       [&](const std::string& path, const std::string& b) {
         return "zampo: " + path + " is not a Zampo recording: a key code out of range at byte " +
                std::to_string(endOf(b)) + "\n";
       }},
      {"a number of 70 bits",
       [&](const std::string& b) { return Insert(b, endOf(b), std::string("\x03") + std::string(9, '\xff') + "\x7f"); }, 2,
       [&](const std::string& path, const std::string& b) {
         return "zampo: " + path + " is not a Zampo recording: a number of more than 64 bits at byte " +
                std::to_string(endOf(b)) + "\n";
       }},
      {"a firing 1000 days on",
       [&](const std::string& b) { return Insert(b, endOf(b), std::string("\x03") + Varint(platform::MAX_RECORDING_MS)); }, 2,
       [&](const std::string& path, const std::string& b) {
         return "zampo: " + path + " is not a Zampo recording: an event more than 1000 days after the start" +
                " at byte " + std::to_string(endOf(b)) + "\n";
       }},
      {"a repeat past 1000 days",
       [](const std::string& b) {
         return Insert(b, Find(b, 0x45).at + Find(b, 0x45).size, std::string("\x45") + Varint(1ull << 40));
       },
       2,
       [](const std::string& path, const std::string& b) {
         return "zampo: " + path + " is not a Zampo recording: an event more than 1000 days after the start" +
                " at byte " + std::to_string(Find(b, 0x45).at + Find(b, 0x45).size) + "\n";
       }},
      {"a second name for a timer",
       [](const std::string& b) {
         return Insert(b, 9, std::string("\x47\x00\x01x", 4) + std::string("\x47\x00\x01y", 4));
       },
       2, refused(" is not a Zampo recording: a second name for timer 0 at byte 13")},
      {"a timer name of 65 bytes",
       [](const std::string& b) { return Insert(b, 9, std::string("\x47\x05\x41", 3) + std::string(65, 'x')); }, 2,
       refused(" is not a Zampo recording: a timer name of 65 bytes at byte 9")},
  };
  for (const Spoiled& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = c.spoil(game.bytes);
    const std::string path = WriteFile("spoiled.zrp", bytes);
    const Ran ran = RunProgram(path);
    EXPECT_EQ(ran.exitCode, c.exitCode);
    EXPECT_EQ(ran.err, c.says(path, game.bytes));
    if (c.lastEventAsRecorded) {
      EXPECT_EQ(ran.endMs, game.lastEventMs) << "the replay keeps the recorded pace";
    }
  }
}

// Files that cannot be recordings by their kind or their size, refused before they are read (a FIFO
// without a writer before it is waited on), with the picture loader's reasons.
TEST(Replay, AFileThatIsNoRecordingByItsKindOrSizeIsRefusedUnread) {
  const std::string fifo = Folder() + "/fifo.zrp", fifoLink = Folder() + "/fifo-link.zrp";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink(fifo, fifoLink);
  const std::string largest = WriteFile("largest.zrp", ""), larger = WriteFile("larger.zrp", "");
  const std::string huge = WriteFile("huge.zrp", "");
  fs::resize_file(largest, platform::MAX_RECORDING_BYTES);
  fs::resize_file(larger, platform::MAX_RECORDING_BYTES + 1);
  fs::resize_file(huge, int64_t(1) << 36);  // sparse: a reader that read it whole would take minutes
  const std::string tooLarge = ": more than 16777216 bytes, larger than any recording (ten hours of the busiest "
                               "play take less)";
  const struct {
    std::string path, says;
  } cases[] = {
      {Folder(), "cannot read " + Folder() + ": a folder, not a regular file"},
      {"/dev/zero", "cannot read /dev/zero: a character device, not a regular file"},
      {fifo, "cannot read " + fifo + ": a FIFO, not a regular file"},
      {fifoLink, "cannot read " + fifoLink + ": a FIFO, not a regular file"},
      {Folder() + "/none.zrp", "cannot read " + Folder() + "/none.zrp: No such file or directory"},
      {largest, largest + " is not a Zampo recording"},  // as large as may be: read, and found wanting
      {larger, "cannot read " + larger + tooLarge},
      {huge, "cannot read " + huge + tooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Ran ran = RunWithoutWaitingOn(fifo, c.path);
    EXPECT_EQ(ran.exitCode, 2);
    EXPECT_EQ(ran.err, "zampo: " + c.says + "\n");
  }
  for (const std::string& f : {fifo, fifoLink, largest, larger, huge}) fs::remove(f);
}

// A pipe opened by whoever started the program, as `zampo --replay <(zcat game.zrp.gz)` hands one over:
// taken, and read with the same bound as a file.
struct PipeCase {
  const char* name;
  std::string bytes;
  bool endless;  // the recording is followed by bytes until the reader is gone (or 4 times the bound)
  int exitCode;
  std::string before, after;  // the line on stderr: "zampo: " before "/dev/fd/N" after
};

TEST(Replay, ARecordingThroughAPipeIsReadWithTheBoundOfAFile) {
  std::signal(SIGPIPE, SIG_IGN);  // a writer left alone learns of the reader's end from write's EPIPE
  const Recorded& game = Game();
  const PipeCase cases[] = {
      {"a recording", game.bytes, false, 0, "", ""},
      {"nothing", "", false, 2, "", " is not a Zampo recording"},
      {"a recording without end", game.bytes, true, 2, "cannot read ",
       ": more than 16777216 bytes, larger than any recording (ten hours of the busiest play take less)"},
  };
  for (const PipeCase& c : cases) {
    SCOPED_TRACE(c.name);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    int64_t written = 0;
    std::thread writer([&c, &written, fd = ends[1]] {
      const std::string chunk = c.endless ? std::string(65536, '\x03') : std::string();
      bool ok = ::write(fd, c.bytes.data(), c.bytes.size()) == ssize_t(c.bytes.size());
      for (; ok && c.endless && written < 4 * platform::MAX_RECORDING_BYTES; written += int64_t(chunk.size()))
        ok = ::write(fd, chunk.data(), chunk.size()) == ssize_t(chunk.size());
      close(fd);
    });
    const std::string path = "/dev/fd/" + std::to_string(ends[0]);
    const Ran ran = RunProgram(path);
    close(ends[0]);  // the last reader gone: a writer still writing stops
    writer.join();
    EXPECT_EQ(ran.exitCode, c.exitCode);
    EXPECT_EQ(ran.err, c.exitCode == 0 ? "" : "zampo: " + c.before + path + c.after + "\n");
    if (c.exitCode == 0) {
      EXPECT_EQ(ran.endMs, game.lastEventMs);
    }
    // The reader stopped at the bound: past it, only what the pipe holds was written.
    if (c.endless) {
      EXPECT_LT(written, platform::MAX_RECORDING_BYTES + (1 << 20));
    }
  }
}

}  // namespace
