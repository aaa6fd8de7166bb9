// The window frmZampo: its event handlers and the routines that belong to it. Its controls and variables
// are records (core/records.h), so that the drawing and the game flow reach them without coming up here.
#pragma once

#include <cstdint>

// Start-up: shows the window with every control, fills the tables and the defaults.
void Form_Load();
// The window's key-down event.
void Form_KeyDown(int16_t keyCode, int16_t shift);
// Shows the coin count and the player choice it allows.
void ShowCoins();
// Every 500 ms between games: blinks the coin prompt.
void tmrFlash_Timer();
// Every 100 ms between games: recolours the credit line.
void tmrQuibo_Timer();
// Closes the window and ends the program.
void QuitGame();
