#include "actors/player.h"

#include <cmath>
#include <cstdint>

#include "actors/contacts.h"
#include "actors/moves.h"
#include "core/records.h"
#include "graphics/assets.h"
#include "platform/platform.h"
#include "shared/sheet_layout.h"

namespace {

// The arrow keys in the order they are polled. A key obeyed later overrides one obeyed earlier, so right
// wins over left, left over down and down over up.
struct SteerKey {
  int16_t vk;
  int16_t dir;
};
constexpr SteerKey STEER_KEYS[] = {
    {VK_UP, DIR_UP}, {VK_DOWN, DIR_DOWN}, {VK_LEFT, DIR_LEFT}, {VK_RIGHT, DIR_RIGHT}};

constexpr int32_t DOT_POINTS = 10;  // a dot and a power dot alike

// The start place lies halfway between the centres of columns 13 and 14 of row 23, so the player first runs
// half a tile to the right before it can turn.
constexpr int16_t START_X = 224;
constexpr int16_t START_Y = 376;
constexpr int16_t START_PHASE = 8;

// The tile of a coordinate that stands on a tile centre: the real quotient (v - 8) / 16, rounded halves to
// even. It is exact on a centre, and only there is the result used to read the maze.
int16_t TileOf(int v) { return static_cast<int16_t>(std::nearbyint((v - 8) / 16.0)); }

// Both kinds of dot empty the tile ahead, count down the board and are worth the same points; the tick
// wipes the tile from the screen because AteDot is set.
void EatDot(MazeCell& tile, const char* sound) {
  --Player.DotsLeft;
  tile.Content = CELL_EMPTY;
  PlaySound(sound, SND_ASYNC);
  Player.AteDot = true;
  AddScore(DOT_POINTS);
}

// A power dot frightens and turns every ghost that roams the maze. Ghosts in the house and eyes go on as
// they were; one already frightened gets the full time again and turns again.
void FrightenGhosts() {
  const auto scared =
      static_cast<int16_t>(std::nearbyint((1000 - 100 * Player.Level) / static_cast<double>(Game.Speed)));
  for (int16_t i = 1; i <= 4; ++i) {
    GhostInfo& ghost = Ghosts[i];
    if (ghost.Eaten || !ghost.Out) continue;
    ghost.Scared = scared;
    ghost.Dir = Reverse[ghost.Dir];
  }
}

}  // namespace

void PlayerStartState() {
  Player.X = START_X;
  Player.Y = START_Y;
  Player.Dir = DIR_RIGHT;
  Player.Phase = START_PHASE;
  Player.Step = Game.Speed;
  Player.AnimFrame = 0;
  Player.AnimStep = 1;
  Player.AnimTicks = 0;
}

void MovePlayer() {
  // Both flags describe this tick only.
  Player.AteDot = false;
  Player.FreshStart = false;

  // Where the sprite was drawn on the previous tick, for the erase.
  Sprites[0].OldX = static_cast<int16_t>(Player.X - 16);
  Sprites[0].OldY = static_cast<int16_t>(Player.Y - 16);

  // Steering. Every key is polled on every tick, also when the player is between centres, so a tap is
  // seen on the tick after it and never lingers on to a later centre.
  const int16_t row = TileOf(Player.Y);
  const int16_t col = TileOf(Player.X);
  for (const SteerKey& key : STEER_KEYS) {
    const bool held = PollKey(key.vk) != 0;
    if (!held || Player.Phase != 0) continue;
    if (Maze[row + DirY[key.dir]][col + DirX[key.dir]].Content != CELL_WALL) Player.Dir = key.dir;
  }

  // The tile ahead in the direction steering left.
  const int16_t aheadCol = TileOf(Player.X + DirX[Player.Dir] * 16);
  const int16_t aheadRow = TileOf(Player.Y + DirY[Player.Dir] * 16);

  // Eating, only on a centre: between two centres the player always goes on to the next one.
  bool blocked = false;
  if (Player.Phase == 0) {
    MazeCell& ahead = Maze[aheadRow][aheadCol];
    switch (ahead.Content) {
      case CELL_WALL:
        blocked = true;
        break;
      case CELL_DOT:
        EatDot(ahead, SOUND_DOT);
        break;
      case CELL_POWER:
        Player.GhostChain = 0;
        EatDot(ahead, SOUND_POWER_DOT);
        FrightenGhosts();
        break;
      default:
        break;
    }
  }

  // Moving, with the tunnel wrap.
  if (!blocked) StepAlong(Player.X, Player.Y, Player.Phase, Player.Dir, Player.Step);

  // The mouth, also while blocked. The turn test runs on every tick, so the stay at either end flips
  // AnimStep an odd number of times and the first stay at 0 after a reset an even number.
  ++Player.AnimTicks;
  if (Player.AnimTicks > 4) {
    Player.AnimFrame += Player.AnimStep;
    Player.AnimTicks = 0;
  }
  if (Player.AnimFrame > 2 || Player.AnimFrame < 1) Player.AnimStep = static_cast<int16_t>(-Player.AnimStep);

  // Where and what to draw on this tick.
  Sprites[0].NewX = static_cast<int16_t>(Player.X - 16);
  Sprites[0].NewY = static_cast<int16_t>(Player.Y - 16);
  Sprites[0].SrcX = ZampoCellX(Player.Dir);
  Sprites[0].SrcY = ZampoCellY(Player.AnimFrame);
}
