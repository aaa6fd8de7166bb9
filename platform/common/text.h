// Fonts and anti-aliased text for the labels: faces found through fontconfig, opened with SDL_ttf, kept
// open for the whole run (the headless backend's reset keeps them too, as tests reset thousands of times).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct TextFont;  // an open face at one pixel size

// The face closest to `face` at the pixel size of `points` at 96 DPI, opened once and kept. Null when no
// face at all can be opened (the labels then show only their background; a line on stderr says why).
TextFont* FontFor(const std::string& face, double points);
// The file the face was opened from, and its size in pixels: round(points * 96 / 72).
const std::string& FontFile(const TextFont* font);
int FontPixels(const TextFont* font);
// The distance from the top of a label's box to the baseline of its text: the face's Windows ascent.
int FontAscent(const TextFont* font);

// A line of text as coverage (0 transparent .. 255 solid), with the row of its baseline.
struct TextImage {
  int width = 0, height = 0;
  int baseline = 0;
  std::vector<uint8_t> coverage;
};
// Renders utf8 anti-aliased; an empty text or a null font gives an empty image.
TextImage RenderText(TextFont* font, const std::string& utf8);
// Renders utf8 as RenderText does, at the font's size when the line is at most maxWidth pixels wide, else
// at the largest smaller size of the same face at which it is: a replacement face wider than the one the
// label boxes were made for still shows the whole text. Not below half the font's size: a text that
// would need less is rendered at the font's size and clipped to its box as it comes.
TextImage RenderTextToFit(TextFont* font, const std::string& utf8, int maxWidth);

// Closes every face; called once at the end of the program, before SDL_ttf is shut down.
void CloseFonts();

}  // namespace platform
