// The sprite-trace check: once the sprites are taken off where the next erase takes them off, the play field
// must be exactly the board (tools/harness/play_field.h). Working the board's picture out afresh for every tick
// costs some twenty game ticks under AddressSanitizer; here it is kept, and remade only when what it shows
// changes, and the play field is compared with it as one block of memory.
#include <cstring>
#include <vector>

#include "core/records.h"
#include "shared/maze_layout.h"
#include "tools/harness/play_field.h"
#include "tools/soak/soak.h"

namespace {

constexpr int VERIFY_EVERY = 1024;  // the kept picture is checked against a fresh one this often

// What the board's picture is made of: the clean level picture, the sheet that stamps the dots, the board's
// dots, and the fruit when it is shown.
struct BoardKey {
  PictureId level = 0, sheet = 0;
  bool fruit = false;
  int16_t fruitLevel = 0;
  int16_t content[MAZE_ROWS][MAZE_COLS] = {};
};

struct KeptBoard {
  bool valid = false;
  BoardKey key;
  std::vector<uint32_t> field;
  int64_t checks = 0;
};
KeptBoard kept;

BoardKey KeyNow() {
  BoardKey k;
  k.level = SurfaceGetPicture(frmZampo.pctpicture);
  k.sheet = SurfaceGetPicture(frmZampo.pctTiles);
  k.fruit = Player.FruitShown && !Player.FruitGone;
  k.fruitLevel = k.fruit ? Player.Level : 0;
  for (int r = 0; r < MAZE_ROWS; ++r)
    for (int c = 0; c < MAZE_COLS; ++c) k.content[r][c] = Maze[r][c].Content;
  return k;
}

// A dot eaten empties one tile, which then shows the clean picture. Any other change (a new board, another
// player's board, the fruit) remakes the whole picture. False when the change is not only eaten dots.
bool WipeEatenTiles(const BoardKey& now) {
  const BoardKey& was = kept.key;
  if (now.level != was.level || now.sheet != was.sheet || now.fruit != was.fruit || now.fruitLevel != was.fruitLevel)
    return false;
  const int width = SurfaceWidth(frmZampo.pctpicture), height = SurfaceHeight(frmZampo.pctpicture);
  const uint32_t* clean = SurfacePixels(frmZampo.pctpicture);
  for (int r = 0; r < MAZE_ROWS; ++r) {
    for (int c = 0; c < MAZE_COLS; ++c) {
      if (now.content[r][c] == was.content[r][c]) continue;
      const bool eaten =
          now.content[r][c] == CELL_EMPTY && (was.content[r][c] == CELL_DOT || was.content[r][c] == CELL_POWER);
      if (!eaten) return false;
      for (int y = TILE * r; y < TILE * (r + 1) && y < height; ++y)
        for (int x = TILE * c; x < TILE * (c + 1) && x < width; ++x)
          kept.field[size_t(y) * width + x] = clean[size_t(y) * width + x];
    }
  }
  return true;
}

}  // namespace

int SpriteTraces(std::string* instrumentFault) {
  EraseSpritesAtActors();

  const BoardKey now = KeyNow();
  if (!kept.valid || !WipeEatenTiles(now)) kept.field = ExpectedPlayField();
  kept.key = now;
  kept.valid = true;

  // The kept picture against a fresh one now and then: a fault of this shortcut must not pass for the game's.
  if (++kept.checks % VERIFY_EVERY == 0 && kept.field != ExpectedPlayField())
    *instrumentFault = "the soak's kept board picture differs from the board: a fault of the soak itself\n";

  const bool sameSize = SurfaceWidth(frmZampo.pctScreen) == SurfaceWidth(frmZampo.pctpicture) &&
                        SurfaceHeight(frmZampo.pctScreen) == SurfaceHeight(frmZampo.pctpicture);
  if (sameSize &&
      std::memcmp(SurfacePixels(frmZampo.pctScreen), kept.field.data(), kept.field.size() * sizeof(uint32_t)) == 0)
    return 0;
  const int differences = PlayFieldDifferences();
  if (differences == 0 && sameSize)
    *instrumentFault = "the soak's kept board picture differs from the board: a fault of the soak itself\n";
  return differences;
}
