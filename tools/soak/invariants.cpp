#include <sstream>
#include <string>

#include "core/records.h"
#include "platform/platform.h"
#include "shared/maze_layout.h"
#include "tools/soak/soak.h"

namespace {

constexpr int FIELD_WIDTH = 448;  // the play field pctScreen
constexpr int FIELD_HEIGHT = 495;
constexpr int SPRITE_HALF = 16;

// One moving actor as the checks see it: the player or a ghost.
struct Actor {
  const char* name;
  int x, y, dir, phase, step;
  int expectedStep;
  bool onMaze;  // out of the house: it follows the corridors and its Phase follows its place
};

Actor PlayerActor() { return {"player", Player.X, Player.Y, Player.Dir, Player.Phase, Player.Step, Game.Speed, true}; }

Actor GhostActor(int i) {
  const GhostInfo& g = Ghosts[i];
  // Eyes move at double step until they are back through the door.
  const int expected = Game.Speed * (g.Out && g.Eaten ? 2 : 1);
  constexpr const char* NAMES[5] = {"", "ghost 1", "ghost 2", "ghost 3", "ghost 4"};
  return {NAMES[i], g.X, g.Y, g.Dir, g.Phase, g.Step, expected, g.Out != 0};
}

int Mod16(int v) { return ((v % TILE) + TILE) % TILE; }
bool Horizontal(int dir) { return dir == DIR_LEFT || dir == DIR_RIGHT; }
bool TileCentre(int v) { return Mod16(v - 8) == 0; }

// ---- The checks, one behaviour each; every one says what it found --------------------------------------

bool ActorsOnTheirGrid(std::ostream& why) {
  bool ok = true;
  for (int i = 0; i <= 4; ++i) {
    const Actor a = i == 0 ? PlayerActor() : GhostActor(i);
    if (a.step != a.expectedStep) {
      why << a.name << ": Step " << a.step << ", expected " << a.expectedStep << "; ";
      ok = false;
    } else if (a.step <= 0 || a.x % a.step != 0 || a.y % a.step != 0) {
      why << a.name << ": (" << a.x << ", " << a.y << ") is not a multiple of its step " << a.step << "; ";
      ok = false;
    }
    if (a.x - SPRITE_HALF < 0 || a.x + SPRITE_HALF > FIELD_WIDTH || a.y - SPRITE_HALF < 0 ||
        a.y + SPRITE_HALF > FIELD_HEIGHT) {
      why << a.name << ": (" << a.x << ", " << a.y << ") puts its sprite outside the play field; ";
      ok = false;
    }
    if (a.dir < 0 || a.dir > 3) {
      why << a.name << ": Dir " << a.dir << "; ";
      ok = false;
    }
  }
  return ok;
}

bool PhaseFollowsPlace(std::ostream& why) {
  bool ok = true;
  for (int i = 0; i <= 4; ++i) {
    const Actor a = i == 0 ? PlayerActor() : GhostActor(i);
    if (a.phase < 0 || a.phase > 15) {
      why << a.name << ": Phase " << a.phase << " outside 0..15; ";
      ok = false;
      continue;
    }
    // In the house a ghost ignores the maze and its Phase is never read.
    if (!a.onMaze || a.dir < 0 || a.dir > 3) continue;
    const int along = Horizontal(a.dir) ? a.x : a.y;
    const int across = Horizontal(a.dir) ? a.y : a.x;
    if (a.phase != Mod16(along - 8)) {
      why << a.name << ": Phase " << a.phase << " at (" << a.x << ", " << a.y << ") moving " << a.dir << ", expected "
          << Mod16(along - 8) << "; ";
      ok = false;
    }
    // Directions change only on tile centres, so the other coordinate stays on one.
    if (!TileCentre(across)) {
      why << a.name << ": (" << a.x << ", " << a.y << ") moving " << a.dir << " is off the centre line; ";
      ok = false;
    }
    // Its centre lies in one of the two open tiles it travels between.
    const int row = a.y / TILE, col = a.x / TILE;
    if (row >= 0 && row < MAZE_ROWS && col >= 0 && col < MAZE_COLS && Maze[row][col].Content == CELL_WALL) {
      why << a.name << ": (" << a.x << ", " << a.y << ") stands in the wall tile (" << row << ", " << col << "); ";
      ok = false;
    }
  }
  return ok;
}

bool DotsLeftIsTheBoard(std::ostream& why) {
  const int dots = CountDots();
  if (Player.DotsLeft == dots) return true;
  why << "DotsLeft " << Player.DotsLeft << " but the board holds " << dots;
  return false;
}

bool OnlyRoamingGhostsAreScared(std::ostream& why) {
  bool ok = true;
  const int longest = (1000 - 100 * Player.Level) / Game.Speed;
  for (int i = 1; i <= 4; ++i) {
    const GhostInfo& g = Ghosts[i];
    if (g.Scared < 0 || g.Scared > longest || (g.Scared > 0 && (!g.Out || g.Eaten))) {
      why << "ghost " << i << ": Scared " << g.Scared << " with Out " << g.Out << ", Eaten " << g.Eaten
          << " (the longest fright is " << longest << "); ";
      ok = false;
    }
  }
  return ok;
}

bool GhostsMoveTogetherWhenSlow(std::ostream& why) {
  // Every call of the ghosts' move flips all four and nothing else writes them.
  for (int i = 2; i <= 4; ++i) {
    if (Ghosts[i].SlowTick == Ghosts[1].SlowTick && (Ghosts[i].SlowTick == 0 || Ghosts[i].SlowTick == 1)) continue;
    why << "SlowTick " << Ghosts[1].SlowTick << " " << Ghosts[2].SlowTick << " " << Ghosts[3].SlowTick << " "
        << Ghosts[4].SlowTick;
    return false;
  }
  return true;
}

bool CountersInRange(std::ostream& why) {
  bool ok = true;
  if (Player.GhostChain < 0 || Player.GhostChain > 4) {
    why << "GhostChain " << Player.GhostChain << "; ";
    ok = false;
  }
  // Three at the start and one for each of the three score thresholds; the life in play is counted.
  if (Player.Lives < 1 || Player.Lives > 6) {
    why << "Lives " << Player.Lives << " for the player in play; ";
    ok = false;
  }
  if (Game.NumPlayers == 2 && (Players[1 - Game.CurPlayer].Lives < 0 || Players[1 - Game.CurPlayer].Lives > 6)) {
    why << "the waiting player has " << Players[1 - Game.CurPlayer].Lives << " lives; ";
    ok = false;
  }
  if (Player.Level < 1 || Player.Level > 8) {
    why << "Level " << Player.Level << "; ";
    ok = false;
  }
  if (Player.Score > Game.HiScore) {
    why << "Score " << Player.Score << " above HiScore " << Game.HiScore << "; ";
    ok = false;
  }
  return ok;
}

struct Invariant {
  const char* name;
  bool (*holds)(std::ostream& why);
};
constexpr Invariant INVARIANTS[] = {
    {"actors on their grid", ActorsOnTheirGrid},     {"Phase follows the place", PhaseFollowsPlace},
    {"DotsLeft is the board", DotsLeftIsTheBoard},   {"only roaming ghosts are scared", OnlyRoamingGhostsAreScared},
    {"SlowTick shared", GhostsMoveTogetherWhenSlow}, {"counters in range", CountersInRange},
};

}  // namespace

int CountDots() {
  int dots = 0;
  for (const auto& row : Maze)
    for (const MazeCell& cell : row) dots += cell.Content == CELL_DOT || cell.Content == CELL_POWER;
  return dots;
}

std::string CheckInvariants(bool checkTrace) {
  std::ostringstream failed;
  for (const Invariant& invariant : INVARIANTS) {
    std::ostringstream why;
    if (!invariant.holds(why)) failed << invariant.name << ": " << why.str() << "\n";
  }
  // Taking the sprites off where the next erase will take them off changes nothing for the game: that erase
  // then restores the same squares again.
  if (checkTrace && SurfaceVisible(frmZampo.pctScreen)) {
    std::string instrumentFault;
    if (const int differences = SpriteTraces(&instrumentFault); differences != 0)
      failed << "no sprite trace: " << differences << " play-field pixels differ from the board\n";
    failed << instrumentFault;
  }
  return failed.str();
}

std::string DescribeState() {
  std::ostringstream s;
  s << "Game: Speed " << Game.Speed << ", NumPlayers " << Game.NumPlayers << ", CurPlayer " << Game.CurPlayer
    << ", Modified " << Game.Modified << ", Coins " << Game.Coins << ", Playing " << Game.Playing << ", HiScore "
    << Game.HiScore << "\n";
  const PlayerInfo& p = Player;
  s << "Player: X " << p.X << ", Y " << p.Y << ", Dir " << p.Dir << ", Phase " << p.Phase << ", Step " << p.Step
    << ", Lives " << p.Lives << ", Level " << p.Level << ", Score " << p.Score << ", Ticks " << p.Ticks << ", DotsLeft "
    << p.DotsLeft << " (board " << CountDots() << "), GhostChain " << p.GhostChain << ", FruitShown " << p.FruitShown
    << ", FruitGone " << p.FruitGone << ", Dying " << p.Dying << ", AteDot " << p.AteDot << "\n";
  for (int i = 1; i <= 4; ++i) {
    const GhostInfo& g = Ghosts[i];
    s << "Ghost " << i << ": X " << g.X << ", Y " << g.Y << ", Dir " << g.Dir << ", Phase " << g.Phase << ", Step "
      << g.Step << ", Out " << g.Out << ", Eaten " << g.Eaten << ", Scared " << g.Scared << ", HouseTurns "
      << g.HouseTurns << ", SlowTick " << g.SlowTick << "\n";
  }
  for (int i = 0; i <= 4; ++i) {
    const SpriteSlot& sp = Sprites[i];
    s << "Sprites[" << i << "]: old (" << sp.OldX << ", " << sp.OldY << "), new (" << sp.NewX << ", " << sp.NewY
      << "), picture (" << sp.SrcX << ", " << sp.SrcY << ")\n";
  }
  return s.str();
}
