#!/usr/bin/env bash
# --scale 1 on a desktop that asks for more: the window stays at the picture's own size, 448 x 553, one
# screen pixel for each of the picture's, whether the desktop asks through Xft.dpi or through GDK_SCALE.
ZAMPO=$1
REFERENCE=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen_lib.sh"

attract=$(reference attract)

# expect_size WHAT: waits for the window to be the picture's own size, wherever it is (screen.sh holds
# the place).
expect_size() {
  own_size() { [[ "$(geometry)" == *" 448 553" ]]; }
  wait_for 10 own_size || fail "$1: the window is at $(geometry), expected 448 x 553"
  echo "ok: $1 ($(geometry))"
}

# 3840 x 2160 at 192 dpi: without the option the window is 896 x 1106 (screen.sh holds that).
open_screen 3840x2160x24 192
start_game --scale 1
expect_size "--scale 1 at Xft.dpi 192: the picture's own size"
shot_like xft-scale1 "$attract" 1 "${ANIMATED[@]}"
end_with_escape

start_game_with GDK_SCALE=3 -- --scale 1
expect_size "--scale 1 with GDK_SCALE=3: the picture's own size"
shot_like gdk-scale1 "$attract" 1 "${ANIMATED[@]}"
end_with_escape
