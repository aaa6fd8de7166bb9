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

# still_for MS NAME: waits up to a minute until screenshots have shown the whole window alike, pixel for
# pixel, for MS; the last of them in STILL. Nothing of a running game stands still that long: the credit
# line recolours every 100 ms, "PRET !" blinks every 500 ms, the ghosts move on every tick, and the longest
# stillness, the hold after a catch, is 1.6 s. Only screenshots begun and ended within 450 ms of each other
# count as one stretch: a blink's picture lasts 500 ms, so a blink back and forth cannot hide between them
# (on a machine too busy for that, the stretch starts again; it never passes by luck).
STILL=""
still_for() {
  local need=$1 name=$2 end=$((SECONDS + 60)) pic="" since=0 last=0 t p
  while ((SECONDS < end)); do
    t=$(now_ms)
    p=$(pixels_of "$(shot "$name")")
    if [[ "$p" != "$pic" ]] || (($(now_ms) - last > 450)); then pic=$p since=$t; fi
    last=$t
    if (($(now_ms) - since >= need)); then STILL=$SHOTS/$name.png; return 0; fi
  done
  return 1
}

# moves_from FILE NAME [masks]: a screenshot differs from FILE (outside the masks) within 10 s. Sets
# STILL_UNTIL to the start of the last screenshot still alike, or to the call's start when the first one
# already differs (never a time left over from an earlier call).
STILL_UNTIL=0
moves_from() {
  local from=$1 name=$2 end=$((SECONDS + 10)) t
  shift 2
  STILL_UNTIL=$(now_ms)
  while ((SECONDS < end)); do
    t=$(now_ms)
    same_picture "$from" "$(shot "$name")" "$@" || return 0
    STILL_UNTIL=$t
  done
  return 1
}

# The attract screen goes on while away: the credit line takes a colour of three random numbers every
# 100 ms (the same colour twice is a chance of one in sixteen million), so a screenshot differs from the
# one before within ten seconds, or the attract screen stopped. Twice: a screen that stopped late, once
# SDL told of the lost focus, changes once at most. (Two screenshots of the coin prompt, which blinks every
# 500 ms, would show the same phase whenever a busy machine took them about a second apart.)
xdotool windowfocus --sync "$OTHER"
sleep 1
shot attract-away >/dev/null
cp "$SHOTS/attract-away.png" "$SHOTS/attract-away-1.png"
moves_from "$SHOTS/attract-away-1.png" attract-away || fail "the attract screen stopped while away"
moves_from "$SHOTS/attract-away.png" attract-away-2 || fail "the attract screen stopped while away"
echo "ok: the attract screen goes on while away"

xdotool windowfocus --sync "$WID"
key i 1
ready_shows() { (($(count "$1" 140 292 169 33 '#FFFF00' 10%) > 40)); }
shot_until 10 ready ready_shows
# The ready sequence began before this screenshot ended.
ready_from=$(now_ms)

# Away during the ready sequence: it stops, "PRET !" with it. SDL tells of a lost focus a little later: the
# stillness that must come is waited for; then two seconds more away.
xdotool windowfocus --sync "$OTHER"
still_for 2000 ready-away || fail "the ready sequence went on while away (the window never stood still for 2 s)"
held=$STILL
sleep 2
echo "ok: the ready sequence holds while away"

# The focus back, the ready sequence goes on where it stood: play (the ghosts move, outside the ready labels)
# begins no sooner than 4.5 s of the ready sequence plus the 4 s and more away after its start. The bound
# counts from the screenshot that first showed "PRET !" to the last one still showing the held play field:
# a ready sequence that ran on while away (4.5 s in all) can never reach it.
xdotool windowfocus --sync "$WID"
# "PAUSE" shows in the held screenshot and goes with the focus back: both labels are left out.
moves_from "$held" play "${READY[@]}" "${PAUSE[@]}" || fail "the game did not go on with the focus back"
ready_ms=$((STILL_UNTIL - ready_from))
((ready_ms >= 6000)) || fail "play began at most $ready_ms ms after the ready sequence, which ran on while away"
echo "ok: the game goes on with the focus back; the ready sequence lasted at least $ready_ms ms with the time away"

# Away in play: everything stops; back, it moves again (outside "PAUSE", which goes with the focus back).
xdotool windowfocus --sync "$OTHER"
still_for 2500 play-away || fail "the game went on while another window had the focus"
echo "ok: play holds while another window has the focus"
xdotool windowfocus --sync "$WID"
moves_from "$STILL" play-back "${PAUSE[@]}" || fail "play did not go on with the focus back"
echo "ok: play goes on with the focus back"

# Unmapped (minimised), then mapped again: held all along, until the window has the focus again.
xdotool windowunmap --sync "$WID"
sleep 1.5
xdotool windowmap --sync "$WID"
still_for 2500 mapped-again || fail "the game went on while the window was minimised"
echo "ok: play holds while minimised"
xdotool windowfocus --sync "$WID"
moves_from "$STILL" back "${PAUSE[@]}" || fail "play did not go on after the window came back"
echo "ok: play goes on once the window is back"
grep -v "^$" "$SHOTS/game.out" && fail "the program said something"
end_with_escape
