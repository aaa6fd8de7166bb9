// e2e_layout OUT.sh | --check FILE: the places of the window's controls as the game creates them
// (frontend/frm_zampo.cpp), as shell variables for the scripts that read the real window from screenshots,
// so that a label moved in the game moves in every script with it. Each is "LEFT TOP WIDTH HEIGHT" in the
// window's coordinates. tests/e2e/layout.sh is what it writes, kept in the tree for the scripts that run
// without a build (an installed package's check); --check fails, saying how to write it again, when that
// file is not what the game creates now.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "core/records.h"
#include "platform/common/toolkit.h"
#include "tools/harness/fresh.h"

namespace {

// The control's box in the window, a label's container added.
platform::Rect InWindow(int handle) {
  const platform::Control& c = platform::gToolkit.controls[size_t(handle) - 1];
  if (c.kind == platform::ControlKind::Surface) return platform::gToolkit.surfaces[size_t(c.index)].box;
  const platform::LabelRec& label = platform::gToolkit.labels[size_t(c.index)];
  platform::Rect box = label.box;
  if (label.container != WINDOW_ID) {
    const platform::Rect on = InWindow(label.container);
    box.x += on.x;
    box.y += on.y;
  }
  return box;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: %s OUT.sh | --check FILE\n", argv[0]);
    return 2;
  }
  StartWithWindow();
  const FrmZampo& f = frmZampo;
  const struct {
    const char* name;
    int handle;
  } boxes[] = {{"TITLE_BOX", f.lblTitle},     {"SCORE_BOX", f.lblScore},     {"READY_BOX", f.lblReady},
               {"PLAYER_BOX", f.lblPlayer},   {"COINS_BOX", f.lblCoins},     {"PLAYERS_BOX", f.lblPlayers},
               {"KEYS_BOX", f.lblKeys},       {"FIELD_BOX", f.pctScreen},    {"PAUSE_BOX", f.lblPause},
               {"CREDIT_BOX", f.lblQuibo},    {"INSERT_BOX", f.lblInsert},   {"SPEED_BOX", f.lblSpeed},
               {"HISCORE_BOX", f.lblHiscore}, {"STATUS_BOX", f.pctStats}};
  std::string text =
      "# The window's layout, \"LEFT TOP WIDTH HEIGHT\" of each control in the window, written by e2e_layout\n"
      "# (tests/e2e/layout_dump.cpp) from the game's own controls: do not edit, write it again.\n";
  for (const auto& b : boxes) {
    const platform::Rect r = InWindow(b.handle);
    text += std::string(b.name) + "=\"" + std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.w) +
            " " + std::to_string(r.h) + "\"\n";
  }
  if (check) {
    std::ifstream in(argv[2], std::ios::binary);
    const std::string kept{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (kept == text) return 0;
    std::fprintf(stderr, "%s is not the window's layout now; write it again with: %s %s\n--- now:\n%s", argv[2],
                 argv[0], argv[2], text.c_str());
    return 1;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << text;
  return out.good() ? 0 : 1;
}
