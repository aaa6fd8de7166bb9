// The soak's parts: who presses the keys, and what must hold after every tick.
#pragma once

#include <cstdint>
#include <random>
#include <string>

// One generator for every choice of the run, so a seed replays the run exactly.
using SoakRandom = std::mt19937_64;

// A number in 0 .. n-1.
inline int Pick(SoakRandom& rng, int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); }

// ---- The players (players.cpp) -----------------------------------------------------------------------------
// Both are called before every 10 ms step and set the keys for that step.

// Steers toward the nearest dot (or a frightened ghost, or the fruit) by the shortest way that no dangerous
// ghost reaches first, and runs from the ghosts when there is none. Holds one arrow key at a time.
void BotKeys(SoakRandom& rng);
// Arrows held, released and tapped at random, and now and then one of the command keys I, 1, 2, P, V.
void MasherKeys(SoakRandom& rng);
// Every arrow up, so one player's keys do not leak into the next game.
void ReleaseArrows();

// ---- What must always hold (invariants.cpp) ------------------------------------------------------------------

// Checks every invariant of a game in progress; with checkTrace also that no sprite trace is left on the
// play field once the sprites are taken off (the costly one). Returns an empty string when all hold, else
// what failed.
std::string CheckInvariants(bool checkTrace);
// The game's state in a few lines, for the report of a violation.
std::string DescribeState();
// The dots and power dots on the current board.
int CountDots();

// ---- The sprite-trace check (trace.cpp) -------------------------------------------------------------------------

// Takes the sprites off the play field where the next tick's erase will, and returns the number of play-field
// pixels that then differ from the board. A fault found in the check's own shortcut goes to instrumentFault.
int SpriteTraces(std::string* instrumentFault);
