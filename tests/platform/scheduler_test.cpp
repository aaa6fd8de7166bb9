// The timers, run by the headless backend on its fake clock through the same scheduler as the real loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "tests/platform/platform_test_util.h"

using namespace platform_test;

namespace {

// What the handlers saw: which timer fired when.
struct Firing {
  char timer;
  int64_t atUs;
  friend bool operator==(const Firing&, const Firing&) = default;
};
std::vector<Firing> gFirings;
std::string gLongSound;  // a WAV file that SND_SYNC plays for 300 ms

void FireA() { gFirings.push_back({'A', HeadlessNow()}); }
void FireB() { gFirings.push_back({'B', HeadlessNow()}); }
void FireAndHold() {
  FireA();
  SoundPlay(gLongSound, SND_SYNC);
}
void FireOnceLong() {
  gFirings.push_back({'L', HeadlessNow()});
  if (gFirings.size() == 1) SoundPlay(gLongSound, SND_SYNC);  // holds the thread for 300 ms
}

std::vector<int64_t> TimesOf(char timer) {
  std::vector<int64_t> out;
  for (const Firing& f : gFirings)
    if (f.timer == timer) out.push_back(f.atUs);
  return out;
}

class Timers : public testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    gFirings.clear();
    WindowShow(16, 16, {0, 0, 0}, nullptr);
  }
};

TEST_F(Timers, ThousandTicksOfTenMillisecondsTakeTenSecondsExactly) {
  const TimerId tick = TimerCreate(10, FireA);
  TimerEnable(tick, true);
  HeadlessAdvance(10'000'000 - 1);
  EXPECT_EQ(gFirings.size(), 999u);
  HeadlessAdvance(1);
  ASSERT_EQ(gFirings.size(), 1000u);
  for (size_t i = 0; i < gFirings.size(); ++i) ASSERT_EQ(gFirings[i].atUs, int64_t(i + 1) * 10'000) << i;
}

TEST_F(Timers, AHandlerThatHoldsTheThreadIsFollowedByOneTickNotABurst) {
  gLongSound = FreshFolder("sound") + "/long.wav";
  WriteFile(gLongSound, WavBytes(8000, 2400));  // 300 ms
  const TimerId tick = TimerCreate(10, FireOnceLong);
  TimerEnable(tick, true);
  HeadlessAdvance(345'000);
  // Fired at 10 ms, returned at 310 ms: one tick as soon as possible, then every 10 ms from there.
  EXPECT_EQ(TimesOf('L'), (std::vector<int64_t>{10'000, 310'000, 320'000, 330'000, 340'000}));
}

TEST_F(Timers, LatenessDoesNotAccumulate) {
  gLongSound = FreshFolder("sound") + "/short.wav";
  WriteFile(gLongSound, WavBytes(8000, 24));  // 3 ms
  const TimerId slow = TimerCreate(30, FireAndHold);
  const TimerId tick = TimerCreate(10, FireB);
  TimerEnable(slow, true);
  TimerEnable(tick, true);
  HeadlessAdvance(100'000);
  // The tick is 3 ms late whenever the slow timer held the thread just before it, and back on its
  // schedule the next time: it is due at due + 10 ms, not 10 ms after it ran.
  EXPECT_EQ(TimesOf('B'), (std::vector<int64_t>{10'000, 20'000, 33'000, 40'000, 50'000, 63'000, 70'000, 80'000,
                                                93'000, 100'000}));
}

TEST_F(Timers, TimersOfEveryIntervalRestartTheirScheduleAfterAHeldThread) {
  gLongSound = FreshFolder("sound") + "/long.wav";
  WriteFile(gLongSound, WavBytes(8000, 2400));
  const TimerId longTick = TimerCreate(10, FireOnceLong);
  const TimerId slow = TimerCreate(100, FireB);
  TimerEnable(longTick, true);
  TimerEnable(slow, true);
  HeadlessAdvance(420'000);
  // The 100 ms timer missed its firings at 100, 200 and 300 ms while the thread was held: it fires once
  // at 310 ms, after the timer created before it, and every 100 ms from there.
  EXPECT_EQ(TimesOf('B'), (std::vector<int64_t>{310'000, 410'000}));
  EXPECT_EQ(TimesOf('L').at(1), 310'000);
}

TEST_F(Timers, EnablingAndDisabling) {
  // Each step: the time to move to, then what to do there; the firings are checked at the end.
  const TimerId a = TimerCreate(30, FireA);
  EXPECT_FALSE(TimerEnabled(a));
  HeadlessAdvance(100'000);
  EXPECT_TRUE(gFirings.empty()) << "a new timer is disabled";

  TimerEnable(a, true);  // at 100 ms: first firing one interval later
  EXPECT_TRUE(TimerEnabled(a));
  HeadlessAdvance(45'000);
  TimerEnable(a, true);  // at 145 ms, already enabled: changes nothing
  HeadlessAdvance(20'000);
  TimerEnable(a, false);  // at 165 ms
  EXPECT_FALSE(TimerEnabled(a));
  HeadlessAdvance(100'000);
  TimerEnable(a, true);  // at 265 ms: again one interval later
  HeadlessAdvance(40'000);
  EXPECT_EQ(TimesOf('A'), (std::vector<int64_t>{130'000, 160'000, 295'000}));
}

TimerId gSelf, gOther;
void DisableSelfEnableOther() {
  FireA();
  TimerEnable(gSelf, false);
  TimerEnable(gOther, true);
}

TEST_F(Timers, AHandlerSwitchesTimersAsTheReadySequenceDoes) {
  gSelf = TimerCreate(500, DisableSelfEnableOther);
  gOther = TimerCreate(10, FireB);
  TimerEnable(gSelf, true);
  HeadlessAdvance(530'000);
  // The enabled timer counts its interval from the firing that enabled it.
  EXPECT_EQ(gFirings, (std::vector<Firing>{{'A', 500'000}, {'B', 510'000}, {'B', 520'000}, {'B', 530'000}}));
}

TEST_F(Timers, TwoTimersInterleaveInDueOrderTiesInCreationOrder) {
  const TimerId a = TimerCreate(30, FireA);
  const TimerId b = TimerCreate(20, FireB);
  TimerEnable(b, true);  // enabled first, created second: creation order still breaks the ties
  TimerEnable(a, true);
  HeadlessAdvance(120'000);
  EXPECT_EQ(gFirings, (std::vector<Firing>{{'B', 20'000},
                                           {'A', 30'000},
                                           {'B', 40'000},
                                           {'A', 60'000},
                                           {'B', 60'000},
                                           {'B', 80'000},
                                           {'A', 90'000},
                                           {'B', 100'000},
                                           {'A', 120'000},
                                           {'B', 120'000}}));
}

void UnloadAndRecord() {
  FireA();
  WindowUnload();
}

TEST_F(Timers, NoHandlerRunsAfterWindowUnload) {
  const TimerId first = TimerCreate(10, UnloadAndRecord);
  const TimerId second = TimerCreate(10, FireB);  // due at the same moment, after the first
  TimerEnable(first, true);
  TimerEnable(second, true);
  HeadlessAdvance(100'000);
  EXPECT_TRUE(HeadlessWindowUnloaded());
  EXPECT_EQ(gFirings, (std::vector<Firing>{{'A', 10'000}}));
  EXPECT_FALSE(TimerEnabled(second));
  TimerEnable(second, true);
  DoEvents();
  HeadlessAdvance(100'000);
  EXPECT_EQ(gFirings.size(), 1u);
  EXPECT_EQ(RunMessageLoop(), 0);
}

TEST_F(Timers, DoEventsRunsOnlyWhatIsDueNow) {
  const TimerId a = TimerCreate(10, FireA);
  TimerEnable(a, true);
  DoEvents();
  EXPECT_TRUE(gFirings.empty());
  HeadlessAdvance(9'999);
  DoEvents();
  EXPECT_TRUE(gFirings.empty());
  HeadlessAdvance(1);
  EXPECT_EQ(gFirings.size(), 1u);
}

TEST_F(Timers, MessageLoopRunsUntilUnload) {
  gSelf = TimerCreate(10, [] {
    FireA();
    if (gFirings.size() == 5) WindowUnload();
  });
  TimerEnable(gSelf, true);
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_EQ(TimesOf('A'), (std::vector<int64_t>{10'000, 20'000, 30'000, 40'000, 50'000}));
}

}  // namespace
