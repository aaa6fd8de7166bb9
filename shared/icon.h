// The window's icon, drawn by the same code at every start, so the program carries no icon file.
#pragma once

#include <cstdint>

// Fills out with the 32 x 32 icon, 0xAARRGGBB row after row from the top: a yellow disc with one eye and
// a wedge mouth opening to the right, transparent outside. Called by the window's start-up.
void DrawZampoIcon(uint32_t out[32 * 32]);
