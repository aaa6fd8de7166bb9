// The one step every actor takes along its direction, shared by the player and the ghosts.
#pragma once

#include <cstdint>

// Moves (x, y) by step pixels in direction dir, keeps phase in 0..15, and wraps through the side tunnel:
// X = 432 is the same place as X = 16. The two wrap tests are separate, so an X from 417 to 431 is lowered
// and raised again and stands; since 416 is a multiple of 16 the wrap leaves the phase as it is.
void StepAlong(int16_t& x, int16_t& y, int16_t& phase, int16_t dir, int16_t step);
