// Contacts between the player, the ghosts and the fruit; points and extra lives (module basSetUp).
#pragma once

#include <cstdint>

// Ghosts eaten or catching the player, and the fruit eaten. Called once per tick after MoveGhosts.
void CheckContacts();
// The only way points are given: adds them, awards the extra lives at 10000, 50000 and 100000, and shows
// the score and the high score.
void AddScore(int32_t points);
// One extra life, with its sound and a redrawn status bar. Called only by AddScore.
void AddLife();
