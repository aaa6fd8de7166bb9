// The flow of a game: start, ready sequence, lost lives and turns, levels, game over.
#pragma once

// Starts the game of the player whose record is Player.
void StartGame();
// The start tune of the current theme, returning at once.
void PlayStartMusic();
// Starts the ready sequence: the tick stops and tmrReady runs.
void PlayIntro();
// One 500 ms step of the ready sequence.
void tmrReady_Timer();
// Puts the player and the four ghosts at their start places and draws them there.
void ResetActors();
// A lost life: change of turn, a new ready sequence or game over. Called by the tick.
void ZampoDied();
// A cleared board: 1000 points and the next level (at most 8). Called by the tick.
void AdvanceLevel();
