// How long a Zampo left alone lasts. The real-window tests wait for catches of an idle Zampo, and a wait for a catch is
// only fair if the catch is certain and its latest moment known: this test plays every way the ghosts can leave the
// house, and holds the latest catch to the bound those tests wait on.
//
// Once a life's play has begun, the only random draws are the sides the ghosts take when they leave the house (ghost 1
// at once, then 3, 2 and 4): given the keys, the rest is fixed. Which side each takes depends on where the one random
// stream stands, that is on how long the attract screen ran. So each run here first draws a different number of
// numbers, as a longer attract screen would, and the runs go on until the sides seen cover every combination.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/records.h"
#include "frontend/frm_zampo.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tools/harness/fresh.h"

namespace {

// The sides the ghosts took, in the order they left, as 'L' and 'R'; shorter when the catch came first.
using Sides = std::string;

struct Life {
  Sides sides;
  int64_t playMs = -1;  // from the life's first tick of play to its catch; -1 if none came
};

// When the catch of the last step came, on the fake clock, or -1. The caught sound holds the game, and the clock with
// it, for its length: the catch is when it was asked for.
int64_t CaughtAt() {
  for (const SoundCall& s : HeadlessSounds())
    if (s.path.ends_with("/killed.wav")) return s.atUs;
  return -1;
}

// How a life is played. The left arrow goes down at play tick leftAt (0: before the ready sequence ends; -1: never) and
// up once the Zampo has eaten; without it the Zampo runs right to a wall and stands there.
struct Play {
  int16_t speed;
  int life;  // 1, or 2: the life after a catch, on the board the first one left
  int leftAt;
};

// From the program's start, the speed chosen and a coin in, with the keys, as a player does it.
void BuyAt(int16_t speed) {
  StartWithWindow();
  while (Game.Speed != speed) HeadlessKeyDown('V');
  HeadlessKeyDown('I');
}

// A one-player game bought with the keys, played to the catch that ends life `play.life`, with `drawn` more numbers
// drawn just before that life's ghosts leave, as a longer attract screen (or the draws of the life before) would. Only
// that life's sides and time are kept.
Life PlayUntilCaught(const Play& play, int drawn, int64_t limitMs) {
  BuyAt(play.speed);
  if (play.life == 1)
    for (int k = 0; k < drawn; ++k) Rnd();
  const bool pressBefore = play.life == 1 && play.leftAt == 0;
  if (pressBefore) HeadlessSetKey(VK_LEFT, true);
  HeadlessKeyDown('1');

  Life life;
  int lifeNo = 1;
  bool out[5] = {};
  int64_t playFrom = -1;
  int playTicks = 0;
  HeadlessClearSounds();
  for (int64_t t = 0; t < limitMs; t += 10) {
    HeadlessAdvance(10'000);
    const bool playing = TimerEnabled(frmZampo.tmrKeyBoard);
    if (playFrom < 0 && playing) playFrom = HeadlessNow();
    if (lifeNo == play.life && playing) {
      if (play.leftAt > 0 && ++playTicks == play.leftAt) HeadlessSetKey(VK_LEFT, true);
      for (int16_t i = 1; i <= 4; ++i) {
        if (out[i] || !Ghosts[i].Out) continue;
        out[i] = true;
        life.sides += Ghosts[i].Dir == DIR_LEFT ? 'L' : 'R';
      }
    }
    if (Player.Score > 0) HeadlessSetKey(VK_LEFT, false);
    const int64_t caughtAt = CaughtAt();
    if (caughtAt < 0) continue;
    HeadlessClearSounds();
    if (lifeNo == play.life) {
      life.playMs = (caughtAt - playFrom) / 1000;
      return life;
    }
    // The hold and the ready sequence of the next life are still to come, so its ghosts have not left.
    ++lifeNo;
    playFrom = -1;
    for (int k = 0; k < drawn; ++k) Rnd();
  }
  return life;
}

// The play ticks at which a Zampo left alone stands on a tile centre on its way right, and the first tick it stands at
// the wall: a left arrow pressed at any other moment turns it where one of these would.
std::vector<int> TurnTicks(int16_t speed) {
  BuyAt(speed);
  HeadlessKeyDown('1');
  while (!TimerEnabled(frmZampo.tmrKeyBoard)) HeadlessAdvance(10'000);
  std::vector<int> ticks;
  int16_t lastX = -1;
  for (int tick = 1; Player.X != lastX; ++tick) {
    lastX = Player.X;
    if (Player.Phase == 0) ticks.push_back(tick);
    HeadlessAdvance(10'000);
  }
  return ticks;
}

struct Case {
  const char* what;
  int16_t speed;
  int life;
  bool leftOnTheWay;  // the left arrow pressed at each centre of the way right, one run of draws each
  int leftAt;
  int64_t boundMs;
};

// The latest catch the real-window tests rely on, in play time (the comments at their waits for a catch in tests/robust
// and tests/game): at the mad speed 16 s of frames must see the ready sequence, the catch, its hold and the next
// ready sequence.
constexpr int64_t MAD_BOUND_MS = 2'000;
constexpr int64_t NORMAL_BOUND_MS = 7'000;

const Case CASES[] = {
    {"mad speed, no key", 4, 1, false, -1, MAD_BOUND_MS},
    {"mad speed, no key, the life after a catch", 4, 2, false, -1, MAD_BOUND_MS},
    {"mad speed, left held from the ready sequence", 4, 1, false, 0, MAD_BOUND_MS},
    {"mad speed, left pressed on the way right", 4, 1, true, 0, MAD_BOUND_MS},
    {"normal speed, no key", 1, 1, false, -1, NORMAL_BOUND_MS},
    {"normal speed, no key, the life after a catch", 1, 2, false, -1, NORMAL_BOUND_MS},
    {"normal speed, left held from the ready sequence", 1, 1, false, 0, NORMAL_BOUND_MS},
    {"normal speed, left pressed on the way right", 1, 1, true, 0, NORMAL_BOUND_MS},
};

TEST(IdleCatch, EveryWayTheGhostsCanLeaveCatchesTheZampoWithinTheBound) {
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.what);
    const std::vector<int> presses = c.leftOnTheWay ? TurnTicks(c.speed) : std::vector<int>{c.leftAt};
    ASSERT_FALSE(presses.empty());
    int64_t latest = 0;
    size_t ways = 0;
    for (int press : presses) {
      const Play play{c.speed, c.life, press};
      // A combination cut short by the catch stands for every way the later ghosts could have gone; the four sides have
      // 16 combinations in all.
      std::map<Sides, int64_t> seen;
      int covered = 0;
      for (int drawn = 0; drawn < 2000 && covered < 16; ++drawn) {
        const Life life = PlayUntilCaught(play, drawn, 600'000);
        ASSERT_GE(life.playMs, 0) << "no catch within 10 minutes, sides " << life.sides << ", left at tick " << press
                                  << ", " << drawn << " drawn";
        if (!seen.emplace(life.sides, life.playMs).second) continue;
        covered += 1 << (4 - life.sides.size());
      }
      ASSERT_EQ(covered, 16) << "2000 places in the random stream did not give every combination of sides";
      for (const auto& [sides, ms] : seen) latest = std::max(latest, ms);
      ways += seen.size();
    }
    std::printf("%s: latest catch %lld ms into play, over %zu ways the ghosts left", c.what,
                static_cast<long long>(latest), ways);
    if (c.leftOnTheWay) std::printf(" and %zu moments of the arrow", presses.size());
    std::printf("\n");
    EXPECT_LE(latest, c.boundMs);
  }
}

}  // namespace
