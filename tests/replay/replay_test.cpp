// Replays as the program runs them: the command line, the window and the message loop of main, on the
// headless backend, over a recording of a short game and spoiled copies of it. Each spoiled recording must
// end the program with its own line on stderr and exit code: 2 for a file refused before the window, 1 for
// a replay that goes otherwise than recorded; a good one ends at the recorded time of its last event.
// (Files that are no recording by their kind are replay_linux_test.cpp's.)
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/replay/replay_run.h"

namespace replay_test {

// The folder goes when the tests end, with whatever a failing test left in it.
struct RemoveFolder : ::testing::Environment {
  void TearDown() override { fs::remove_all(Folder()); }
};
::testing::Environment* const gRemoveFolder = ::testing::AddGlobalTestEnvironment(new RemoveFolder);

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

}  // namespace replay_test
