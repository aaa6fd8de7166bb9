#!/usr/bin/env bash
# A whole two-player game driven as a new user would: coins, the ready sequence, the arrow keys, the game
# ending by itself, the attract screen again; then the theme and speed keys, and Esc. Every step waits for
# what the keys must bring to show, however long a loaded machine takes to get there.
ZAMPO=$1
source "$(dirname "$0")/lib.sh"
bin=$(dirname "$ZAMPO")
start_xvfb
start_game
title_shows() { (($(count "$1" 4 68 441 29 '#FFFF00' 10%) > 100)) || fail "no title"; }
shot_until 30 start title_shows
start=$SHOT

# One coin: the texts a single coin gives, kept to compare with the end of the game. The coin count and the
# player choice are texts the keys set, in fixed colours: nothing random or blinking in them.
one_coin() {
  ! same_place "$start" 4 468 "$1" 4 468 441 25 || fail "the coin count did not change after I"
  expect_at_least 30 "$1" 4 328 441 29 '#FFFFFF' 10% "the player choice after one coin"
}
key i
shot_until 10 one-coin one_coin
one=$SHOT

# Two more coins, then 2: a two-player game with one coin left. The ready sequence shows "PRET !" every
# other half second; shots follow each other until one catches it.
ready_shows() {
  expect_at_least 40 "$1" 140 292 169 33 '#FFFF00' 10% "PRET ! over the play field"
  expect_at_least 40 "$1" 140 340 169 33 '#FFFF00' 10% "JOUEUR 1 below it"
  # The top wall row is the level picture's, drawn before the ready sequence: no actor, no label on it.
  same_place "$1" 0 28 "$bin/level1.bmp" 0 0 448 16 || fail "the top wall row is not the level picture's"
  echo "ok: the maze's top row is the level picture's"
  local dot
  dot=$(convert "$bin/zampopics.bmp" -format '%[pixel:p{8,328}]' info:)
  expect_at_least 100 "$1" 16 44 416 16 "$dot" 0% "the dots of row 1 ($dot)"
  expect_none "$1" 4 68 441 29 '#FFFF00' 0% "the title is covered by the play field"
}
key i i
key 2
shot_until 15 ready ready_shows

# Play: the arrow keys move the Zampo and it eats (the score rises). Held from the ready sequence on, Left
# moves it as soon as play starts.
# The score is text the keys set: it changes only when the Zampo eats.
before=$(shot playing)
score_rose() { ! same_place "$before" 80 0 "$1" 80 0 96 25 || fail "the score did not change while moving"; }
xdotool keydown Left
shot_until 30 moved score_rose
xdotool keyup Left
echo "ok: the score rose while the arrow key was held"

# Idle, both players are caught three times each and the attract screen comes back by itself, with the
# one coin left, the player choice it gives, and the key line: fixed texts, none of them random or blinking.
# Each of the six lives takes at most its ready sequence (4.5 s), 7 s of play and the 1.6 s hold:
# under 80 s in all on a quiet machine, and 400 s leave room for a loaded one.
game_over() {
  title_shows "$1"
  same_place "$one" 4 468 "$1" 4 468 441 25 || fail "the coin count does not read as after one coin"
  echo "ok: the coin count reads as one coin (1 EURO)"
  same_place "$one" 4 328 "$1" 4 328 441 29 || fail "the player choice does not read 1 JOUEUR"
  echo "ok: the player choice reads as one coin (1 JOUEUR)"
  same_place "$start" 0 536 "$1" 0 536 448 13 || fail "the key line is not back in the status bar"
  echo "ok: the key line is back"
}
shot_until 400 game-over game_over
echo "ok: the game ended by itself"
over=$SHOT

# P and V between games: each changes its text, and comes back round. The title and the speed are fixed texts
# in fixed colours; the blinking prompt and the credit line are elsewhere.
changed() { ! same_place "$over" "$1" "$2" "$5" "$1" "$2" 441 29 || fail "$3 did not change ${4}"; }
same_again() { same_place "$over" "$1" "$2" "$5" "$1" "$2" 441 29 || fail "$3 did not bring ${4} back"; }
key p
shot_until 10 theme changed 4 68 P "the title"
key p
shot_until 10 theme-back same_again 4 68 "P twice" "the title"
echo "ok: P switches the title and back"
key v
shot_until 10 speed changed 4 152 V "the speed text"
key v v
shot_until 10 speed-back same_again 4 152 "V three times" "the speed text"
echo "ok: V cycles the speed and back"

end_with_escape
