#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/records.h"
#include "platform/headless/headless.h"
#include "tools/harness/fresh.h"

namespace {

// Pixels of one colour within a rectangle of the window image.
int CountColour(const std::vector<uint32_t>& image, int width, int x0, int y0, int x1, int y1, uint32_t rgb) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += (image[y * width + x] & 0xFFFFFF) == rgb;
  return n;
}

TEST(WindowTest, StartUpSetsTheDefaultsAndShowsTheAttractScreen) {
  StartWithWindow();
  EXPECT_EQ(Game.Speed, 1);
  EXPECT_TRUE(Game.Modified);
  EXPECT_FALSE(Game.Playing);
  EXPECT_EQ(Game.HiScore, 10000);

  // The texts as they stand, and the high score showing "0" until the first game.
  const std::pair<LabelId, const char*> texts[] = {
      {frmZampo.lblTitle, "ZAMPO MODIFIE"}, {frmZampo.lblSpeed, "VITESSE NORMALE"},
      {frmZampo.lblQuibo, "Par VORNEK"},    {frmZampo.lblPlayers, ""},
      {frmZampo.lblInsert, "INSERER DES EUROS"}, {frmZampo.lblCoins, "0 EURO"},
      {frmZampo.Label3, "SCORE"},           {frmZampo.lblScore, "0"},
      {frmZampo.lblHiscore, "0"},           {frmZampo.Label1, "MEILLEUR SCORE"},
      {frmZampo.lblReady, ""},              {frmZampo.lblPlayer, ""},
      {frmZampo.lblKeys,
       "(I) Insérer un Euro   (1) 1 Joueur   (2) 2 Joueurs   (P) Choix du Zampo   (V) Vitesse   (Esc) Quitter"}};
  for (const auto& [label, text] : texts) EXPECT_EQ(LabelText(label), text);

  EXPECT_FALSE(SurfaceVisible(frmZampo.pctScreen));
  EXPECT_TRUE(SurfaceVisible(frmZampo.pctStats));
  EXPECT_TRUE(TimerEnabled(frmZampo.tmrQuibo));
  EXPECT_TRUE(TimerEnabled(frmZampo.tmrFlash));
  EXPECT_FALSE(TimerEnabled(frmZampo.tmrReady));
  EXPECT_FALSE(TimerEnabled(frmZampo.tmrKeyBoard));
}

TEST(WindowTest, TheAttractScreenShowsEachTextInItsPlaceAndColour) {
  StartWithWindow();
  int w = 0, h = 0;
  const std::vector<uint32_t> image = HeadlessWindowImage(&w, &h);
  ASSERT_EQ(w, 448);
  ASSERT_EQ(h, 553);
  struct Place {
    const char* what;
    int x0, y0, x1, y1;
    uint32_t rgb;
  };
  const Place places[] = {
      {"SCORE in green at the left", 0, 0, 72, 24, 0x00FF00},
      {"the score 0 in green", 80, 0, 176, 24, 0x00FF00},
      {"the high score 0 in red", 176, 0, 272, 24, 0xFF0000},
      {"MEILLEUR SCORE in red", 273, 0, 444, 24, 0xFF0000},
      {"the title in yellow", 4, 68, 444, 96, 0xFFFF00},
      {"the speed in blue", 4, 152, 444, 180, 0x0000FF},
      {"the credit line in white", 4, 248, 444, 276, 0xFFFFFF},
      {"the prompt in white", 4, 404, 444, 432, 0xFFFFFF},
      {"the coins in white", 4, 468, 444, 492, 0xFFFFFF},
      {"the key line in grey", 0, 536, 440, 548, 0xC0C0C0},
  };
  for (const Place& p : places) EXPECT_GT(CountColour(image, w, p.x0, p.y0, p.x1, p.y1, p.rgb), 10) << p.what;
  // Between the lines the screen is black.
  EXPECT_EQ(CountColour(image, w, 0, 100, 447, 150, 0x000000), 448 * 51);
  EXPECT_EQ(CountColour(image, w, 0, 30, 447, 66, 0x000000), 448 * 37);
}

TEST(WindowTest, ThePromptBlinksAndTheCreditLineTakesTheSameColoursOnEveryRun) {
  auto watch = [] {
    StartWithWindow();
    std::vector<Rgb> colours;
    std::vector<Rgb> prompt;
    for (int i = 0; i < 10; ++i) {
      HeadlessAdvance(100'000);
      colours.push_back(LabelColour(frmZampo.lblQuibo));
      if (i % 5 == 4) prompt.push_back(LabelColour(frmZampo.lblInsert));
    }
    return std::pair{colours, prompt};
  };
  const auto [first, prompt] = watch();
  const auto [second, prompt2] = watch();
  EXPECT_EQ(first, second);
  EXPECT_NE(first[0], first[1]);
  EXPECT_EQ(prompt, (std::vector<Rgb>{Rgb{0, 0, 0}, Rgb{255, 255, 255}}));

  // Each colour is the three next random numbers scaled to 0..255.
  StartFresh();
  const uint8_t r = static_cast<uint8_t>(std::nearbyint(Rnd() * 255));
  const uint8_t g = static_cast<uint8_t>(std::nearbyint(Rnd() * 255));
  const uint8_t b = static_cast<uint8_t>(std::nearbyint(Rnd() * 255));
  EXPECT_EQ(first[0], (Rgb{r, g, b}));
}

}  // namespace
