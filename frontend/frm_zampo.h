// The window frmZampo: its event handlers and the routines that belong to it. Its controls and variables
// are records (core/records.h), so that the drawing and the game flow reach them without coming up here.
#pragma once

#include <cstdint>
#include <string>

// Start-up: shows the window with every control and sets the defaults.
void Form_Load();
// The window's key-down event: the command of the key table (frontend/key_table.h) that the key belongs to,
// if it is allowed now.
void Form_KeyDown(int16_t keyCode, int16_t shift);
// The window's presence changed: a game in play or in its ready sequence holds while the window is away and
// goes on where it stopped when it is back, unless the pause key holds it too; "PAUSE" shows while it is
// held. The attract screen goes on either way.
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
