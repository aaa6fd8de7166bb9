// The random source, sounds on the fake clock, and the fatal end. (The program folder is the system's:
// linux_system_test.cpp, windows_system_test.cpp.)
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/headless/headless.h"
#include "tests/platform/platform_test_util.h"

using namespace platform_test;

namespace {

TEST(Rnd, StaysInItsRangeAndRepeatsItsSequenceAfterReset) {
  HeadlessReset();
  std::vector<double> first;
  std::set<double> distinct;
  double sum = 0;
  for (int i = 0; i < 100000; ++i) {
    const double r = Rnd();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    if (i < 1000) first.push_back(r);
    distinct.insert(r);
    sum += r;
  }
  EXPECT_NEAR(sum / 100000, 0.5, 0.01);
  EXPECT_GT(distinct.size(), 99000u) << "not stuck in a short cycle";
  HeadlessReset();
  for (double expected : first) ASSERT_EQ(Rnd(), expected);
}

TEST(SoundPlay, RecordsEveryCallAndHoldsTheClockForASyncSound) {
  HeadlessReset();
  const std::string folder = FreshFolder("sounds");
  WriteFile(folder + "/killed.wav", WavBytes(8000, 12000));  // 1.5 s
  WriteFile(folder + "/fruiteat.wav", WavBytes(22050, 4410)); // 0.2 s
  WriteFile(folder + "/broken.wav", {'R', 'I', 'F', 'F', 0, 0});
  struct Case {
    std::string name;
    int32_t mode;
    int64_t holdsUs;
  } cases[] = {
      {"/killed.wav", SND_SYNC, 1'500'000},
      {"/fruiteat.wav", SND_ASYNC, 0},
      {"/Fruiteat.wav", SND_SYNC, 200'000},   // the name matches whatever its case
      {"/FRUITEAT.WAV", SND_SYNC, 200'000},
      {"/missing.wav", SND_SYNC, 150'000},    // the built-in default sound instead
      {"/broken.wav", SND_SYNC, 150'000},
      {"/missing.wav", SND_ASYNC, 0},
  };
  std::vector<SoundCall> expected;
  for (const Case& c : cases) {
    const int64_t before = HeadlessNow();
    expected.push_back({folder + c.name, c.mode, before});
    SoundPlay(folder + c.name, c.mode);
    EXPECT_EQ(HeadlessNow() - before, c.holdsUs) << c.name << " mode " << c.mode;
  }
  ASSERT_EQ(HeadlessSounds().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(HeadlessSounds()[i].path, expected[i].path);
    EXPECT_EQ(HeadlessSounds()[i].mode, expected[i].mode);
    EXPECT_EQ(HeadlessSounds()[i].atUs, expected[i].atUs);
  }
  HeadlessClearSounds();
  EXPECT_TRUE(HeadlessSounds().empty());
}

TEST(PlatformFatal, ThrowsWithTheMessage) {
  HeadlessReset();
  try {
    PlatformFatal("cannot load /x/level1.bmp");
    FAIL() << "PlatformFatal returned";
  } catch (const PlatformFatalError& e) {
    EXPECT_STREQ(e.what(), "cannot load /x/level1.bmp");
  }
}

TEST(HeadlessReset, GivesAFreshPlatformEveryTime) {
  for (int round = 0; round < 3; ++round) {
    HeadlessReset();
    EXPECT_EQ(HeadlessNow(), 0);
    EXPECT_TRUE(HeadlessWindowImage().empty());
    EXPECT_FALSE(HeadlessWindowUnloaded());
    WindowShow(8, 8, {1, 2, 3}, nullptr);
    EXPECT_EQ(SurfaceCreate(0, 0, 4, 4, {0, 0, 0}, true), 1) << "handles start again at 1";
    EXPECT_EQ(LabelCreate(WINDOW_ID, 0, 0, 4, 4, "x", LabelStyle{}), 2);
    TimerEnable(TimerCreate(10, [] {}), true);
    HeadlessSetKey(VK_UP, true);
    SoundPlay("/nowhere.wav", SND_ASYNC);
    HeadlessAdvance(50'000);
    WindowUnload();
  }
}

}  // namespace
