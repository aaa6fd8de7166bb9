#include "game/game_flow.h"

#include <string>
#include <utility>

#include "actors/contacts.h"
#include "actors/ghosts.h"
#include "actors/player.h"
#include "core/records.h"
#include "graphics/assets.h"
#include "graphics/drawing.h"
#include "maze/maze.h"
#include "shared/colours.h"
#include "shared/sheet_layout.h"

namespace {

// A new board: no fruit on it yet, so none can be eaten where none is shown.
void ClearFruit() {
  Player.FruitShown = false;
  Player.FruitGone = false;
}

}  // namespace

void StartGame() {
  // The attract screen goes behind the play field.
  TimerEnable(frmZampo.tmrQuibo, false);
  TimerEnable(frmZampo.tmrFlash, false);
  SurfaceShow(frmZampo.pctScreen, true);
  SurfaceSetLeft(frmZampo.pctScreen, 0);
  LabelShow(frmZampo.lblKeys, false);

  // A new game's counters, and the score line.
  Player.Lives = 3;
  Player.Level = 1;
  Player.Score = 0;
  Player.Ticks = 0;
  ClearFruit();
  LabelSetText(frmZampo.lblHiscore, std::to_string(Game.HiScore));
  LabelSetText(frmZampo.lblScore, std::to_string(Player.Score));
  LabelRefresh(frmZampo.lblHiscore);
  LabelRefresh(frmZampo.lblScore);

  // The long ready sequence of a new game.
  Player.FreshStart = true;

  // The theme's sprite sheet; the surface takes the picture's size.
  SurfaceSetPicture(frmZampo.pctTiles, LoadGamePicture(Game.Modified ? SHEET_MODIFIED : SHEET_ORIGINAL), true);

  // A full board with the actors at their start, the status bar, the start tune and the ready sequence.
  BuildMaze();
  ResetActors();
  DrawStatusBar();
  PlayStartMusic();
  PlayIntro();
}

void PlayStartMusic() { PlaySound(Game.Modified ? SOUND_START_MODIFIED : SOUND_START_ORIGINAL, SND_ASYNC); }

void PlayIntro() {
  // The tick stops before the ready sequence starts, so the two never run together.
  TimerEnable(frmZampo.tmrKeyBoard, false);
  LabelSetColour(frmZampo.lblReady, YELLOW);
  TimerEnable(frmZampo.tmrReady, true);
}

void tmrReady_Timer() {
  // Which of the two sequences this is, and one more 500 ms step of it.
  const bool freshStart = Player.FreshStart;
  ReadyTicks += 1;

  // The end of the sequence: 4.5 s for a new game or level, 3 s after a lost life.
  if (ReadyTicks == (freshStart ? 9 : 6)) {
    LabelSetText(frmZampo.lblReady, "");
    LabelSetText(frmZampo.lblPlayer, "");
    LabelRefresh(frmZampo.lblReady);
    ReadyTicks = 0;
    TimerEnable(frmZampo.tmrReady, false);
    TimerEnable(frmZampo.tmrKeyBoard, true);
  }

  // "PRET !" on the odd counts, with the player's number in a two-player game.
  if (ReadyTicks % 2 == 1) {
    LabelSetText(frmZampo.lblReady, "PRET !");
    if (Game.NumPlayers == 2) LabelSetText(frmZampo.lblPlayer, "JOUEUR " + std::to_string(Game.CurPlayer + 1));
  } else {
    LabelSetText(frmZampo.lblReady, "");
    LabelSetText(frmZampo.lblPlayer, "");
  }

  // The ready line blinks on the screen at once, not at the next repaint.
  LabelRefresh(frmZampo.lblReady);
}

void ResetActors() {
  // The player, drawn with its start picture.
  PlayerStartState();
  DrawSprite(static_cast<int16_t>(Player.X - 16), static_cast<int16_t>(Player.Y - 16), LIFE_ICON_X, LIFE_ICON_Y,
             0);

  // The ghosts in their own columns. Sprites is left alone: the next tick's moves set every old place to
  // these start places.
  for (int16_t i = 1; i <= 4; ++i) {
    GhostStartState(i);
    DrawSprite(static_cast<int16_t>(Ghosts[i].X - 16), static_cast<int16_t>(Ghosts[i].Y - 16), GhostCellX(i),
               DirCellY(Ghosts[i].Dir), i);
  }

  // The actors show at their start places during the ready sequence, before any tick draws them.
  SurfaceRefresh(frmZampo.pctScreen);
}

void ZampoDied() {
  // The life is spent, and the turn's record saved before any turn passes.
  Player.Dying = false;
  Player.Lives -= 1;
  Players[Game.CurPlayer] = Player;

  // The turn passes to the other player if they still have lives, with their own board.
  if (Game.NumPlayers == 2 && Players[1 - Game.CurPlayer].Lives > 0) {
    for (auto& row : Maze)
      for (auto& cell : row) std::swap(cell.Content, cell.SavedContent);
    DrawLevel();
    Game.CurPlayer = static_cast<int16_t>(1 - Game.CurPlayer);
    Player = Players[Game.CurPlayer];
    if (Player.FreshStart) {
      StartGame();
      return;
    }
    // The fresh play field has no fruit: put back the one this player's board still shows.
    if (Player.FruitShown && !Player.FruitGone) DrawFruit();
  }

  // Lives left: the same board, the actors back at their start places.
  if (Player.Lives > 0) {
    DrawStatusBar();
    AddScore(0);
    ResetActors();
    PlayIntro();
    return;
  }

  // Game over: back to the attract screen; the score labels keep the last scores.
  Game.Playing = false;
  SurfaceShow(frmZampo.pctScreen, false);
  TimerEnable(frmZampo.tmrKeyBoard, false);
  SurfaceClear(frmZampo.pctStats);
  LabelShow(frmZampo.lblKeys, true);
  TimerEnable(frmZampo.tmrQuibo, true);
  TimerEnable(frmZampo.tmrFlash, true);
}

void AdvanceLevel() {
  // The next level, up to 8, starts its fruit's clock afresh with the long ready sequence and no fruit.
  Player.Ticks = 0;
  Player.Level = static_cast<int16_t>(Player.Level + 1 > 8 ? 8 : Player.Level + 1);
  Player.FreshStart = true;
  ClearFruit();

  // A thousand points for the cleared board, then a full board as at a game's start.
  AddScore(1000);
  DrawStatusBar();
  BuildMaze();
  ResetActors();
  PlayStartMusic();
  PlayIntro();
}
