// The game's icon, drawn by the same code at every start (so the program carries no icon file) and by the
// generator at the sizes of the desktop's icon theme.
#pragma once

#include <cstdint>

// Fills out with the size x size icon, 0xAARRGGBB row after row from the top: a yellow disc with one eye
// and a wedge mouth opening to the right, transparent outside. Every size draws the same design, laid out
// on a 32-unit grid and sampled 4 x 4 per pixel, so the 32 x 32 icon is the window's.
void DrawZampoIcon(int size, uint32_t* out);

// The window's 32 x 32 icon. Called by the window's start-up.
inline void DrawZampoIcon(uint32_t out[32 * 32]) { DrawZampoIcon(32, out); }
