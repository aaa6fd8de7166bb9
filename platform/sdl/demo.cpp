// platform_demo [seconds] [--attract] [--xpid PID]
//
// Opens the window with a few labels and runs a 10 ms timer that moves sixteen 32 x 32 blocks over a
// play field and refreshes it, as the game tick does. At the end it prints the tick period, the lateness
// against the ideal schedule, the CPU used by the program (and by the X server, given its pid), and the
// composition cost per tick. --attract keeps the play field hidden, to look at the window's own labels.
// Keys: Esc ends it; S and A play a sound (see KeyDown).
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/common/toolkit.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr int BLOCKS = 16;

struct DemoState {
  SurfaceId screen = 0, clean = 0, stats = 0;
  SurfaceId blocks[BLOCKS] = {};
  int x[BLOCKS] = {}, y[BLOCKS] = {}, dx[BLOCKS] = {}, dy[BLOCKS] = {};
  LabelId ticks = 0;
  TimerId timer = 0;
  std::vector<int64_t> tickUs;
  std::vector<int64_t> refreshComposeNs;  // composing time of each tick's refresh of the play field
  int64_t runUs = 10000000;
  int64_t composeNsAtStart = 0;
  int64_t composeRectsAtStart = 0;
} gDemo;

void Tick() {
  const int64_t now = platform::SdlNowUs();
  if (gDemo.tickUs.empty()) {
    gDemo.composeNsAtStart = platform::gToolkit.stats.nanoseconds;
    gDemo.composeRectsAtStart = platform::gToolkit.stats.rects;
  }
  gDemo.tickUs.push_back(now);
  for (int i = 0; i < BLOCKS; ++i) {
    BitBlt(gDemo.screen, gDemo.x[i], gDemo.y[i], 32, 32, gDemo.clean, gDemo.x[i], gDemo.y[i], SRCCOPY);
    if (gDemo.x[i] + gDemo.dx[i] < 0 || gDemo.x[i] + gDemo.dx[i] > 448 - 32) gDemo.dx[i] = -gDemo.dx[i];
    if (gDemo.y[i] + gDemo.dy[i] < 0 || gDemo.y[i] + gDemo.dy[i] > 495 - 32) gDemo.dy[i] = -gDemo.dy[i];
    gDemo.x[i] += gDemo.dx[i];
    gDemo.y[i] += gDemo.dy[i];
    BitBlt(gDemo.screen, gDemo.x[i], gDemo.y[i], 32, 32, gDemo.blocks[i], 0, 0, SRCCOPY);
  }
  const int64_t composedBefore = platform::gToolkit.stats.nanoseconds;
  SurfaceRefresh(gDemo.screen);
  gDemo.refreshComposeNs.push_back(platform::gToolkit.stats.nanoseconds - composedBefore);
  if (gDemo.tickUs.size() % 100 == 0) LabelSetText(gDemo.ticks, std::to_string(gDemo.tickUs.size()));
  if (now - gDemo.tickUs.front() >= gDemo.runUs) WindowUnload();
}

// Esc ends the demo; S plays "Fruiteat.wav" from the program's folder to its end (the default sound if it
// is missing), A the same without waiting: each prints how long the call held the thread.
void KeyDown(int16_t key, int16_t shift) {
  std::printf("key %d shift %d\n", key, shift);
  if (key == 'S' || key == 'A') {
    const int64_t start = platform::SdlNowUs();
    SoundPlay(ProgramFolder() + "/Fruiteat.wav", key == 'S' ? SND_SYNC : SND_ASYNC);
    std::printf("sound held the thread %.1f ms\n", double(platform::SdlNowUs() - start) / 1000.0);
  }
  std::fflush(stdout);
  if (key == VK_ESCAPE) WindowUnload();
}

// CPU time of a process in microseconds, from /proc/<pid>/stat (user + system).
int64_t ProcessCpuUs(int pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const size_t close = all.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(all.substr(close + 2));
  std::string field;
  int64_t utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::atoll(field.c_str());
    if (i == 15) stime = std::atoll(field.c_str());
  }
  return (utime + stime) * 1000000 / sysconf(_SC_CLK_TCK);
}

int64_t SelfCpuUs() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return int64_t(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000000 + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
}

// A 32 x 32 icon: a yellow disc with a wedge cut out to the right.
std::vector<uint32_t> MakeIcon() {
  std::vector<uint32_t> icon(32 * 32, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const double dx = x - 15.5, dy = y - 15.5;
      const bool mouth = dx > 0 && std::abs(dy) < dx * 0.6;
      if (dx * dx + dy * dy < 15.5 * 15.5 && !mouth) icon[size_t(y) * 32 + x] = 0xFFFFFF00;
    }
  return icon;
}

void BuildWindow(bool attract) {
  const std::vector<uint32_t> icon = MakeIcon();
  WindowShow(448, 553, {0, 0, 0}, icon.data());

  // Sources: sixteen coloured blocks, and a checkered clean play field made of two 16 x 16 tiles.
  for (int i = 0; i < BLOCKS; ++i) {
    const Rgb colour{uint8_t(64 + (i * 37) % 192), uint8_t(255 - (i * 53) % 192), uint8_t((i * 91) % 256)};
    gDemo.blocks[i] = SurfaceCreate(1000, 0, 32, 32, colour, false);
    gDemo.x[i] = (i * 97) % (448 - 32);
    gDemo.y[i] = (i * 61) % (495 - 32);
    gDemo.dx[i] = (i % 2 ? 1 : -1) * (1 + i % 3);
    gDemo.dy[i] = (i % 3 ? 1 : -1) * (1 + i % 2);
  }
  const SurfaceId dark = SurfaceCreate(1000, 0, 16, 16, {0, 0, 40}, false);
  const SurfaceId light = SurfaceCreate(1000, 0, 16, 16, {0, 0, 90}, false);
  gDemo.clean = SurfaceCreate(1000, 0, 448, 495, {0, 0, 0}, false);
  for (int y = 0; y < 495; y += 16)
    for (int x = 0; x < 448; x += 16) BitBlt(gDemo.clean, x, y, 16, 16, (x + y) / 16 % 2 ? dark : light, 0, 0, SRCCOPY);

  // The window's controls in the game's order: the status bar, the play field, then the window's labels.
  gDemo.stats = SurfaceCreate(0, 520, 448, 32, {0, 0, 0}, true);
  LabelStyle keys{"Tahoma", 6.75, {192, 192, 192}, true, Align::Centre};
  LabelCreate(gDemo.stats, 0, 16, 441, 13,
              "(I) Insérer un Euro   (1) 1 Joueur   (2) 2 Joueurs   (P) Choix du Zampo   (V) Vitesse   (Esc) Quitter",
              keys);
  gDemo.screen = SurfaceCreate(0, 28, 448, 495, {128, 0, 128}, !attract);
  BitBlt(gDemo.screen, 0, 0, 448, 495, gDemo.clean, 0, 0, SRCCOPY);
  LabelStyle ready{"Tahoma", 18, {255, 255, 0}, false, Align::Centre};
  LabelCreate(gDemo.screen, 140, 264, 169, 33, "PRET !", ready);
  LabelCreate(gDemo.screen, 140, 312, 169, 33, "Insérer", ready);

  LabelStyle big{"Tahoma", 18, {255, 255, 0}, true, Align::Centre};
  LabelCreate(WINDOW_ID, 4, 68, 441, 29, "ZAMPO MODIFIE", big);
  big.colour = {0, 0, 255};
  LabelCreate(WINDOW_ID, 4, 152, 441, 29, "VITESSE NORMALE", big);
  big.colour = {255, 255, 255};
  LabelCreate(WINDOW_ID, 4, 248, 441, 29, "Insérer / Inserer", big);
  LabelCreate(WINDOW_ID, 4, 404, 441, 29, "INSERER DES EUROS", big);
  LabelCreate(WINDOW_ID, 4, 468, 441, 25, "0 EURO", big);
  LabelStyle score{"Tahoma", 15.75, {0, 255, 0}, true, Align::Right};
  LabelCreate(WINDOW_ID, 0, 0, 73, 25, "SCORE", score);
  score.colour = {255, 0, 0};
  gDemo.ticks = LabelCreate(WINDOW_ID, 176, 0, 97, 25, "0", score);
  LabelCreate(WINDOW_ID, 252, 0, 193, 25, "MEILLEUR SCORE", score);

  SetKeyDownHandler(KeyDown);
  DoEvents();
  gDemo.timer = TimerCreate(10, Tick);
  TimerEnable(gDemo.timer, true);
}

void Report(int64_t cpuUs, int64_t xCpuUs, int64_t wallUs) {
  const std::vector<int64_t>& t = gDemo.tickUs;
  if (t.size() < 2) return;
  const size_t n = t.size();
  const double meanMs = double(t.back() - t.front()) / double(n - 1) / 1000.0;
  std::vector<int64_t> late(n), gap(n - 1);
  for (size_t i = 0; i < n; ++i) late[i] = t[i] - (t.front() + int64_t(i) * 10000);
  for (size_t i = 1; i < n; ++i) gap[i - 1] = t[i] - t[i - 1];
  std::sort(late.begin(), late.end());
  std::sort(gap.begin(), gap.end());
  auto pct = [](const std::vector<int64_t>& v, double p) { return v[std::min(v.size() - 1, size_t(p * double(v.size())))]; };
  const platform::ComposeStats& s = platform::gToolkit.stats;
  std::printf("ticks %zu  period mean %.4f ms  min %.3f  p99 %.3f  max %.3f ms\n", n, meanMs, gap.front() / 1000.0,
              pct(gap, 0.99) / 1000.0, gap.back() / 1000.0);
  std::printf("lateness against the ideal schedule: median %.3f  p99 %.3f  max %.3f ms\n", pct(late, 0.5) / 1000.0,
              pct(late, 0.99) / 1000.0, late.back() / 1000.0);
  std::printf("cpu program %.2f %%", 100.0 * double(cpuUs) / double(wallUs));
  if (xCpuUs >= 0) std::printf("  x server %.2f %%  together %.2f %%", 100.0 * double(xCpuUs) / double(wallUs),
                               100.0 * double(cpuUs + xCpuUs) / double(wallUs));
  std::vector<int64_t> refresh = gDemo.refreshComposeNs;
  std::sort(refresh.begin(), refresh.end());
  std::printf("\ncompose of the tick's refresh: median %.2f us  p99 %.2f us  max %.2f us",
              pct(refresh, 0.5) / 1000.0, pct(refresh, 0.99) / 1000.0, refresh.back() / 1000.0);
  std::printf("\ncompose per tick, all repaints %.2f us over %.1f rects (%.2f us per rect)\n",
              double(s.nanoseconds - gDemo.composeNsAtStart) / 1000.0 / double(n),
              double(s.rects - gDemo.composeRectsAtStart) / double(n),
              double(s.nanoseconds - gDemo.composeNsAtStart) / 1000.0 / double(std::max<int64_t>(1, s.rects - gDemo.composeRectsAtStart)));
}

}  // namespace

int main(int argc, char** argv) {
  bool attract = false;
  int xpid = -1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--attract") == 0)
      attract = true;
    else if (std::strcmp(argv[i], "--xpid") == 0 && i + 1 < argc)
      xpid = std::atoi(argv[++i]);
    else
      gDemo.runUs = int64_t(std::atof(argv[i]) * 1e6);
  }
  BuildWindow(attract);
  const int64_t wall0 = platform::SdlNowUs(), cpu0 = SelfCpuUs(), x0 = xpid > 0 ? ProcessCpuUs(xpid) : -1;
  const int code = RunMessageLoop();
  const int64_t wall = platform::SdlNowUs() - wall0, cpu = SelfCpuUs() - cpu0;
  const int64_t x = xpid > 0 ? ProcessCpuUs(xpid) - x0 : -1;
  Report(cpu, x, wall);
  return code;
}
