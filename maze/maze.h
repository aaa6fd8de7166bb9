// The one fixed maze and the analysis of its tiles (module basSetUp).
#pragma once

#include "shared/maze_layout.h"

// Gives the current player a full board: Content of every tile, DotsLeft, the open sides and junctions,
// then draws the level. Never touches SavedContent. Called by StartGame and the level advance.
void BuildMaze();
