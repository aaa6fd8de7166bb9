#!/usr/bin/env bash
# The zip's program as a Windows player has it, under Wine in a private Xvfb with a window manager: unpacked
# into a folder whose name is no ASCII, --help naming that folder as the files' place, the attract screen at its places in Tahoma, a coin and a game whose
# score rises, F11 to full screen and back, Esc ending with 0; then, on a display of 192 dpi (Wine's
# LogPixels), the window at twice its size.
#   tests/windows/play.sh ZIP WINEPREFIX
# The shared helpers are the Linux end-to-end tests' (tests/e2e/lib.sh): $ZAMPO is a wrapper that starts the
# unpacked program under Wine.
set -euo pipefail
source "$(dirname "$0")/zip_program.sh" "$1" "$2" "Jeux Zampo été Ζάμπο"

# --help answers on the output it was given (its lines end in CR LF, as Windows' text files do), and says
# where a Windows game's files are: beside zampo.exe.
help=$("$ZAMPO" --help 2>&1 | tr -d '\r') || fail "--help failed: $help"
[[ "$help" == *$'\nFiles:\n'*'beside zampo.exe'* && "$help" != *share/zampo* ]] ||
  fail "--help does not say the files are beside zampo.exe: $(sed -n '/^Files:/,$p' <<<"$help")"
echo "ok: --help says the files are beside zampo.exe"

attract_screen() {
  local f=$1 size
  size=$(identify -format '%wx%h' "$f")
  [[ "$size" == "448x553" ]] || fail "window client area is $size, expected 448x553"
  expect_at_least 30 "$f" 0 0 73 25 '#00FF00' 10% "SCORE in green at the left"
  expect_at_least 10 "$f" $SCORE_BOX '#00FF00' 10% "the score 0 in green"
  expect_at_least 60 "$f" 273 0 172 25 '#FF0000' 10% "MEILLEUR SCORE in red"
  title_shows "$f" || fail "the title is not in yellow at its place"
  expect_none "$f" 0 30 448 37 '#FFFF00' 10% "nothing yellow above the title"
  expect_at_least 80 "$f" $SPEED_BOX '#0000FF' 10% "the speed in blue"
  expect_at_least 40 "$f" $COINS_BOX '#FFFFFF' 10% "the coins in white"
  expect_at_least 60 "$f" $KEYS_BOX '#C0C0C0' 30% "the key line in the status bar"
}

# From the default settings, whatever a run before kept in the prefix.
rm -f "$settings"
start_xvfb 1024x768x24
start_wm || fail "no window manager"
set_dpi 96
start_game
shot_until 60 attract attract_screen
echo "ok: the attract screen at its places, from a folder named $(basename "$folder")"
cp "$SHOT" "$SHOTS/kept-attract.png"

one_coin() { expect_at_least 30 "$1" $PLAYERS_BOX '#FFFFFF' 10% "the player choice after one coin"; }
key i
shot_until 15 one-coin one_coin
playing_field() { expect_none "$1" $TITLE_BOX '#FFFF00' 0% "the title is covered by the play field"; }
key 1
shot_until 15 ready playing_field
before=$(shot playing)
score_rose() { score_changed "$before" "$1" || fail "the score did not change while moving"; }
xdotool keydown Left
shot_until 40 moved score_rose
xdotool keyup Left
cp "$SHOT" "$SHOTS/kept-game.png"
echo "ok: a one-player game whose score rises"

window_size() { xdotool getwindowgeometry "$WID" | sed -n 's/.*Geometry: //p'; }
key F11
wait_for 15 bash -c "xdotool getwindowgeometry $WID | grep -q 'Geometry: 1024x768'" || fail "no full screen within 15 s: $(window_size)"
echo "ok: F11 gives the full screen"
key F11
wait_for 15 bash -c "xdotool getwindowgeometry $WID | grep -q 'Geometry: 448x553'" || fail "the window not back within 15 s: $(window_size)"
echo "ok: F11 again gives the window back ($(window_size))"
end_with_escape

# 192 dpi: the desktop's scale of 2, on a screen where twice the window fits.
xvfb_stop
stop_wm
start_xvfb 1600x1200x24
start_wm || fail "no window manager"
set_dpi 192
start_game
wait_for 60 bash -c "xdotool getwindowgeometry $WID | grep -q 'Geometry: 896x1106'" || fail "no window of 896x1106 within 60 s: $(window_size)"
title_twice() { expect_at_least 400 "$1" 8 136 882 58 '#FFFF00' 10% "the title in yellow, twice as large"; }
shot_until 60 attract-192dpi title_twice
cp "$SHOT" "$SHOTS/kept-attract-192dpi.png"
echo "ok: at 192 dpi the window is twice as large ($(window_size))"
end_with_escape
set_dpi 96
[[ -z "${ZAMPO_WINDOWS_SHOTS:-}" ]] || cp "$SHOTS"/kept-*.png "$ZAMPO_WINDOWS_SHOTS"/
