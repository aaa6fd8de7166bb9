// The four ghosts: house rules, targets, decisions, fright and the way home (module basGhostAI).
#pragma once

#include <cstdint>

// The start state of ghost i (1..4); ghost 1 draws its first direction from the random source.
void GhostStartState(int16_t i);
// One tick of the ghosts 1 to 4 in that order, filling Sprites[1..4]. Called after MovePlayer.
void MoveGhosts();
