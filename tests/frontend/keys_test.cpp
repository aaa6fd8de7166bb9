#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/records.h"
#include "frontend/frm_zampo.h"
#include "platform/headless/headless.h"
#include "tools/harness/fresh.h"

namespace {

class KeysTest : public ::testing::Test {
 protected:
  void SetUp() override { StartWithWindow(); }
};

int Sounds() { return static_cast<int>(HeadlessSounds().size()); }

// One key in a given state, and what must change (or not).
struct KeyCase {
  const char* name;
  int16_t coins;
  bool playing;
  int16_t key;
  int16_t coinsAfter;
  bool starts;     // a game starts
  int sounds;      // sounds asked for
};

TEST_F(KeysTest, EachKeyActsOnlyUnderItsCondition) {
  const KeyCase cases[] = {
      {"I adds a coin", 0, false, 'I', 1, false, 1},
      {"I with 99 coins does nothing", 99, false, 'I', 99, false, 0},
      {"I works during a game", 3, true, 'I', 4, false, 1},
      {"1 without a coin does nothing", 0, false, '1', 0, false, 0},
      {"1 spends one coin", 1, false, '1', 0, true, 1},
      {"2 with one coin does nothing", 1, false, '2', 1, false, 0},
      {"2 spends two coins", 3, false, '2', 1, true, 1},
      {"1 during a game does nothing", 5, true, '1', 5, false, 0},
      {"2 during a game does nothing", 5, true, '2', 5, false, 0},
      {"another key does nothing", 5, false, 'A', 5, false, 0},
      {"keypad 1 spends one coin", 1, false, VK_NUMPAD1, 0, true, 1},
      {"keypad 2 spends two coins", 2, false, VK_NUMPAD2, 0, true, 1},
      {"keypad 2 with one coin does nothing", 1, false, VK_NUMPAD2, 1, false, 0},
      {"M switches the sound, nothing else", 5, false, 'M', 5, false, 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartWithWindow();
    Game.Coins = c.coins;
    Game.Playing = c.playing;
    HeadlessKeyDown(c.key);
    EXPECT_EQ(Game.Coins, c.coinsAfter);
    EXPECT_EQ(SurfaceVisible(frmZampo.pctScreen), c.starts);
    EXPECT_EQ(Game.Playing, c.playing || c.starts);
    EXPECT_EQ(Sounds(), c.sounds);  // the coin's sound, or the start tune
  }
}

TEST_F(KeysTest, ThemeAndSpeedCycleBetweenGamesOnly) {
  const std::vector<std::string> titles = {"ZAMPO ORIGINAL", "ZAMPO MODIFIE"};
  for (const std::string& title : titles) {
    HeadlessKeyDown('P');
    EXPECT_EQ(LabelText(frmZampo.lblTitle), title);
  }
  EXPECT_TRUE(Game.Modified);

  const std::vector<std::pair<int16_t, std::string>> speeds = {
      {2, "VITESSE TURBO!"}, {4, "VITESSE FOLLE!!"}, {1, "VITESSE NORMALE"}};
  for (const auto& [speed, text] : speeds) {
    HeadlessKeyDown('V', 1);  // with shift held: the letter is the same key
    EXPECT_EQ(Game.Speed, speed);
    EXPECT_EQ(LabelText(frmZampo.lblSpeed), text);
  }

  Game.Playing = true;
  HeadlessKeyDown('P');
  HeadlessKeyDown('V');
  EXPECT_TRUE(Game.Modified);
  EXPECT_EQ(Game.Speed, 1);
  EXPECT_EQ(LabelText(frmZampo.lblTitle), "ZAMPO MODIFIE");
}

TEST_F(KeysTest, CoinTextsFollowTheCoins) {
  struct Case {
    int16_t coins;
    const char* coinText;
    const char* playersText;
  };
  for (const Case c : {Case{0, "0 EUROS", ""}, Case{1, "1 EURO", "1 JOUEUR"}, Case{2, "2 EUROS", "1 OU 2 JOUEURS"},
                       Case{99, "99 EUROS", "1 OU 2 JOUEURS"}}) {
    Game.Coins = c.coins;
    ShowCoins();
    EXPECT_EQ(LabelText(frmZampo.lblCoins), c.coinText);
    EXPECT_EQ(LabelText(frmZampo.lblPlayers), c.playersText);
  }
}

TEST_F(KeysTest, CoinsSurviveAGameAndTheirTextsShowWhenItEnds) {
  EXPECT_EQ(LabelText(frmZampo.lblCoins), "0 EURO") << "the start text";
  for (int i = 0; i < 3; ++i) HeadlessKeyDown('I');
  EXPECT_EQ(LabelText(frmZampo.lblPlayers), "1 OU 2 JOUEURS");
  HeadlessKeyDown('2');
  EXPECT_EQ(Game.Coins, 1);
  EXPECT_EQ(Players[1].Lives, 3);
  EXPECT_TRUE(Players[1].FreshStart);
  EXPECT_EQ(Game.CurPlayer, 0);
  EXPECT_EQ(Game.NumPlayers, 2);

  // Play until the ghosts have taken all six lives.
  for (int t = 0; t < 120'000 && Game.Playing; ++t) HeadlessAdvance(10'000);
  ASSERT_FALSE(Game.Playing);
  EXPECT_EQ(LabelText(frmZampo.lblCoins), "1 EURO");
  EXPECT_EQ(LabelText(frmZampo.lblPlayers), "1 JOUEUR");

  HeadlessKeyDown('1');
  EXPECT_EQ(LabelText(frmZampo.lblCoins), "0 EUROS") << "once the last coin is spent";
  EXPECT_EQ(LabelText(frmZampo.lblPlayers), "");
  EXPECT_EQ(Game.NumPlayers, 1);
}

TEST_F(KeysTest, EscapeEndsTheProgramAtAnyMoment) {
  for (bool playing : {false, true}) {
    StartWithWindow();
    if (playing) {
      HeadlessKeyDown('I');
      HeadlessKeyDown('1');
    }
    HeadlessKeyDown(VK_ESCAPE);
    EXPECT_TRUE(HeadlessWindowUnloaded());
    // No timer runs afterwards: neither the blinking prompt nor the ready sequence moves on.
    const int32_t readyTicks = ReadyTicks;
    const Flag flashOn = FlashOn;
    HeadlessAdvance(5'000'000);
    EXPECT_EQ(ReadyTicks, readyTicks);
    EXPECT_EQ(FlashOn, flashOn);
  }
}

}  // namespace
