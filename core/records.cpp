#include "core/records.h"

GameInfo Game;
PlayerInfo Player;
PlayerInfo Players[2];
GhostInfo Ghosts[5];
MazeCell Maze[MAZE_ROWS][MAZE_COLS];
SpriteSlot Sprites[5];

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
  FlashOn = false;
  ReadyTicks = 0;
  frmZampo = {};
  Away = {};
}
