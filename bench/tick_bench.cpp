// The cost of one game tick on a board in play: the logic alone (MovePlayer, MoveGhosts, CheckContacts),
// the whole tick with its erase and draw, and the refresh that brings the tick's changes to the window image.
//
// The board is kept in play: keys change every few ticks from a fixed script, the ghosts are frightened
// now and then, a caught player is put back at the start, and an emptied board is refilled.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "actors/contacts.h"
#include "actors/ghosts.h"
#include "actors/player.h"
#include "game/game_flow.h"
#include "game/game_tick.h"
#include "core/records.h"
#include "graphics/drawing.h"
#include "maze/maze.h"
#include "platform/headless/headless.h"
#include "tools/harness/fresh.h"

namespace {

const int16_t KEYS[4] = {VK_UP, VK_LEFT, VK_DOWN, VK_RIGHT};

struct Script {
  uint32_t seed = 7;
  int16_t held = VK_LEFT;
  int holdFor = 0;
  int64_t tick = 0;
};

// The scripted player and the occasional fright, before each tick.
void BeforeTick(Script& s) {
  if (--s.holdFor <= 0) {
    s.seed = s.seed * 1103515245u + 12345u;
    HeadlessSetKey(s.held, false);
    s.held = KEYS[(s.seed >> 16) % 4];
    HeadlessSetKey(s.held, true);
    s.holdFor = 10 + static_cast<int>((s.seed >> 8) % 50);
  }
  if (++s.tick % 1200 == 600)
    for (int i = 1; i <= 4; ++i)
      if (Ghosts[i].Out && !Ghosts[i].Eaten) Ghosts[i].Scared = 400;
  HeadlessClearSounds();
}

// A game in play: window, board, actors, the tick running.
void StartBoard() {
  StartWithWindow();
  HeadlessKeyDown('I');
  HeadlessKeyDown('1');
  HeadlessAdvance(4'500'000);  // the ready sequence
}

void RefillIfEmpty() {
  if (Player.DotsLeft > 20) return;
  for (int r = 0; r < 31; ++r)
    for (int c = 0; c < 28; ++c)
      if (MazeRows[r][c] == '.' || MazeRows[r][c] == 'o') Maze[r][c].Content = MazeRows[r][c] == '.' ? 1 : 2;
  Player.DotsLeft = 244;
}

void BM_Logic(benchmark::State& state) {
  StartBoard();
  Script script;
  for (auto _ : state) {
    BeforeTick(script);
    MovePlayer();
    MoveGhosts();
    CheckContacts();
    if (Player.Dying) {
      Player.Dying = false;
      PlayerStartState();
      for (int16_t i = 1; i <= 4; ++i) GhostStartState(i);
    }
    RefillIfEmpty();
  }
  state.counters["score"] = Player.Score;
}
BENCHMARK(BM_Logic)->Iterations(20000)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Tick(benchmark::State& state) {
  StartBoard();
  Script script;
  for (auto _ : state) {
    BeforeTick(script);
    Player.Lives = 3;  // the board stays in play: no game over
    tmrKeyBoard_Timer();
    if (!TimerEnabled(frmZampo.tmrKeyBoard)) {
      // A lost life or a new level: skip the ready sequence.
      state.PauseTiming();
      TimerEnable(frmZampo.tmrReady, false);
      ReadyTicks = 0;
      TimerEnable(frmZampo.tmrKeyBoard, true);
      state.ResumeTiming();
    }
  }
  state.counters["score"] = Player.Score;
}
BENCHMARK(BM_Tick)->Iterations(20000)->Repetitions(5)->ReportAggregatesOnly(true);

// The window image brought up to date after a tick's drawing, as the tick's refresh does.
void BM_Refresh(benchmark::State& state) {
  StartBoard();
  Script script;
  for (auto _ : state) {
    state.PauseTiming();
    BeforeTick(script);
    Player.Lives = 3;
    MovePlayer();
    MoveGhosts();
    CheckContacts();
    Player.Dying = false;
    EraseSprites();
    DrawSprites();
    RefillIfEmpty();
    state.ResumeTiming();
    SurfaceRefresh(frmZampo.pctScreen);
  }
}
BENCHMARK(BM_Refresh)->Iterations(20000)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
