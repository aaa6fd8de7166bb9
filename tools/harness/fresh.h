// Every test, soak run, replay fuzz and benchmark starts from the program-start state, game and platform alike.
#pragma once

// The game records all zero and the headless platform at its start (no window, clock 0, keys up).
void StartFresh();
// StartFresh, then Form_Load: the window with all its controls and the defaults set.
void StartWithWindow();
// StartWithWindow, the current theme's sprite sheet loaded and a full board built and drawn: what a game
// has before its actors are placed.
void StartWithBoard();
