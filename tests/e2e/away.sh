#!/usr/bin/env bash
# A game waits while its window is away: the focus given to another window, or the window unmapped (what
# minimising does to it), stops the game where it is; the focus back, it goes on. The attract screen goes
# on while away.
ZAMPO=$1
source "$(dirname "$0")/lib.sh"
start_xvfb
start_game
# Another window to give the focus to; it ends with the X server.
xmessage -geometry +600+600 "elsewhere" &
OTHER=$(timeout 10 xdotool search --sync --onlyvisible --class xmessage | head -n 1) || fail "no other window"
xdotool windowfocus --sync "$WID"

# The play field (and the ready labels on it) as an md5, from a screenshot.
field() { convert "$1" -crop 448x495+0+28 +repage -alpha off -depth 8 rgb:- | md5sum | cut -c1-32; }
# still SECONDS NAME: two screenshots that far apart show the same play field.
still() {
  local a b
  a=$(field "$(shot "$2-a")")
  sleep "$1"
  b=$(field "$(shot "$2-b")")
  [[ "$a" == "$b" ]]
}

# The attract screen goes on while away: the coin prompt blinks every 500 ms.
xdotool windowfocus --sync "$OTHER"
sleep 0.5
prompt_changes() {
  local a b
  a=$(shot prompt-a)
  sleep 0.27
  b=$(shot prompt-b)
  ! same_place "$a" 4 404 "$b" 4 404 441 29
}
wait_for 5 prompt_changes || fail "the attract screen stopped while away"
echo "ok: the attract screen goes on while away"

xdotool windowfocus --sync "$WID"
sleep 0.3
key i 1
ready_shows() { (($(count "$1" 140 292 169 33 '#FFFF00' 10%) > 40)); }
shot_until 10 ready ready_shows  # in the ready sequence: "PRET !" blinks every 500 ms

# Away during the ready sequence: it stops.
# SDL tells of a lost focus a little later: wait for the stillness that must come.
xdotool windowfocus --sync "$OTHER"
wait_for 10 still 1.2 ready-away || fail "the ready sequence went on while away"
echo "ok: the ready sequence holds while away"
xdotool windowfocus --sync "$WID"
moving() { ! still 0.3 moving; }
sleep 5
wait_for 10 moving || fail "the game did not go on with the focus back"
echo "ok: the game goes on with the focus back"

# Away in play: the ghosts stop; back, they move again.
xdotool windowfocus --sync "$OTHER"
wait_for 10 still 1.5 play-away || fail "the game went on while another window had the focus"
echo "ok: play holds while another window has the focus"
xdotool windowfocus --sync "$WID"
wait_for 10 moving || fail "play did not go on with the focus back"
echo "ok: play goes on with the focus back"

# Unmapped (minimised), then mapped again: held all along, until the window has the focus again.
xdotool windowunmap --sync "$WID"
sleep 1.5
xdotool windowmap --sync "$WID"
wait_for 10 still 1.2 mapped-again || fail "the game went on while the window was minimised"
echo "ok: play holds while minimised"
xdotool windowfocus --sync "$WID"
wait_for 10 moving || fail "play did not go on after the window came back"
echo "ok: play goes on once the window is back"
grep -v "^$" "$SHOTS/game.out" && fail "the program said something"
end_with_escape
