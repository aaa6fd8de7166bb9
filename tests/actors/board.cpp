#include "tests/actors/board.h"

#include "actors/ghosts.h"
#include "actors/player.h"
#include "core/records.h"
#include "platform/headless/headless.h"
#include "tools/harness/fresh.h"

void SetUpBoard(int16_t speed) {
  StartWithBoard();
  Game.Speed = speed;
  Player.Level = 1;
  PlayerStartState();
  for (int16_t i = 1; i <= 4; ++i) GhostStartState(i);
  HeadlessClearSounds();
}

void PlacePlayer(int row, int col, int16_t dir) {
  Player.X = Centre(col);
  Player.Y = Centre(row);
  Player.Dir = dir;
  Player.Phase = 0;
}

void PlaceGhost(int16_t i, int row, int col, int16_t dir) {
  GhostInfo& ghost = Ghosts[i];
  ghost.Out = true;
  ghost.Eaten = false;
  ghost.Scared = 0;
  ghost.X = Centre(col);
  ghost.Y = Centre(row);
  ghost.Dir = dir;
  ghost.Phase = 0;
  ghost.Step = Game.Speed;
}

std::vector<Heard> SoundsHeard() {
  std::vector<Heard> heard;
  for (const SoundCall& call : HeadlessSounds()) {
    std::string name = call.path.substr(call.path.find_last_of('/') + 1);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0) name.resize(name.size() - 4);
    heard.push_back({name, call.mode});
  }
  return heard;
}
