// The game's state: a handful of global records that every module reads and writes in place.
//
// They exist for the whole run and are all zero at program start; Form_Load sets the defaults, the game
// flow and the actors' start states set the rest. ResetGameState puts every one of them
// back to that all-zero start, and every test begins with it.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "shared/maze_layout.h"

// A 16-bit field holding true or false.
using Flag = int16_t;

// Directions, the index of every direction table.
constexpr int16_t DIR_UP = 0;
constexpr int16_t DIR_DOWN = 1;
constexpr int16_t DIR_LEFT = 2;
constexpr int16_t DIR_RIGHT = 3;

// Program-wide settings and counters.
struct GameInfo {
  Flag Modified;       // theme: true for the modified theme (the default), false for the original one
  int32_t HiScore;     // high score; 10000 at start-up, never stored
  int16_t Coins;       // coins inserted and not yet spent, 0..99
  int16_t NumPlayers;  // 1 or 2 for the game in progress
  int16_t CurPlayer;   // 0 or 1: whose turn it is (index into Players)
  int16_t Speed;       // pixels per tick and divisor of every timed event: 1, 2 or 4
  Flag Playing;        // from a game's start until game over; blocks the between-games keys
  friend bool operator==(const GameInfo&, const GameInfo&) = default;
};

// One player's turn state. Player is the one in play; Players holds both players' saved records and a
// record is only ever copied whole between the two.
struct PlayerInfo {
  Flag FruitShown;     // the bonus fruit is on the board; cleared when it is eaten
  Flag FruitGone;      // the bonus fruit has been wiped; cleared when it is put on the board
  Flag Dying;          // a ghost caught the player on this tick
  Flag AteDot;         // a dot or power dot was eaten on this tick
  Flag FreshStart;     // a game or level has just begun (long ready sequence); in a saved record: not yet played
  int32_t Score;
  int32_t Ticks;       // game ticks since the level began; drives the bonus fruit
  int16_t X, Y;        // centre of the sprite in play-field pixels
  int16_t Lives;       // lives left including the one in play
  int16_t Dir;         // direction of travel
  int16_t Phase;       // position within the tile along the axis of travel, 0..15
  int16_t Step;        // pixels per tick, Game.Speed
  int16_t Level;       // 1..8: the fruit, its points and the fright time
  int16_t GhostChain;  // ghosts eaten since the last power dot, 0..4
  int16_t FlashTick;   // 0..15, once per drawn tick; ending fright shows the frightened picture above 7
  int16_t DotsLeft;    // dots and power dots still on the board
  int16_t AnimFrame;   // mouth picture 0..3
  int16_t AnimStep;    // +1 or -1: the way AnimFrame moves next
  int16_t AnimTicks;   // ticks since AnimFrame last changed
  friend bool operator==(const PlayerInfo&, const PlayerInfo&) = default;
};

// One ghost; Ghosts[1..4]. Its number is also its sprite slot and its column in the sprite sheet.
struct GhostInfo {
  Flag Out;            // roams the maze; false in the house and while going back into it
  Flag Eaten;          // travels home as eyes; cleared when it turns inside the house
  int16_t X, Y;        // centre of the sprite
  int16_t Dir;
  int16_t Phase;
  int16_t HouseTurns;  // how often it stood on the house's centre point (224, 224)
  int16_t Step;        // pixels per tick: Game.Speed, doubled while it is eyes
  int16_t Scared;      // ticks of fright left; 0 means not frightened
  int16_t SlowTick;    // 0 or 1, flipped every tick; a frightened ghost moves when it becomes 1
  friend bool operator==(const GhostInfo&, const GhostInfo&) = default;
};

// One tile; Maze[row 0..30][column 0..27].
struct MazeCell {
  Flag Junction;       // a ghost chooses a new direction here
  Flag OpenUp, OpenDown, OpenLeft, OpenRight;  // the neighbour on that side is not a wall
  int16_t Content;     // the current player's board: -1 wall, 0 empty, 1 dot, 2 power dot
  int16_t SavedContent;  // the other player's board in a two-player game
  friend bool operator==(const MazeCell&, const MazeCell&) = default;
};

// A tile's four sides in direction order: where the neighbour on that side lies, and the flag that tells
// whether it is open. The maze's build sets the flags, the ghosts' decisions read them.
struct TileSide {
  int16_t rowStep, colStep;
  Flag MazeCell::*open;
};
constexpr TileSide TILE_SIDES[4] = {{-1, 0, &MazeCell::OpenUp},
                                     {1, 0, &MazeCell::OpenDown},
                                     {0, -1, &MazeCell::OpenLeft},
                                     {0, 1, &MazeCell::OpenRight}};

// What is needed to erase and redraw one moving sprite; Sprites[0] the player, [1..4] the ghosts.
struct SpriteSlot {
  int16_t OldX, OldY;  // top-left corner where it was drawn on the previous tick
  int16_t NewX, NewY;  // top-left corner where it is drawn on this tick
  int16_t SrcX, SrcY;  // top-left corner of its picture in the sprite sheet
  friend bool operator==(const SpriteSlot&, const SpriteSlot&) = default;
};

// Content codes of a maze cell.
constexpr int16_t CELL_WALL = -1;
constexpr int16_t CELL_EMPTY = 0;
constexpr int16_t CELL_DOT = 1;
constexpr int16_t CELL_POWER = 2;

extern GameInfo Game;
extern PlayerInfo Player;
extern PlayerInfo Players[2];
extern GhostInfo Ghosts[5];   // 1..4; [0] unused, so a ghost's number is its index
extern MazeCell Maze[MAZE_ROWS][MAZE_COLS];
extern SpriteSlot Sprites[5];

// Direction tables, indexed up, down, left, right (DIR_UP..DIR_RIGHT). Constants, not state: a move reads
// them from the first tick of the program on, whatever ran before it, and no reset can empty them.
// The unit step of a move; a move changes exactly one coordinate.
constexpr int16_t DirX[4] = {0, 0, -1, 1};
constexpr int16_t DirY[4] = {-1, 1, 0, 0};
// The change of Phase per pixel moved, and the opposite direction.
constexpr int16_t DirPhase[4] = {-1, 1, -1, 1};
constexpr int16_t Reverse[4] = {DIR_DOWN, DIR_UP, DIR_RIGHT, DIR_LEFT};
// Points for the 1st..4th ghost eaten after one power dot; [0] unused.
constexpr int32_t GhostPoints[5] = {0, 200, 400, 800, 1600};

// The window's controls, in the window's order (an earlier control lies on top of a later one).
// Created by Form_Load; the drawing, the game flow and the window's own routines use them.
struct FrmZampo {
  TimerId tmrReady;      // 500 ms: the ready sequence
  TimerId tmrQuibo;      // 100 ms: the credit line's colour
  TimerId tmrFlash;      // 500 ms: the blinking prompt
  SurfaceId pctBack;     // 32 x 192, never shown: six saved sprite backgrounds
  TimerId tmrKeyBoard;   // 10 ms: the game tick
  SurfaceId pctTiles;    // never shown: the sprite sheet, sized by its picture
  SurfaceId pctpicture;  // 448 x 495, never shown: the clean level picture
  SurfaceId pctStats;    // 448 x 32 at (0, 520): the status bar
  LabelId lblKeys;       // on pctStats: the key help line
  SurfaceId pctScreen;   // 448 x 495 at (0, 28): the play field, shown during a game
  LabelId lblPlayer;     // on pctScreen: "JOUEUR n" in a two-player game
  LabelId lblReady;      // on pctScreen: "PRET !"
  LabelId lblSpeed;
  LabelId lblPlayers;
  LabelId lblCoins;
  LabelId lblQuibo;
  LabelId lblTitle;
  LabelId lblInsert;
  LabelId Label3;        // "SCORE"
  LabelId lblHiscore;
  LabelId lblScore;
  LabelId Label1;        // "MEILLEUR SCORE"
  LabelId lblPause;      // on pctScreen: "PAUSE" while a game is held
  friend bool operator==(const FrmZampo&, const FrmZampo&) = default;
};
extern FrmZampo frmZampo;

// The window's own variables.
extern Flag FlashOn;         // flipped by the prompt's blink timer
extern int32_t ReadyTicks;   // ready-sequence timer ticks so far
// A game waits while its window is away (no focus, or minimised) and while the player pauses it: why it is
// held, and which of its timers the hold stopped. It goes on when neither reason holds it any more.
struct AwayHold {
  Flag Holding;              // a game is held, for either reason
  Flag ByFocus;              // the window is away
  Flag ByKey;                // the pause key held it, and has not let it go yet
  Flag Tick;                 // tmrKeyBoard ran when the hold began
  Flag Ready;                // tmrReady ran when the hold began
};
extern AwayHold Away;

// Returns every record above, the window's control handles among them, to the program-start state: all zero.
void ResetGameState();
