// A golden replay: a scripted two-player game through the real timers, from the program start, whose records,
// labels, sounds and play-field pixels after a fixed number of 10 ms steps hash to a stored value. Run twice
// in one process, it also shows that the reset leaves nothing of the first run behind and that the game
// draws the same from the same keys. A change of behaviour anywhere in the game changes the value: if the
// change is meant, the new value is printed by the failure.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "core/records.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tools/harness/fresh.h"

namespace {

constexpr uint64_t GOLDEN = 0xf5307ef03e288612;
constexpr int STEPS = 40000;  // 400 s of game time: eleven two-player games, every turn and game over

// FNV-1a over whole values, never over a record's bytes: padding between fields holds no state.
struct Hash {
  uint64_t value = 0xcbf29ce484222325ull;
  void Add(int64_t v) {
    for (int k = 0; k < 8; ++k) {
      value ^= static_cast<uint8_t>(v >> (8 * k));
      value *= 0x100000001b3ull;
    }
  }
  void Add(const std::string& text) {
    Add(static_cast<int64_t>(text.size()));
    for (char c : text) Add(c);
  }
};

void AddPlayer(Hash& h, const PlayerInfo& p) {
  for (int64_t v : {p.FruitShown, p.FruitGone, p.Dying, p.AteDot, p.FreshStart}) h.Add(v);
  for (int64_t v : {p.Score, p.Ticks}) h.Add(v);
  for (int64_t v : {p.X, p.Y, p.Lives, p.Dir, p.Phase, p.Step, p.Level, p.GhostChain, p.FlashTick, p.DotsLeft,
                    p.AnimFrame, p.AnimStep, p.AnimTicks})
    h.Add(v);
}

uint64_t HashOfTheGame() {
  Hash h;
  for (int64_t v : {Game.Modified, Game.Coins, Game.NumPlayers, Game.CurPlayer, Game.Speed, Game.Playing}) h.Add(v);
  h.Add(Game.HiScore);
  AddPlayer(h, Player);
  for (const PlayerInfo& p : Players) AddPlayer(h, p);
  for (int i = 1; i <= 4; ++i) {
    const GhostInfo& g = Ghosts[i];
    for (int64_t v : {g.Out, g.Eaten, g.X, g.Y, g.Dir, g.Phase, g.HouseTurns, g.Step, g.Scared, g.SlowTick}) h.Add(v);
  }
  for (const auto& row : Maze)
    for (const MazeCell& c : row)
      for (int64_t v : {c.Junction, c.OpenUp, c.OpenDown, c.OpenLeft, c.OpenRight, c.Content, c.SavedContent})
        h.Add(v);
  for (const SpriteSlot& s : Sprites)
    for (int64_t v : {s.OldX, s.OldY, s.NewX, s.NewY, s.SrcX, s.SrcY}) h.Add(v);
  h.Add(FlashOn);
  h.Add(ReadyTicks);
  for (LabelId label : {frmZampo.lblScore, frmZampo.lblHiscore, frmZampo.lblCoins, frmZampo.lblPlayers,
                        frmZampo.lblReady, frmZampo.lblPlayer, frmZampo.lblSpeed, frmZampo.lblTitle}) {
    h.Add(LabelText(label));
    const Rgb c = LabelColour(label);
    h.Add((c.r << 16) | (c.g << 8) | c.b);
  }
  for (const SoundCall& s : HeadlessSounds()) {
    h.Add(s.path.substr(s.path.find_last_of('/') + 1));
    h.Add(s.mode);
    h.Add(s.atUs);
  }
  const uint32_t* field = SurfacePixels(frmZampo.pctScreen);
  const int pixels = SurfaceWidth(frmZampo.pctScreen) * SurfaceHeight(frmZampo.pctScreen);
  for (int k = 0; k < pixels; ++k) h.Add(field[k]);
  h.Add(SurfaceVisible(frmZampo.pctScreen));
  return h.value;
}

// Coins and a two-player game, then arrow keys held for a pseudo-random while each, coins and a new game
// whenever one ends; the speed is switched to turbo before the first game.
uint64_t PlayTheScript() {
  StartWithWindow();
  HeadlessKeyDown('V');
  uint32_t seed = 2024;
  const int16_t arrows[4] = {VK_UP, VK_LEFT, VK_DOWN, VK_RIGHT};
  int16_t held = VK_LEFT;
  int holdFor = 0;
  for (int step = 0; step < STEPS; ++step) {
    if (!Game.Playing) {
      HeadlessKeyDown('I');
      HeadlessKeyDown('I');
      HeadlessKeyDown('2');
    }
    if (--holdFor <= 0) {
      seed = seed * 1103515245u + 12345u;
      HeadlessSetKey(held, false);
      held = arrows[(seed >> 16) % 4];
      HeadlessSetKey(held, true);
      holdFor = 10 + static_cast<int>((seed >> 8) % 50);
    }
    HeadlessAdvance(10'000);
  }
  return HashOfTheGame();
}

TEST(GoldenReplay, TheScriptedGameEndsInTheStoredStateTwiceOver) {
  const uint64_t first = PlayTheScript();
  const uint64_t second = PlayTheScript();
  EXPECT_EQ(first, second) << "the second run, after the reset, differs from the first";
  EXPECT_EQ(first, GOLDEN) << "stored value; the game now ends in 0x" << std::hex << first;
}

}  // namespace
