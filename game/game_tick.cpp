#include "game/game_tick.h"

#include "actors/contacts.h"
#include "actors/ghosts.h"
#include "actors/player.h"
#include "game/game_flow.h"
#include "core/records.h"
#include "graphics/drawing.h"
#include "shared/maze_layout.h"

namespace {

// The eaten dot's tile, from the clean picture. The player stood on a tile centre when it ate, so this square
// is exactly the tile ahead of its old place.
void WipeEatenDot() {
  if (!Player.AteDot) return;
  const int x = Sprites[0].OldX + DirX[Player.Dir] * TILE + 8;
  const int y = Sprites[0].OldY + DirY[Player.Dir] * TILE + 8;
  BitBlt(SurfaceDc(frmZampo.pctScreen), x, y, TILE, TILE, SurfaceDc(frmZampo.pctpicture), x, y, SRCCOPY);
}

}  // namespace

void tmrKeyBoard_Timer() {
  // Everything moves and meets before anything is drawn.
  MovePlayer();
  MoveGhosts();
  CheckContacts();

  // Last tick's sprites off the play field.
  EraseSprites();

  // The fruit's wipe: its time is up, or it was shown and has been eaten. Ticks before this tick's count.
  const int32_t showAt = 4000 / Game.Speed;
  const int32_t wipeAt = 5000 / Game.Speed;
  if (Player.Ticks == wipeAt || (Player.Ticks >= showAt && !Player.FruitShown && !Player.FruitGone)) {
    RestoreBackground(FRUIT_LEFT, FRUIT_TOP, FRUIT_SLOT);
    Player.FruitGone = true;
  }

  // The tick is counted between the fruit's wipe, which reads the count before it, and the fruit's coming,
  // which reads the count after it.
  Player.Ticks += 1;

  // A caught player: no sprite is drawn, the game flow takes over. A dot eaten on this very tick is
  // wiped all the same, or the board would go on showing a dot that is no longer there.
  if (Player.Dying) {
    WipeEatenDot();
    ZampoDied();
    return;
  }

  // A cleared board: the level advance redraws everything.
  if (Player.DotsLeft < 1) {
    AdvanceLevel();
    return;
  }

  // The dot eaten on this tick goes from the play field before the sprites are drawn over it.
  WipeEatenDot();

  // The fruit appears, between erase and draw, so its saved background holds no sprite.
  if (Player.Ticks == showAt) {
    DrawFruit();
    Player.FruitShown = true;
    Player.FruitGone = false;
  }

  // Draw the sprites and bring the play field to the screen.
  DrawSprites();
  SurfaceRefresh(frmZampo.pctScreen);
}
