// zampo_record_bot: records a two-player game played by the soak's bot on the headless backend, from the
// program's start to Esc after the game is over: the recording CI replays (two-players.zrp).
//
//   zampo_record_bot OUT [seed]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/records.h"
#include "frontend/frm_zampo.h"
#include "platform/headless/headless.h"
#include "tools/harness/fresh.h"
#include "tools/soak/soak.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zampo_record_bot OUT [seed]\n");
    return 2;
  }
  SoakRandom rng(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1);
  StartFresh();
  std::string why;
  if (!RecordTo(argv[1], &why)) {
    std::fprintf(stderr, "zampo_record_bot: %s\n", why.c_str());
    return 2;
  }
  Form_Load();
  HeadlessAdvance(700'000);
  for (int i = 0; i < 2; ++i) {
    HeadlessKeyDown('I');
    HeadlessAdvance(300'000);
  }
  HeadlessKeyDown('2');
  int64_t steps = 0;
  while (Game.Playing && steps < 100'000) {
    BotKeys(rng);
    HeadlessAdvance(10'000);
    ++steps;
  }
  ReleaseArrows();
  HeadlessAdvance(1'500'000);
  HeadlessKeyDown(VK_ESCAPE);
  std::printf("%.1f s of game: %s\n", double(HeadlessNow()) / 1e6, GameSummary().c_str());
  return RunMessageLoop();
}
