// The keyboard: PollKey's held state and press latch, and the key-down handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace {

// A script of key actions on the Left arrow: 'd' down, 'u' up, 't' tap (down and up between two polls),
// '1' a poll expected to count the key, '0' a poll expected not to.
struct LatchCase {
  const char* name;
  const char* script;
};

TEST(PollKey, CountsEveryPressOnceAndAHeldKeyEveryPoll) {
  const LatchCase cases[] = {
      {"never pressed", "000"},
      {"tap between polls counts once", "0t10"},
      {"two taps between polls count once", "tt10"},
      {"held counts every poll", "d111"},
      {"held then released", "d11u0"},
      {"pressed and released before the poll", "du10"},
      {"released and pressed again between polls", "d1ud11"},
      {"tap while held", "d1t1u0"},
  };
  for (const LatchCase& c : cases) {
    HeadlessReset();
    std::string got, expected;
    for (const char* p = c.script; *p; ++p) {
      switch (*p) {
        case 'd': HeadlessSetKey(VK_LEFT, true); break;
        case 'u': HeadlessSetKey(VK_LEFT, false); break;
        case 't': HeadlessTapKey(VK_LEFT); break;
        default:
          expected += *p;
          got += PollKey(VK_LEFT) != 0 ? '1' : '0';
      }
    }
    EXPECT_EQ(got, expected) << c.name;
  }
}

TEST(PollKey, KeysAreIndependentAndResetClearsThem) {
  HeadlessReset();
  HeadlessSetKey(VK_UP, true);
  HeadlessTapKey(VK_DOWN);
  EXPECT_NE(PollKey(VK_UP), 0);
  EXPECT_EQ(PollKey(VK_LEFT), 0);
  EXPECT_EQ(PollKey(VK_RIGHT), 0);
  EXPECT_NE(PollKey(VK_DOWN), 0);
  HeadlessReset();
  EXPECT_EQ(PollKey(VK_UP), 0);
  EXPECT_EQ(PollKey(-1), 0);
  EXPECT_EQ(PollKey(300), 0);
}

std::vector<std::pair<int16_t, int16_t>> gKeys;

TEST(KeyDown, ReachesTheWindowHandlerUntilUnload) {
  HeadlessReset();
  gKeys.clear();
  WindowShow(16, 16, {0, 0, 0}, nullptr);
  SetKeyDownHandler([](int16_t key, int16_t shift) { gKeys.push_back({key, shift}); });
  HeadlessKeyDown('I');
  HeadlessKeyDown(VK_ESCAPE, 1);
  WindowUnload();
  HeadlessKeyDown('P');
  EXPECT_EQ(gKeys, (std::vector<std::pair<int16_t, int16_t>>{{'I', 0}, {VK_ESCAPE, 1}}));
}

}  // namespace
