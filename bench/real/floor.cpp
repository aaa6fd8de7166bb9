// bench_real_floor SECONDS LOG [--idle]
//
// The floor under the game's figures: the least a program can do that keeps the same pace and shows the
// same kind of change. A bare SDL window of the game's size ticks at 100 Hz and on every tick shows
// sixteen 32 x 32 rectangles through SDL's native X11 framebuffer (no GL, no renderer), or with --idle
// shows nothing at all. It waits as the game's backend does: SDL's event wait for the whole milliseconds,
// clock_nanosleep for the rest. It records its ticks and presents in a log of the same form as
// zampo_timed's, and ends after SECONDS or on Esc.
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/real/timing_log.h"

using benchreal::EventKind;
using benchreal::MarkKind;
using benchreal::NowNs;

namespace {

constexpr int kWidth = 448, kHeight = 553;  // the game's window
constexpr int kBlocks = 16, kBlock = 32;
constexpr int64_t kPeriodNs = 10000000;

benchreal::Log gLog;

bool HandleEvent(const SDL_Event& e) {  // false: end
  if (e.type == SDL_QUIT) return false;
  return !(e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE);
}

// Sixteen blocks spread over the play field's area, each repainted in a new colour every tick.
void PaintBlocks(SDL_Surface* s, int64_t tick, SDL_Rect* rects) {
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  for (int i = 0; i < kBlocks; ++i) {
    const int x = 16 + (i % 4) * 104, y = 60 + (i / 4) * 110;
    rects[i] = {x, y, kBlock, kBlock};
    const Uint32 colour = SDL_MapRGB(s->format, Uint8(tick * 3 + i * 40), Uint8(tick * 5), Uint8(255 - i * 12));
    for (int row = 0; row < kBlock; ++row) {
      Uint32* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + (y + row) * s->pitch) + x;
      std::fill(p, p + kBlock, colour);
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

// Until the deadline or an event: false when the program is to end.
bool WaitUntil(int64_t dueNs) {
  const int64_t left = dueNs - NowNs();
  if (left <= 0) return true;
  if (left >= 1000000) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, int(std::min<int64_t>(left / 1000000, 1000)))) return HandleEvent(e);
    if (dueNs - NowNs() >= 1000000) return true;  // woken early: the caller waits again
  }
  timespec until{time_t(dueNs / 1000000000), long(dueNs % 1000000000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SECONDS LOG [--idle]\n", argv[0]);
    return 2;
  }
  gLog.launchNs = benchreal::LaunchNsFromEnvironment();
  gLog.Add({EventKind::Mark, int32_t(MarkKind::ProcessStart), NowNs(), 0, 0, 0, 0});
  const int64_t runNs = int64_t(std::atof(argv[1]) * 1e9);
  const char* logPath = argv[2];
  const bool idle = argc > 3 && std::strcmp(argv[3], "--idle") == 0;

  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                        SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_ShowWindow(window);
  gLog.Add({EventKind::Mark, int32_t(MarkKind::WindowShown), NowNs(), 0, 0, 0, 0});
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_FillRect(surface, nullptr, 0);
  SDL_UpdateWindowSurface(window);
  gLog.Add({EventKind::Mark, int32_t(MarkKind::FirstPresent), NowNs(), 0, 0, 0, 0});

  SDL_Rect rects[kBlocks];
  const int64_t startNs = NowNs();
  gLog.Add({EventKind::Enable, 10, startNs, 0, 0, 0, 0});
  bool going = true;
  for (int64_t tick = 1; going; ++tick) {
    const int64_t due = startNs + tick * kPeriodNs;
    while (going && NowNs() < due) going = WaitUntil(due);
    SDL_Event e;
    while (going && SDL_PollEvent(&e)) going = HandleEvent(e);
    if (!going) break;

    const int64_t fired = NowNs(), firedCpu = benchreal::ThreadCpuNs();
    if (!idle) {
      PaintBlocks(surface, tick, rects);
      const int64_t presentStart = NowNs(), presentCpu = benchreal::ThreadCpuNs();
      SDL_UpdateWindowSurfaceRects(window, rects, kBlocks);
      const int64_t presentEnd = NowNs();
      gLog.Add({EventKind::Present, kBlocks, presentStart, presentEnd - presentStart, kBlocks * kBlock * kBlock, 0,
                benchreal::ThreadCpuNs() - presentCpu});
    }
    gLog.Add({EventKind::Tick, 10, fired, NowNs() - fired, 0, 0, benchreal::ThreadCpuNs() - firedCpu});
    if (fired - startNs >= runNs) going = false;
  }

  SDL_DestroyWindow(window);
  SDL_Quit();
  if (!gLog.Write(logPath, benchreal::PeakRssKb())) {
    std::fprintf(stderr, "floor: cannot write %s\n", logPath);
    return 1;
  }
  return 0;
}
