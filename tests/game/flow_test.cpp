// The game as a player meets it, in-process on the real SDL backend: the attract screen, coins, a
// two-player game played until it ends by itself, the attract screen again with the coin left, the theme
// and speed keys, Esc. Each step is a row: what the player does, what must then hold, and how long a
// loaded or emulated machine may take to get there.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/records.h"
#include "shared/asset_names.h"
#include "shared/colours.h"
#include "tests/game/driver.h"

namespace gd = game_driver;

namespace {

class GameFlow : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gd::Start()); }
  void TearDown() override { gd::End(); }
};

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

uint32_t Pixel(Rgb c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

// The level picture's top rows, as the play field must show them before any actor is drawn there.
gd::Picture LevelPicture() {
  gd::Picture p;
  SDL_Surface* bmp = SDL_LoadBMP(gd::GameFile(LEVEL_MODIFIED).c_str());
  if (bmp == nullptr) return p;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(bmp, SDL_PIXELFORMAT_XRGB8888, 0);
  SDL_FreeSurface(bmp);
  if (rgb == nullptr) return p;
  p.width = rgb->w;
  p.height = rgb->h;
  for (int y = 0; y < rgb->h; ++y)
    for (int x = 0; x < rgb->w; ++x)
      p.pixels.push_back(reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch)[x] &
                         0xFFFFFF);
  SDL_FreeSurface(rgb);
  return p;
}

struct Step {
  const char* name;
  std::function<void()> act;
  std::function<bool()> holds;
  double limit;  // seconds of the real clock
};

void RunSteps(const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    if (s.act) s.act();
    ASSERT_TRUE(gd::WaitFor(s.holds, s.limit)) << s.name << "; shown: " << ::testing::PrintToString(gd::ShownTexts());
  }
}

TEST_F(GameFlow, FromTheCoinToGameOverAndTheAttractScreenAgain) {
  const FrmZampo& f = frmZampo;
  // What the play shows on its way, seen at whichever turn it showed.
  bool readyShown = false, secondPlayerShown = false, topRowIsTheLevels = false;
  const gd::Picture level = LevelPicture();
  ASSERT_GT(level.width, 0) << "no level picture";
  auto watchReady = [&] {
    if (gd::Shows(f.lblReady) && gd::Text(f.lblReady) == "PRET !") readyShown = true;
    if (gd::Shows(f.lblPlayer) && gd::Text(f.lblPlayer) == "JOUEUR 2") secondPlayerShown = true;
  };
  auto topRow = [&] {
    // The play field lies at (0, 28); its top wall row holds no actor and no label.
    const gd::Picture screen = gd::Screen();
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 448; ++x)
        if (screen.At(x, 28 + y) != level.At(x, y)) return false;
    return true;
  };
  std::string scoreBefore;
  Rgb quibo = LabelColour(f.lblQuibo);
  int recoloured = 0;
  RunSteps({
      {"the attract screen, every label in its place and its colour, the credit line recolouring itself",
       nullptr,
       [&] {
         const auto shown = gd::ShownTexts();
         for (const char* text : {"ZAMPO MODIFIE", "VITESSE NORMALE", "Par VORNEK", "INSERER DES EUROS", "0 EURO",
                                  "SCORE", "MEILLEUR SCORE"})
           if (!Has(shown, text)) return false;
         if (!(LabelColour(f.lblQuibo) == quibo)) ++recoloured;
         quibo = LabelColour(f.lblQuibo);
         // The window's picture: each label's text in its colour in its box, black between the lines, nothing
         // yellow above the title.
         const gd::Picture screen = gd::Screen();
         if (screen.width != 448 || screen.height != 553) return false;
         const struct {
           LabelId label;
           Rgb colour;
           int least;
         } inks[] = {{f.Label3, GREEN, 30}, {f.lblScore, GREEN, 10}, {f.lblHiscore, RED, 10}, {f.Label1, RED, 60},
                     {f.lblTitle, YELLOW, 100}, {f.lblSpeed, BLUE, 80}, {f.lblCoins, WHITE, 40}};
         for (const auto& ink : inks)
           if (gd::Count(screen, gd::Place(ink.label), Pixel(ink.colour)) < ink.least) return false;
         const gd::Box title = gd::Place(f.lblTitle);
         return gd::Count(screen, {0, 30, 448, title.y - 30}, Pixel(YELLOW)) == 0 && gd::Shows(f.lblKeys) &&
                gd::Count(screen, {0, 100, 448, 50}, Pixel(BLACK)) == 448 * 50 && recoloured >= 3;
       },
       10},
      {"one coin: 1 EURO, 1 JOUEUR, and the coin's sound",
       [] { gd::Tap(SDLK_i); },
       [&] {
         return gd::Text(f.lblCoins) == "1 EURO" && gd::Shows(f.lblPlayers) && gd::Text(f.lblPlayers) == "1 JOUEUR" &&
                gd::HeardSoFar().loud > 0;
       },
       10},
      {"V twice: the mad speed", [] { gd::Tap(SDLK_v); gd::Tap(SDLK_v); },
       [&] { return gd::Text(f.lblSpeed) == "VITESSE FOLLE!!" && Game.Speed == 4; }, 5},
      {"two more coins and 2: a two-player game, one coin left, PRET ! over the level's picture",
       [] { gd::Tap(SDLK_i); gd::Tap(SDLK_i); gd::Tap(SDLK_2); },
       [&] {
         watchReady();
         if (readyShown && !topRowIsTheLevels) topRowIsTheLevels = topRow();
         return Game.Playing && Game.NumPlayers == 2 && gd::Text(f.lblCoins) == "1 EURO" && !gd::Shows(f.lblTitle) &&
                !gd::Shows(f.lblKeys) && readyShown && topRowIsTheLevels;
       },
       10},
      {"Left held: the Zampo moves and eats once play starts",
       [&] { scoreBefore = gd::Text(f.lblScore); gd::KeyDown(SDLK_LEFT); },
       [&] { return gd::Shows(f.lblScore) && gd::Text(f.lblScore) != scoreBefore && Player.Score > 0; }, 20},
      {"idle, both players are caught three times each and the game ends by itself",
       [] { gd::KeyUp(SDLK_LEFT); },
       [&] {
         watchReady();
         return !Game.Playing && secondPlayerShown && Players[0].Lives == 0 && Players[1].Lives == 0;
       },
       300},
      {"the attract screen again: the title, the coin left and its player choice, the key line",
       nullptr,
       [&] {
         return gd::Shows(f.lblTitle) && gd::Text(f.lblCoins) == "1 EURO" && gd::Shows(f.lblPlayers) &&
                gd::Text(f.lblPlayers) == "1 JOUEUR" && gd::Shows(f.lblKeys) &&
                gd::Count(gd::Screen(), gd::Place(f.lblTitle), Pixel(YELLOW)) > 100;
       },
       10},
      {"P: the other theme", [] { gd::Tap(SDLK_p); }, [&] { return gd::Text(f.lblTitle) == "ZAMPO ORIGINAL"; }, 5},
      {"P again: back", [] { gd::Tap(SDLK_p); }, [&] { return gd::Text(f.lblTitle) == "ZAMPO MODIFIE"; }, 5},
      {"V from the mad speed: normal", [] { gd::Tap(SDLK_v); },
       [&] { return gd::Text(f.lblSpeed) == "VITESSE NORMALE"; }, 5},
      {"V: turbo", [] { gd::Tap(SDLK_v); }, [&] { return gd::Text(f.lblSpeed) == "VITESSE TURBO!"; }, 5},
      {"Esc: the window unloads", [] { gd::Tap(SDLK_ESCAPE); },
       [&] { return gd::Unloaded(); }, 5},
  });
  EXPECT_EQ(gd::End(), 0);
  EXPECT_EQ(gd::Said(), "");
}

}  // namespace
