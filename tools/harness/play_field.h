// What a player should see on the play field, worked out from the board's state alone, for tests that
// compare it with what the game drew, and for the soak's check of sprite traces.
#pragma once

#include <cstdint>
#include <vector>

// The clean level picture with the dots and power dots that Maze still holds stamped through their masks,
// and the bonus fruit when the board shows one: the play field without any moving sprite.
std::vector<uint32_t> ExpectedPlayField();

// Takes the five moving sprites off the play field where the next tick's erase will take them off (each
// actor's place less 16), restoring their saved backgrounds in the erase order. The next tick's own erase
// then restores the same squares again and changes nothing.
void EraseSpritesAtActors();

// Lets a test put actors somewhere else between two ticks: takes the sprites off the play field, runs the
// edit, and draws every actor again at its (new) place, so each slot holds the background under its sprite.
void EditActors(void (*edit)());

// The number of play-field pixels that differ from the expected picture (0 when nothing is left behind).
int PlayFieldDifferences();
