// The one fixed maze and the analysis of its tiles (module basSetUp).
#pragma once

// 31 rows of 28 characters, row 0 at the top: "W" wall, "." dot, "o" power dot, blank open and empty.
extern const char* const MazeRows[31];

// Gives the current player a full board: Content of every tile, DotsLeft, the open sides and junctions,
// then draws the level. Never touches SavedContent. Called by StartGame and the level advance.
void BuildMaze();
