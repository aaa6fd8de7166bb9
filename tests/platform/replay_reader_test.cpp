// The recording reader on bytes put together by hand: what each kind of record gives, whatever the machine.
// The values are assembled from bytes, little end first, so bytes above 0x7F (signed on one machine, not on
// another) and numbers of several bytes read the same everywhere. And the timers a replay fires: found by
// the names they had when recorded, whatever order they are created in.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/common/replay.h"
#include "platform/headless/headless.h"
#include "tests/platform/platform_test_util.h"

namespace {

using platform::ReplayData;
using platform::ReplayEvent;

// A parsed recording in a line: each event as kind, value(s), "@" time, "x" times "/" distance, its polls
// in brackets, "early" when it runs in the first turn; then the timers' names and the summary.
std::string Describe(const ReplayData& d) {
  std::string s;
  for (const ReplayEvent& e : d.events) {
    s += e.kind == ReplayEvent::Timer ? "T" : e.kind == ReplayEvent::Key ? "K" : "P";
    s += std::to_string(e.a);
    if (e.kind == ReplayEvent::Key) s += ',' + std::to_string(e.b);
    s += '@' + std::to_string(e.atMs);
    if (e.times != 1) s += 'x' + std::to_string(e.times) + '/' + std::to_string(e.everyMs);
    if (e.early) s += " early";
    if (e.pollCount > 0) {
      s += "[";
      for (uint32_t i = 0; i < e.pollCount; ++i) s += char('0' + d.polls.at(e.firstPoll + i));
      s += "]";
    }
    s += " ";
  }
  s += "|";
  for (const std::string& t : d.timers) s += " " + (t.empty() ? std::string("-") : t);
  return s + " | " + d.summary;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += char(uint8_t(v));
  return s;
}

const std::string V1 = std::string("ZAMPOREC", 8) + char(1);
const std::string V2 = std::string("ZAMPOREC", 8) + char(2);

TEST(ReplayReader, EachKindOfRecordReadsTheSameOnAnyMachine) {
  const struct {
    const char* name;
    std::string bytes;
    std::string read;
  } cases[] = {
      // 300 ms is two bytes (AC 02); the polls' byte C3 is 3, 0, 0, 3; a repeat keeps the distance, so the
      // key-down 7 ms after the sixth firing is at 300 + 5 x 300 + 7; key 128 is two bytes (80 01).
      {"a repeated tick and a key after it",
       V2 + Bytes({0x47, 3, 2, 't', 'k', 0x46, 0x03, 0xAC, 0x02, 0x43, 0xC3, 0x45, 5, 0x40, 7, 0x80, 0x01, 1,
                   0x42, 2, 0xC3, 0xA9}),
       "T3@300x6/300[3003] K128,1@1807 | - - - tk | \xC3\xA9"},
      // Before the origin: the start-up's turn, no time of its own; from the origin the times count from 0.
      {"events before the origin",
       V2 + Bytes({0x40, 0, 'I', 0, 0x44, 2, 0x46, 0x41, 5, 0, 0x41, 0x81, 0x01, 1, 0x42, 0}),
       "K73,0@0 early[2] P0@5 P1@134 | | "},
      // Events before the origin that carry a time of their own: the origin still counts from 0, so none of
      // the events after it is late by theirs.
      {"events with a time before the origin",
       V2 + Bytes({0x40, 4, 'I', 0, 0x41, 7, 0, 0x46, 0x41, 5, 1, 0x42, 0}), "K73,0@4 early P0@11 early P1@5 | | "},
      // Version 1 named no timer: its indexes stand, and the replay takes the game's names for them.
      {"a recording of version 1", V1 + Bytes({0x46, 0x01, 10, 0x44, 1, 0x42, 1, 'x'}), "T1@10[1] | | x"},
      // The latest time there may be, in one number of six bytes.
      {"an event at the latest time",
       V2 + Bytes({0x47, 0, 1, 'a', 0x46, 0x00, 0x80, 0xC0, 0xDD, 0xEE, 0xC1, 0x02, 0x42, 0}),
       "T0@86400000000 | a | "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReplayData data;
    std::string error;
    ASSERT_TRUE(platform::ParseReplay(c.bytes, "r", &data, &error)) << error;
    EXPECT_EQ(Describe(data), c.read);
  }
}

// Two timers of the platform alone, each counting its firings.
int gFired[2];
void FireFirst() { ++gFired[0]; }
void FireSecond() { ++gFired[1]; }

struct OrderCase {
  const char* name;
  const char* names[2];        // of the first and the second timer when recorded, "" for none
  const char* replayNames[2];  // when replayed
  bool reversed;               // the replay creates the second first
  int exitCode;
};

TEST(ReplayTimers, AReplayFindsEachTimerByItsNameWhateverTheOrderOfCreation) {
  const OrderCase cases[] = {
      {"named, in the same order", {"first", "second"}, {"first", "second"}, false, 0},
      {"named, the other way round", {"first", "second"}, {"first", "second"}, true, 0},
      {"unnamed, in the same order", {"", ""}, {"", ""}, false, 0},
      {"named otherwise", {"first", "second"}, {"first", "third"}, false, 1},
      // An unnamed timer is known by its index only: a named one in its place is not it.
      {"unnamed, then named", {"", ""}, {"first", "second"}, false, 1},
  };
  const std::string path = platform_test::FreshFolder("replay-timers") + "/timers.zrp";
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto create = [](const char* const names[2], bool reversed) {
      for (int k = 0; k < 2; ++k) {
        const int i = reversed ? 1 - k : k;
        TimerEnable(TimerCreate(i == 0 ? 10 : 30, i == 0 ? FireFirst : FireSecond, names[i]), true);
      }
    };
    HeadlessReset();
    gFired[0] = gFired[1] = 0;
    std::string error;
    ASSERT_TRUE(RecordTo(path, &error)) << error;
    create(c.names, false);
    HeadlessAdvance(95'000);
    ASSERT_EQ(HeadlessEndRun(), 0);
    const int recorded[2] = {gFired[0], gFired[1]};
    ASSERT_EQ(recorded[0], 9);
    ASSERT_EQ(recorded[1], 3);

    HeadlessReset();
    gFired[0] = gFired[1] = 0;
    ASSERT_TRUE(ReplayFrom(path, &error)) << error;
    create(c.replayNames, c.reversed);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunMessageLoop(), c.exitCode);
    testing::internal::GetCapturedStderr();
    if (c.exitCode == 0) {
      EXPECT_EQ(gFired[0], recorded[0]);
      EXPECT_EQ(gFired[1], recorded[1]);
    }
  }
  HeadlessReset();
  std::remove(path.c_str());
}

}  // namespace
