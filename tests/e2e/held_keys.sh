#!/usr/bin/env bash
# Keys held down under the X server's own auto-repeat, as a player leaning on a key gets it: holding I
# inserts one coin, holding F11 switches to full screen once and stays there until F11 is pressed again.
ZAMPO=$1
REFERENCE=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen_lib.sh"

one_coin=$(reference one-coin I)
two_coins=$(reference two-coins I I)

# A window manager, which full screen needs; the keyboard repeats after 250 ms, 30 times a second.
open_screen 1024x768x24 "" wm
xset r on
xset r rate 250 30
xset q | grep -q "auto repeat:  on" || fail "the X server's auto-repeat is off: $(xset q | grep -i repeat)"
start_game
# Its place is the window manager's to give: taken once the window has its size and a moment has passed.
own_size() { [[ "$(geometry)" == *" 448 553" ]]; }
wait_for 10 own_size || fail "the window is at $(geometry), not 448 x 553"
sleep 0.5
placed=$(geometry)

# Held for a second and a half: some 37 repeats.
hold i 1.5
shot_like held-i "$one_coin" 1 "${ANIMATED[@]}"
key i
shot_like then-i "$two_coins" 1 "${ANIMATED[@]}"

# F11 held: full screen as soon as it goes down, and still full screen, look by look, while the repeats
# come; a switch on each repeat would go back and forth thirty times a second.
xdotool keydown F11
expect_geometry "0 0 1024 768" "F11 held: full screen"
for _ in $(seq 10); do
  sleep 0.1
  [[ "$(geometry)" == "0 0 1024 768" ]] || { xdotool keyup F11; fail "F11 held: the window left full screen while the key repeated"; }
done
xdotool keyup F11
sleep 0.3
expect_geometry "0 0 1024 768" "F11 let go: still full screen"
key F11
expect_geometry "$placed" "F11 again: the window back at its place"
shot_like back "$two_coins" 1 "${ANIMATED[@]}"
end_with_escape
