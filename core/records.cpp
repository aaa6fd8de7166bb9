#include "core/records.h"

GameInfo Game;
PlayerInfo Player;
PlayerInfo Players[2];
GhostInfo Ghosts[5];
MazeCell Maze[MAZE_ROWS][MAZE_COLS];
SpriteSlot Sprites[5];

int16_t DirX[4];
int16_t DirY[4];
int16_t DirPhase[4];
int16_t Reverse[4];
int32_t GhostPoints[5];

FrmZampo frmZampo;

Flag FlashOn;
int32_t ReadyTicks;
AwayHold Away;

void ResetGameState() {
  Game = {};
  Player = {};
  for (auto& p : Players) p = {};
  for (auto& g : Ghosts) g = {};
  for (auto& row : Maze)
    for (auto& cell : row) cell = {};
  for (auto& s : Sprites) s = {};
  for (int d = 0; d < 4; ++d) DirX[d] = DirY[d] = DirPhase[d] = Reverse[d] = 0;
  for (auto& p : GhostPoints) p = 0;
  FlashOn = false;
  ReadyTicks = 0;
  frmZampo = {};
  Away = {};
}
