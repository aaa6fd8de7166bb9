#include "actors/contacts.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/records.h"
#include "graphics/assets.h"
#include "graphics/drawing.h"
#include "platform/platform.h"
#include "shared/maze_layout.h"
#include "shared/sheet_layout.h"

namespace {

// A ghost touches the player when their centres are nearer than this on both axes.
constexpr int CONTACT_DISTANCE = 16;

// Clears the lowest one, two or three bits, by Game.Speed 1, 2 or 4, so the eyes' coordinates are multiples
// of their doubled step and still meet tile centres and the door point exactly.
constexpr int16_t ALIGN_MASK[5] = {0, 4094, 4092, 0, 4088};

constexpr int32_t FRUIT_POINTS_PER_LEVEL = 500;

constexpr int32_t EXTRA_LIFE_AT[] = {10000, 50000, 100000};

bool Touches(const GhostInfo& ghost) {
  return std::abs(Player.X - ghost.X) < CONTACT_DISTANCE && std::abs(Player.Y - ghost.Y) < CONTACT_DISTANCE;
}

// The player eats a frightened ghost: it turns into eyes that go home at double speed.
void EatGhost(int16_t i) {
  GhostInfo& ghost = Ghosts[i];

  // Sound and the next points of the chain.
  PlaySound(SOUND_GHOST_EATEN, SND_ASYNC);
  ++Player.GhostChain;
  AddScore(GhostPoints[Player.GhostChain]);

  ghost.Eaten = true;
  ghost.Scared = 0;
  ghost.Step = static_cast<int16_t>(ghost.Step * 2);

  // Alignment to the doubled step. Dir and Out are kept: the eyes head home from their next junction.
  const int16_t mask = ALIGN_MASK[Game.Speed];
  ghost.Phase &= mask;
  ghost.X &= mask;
  ghost.Y &= mask;
  // Drawn this tick where the next tick's erase will look, so the background goes back where it was taken.
  Sprites[i].NewX = static_cast<int16_t>(ghost.X - 16);
  Sprites[i].NewY = static_cast<int16_t>(ghost.Y - 16);
}

}  // namespace

void CheckContacts() {
  // The ghosts, in number order: a lower-numbered ghost is eaten first and for the lower chain value.
  for (int16_t i = 1; i <= 4; ++i) {
    GhostInfo& ghost = Ghosts[i];

    // Eaten, or catching the player. Eyes never catch, and only the first catcher plays its sound: the
    // game stands still until it has ended.
    if (Touches(ghost)) {
      if (ghost.Scared > 0) {
        EatGhost(i);
      } else if (!ghost.Eaten && !Player.Dying) {
        Player.Dying = true;
        PlaySound(SOUND_KILLED, SND_SYNC);
      }
    }

    // Eyes show the eyes' picture, touching or not.
    if (ghost.Eaten) Sprites[i].SrcX = EYES_X;
  }

  // The fruit, only while it is on the board. The tick wipes it later on this tick, as it is then neither
  // shown nor gone.
  if (Player.FruitShown && !Player.FruitGone && std::abs(Player.X - FRUIT_X) < CONTACT_DISTANCE &&
      Player.Y == FRUIT_Y) {
    Player.FruitShown = false;
    AddScore(FRUIT_POINTS_PER_LEVEL * Player.Level);
    PlaySound(SOUND_FRUIT, SND_ASYNC);
  }
}

void AddScore(int32_t points) {
  Player.Score += points;

  // A threshold is passed when the score before was below it and the score after is at it or above: each
  // gives a player one life at most, since a score never falls.
  for (int32_t threshold : EXTRA_LIFE_AT) {
    if (Player.Score >= threshold && Player.Score - points < threshold) AddLife();
  }

  // The score, also for 0 points: that is how the score of a player whose turn begins is shown.
  LabelSetText(frmZampo.lblScore, std::to_string(Player.Score));

  // The high score follows the score once passed.
  if (Player.Score > Game.HiScore) {
    Game.HiScore = Player.Score;
    LabelSetText(frmZampo.lblHiscore, std::to_string(Game.HiScore));
  }
}

void AddLife() {
  ++Player.Lives;
  PlaySound(SOUND_EXTRA_LIFE, SND_ASYNC);
  DrawStatusBar();
}
