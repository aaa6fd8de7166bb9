// The screen's options on the command line: --scale N takes a whole number from 1 to 8, anything else
// ends the program with exit code 2; --fullscreen and --pixel-perfect are flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/options.h"

namespace {

struct Parsed {
  int exitCode;
  ProgramOptions options;
};

Parsed Parse(std::vector<std::string> args) {
  Options = ProgramOptions{};
  args.insert(args.begin(), "zampo");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  testing::internal::CaptureStderr();
  const int code = ParseOptions(int(argv.size()), argv.data());
  testing::internal::GetCapturedStderr();
  return {code, Options};
}

TEST(ScreenOptions, ScaleTakesAWholeNumberFromOneToEight) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    int scale;
  } cases[] = {
      {{}, -1, 0},
      {{"--scale", "1"}, -1, 1},
      {{"--scale", "3"}, -1, 3},
      {{"--scale", "8"}, -1, 8},
      {{"--scale", "0"}, 2, 0},
      {{"--scale", "9"}, 2, 0},
      {{"--scale", "-2"}, 2, 0},
      {{"--scale", "2.5"}, 2, 0},
      {{"--scale", "2x"}, 2, 0},
      {{"--scale", ""}, 2, 0},
      {{"--scale", "99999999999999999999"}, 2, 0},
      {{"--scale"}, 2, 0},
  };
  for (const Case& c : cases) {
    const Parsed p = Parse(c.args);
    std::string what;
    for (const std::string& a : c.args) what += a + " ";
    EXPECT_EQ(p.exitCode, c.exitCode) << what;
    if (p.exitCode < 0) {
      EXPECT_EQ(p.options.scale, c.scale) << what;
    }
  }
}

TEST(ScreenOptions, AScaleOutOfRangeSaysWhy) {
  Options = ProgramOptions{};
  std::string a0 = "zampo", a1 = "--scale", a2 = "12";
  char* argv[] = {a0.data(), a1.data(), a2.data()};
  testing::internal::CaptureStderr();
  EXPECT_EQ(ParseOptions(3, argv), 2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("zampo: --scale takes a whole number from 1 to 8, not \"12\"\n", 0), 0u) << err;
}

TEST(ScreenOptions, FullscreenAndPixelPerfectAreFlagsBesideTheScale) {
  const Parsed p = Parse({"--fullscreen", "--scale", "2"});
  EXPECT_EQ(p.exitCode, -1);
  EXPECT_TRUE(p.options.fullscreen);
  EXPECT_FALSE(p.options.pixelPerfect) << "full screen fills the screen unless asked otherwise";
  EXPECT_EQ(p.options.scale, 2);
  const Parsed perfect = Parse({"--pixel-perfect", "--fullscreen"});
  EXPECT_EQ(perfect.exitCode, -1);
  EXPECT_TRUE(perfect.options.pixelPerfect);
  EXPECT_TRUE(perfect.options.fullscreen);
  EXPECT_EQ(Parse({"--fullscreen", "yes"}).exitCode, 2) << "a flag takes no value";
  EXPECT_EQ(Parse({"--pixel-perfect", "1"}).exitCode, 2) << "a flag takes no value";
}

// A replay reads and writes no settings: removing them is no part of it.
TEST(ScreenOptions, ResetSettingsIsAFlagThatNoReplayTakes) {
  const Parsed reset = Parse({"--reset-settings", "--fullscreen"});
  EXPECT_EQ(reset.exitCode, -1);
  EXPECT_TRUE(reset.options.resetSettings);
  EXPECT_FALSE(Parse({"--fullscreen"}).options.resetSettings);
  EXPECT_EQ(Parse({"--reset-settings", "--replay", ZAMPO_RECORDED_GAME}).exitCode, 2);
  EXPECT_EQ(Parse({"--replay", ZAMPO_RECORDED_GAME}).exitCode, -1) << "the recording itself will do";
}

}  // namespace
