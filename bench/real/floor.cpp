// bench_real_floor SECONDS LOG [--idle] [--scale K] [--fullscreen] [--pixel-perfect]
//
// The floor under the game's figures: the least a program can do that keeps the same pace and shows the
// same kind of change. A bare SDL window of the game's size ticks at 100 Hz and on every tick shows
// sixteen 32 x 32 rectangles through SDL's native X11 framebuffer (no GL, no renderer), or with --idle
// shows nothing at all. It waits as the game's backend does: SDL's event wait for the whole milliseconds,
// clock_nanosleep for the rest. It records its ticks and presents in a log of the same form as
// zampo_timed's, and ends after SECONDS or on Esc. With --scale K its window and its blocks are K times
// the size, as the game's are at scale K; with --fullscreen it takes the whole screen and its blocks are
// enlarged as the game's picture is there: filling the screen's height (each block a pixel wider and
// higher, as the filter's blends reach one pixel beyond a changed rectangle), or with --pixel-perfect at
// the largest whole scale at which the game's window fits; centred either way.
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

constexpr int WINDOW_W = 448, WINDOW_H = 553;  // the game's window at scale 1
constexpr int BLOCKS = 16, BLOCK = 32;
constexpr int64_t PERIOD_NS = 10000000;

benchreal::Log gLog;

struct Layout {
  int scale = 1, left = 0, top = 0;
  double ratio = 1;  // screen pixels per game pixel: the scale, or the filled full screen's fraction
  int block = BLOCK;  // a block's side on the screen
} gLayout;

bool HandleEvent(const SDL_Event& e) {  // false: end
  if (e.type == SDL_QUIT) return false;
  return !(e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE);
}

// Sixteen blocks spread over the play field's area, each repainted in a new colour every tick.
void PaintBlocks(SDL_Surface* s, int64_t tick, SDL_Rect* rects) {
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  const double k = gLayout.ratio;
  const int size = gLayout.block;
  for (int i = 0; i < BLOCKS; ++i) {
    const int x = gLayout.left + int((16 + (i % 4) * 104) * k), y = gLayout.top + int((60 + (i / 4) * 110) * k);
    rects[i] = {x, y, size, size};
    const Uint32 colour = SDL_MapRGB(s->format, Uint8(tick * 3 + i * 40), Uint8(tick * 5), Uint8(255 - i * 12));
    for (int row = 0; row < size; ++row) {
      Uint32* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + (y + row) * s->pitch) + x;
      std::fill(p, p + size, colour);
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
  bool idle = false, fullScreen = false, pixelPerfect = false;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--idle") == 0) idle = true;
    if (std::strcmp(argv[i], "--fullscreen") == 0) fullScreen = true;
    if (std::strcmp(argv[i], "--pixel-perfect") == 0) pixelPerfect = true;
    if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) gLayout.scale = std::max(1, std::atoi(argv[++i]));
  }

  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow(
      "floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WINDOW_W * gLayout.scale, WINDOW_H * gLayout.scale,
      SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_HIDDEN |
          (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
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
  if (fullScreen) {
    // The window manager gives the full screen a moment after the window shows: wait for its size.
    for (int i = 0; i < 200 && (surface->w < WINDOW_W * 2 || surface->h <= WINDOW_H); ++i) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
      }
      SDL_Delay(10);
      surface = SDL_GetWindowSurface(window);
      if (surface == nullptr) break;
    }
    if (surface == nullptr) {
      std::fprintf(stderr, "floor: %s\n", SDL_GetError());
      return 1;
    }
    gLayout.scale = std::max(1, std::min(surface->w / WINDOW_W, surface->h / WINDOW_H));
    gLayout.ratio = gLayout.scale;
    gLayout.block = BLOCK * gLayout.scale;
    if (!pixelPerfect) {
      gLayout.ratio = std::max(1.0, std::min(double(surface->w) / WINDOW_W, double(surface->h) / WINDOW_H));
      gLayout.block = std::min(int(BLOCK * gLayout.ratio) + 2, surface->h);
    }
    gLayout.left = (surface->w - int(WINDOW_W * gLayout.ratio)) / 2;
    gLayout.top = (surface->h - int(WINDOW_H * gLayout.ratio)) / 2;
  } else {
    gLayout.ratio = gLayout.scale;
    gLayout.block = BLOCK * gLayout.scale;
  }
  SDL_FillRect(surface, nullptr, 0);
  SDL_UpdateWindowSurface(window);
  gLog.Add({EventKind::Mark, int32_t(MarkKind::FirstPresent), NowNs(), 0, 0, 0, 0});

  SDL_Rect rects[BLOCKS];
  const int64_t startNs = NowNs();
  gLog.Add({EventKind::Enable, 10, startNs, 0, 0, 0, 0});
  bool going = true;
  for (int64_t tick = 1; going; ++tick) {
    const int64_t due = startNs + tick * PERIOD_NS;
    while (going && NowNs() < due) going = WaitUntil(due);
    SDL_Event e;
    while (going && SDL_PollEvent(&e)) going = HandleEvent(e);
    if (!going) break;

    const int64_t fired = NowNs(), firedCpu = benchreal::ThreadCpuNs();
    if (!idle) {
      surface = SDL_GetWindowSurface(window);  // as the game's present does: a new one after a resize
      if (surface == nullptr) break;
      PaintBlocks(surface, tick, rects);
      const int64_t presentStart = NowNs(), presentCpu = benchreal::ThreadCpuNs();
      SDL_UpdateWindowSurfaceRects(window, rects, BLOCKS);
      const int64_t presentEnd = NowNs();
      const int side = gLayout.block;
      gLog.Add({EventKind::Present, BLOCKS, presentStart, presentEnd - presentStart, BLOCKS * side * side, 0,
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
