#!/usr/bin/env bash
# The attract screen as a new user sees it, checked by pixels; then Esc ends the program.
ZAMPO=$1
source "$(dirname "$0")/lib.sh"
start_xvfb
start_game

# The credit line takes a new random colour ten times a second, any colour at all: it shows text when its
# pixels are not all the black of its background.
attract_screen() {
  local f=$1 size
  size=$(identify -format '%wx%h' "$f")
  [[ "$size" == "448x553" ]] || fail "window client area is $size, expected 448x553"
  expect_at_least 30 "$f" 0 0 73 25 '#00FF00' 10% "SCORE in green at the left"
  expect_at_least 10 "$f" 80 0 96 25 '#00FF00' 10% "the score 0 in green"
  expect_at_least 10 "$f" 176 0 97 25 '#FF0000' 10% "the high score 0 in red"
  expect_at_least 60 "$f" 273 0 172 25 '#FF0000' 10% "MEILLEUR SCORE in red"
  expect_at_least 100 "$f" 4 68 441 29 '#FFFF00' 10% "the title in yellow"
  expect_none "$f" 0 30 448 37 '#FFFF00' 10% "nothing yellow above the title"
  expect_at_least 80 "$f" 4 152 441 29 '#0000FF' 10% "the speed in blue"
  local lit=$((441 * 29 - $(count "$f" 4 248 441 29 '#000000')))
  ((lit >= 80)) || fail "the credit line: $lit pixels that are not black, expected at least 80"
  echo "ok: the credit line shows text ($lit pixels)"
  expect_at_least 40 "$f" 4 468 441 25 '#FFFFFF' 10% "the coins in white"
  expect_at_least 60 "$f" 0 536 448 13 '#C0C0C0' 30% "the key line in the status bar"
  local black
  black=$(count "$f" 0 100 448 50 '#000000')
  ((black == 448 * 50)) || fail "the band between title and speed is not black ($black)"
  echo "ok: black between the lines"
}
# The window is mapped before it is first painted: wait until the whole screen shows.
shot_until 30 attract attract_screen
f=$SHOT

# The credit line changes colour by itself: a new colour of three random components every 100 ms, so ten
# seconds of screenshots all alike could only come of a line that stopped (the odds of chance are nil).
credit_recoloured() { ! same_place "$f" 4 248 "$1" 4 248 441 29 || fail "the credit line kept its colour"; }
shot_until 10 recoloured credit_recoloured
echo "ok: the credit line changes colour"

end_with_escape
