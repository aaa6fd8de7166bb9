#!/usr/bin/env bash
# A game recorded in the real window with --record and played back with --replay: the replay ignores the
# keys, ends by itself as its recording did (exit 0: the same final records), and writes nothing. A file that
# is not a recording, or is cut short, ends the program with exit code 2 before any window shows.
ZAMPO=$(realpath "$1")
source "$(dirname "$0")/lib.sh"
work="$SHOTS/work"  # the replay's working folder: nothing may appear in it
mkdir -p "$work"
cd "$work"
rec="$work/game.zrp"

# Refused at once, before a window: exit 2 and one clear line.
expect_exit2() {
  local what=$1 says=$2 code=0
  shift 2
  timeout 10 "$ZAMPO" "$@" >"$SHOTS/refused.out" 2>&1 || code=$?
  ((code == 2)) || fail "$what: exit code $code, expected 2: $(cat "$SHOTS/refused.out")"
  grep -q "$says" "$SHOTS/refused.out" || fail "$what: no '$says' in: $(cat "$SHOTS/refused.out")"
  echo "ok: $what: exit 2 ($(head -n 1 "$SHOTS/refused.out"))"
}
expect_exit2 "a picture as a replay" "not a Zampo recording" --replay "$(dirname "$ZAMPO")/level1.bmp"
expect_exit2 "a missing replay" "cannot read" --replay "$work/none.zrp"
expect_exit2 "a recording into a missing folder" "cannot write" --record "$work/no/such/folder.zrp"
expect_exit2 "both at once" "do not go together" --record "$work/a.zrp" --replay "$work/b.zrp"
expect_exit2 "--replay without a file" "needs a value" --replay

# Tall enough for the window at scale 2, which the player's settings below ask for.
start_xvfb 1024x1200x24
start_game --record "$rec"
title_shows() { (($(count "$1" 4 68 441 29 '#FFFF00' 10%) > 100)) || fail "no title"; }
shot_until 30 start title_shows
start=$SHOT
key i i 2
ready_shows() { (($(count "$1" 140 292 169 33 '#FFFF00' 10%) > 40)) || fail "no PRET !"; }
shot_until 15 ready ready_shows
# Left held from the ready sequence on, until the Zampo has eaten; then the other arrows and a coin.
score_rose() { ! same_place "$start" 80 0 "$1" 80 0 96 25 || fail "the score did not rise with Left held"; }
xdotool keydown Left
shot_until 30 ate score_rose
xdotool keyup Left
for k in Up Right Down Left; do hold $k 0.8; done
key i
# The end the recording reaches: the score and the coins, once both have stood still for two seconds (the
# Zampo stopped at a wall, or caught). Both are what the keys made of the game: the random stream, the
# blinks and the ghosts do not show in them, and a replay that lost its keys scores nothing.
the_end() { echo "$(pixels_of "$1" -crop 96x25+80+0 +repage) $(pixels_of "$1" -crop 441x25+4+468 +repage)"; }
settled() {
  local a
  a=$(the_end "$(shot end-a)")
  sleep 2
  [[ "$(the_end "$(shot end)")" == "$a" ]]
}
wait_for 60 settled || fail "the score or the coins never stood still for 2 s"
recorded_end=$(the_end "$SHOTS/end.png")
cp "$SHOTS/end.png" "$SHOTS/recorded-end.png"
end_with_escape
[[ -s "$rec" ]] || fail "no recording written"
echo "ok: recorded $(stat -c %s "$rec") bytes"

head -c -3 "$rec" >"$work/cut.zrp"
expect_exit2 "a recording cut short" "cut short" --replay "$work/cut.zrp"

# The replay, with keys sent meanwhile: none of them counts. It must pass through the end the recording
# reached, which lasted two seconds there and so on every screenshot taken meanwhile here, and end by itself.
# Nor does it read or write the player's settings: kept ones that would start it at scale 2, and M
# pressed meanwhile, change nothing.
mkdir -p "$XDG_CONFIG_HOME/zampo"
printf 'scale = 2\nsound = off\n' >"$XDG_CONFIG_HOME/zampo/settings.ini"
sum=$(md5sum <"$rec")
listing() { find "$work" "$XDG_CONFIG_HOME" -printf '%p %s %T@\n' | sort | md5sum; }
before=$(listing)
start_game --replay "$rec"
size=$(xwininfo -id "$WID" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
[[ "$size" == 448x553 ]] || fail "the replay's window is $size, not the plain 448 x 553: it read the kept settings"
key i i 1 p v m
hold Down 1
reached=""
for _ in $(seq 1200); do
  kill -0 "$GAME_PID" 2>/dev/null || break
  f=$(grab "$SHOTS/replayed.png" 2>/dev/null && echo "$SHOTS/replayed.png") || break
  [[ "$(the_end "$f")" == "$recorded_end" ]] && reached=1 && cp "$f" "$SHOTS/replayed-end.png"
  sleep 0.1
done
wait_exit 120
((EXIT_CODE == 0)) || fail "the replay ended with exit code $EXIT_CODE: $(cat "$SHOTS/game.out")"
[[ -n "$reached" ]] || fail "the replay never showed the score and coins the recorded game ended with"
echo "ok: the replay reached the recorded score and coins and ended by itself, the keys sent to it ignored"
[[ "$(md5sum <"$rec")" == "$sum" ]] || fail "the replay changed its file"
[[ "$(listing)" == "$before" ]] || fail "the replay wrote a file"
echo "ok: the replay wrote nothing"
