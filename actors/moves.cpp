#include "actors/moves.h"

#include "core/records.h"

void StepAlong(int16_t& x, int16_t& y, int16_t& phase, int16_t dir, int16_t step) {
  x = static_cast<int16_t>(x + DirX[dir] * step);
  y = static_cast<int16_t>(y + DirY[dir] * step);
  phase = static_cast<int16_t>((phase + DirPhase[dir] * step + 16) % 16);
  if (x > 416) x -= 416;
  if (x < 16) x += 416;
}
