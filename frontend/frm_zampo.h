// The window frmZampo: its controls, its event handlers and the routines that belong to it.
#pragma once

#include <cstdint>
#include <string>

#include "core/records.h"
#include "platform/platform.h"

// The window's controls, in the window's order (an earlier control lies on top of a later one).
struct FrmZampo {
  TimerId tmrReady;      // 500 ms: the ready sequence
  TimerId tmrQuibo;      // 100 ms: the credit line's colour
  TimerId tmrFlash;      // 500 ms: the blinking prompt
  SurfaceId pctBack;     // 32 x 192, never shown: six saved sprite backgrounds
  TimerId tmrKeyBoard;   // 10 ms: the game tick
  SurfaceId pctTiles;    // never shown: the sprite sheet, sized by its picture
  SurfaceId pctpicture;  // 448 x 495, never shown: the clean level picture
  SurfaceId pctStats;    // 448 x 32 at (0, 520): the status bar
  LabelId lblKeys;       // on pctStats: the key help line
  SurfaceId pctScreen;   // 448 x 495 at (0, 28): the play field, shown during a game
  LabelId lblPlayer;     // on pctScreen: "JOUEUR n" in a two-player game
  LabelId lblReady;      // on pctScreen: "PRET !"
  LabelId lblSpeed;
  LabelId lblPlayers;
  LabelId lblCoins;
  LabelId lblQuibo;
  LabelId lblTitle;
  LabelId lblInsert;
  LabelId Label3;        // "SCORE"
  LabelId lblHiscore;
  LabelId lblScore;
  LabelId Label1;        // "MEILLEUR SCORE"
};
extern FrmZampo frmZampo;

// A game waits while its window is away (no focus, or minimised): which of its timers the hold stopped.
struct AwayHold {
  Flag Holding;   // a game is held
  Flag Tick;      // tmrKeyBoard ran when the hold began
  Flag Ready;     // tmrReady ran when the hold began
};
extern AwayHold Away;
extern Flag Muted;  // M switched the sound off

// Start-up: shows the window with every control, fills the tables and the defaults.
void Form_Load();
// The window's key-down event.
void Form_KeyDown(int16_t keyCode, int16_t shift);
// The window's presence changed: a game in play or in its ready sequence holds while the window is away and
// goes on where it stopped when it is back. The attract screen goes on either way.
void Form_Presence(bool present);
// The game's records in one line (scores, lives, levels, coins, the boards), for recordings and replays.
std::string GameSummary();
// Shows the coin count and the player choice it allows.
void ShowCoins();
// Every 500 ms between games: blinks the coin prompt.
void tmrFlash_Timer();
// Every 100 ms between games: recolours the credit line.
void tmrQuibo_Timer();
// Closes the window and ends the program.
void QuitGame();
