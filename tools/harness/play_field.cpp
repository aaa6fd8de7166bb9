#include "tools/harness/play_field.h"

#include "core/records.h"
#include "graphics/drawing.h"
#include "shared/maze_layout.h"
#include "shared/sheet_layout.h"

namespace {

// dst = (dst AND mask) OR picture over a w x h block, from the sheet's pixels: the masked drawing, done
// independently of the game's own transfers.
void Stamp(std::vector<uint32_t>& field, int fieldW, int fieldH, int x, int y, int size, int picX, int picY,
           int maskX, int maskY) {
  const uint32_t* sheet = SurfacePixels(frmZampo.pctTiles);
  const int sheetW = SurfaceWidth(frmZampo.pctTiles);
  for (int dy = 0; dy < size; ++dy) {
    for (int dx = 0; dx < size; ++dx) {
      if (x + dx >= fieldW || y + dy >= fieldH) continue;
      uint32_t& p = field[(y + dy) * fieldW + x + dx];
      p = (p & sheet[(maskY + dy) * sheetW + maskX + dx]) | sheet[(picY + dy) * sheetW + picX + dx];
    }
  }
}

}  // namespace

std::vector<uint32_t> ExpectedPlayField() {
  const int w = SurfaceWidth(frmZampo.pctpicture), h = SurfaceHeight(frmZampo.pctpicture);
  const uint32_t* clean = SurfacePixels(frmZampo.pctpicture);
  std::vector<uint32_t> field(clean, clean + w * h);
  for (int r = 1; r <= 29; ++r) {
    for (int c = 1; c <= 26; ++c) {
      const int16_t content = Maze[r][c].Content;
      if (content == CELL_DOT) Stamp(field, w, h, TILE * c, TILE * r, TILE, DOT_X, DOT_Y, DOT_X, DOT_MASK_Y);
      if (content == CELL_POWER) Stamp(field, w, h, TILE * c, TILE * r, TILE, POWER_X, DOT_Y, POWER_X, DOT_MASK_Y);
    }
  }
  if (Player.FruitShown && !Player.FruitGone) {
    const int fx = FruitCellX(Player.Level), fy = FruitCellY(Player.Level);
    Stamp(field, w, h, FRUIT_LEFT, FRUIT_TOP, CELL, fx, fy, fx + MASK_OFFSET, fy);
  }
  return field;
}

void EraseSpritesAtActors() {
  for (int16_t i = 4; i >= 1; --i)
    RestoreBackground(static_cast<int16_t>(Ghosts[i].X - 16), static_cast<int16_t>(Ghosts[i].Y - 16), i);
  RestoreBackground(static_cast<int16_t>(Player.X - 16), static_cast<int16_t>(Player.Y - 16), 0);
}

void EditActors(void (*edit)()) {
  EraseSpritesAtActors();
  edit();
  DrawSprite(static_cast<int16_t>(Player.X - 16), static_cast<int16_t>(Player.Y - 16), LIFE_ICON_X, LIFE_ICON_Y, 0);
  for (int16_t i = 1; i <= 4; ++i)
    DrawSprite(static_cast<int16_t>(Ghosts[i].X - 16), static_cast<int16_t>(Ghosts[i].Y - 16), GhostCellX(i),
               DirCellY(Ghosts[i].Dir), i);
}

int PlayFieldDifferences() {
  const std::vector<uint32_t> expected = ExpectedPlayField();
  const uint32_t* actual = SurfacePixels(frmZampo.pctScreen);
  int differences = 0;
  for (size_t i = 0; i < expected.size(); ++i) differences += actual[i] != expected[i];
  return differences;
}
