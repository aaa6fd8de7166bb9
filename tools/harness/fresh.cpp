#include "tools/harness/fresh.h"

#include "core/records.h"
#include "frontend/frm_zampo.h"
#include "graphics/assets.h"
#include "maze/maze.h"
#include "platform/headless/headless.h"

void StartFresh() {
  HeadlessReset();
  ResetGameState();
}

void StartWithWindow() {
  StartFresh();
  Form_Load();
}

void StartWithBoard() {
  StartWithWindow();
  SurfaceSetPicture(frmZampo.pctTiles, LoadGamePicture(Game.Modified ? SHEET_MODIFIED : SHEET_ORIGINAL), true);
  BuildMaze();
}
