// A game held, by the pause key or by the window away (the focus elsewhere, the window minimised), stops
// where it is and goes on from there; "PAUSE" shows all the while. The attract screen goes on while away.
// In-process on the real SDL backend: the holds come as SDL's own key and window events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/records.h"
#include "frontend/frm_zampo.h"
#include "tests/game/driver.h"

namespace gd = game_driver;

namespace {

class Holds : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gd::Start()); }
  void TearDown() override { gd::End(); }
};

bool InPlay() { return Game.Playing && TimerEnabled(frmZampo.tmrKeyBoard); }
bool PauseShows() { return gd::Shows(frmZampo.lblPause) && gd::Text(frmZampo.lblPause) == "PAUSE"; }

// A one-player game in play: a coin, 1, the ready sequence waited out.
void StartPlaying() {
  gd::Tap(SDLK_i);
  gd::Tap(SDLK_1);
  ASSERT_TRUE(gd::WaitFor(InPlay, 20)) << "play never began";
}

// Held: for half a second of the real clock (fifty ticks) nothing of the game moves, and PAUSE shows.
void ExpectHeld(const std::string& what) {
  ASSERT_TRUE(gd::WaitFor([] { return Away.Holding != 0; }, 5)) << what << ": no hold";
  const int32_t ticks = Player.Ticks;
  const std::string before = GameSummary();
  gd::TurnFor(0.5);
  EXPECT_EQ(Player.Ticks, ticks) << what << ": the game ticked while held";
  EXPECT_EQ(GameSummary(), before) << what;
  EXPECT_FALSE(TimerEnabled(frmZampo.tmrKeyBoard)) << what;
  EXPECT_TRUE(PauseShows()) << what << ": no PAUSE";
}

// Going on: the tick runs again and PAUSE has gone.
void ExpectGoingOn(const std::string& what) {
  const int32_t ticks = Player.Ticks;
  ASSERT_TRUE(gd::WaitFor([&] { return Player.Ticks > ticks + 10; }, 5)) << what << ": the game did not go on";
  EXPECT_FALSE(PauseShows()) << what << ": PAUSE still shows";
  EXPECT_EQ(Away.Holding, 0) << what;
}

struct HoldCase {
  const char* name;
  std::vector<std::function<void()>> hold;      // each leaves the game held
  std::vector<std::function<void()>> stillHeld; // each still leaves it held
  std::function<void()> release;
};

TEST_F(Holds, EachHoldStopsPlayUntilEveryReasonForItHasGone) {
  const HoldCase cases[] = {
      {"the focus elsewhere", {[] { gd::Focus(false); }}, {}, [] { gd::Focus(true); }},
      {"minimised", {[] { gd::Minimise(true); }}, {}, [] { gd::Minimise(false); }},
      {"minimised, which takes the focus too: back only with both",
       {[] { gd::Minimise(true); gd::Focus(false); }}, {[] { gd::Minimise(false); }}, [] { gd::Focus(true); }},
      {"the Pause key, let go by Space", {[] { gd::Tap(SDLK_PAUSE); }}, {}, [] { gd::Tap(SDLK_SPACE); }},
      {"Space, let go by Pause", {[] { gd::Tap(SDLK_SPACE); }}, {}, [] { gd::Tap(SDLK_PAUSE); }},
      {"paused, then away and back: the key's own hold stays",
       {[] { gd::Tap(SDLK_PAUSE); }, [] { gd::Focus(false); }}, {[] { gd::Focus(true); }},
       [] { gd::Tap(SDLK_PAUSE); }},
      {"away, then the key twice: the window's hold stays",
       {[] { gd::Focus(false); }, [] { gd::Tap(SDLK_PAUSE); }}, {[] { gd::Tap(SDLK_PAUSE); }},
       [] { gd::Focus(true); }},
  };
  StartPlaying();
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& hold : c.hold) {
      hold();
      ExpectHeld(c.name);
    }
    for (const auto& partial : c.stillHeld) {
      partial();
      ExpectHeld(std::string(c.name) + ", one reason gone");
    }
    c.release();
    ExpectGoingOn(c.name);
    if (HasFatalFailure()) return;
  }
}

// The ready sequence held by the window away goes on where it stood: its 4.5 s are counted without the time
// away, on the real clock.
TEST_F(Holds, TheReadySequenceWaitsWhileAwayAndLastsItsWholeLengthAfterwards) {
  gd::Tap(SDLK_i);
  gd::Tap(SDLK_1);
  // Begun in the turn that took the key: no earlier than that turn's start.
  double readyFrom = 0;
  ASSERT_TRUE(gd::WaitFor([] { return TimerEnabled(frmZampo.tmrReady); }, 10, &readyFrom));
  ASSERT_TRUE(gd::WaitFor([] { return ReadyTicks >= 1; }, 10));
  const double awayFrom = gd::Now();
  gd::Focus(false);
  ExpectHeld("the ready sequence, away");
  const int32_t readyTicks = ReadyTicks;
  gd::TurnFor(1.5);
  EXPECT_EQ(ReadyTicks, readyTicks) << "the ready sequence went on while away";
  EXPECT_FALSE(TimerEnabled(frmZampo.tmrReady));
  const double away = gd::Now() - awayFrom;
  gd::Focus(true);
  ASSERT_TRUE(gd::WaitFor(InPlay, 10)) << "play never began with the window back";
  // Both focus events are taken within a turn of being sent: 0.1 s of leeway for the two.
  const double readyLasted = gd::Now() - readyFrom;
  EXPECT_GE(readyLasted, 4.5 + away - 0.1)
      << "play began " << readyLasted << " s after the ready sequence began, " << away << " s of it away";
  EXPECT_FALSE(PauseShows());
}

// Between games nothing is held: the coin prompt blinks and the credit line recolours while away.
TEST_F(Holds, TheAttractScreenGoesOnWhileAway) {
  gd::Focus(false);
  const int flashes = 3;
  Rgb insert = LabelColour(frmZampo.lblInsert);
  int changes = 0;
  ASSERT_TRUE(gd::WaitFor(
      [&] {
        if (!(LabelColour(frmZampo.lblInsert) == insert)) {
          insert = LabelColour(frmZampo.lblInsert);
          ++changes;
        }
        return changes >= flashes;
      },
      10))
      << "the coin prompt stopped blinking while away";
  EXPECT_EQ(Away.Holding, 0);
  EXPECT_FALSE(PauseShows());
}

}  // namespace
