#!/usr/bin/env bash
# A whole two-player game driven as a new user would: coins, the ready sequence, the arrow keys, the game
# ending by itself, the attract screen again; then the theme and speed keys, and Esc.
ZAMPO=$1
source "$(dirname "$0")/lib.sh"
bin=$(dirname "$ZAMPO")
start_xvfb
start_game
sleep 0.5
start=$(shot start)

# One coin: the texts a single coin gives, kept to compare with the end of the game.
key i
sleep 0.3
one=$(shot one-coin)
same_place "$start" 4 468 "$one" 4 468 441 25 && fail "the coin count did not change after I"
expect_at_least 30 "$one" 4 328 441 29 '#FFFFFF' 10% "the player choice after one coin"

# Two more coins, then 2: a two-player game with one coin left. Shoot during the first "PRET !" step.
key i i
key 2
ready_shows() {
  ready=$(shot ready)
  (($(count "$ready" 140 292 169 33 '#FFFF00' 10%) > 40))
}
wait_for 5 ready_shows || fail "no PRET ! during the ready sequence"
ready_at=$SECONDS
expect_at_least 40 "$ready" 140 292 169 33 '#FFFF00' 10% "PRET ! over the play field"
expect_at_least 40 "$ready" 140 340 169 33 '#FFFF00' 10% "JOUEUR 1 below it"
same_place "$ready" 0 28 "$bin/level1.bmp" 0 0 448 16 || fail "the top wall row is not the level picture's"
echo "ok: the maze's top row is the level picture's"
dot=$(convert "$bin/zampopics.bmp" -format '%[pixel:p{8,328}]' info:)
expect_at_least 100 "$ready" 16 44 416 16 "$dot" 0% "the dots of row 1 ($dot)"
expect_none "$ready" 4 68 441 29 '#FFFF00' 0% "the title is covered by the play field"

# Play: after the ready sequence, the arrow keys move the Zampo and it eats (the score rises).
left=$((5 - (SECONDS - ready_at)))
if ((left > 0)); then sleep "$left"; fi
before=$(shot playing)
hold Left 1.2
hold Up 0.6
after=$(shot moved)
same_place "$before" 80 0 "$after" 80 0 96 25 && fail "the score did not change while moving"
echo "ok: the score rose while the arrow keys were held"

# Idle, both players are caught three times each and the attract screen comes back by itself.
title_shows() {
  local f
  f=$(shot poll)
  (($(count "$f" 4 68 441 29 '#FFFF00' 10%) > 100))
}
wait_for 400 title_shows || fail "the game did not end by itself"
echo "ok: the game ended by itself"
sleep 0.6
over=$(shot game-over)
same_place "$one" 4 468 "$over" 4 468 441 25 || fail "the coin count does not read as after one coin"
echo "ok: the coin count reads as one coin (1 EURO)"
same_place "$one" 4 328 "$over" 4 328 441 29 || fail "the player choice does not read 1 JOUEUR"
echo "ok: the player choice reads as one coin (1 JOUEUR)"
same_place "$start" 0 536 "$over" 0 536 448 13 || fail "the key line is not back in the status bar"
echo "ok: the key line is back"

# P and V between games: each changes its text, and comes back round.
key p
sleep 0.3
p1=$(shot theme)
same_place "$over" 4 68 "$p1" 4 68 441 29 && fail "P did not change the title"
key p
sleep 0.3
p2=$(shot theme-back)
same_place "$over" 4 68 "$p2" 4 68 441 29 || fail "P twice did not bring the title back"
echo "ok: P switches the title and back"
key v
sleep 0.3
v1=$(shot speed)
same_place "$over" 4 152 "$v1" 4 152 441 29 && fail "V did not change the speed text"
key v v
sleep 0.3
v3=$(shot speed-back)
same_place "$over" 4 152 "$v3" 4 152 441 29 || fail "V three times did not bring the speed back"
echo "ok: V cycles the speed and back"

end_with_escape
