#include "graphics/drawing.h"

#include "core/records.h"
#include "graphics/assets.h"
#include "shared/maze_layout.h"
#include "shared/sheet_layout.h"

namespace {

int16_t SlotTop(int16_t slot) { return static_cast<int16_t>(CELL * slot); }

}  // namespace

void DrawSprite(int16_t x, int16_t y, int16_t sheetX, int16_t sheetY, int16_t slot) {
  const Dc screen = SurfaceDc(frmZampo.pctScreen);
  const Dc tiles = SurfaceDc(frmZampo.pctTiles);

  // Save what lies under the sprite.
  BitBlt(SurfaceDc(frmZampo.pctBack), 0, SlotTop(slot), CELL, CELL, screen, x, y, SRCCOPY);

  // The mask: the player and the fruit carry theirs to the right; ghosts share their row's body mask,
  // eyes have their own.
  int16_t maskX = static_cast<int16_t>(sheetX + MASK_OFFSET);
  if (slot >= 1 && slot <= 4) maskX = Ghosts[slot].Eaten ? EYES_MASK_X : BODY_MASK_X;

  // Clear the sprite's shape, then paint it in.
  BitBlt(screen, x, y, CELL, CELL, tiles, maskX, sheetY, SRCAND);
  BitBlt(screen, x, y, CELL, CELL, tiles, sheetX, sheetY, SRCPAINT);
}

void DrawFruit() {
  DrawSprite(FRUIT_LEFT, FRUIT_TOP, FruitCellX(Player.Level), FruitCellY(Player.Level), FRUIT_SLOT);
}

void RestoreBackground(int16_t x, int16_t y, int16_t slot) {
  BitBlt(SurfaceDc(frmZampo.pctScreen), x, y, CELL, CELL, SurfaceDc(frmZampo.pctBack), 0, SlotTop(slot),
         SRCCOPY);
}

void EraseSprites() {
  // Reverse of the drawing order: where sprites overlap, each saved background holds the sprites drawn
  // before it, so the last restore leaves the play field as it was before any of them.
  for (int16_t slot = 4; slot >= 0; --slot) RestoreBackground(Sprites[slot].OldX, Sprites[slot].OldY, slot);
}

void DrawSprites() {
  // The flash counter runs on every drawn tick and is never reset.
  Player.FlashTick = static_cast<int16_t>((Player.FlashTick + 1) % 16);

  DrawSprite(Sprites[0].NewX, Sprites[0].NewY, Sprites[0].SrcX, Sprites[0].SrcY, 0);

  // The ghosts: frightened picture, flashing with its own while the fright runs out.
  const int16_t flashFrom = static_cast<int16_t>(200 / Game.Speed);
  for (int16_t i = 1; i <= 4; ++i) {
    const int16_t scared = Ghosts[i].Scared;
    if (scared > 0 && (scared >= flashFrom || Player.FlashTick > 7)) Sprites[i].SrcX = FRIGHT_X;
    DrawSprite(Sprites[i].NewX, Sprites[i].NewY, Sprites[i].SrcX, Sprites[i].SrcY, i);
  }
}

void DrawLevel() {
  // The theme's picture becomes the play field and its clean copy.
  const PictureId level = LoadGamePicture(Game.Modified ? LEVEL_MODIFIED : LEVEL_ORIGINAL);
  SurfaceSetPicture(frmZampo.pctScreen, level);
  SurfaceSetPicture(frmZampo.pctpicture, level);

  // The dots of this board, stamped through their masks; nothing is saved under them.
  const Dc screen = SurfaceDc(frmZampo.pctScreen);
  const Dc tiles = SurfaceDc(frmZampo.pctTiles);
  for (int row = 1; row <= 29; ++row) {
    for (int col = 1; col <= 26; ++col) {
      const int16_t content = Maze[row][col].Content;
      if (content != CELL_DOT && content != CELL_POWER) continue;
      const int16_t cellX = content == CELL_DOT ? DOT_X : POWER_X;
      BitBlt(screen, TILE * col, TILE * row, TILE, TILE, tiles, cellX, DOT_MASK_Y, SRCAND);
      BitBlt(screen, TILE * col, TILE * row, TILE, TILE, tiles, cellX, DOT_Y, SRCPAINT);
    }
  }
}

void DrawStatusBar() {
  const Dc stats = SurfaceDc(frmZampo.pctStats);
  const Dc tiles = SurfaceDc(frmZampo.pctTiles);

  SurfaceClear(frmZampo.pctStats);

  // Spare lives from the left; the life in play is not shown.
  for (int k = 1; k <= Player.Lives - 1; ++k)
    BitBlt(stats, CELL * (k - 1), 0, CELL, CELL, tiles, LIFE_ICON_X, LIFE_ICON_Y, SRCCOPY);

  // The fruits of the levels reached, level 1's at the right edge.
  for (int level = 1; level <= Player.Level; ++level)
    BitBlt(stats, 416 - CELL * (level - 1), 0, CELL, CELL, tiles, FruitCellX(level), FruitCellY(level), SRCCOPY);

  // The bar reaches the screen at once.
  SurfaceRefresh(frmZampo.pctStats);
}
