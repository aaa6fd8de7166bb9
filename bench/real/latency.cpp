// The input-latency probe of zampo_latency, the game's own program linked again with a few calls diverted
// through here (--wrap), as zampo_timed is. It follows each arrow key press from the moment SDL stamped its
// event to the first present of the play field after the game tick that steered with it:
//
//   SDL_PollEvent, SDL_WaitEventTimeout  an arrow's key-down (no repeat) as the loop takes it: its SDL time
//   PollKey                              the tick reads the arrow: the press reaches the Zampo
//   TimerEnable                          the tick stopped (ready sequence, game over): a press made while
//                                        it is stopped, or waiting when it stops, is not input latency but
//                                        the game's pause, and is left out
//   SurfaceRefresh, SDL_UpdateWindowSurfaceRects
//                                        the play field's refresh sent to the X server after that read
//   tmrKeyBoard_Timer                    the tick: a press it read counts once the tick is over, unless the
//                                        tick caught the Zampo or cleared the board (it stopped the tick,
//                                        after the catch's sound held the program): that press never steers
//
// Written when the program ends to $ZAMPO_LATENCY_LOG, one line per press: the latency from SDL's event time
// in milliseconds (SDL's own clock: whole milliseconds), and from the moment the loop took the event in
// microseconds; then a line with the presses left out.
#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/records.h"
#include "platform/platform.h"

extern "C" {
int __real_SDL_PollEvent(SDL_Event* e);
int __real_SDL_WaitEventTimeout(SDL_Event* e, int timeout);
int __real_SDL_UpdateWindowSurfaceRects(SDL_Window* w, const SDL_Rect* rects, int n);
// The game's own calls, by their mangled names: PollKey(int16_t), TimerEnable(TimerId, bool),
// SurfaceRefresh(SurfaceId).
int16_t __real__Z7PollKeys(int16_t vk);
void __real__Z11TimerEnableib(TimerId timer, bool enabled);
void __real__Z14SurfaceRefreshi(SurfaceId s);
void __real__Z17tmrKeyBoard_Timerv();
}

namespace {

int64_t NowUs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

struct Press {
  Uint32 sdlMs = 0;     // SDL's time of the event
  int64_t takenUs = 0;  // when the loop took it
  int stops = 0;        // tick stops when it was taken
  bool read = false;    // the tick has read it
  bool shown = false;   // the play field's refresh after the read went out
  int ms = 0;           // then: the latency from SDL's time
  int64_t us = 0;       // and from the take
};

struct Latency {
  Press pending[4];           // per arrow, the last press not yet presented
  bool waiting[4] = {};
  int stops = 0;              // the tick stopped so many times so far
  bool inFieldRefresh = false;
  std::vector<std::pair<int, int64_t>> results;  // ms from SDL's time, us from the take
  int leftOut = 0;
  ~Latency() {
    const char* path = std::getenv("ZAMPO_LATENCY_LOG");
    FILE* f = std::fopen(path && *path ? path : "zampo_latency.log", "w");
    if (f == nullptr) return;
    for (const auto& [ms, us] : results) std::fprintf(f, "%d %lld\n", ms, static_cast<long long>(us));
    std::fprintf(f, "left-out %d\n", leftOut);
    std::fclose(f);
  }
};
Latency gLatency;

int ArrowOf(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LEFT: return 0;
    case SDLK_UP: return 1;
    case SDLK_RIGHT: return 2;
    case SDLK_DOWN: return 3;
    default: return -1;
  }
}

int ArrowOfVk(int16_t vk) { return vk >= VK_LEFT && vk <= VK_DOWN ? vk - VK_LEFT : -1; }

void Took(int got, const SDL_Event* e) {
  if (got == 0 || e == nullptr || e->type != SDL_KEYDOWN || e->key.repeat != 0) return;
  const int a = ArrowOf(e->key.keysym.sym);
  if (a < 0) return;
  if (gLatency.waiting[a]) ++gLatency.leftOut;  // pressed again before the first one showed
  gLatency.waiting[a] = false;
  // Between games and in a ready sequence no tick reads the keys: a press then waits for the game.
  if (!TimerEnabled(frmZampo.tmrKeyBoard)) {
    ++gLatency.leftOut;
    return;
  }
  gLatency.pending[a] = Press{e->key.timestamp, NowUs(), gLatency.stops};
  gLatency.waiting[a] = true;
}

}  // namespace

extern "C" {
int __wrap_SDL_PollEvent(SDL_Event* e) {
  const int got = __real_SDL_PollEvent(e);
  Took(got, e);
  return got;
}

int __wrap_SDL_WaitEventTimeout(SDL_Event* e, int timeout) {
  const int got = __real_SDL_WaitEventTimeout(e, timeout);
  Took(got, e);
  return got;
}

int __wrap_SDL_UpdateWindowSurfaceRects(SDL_Window* w, const SDL_Rect* rects, int n) {
  const int result = __real_SDL_UpdateWindowSurfaceRects(w, rects, n);
  if (!gLatency.inFieldRefresh) return result;
  const Uint32 sdlNow = SDL_GetTicks();
  const int64_t now = NowUs();
  for (int a = 0; a < 4; ++a) {
    Press& p = gLatency.pending[a];
    if (!gLatency.waiting[a] || !p.read || p.shown) continue;
    p.shown = true;
    p.ms = int(sdlNow - p.sdlMs);
    p.us = now - p.takenUs;
  }
  return result;
}

int16_t __wrap__Z7PollKeys(int16_t vk) {
  const int16_t state = __real__Z7PollKeys(vk);
  const int a = ArrowOfVk(vk);
  if (a >= 0 && state != 0 && gLatency.waiting[a] && !gLatency.pending[a].read) {
    if (gLatency.pending[a].stops != gLatency.stops) {
      gLatency.waiting[a] = false;  // it waited through a pause of the game
      ++gLatency.leftOut;
    } else {
      gLatency.pending[a].read = true;
    }
  }
  return state;
}

void __wrap__Z11TimerEnableib(TimerId timer, bool enabled) {
  if (timer == frmZampo.tmrKeyBoard && !enabled && TimerEnabled(timer)) ++gLatency.stops;
  __real__Z11TimerEnableib(timer, enabled);
}

void __wrap__Z17tmrKeyBoard_Timerv() {
  const int stops = gLatency.stops;
  __real__Z17tmrKeyBoard_Timerv();
  for (int a = 0; a < 4; ++a) {
    Press& p = gLatency.pending[a];
    if (!gLatency.waiting[a] || !p.shown) continue;
    gLatency.waiting[a] = false;
    if (gLatency.stops == stops) {
      gLatency.results.push_back({p.ms, p.us});
    } else {
      ++gLatency.leftOut;
    }
  }
}

void __wrap__Z14SurfaceRefreshi(SurfaceId s) {
  gLatency.inFieldRefresh = s == frmZampo.pctScreen;
  __real__Z14SurfaceRefreshi(s);
  gLatency.inFieldRefresh = false;
}
}  // extern "C"
