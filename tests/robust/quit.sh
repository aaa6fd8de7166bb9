#!/usr/bin/env bash
# Quit means now, and it means exit code 0:
#   1. Esc, the window manager's close, SIGTERM and SIGINT end the program with 0, with and without an audio
#      device, also when the X server reports an error about the window while the program closes (made
#      certain by x_error_at_close, loaded into the program); an X error while the game runs still ends
#      it as Xlib does.
#   2. While the catch holds the game for a long "killed" sound, each quit ends the program at once; keys
#      pressed during the hold are handled after it, none lost, and do not cut it short.
#   3. While the box saying a picture cannot be loaded is up, SIGTERM, SIGINT and SIGKILL end the program
#      and the box's process with it, and the box fits a deep folder on the screen.
#
#   quit.sh ZAMPO X_ERROR_AT_CLOSE X_POKE
ZAMPO=$1
SHIM=$2
POKE=$3
BIN=$(dirname "$ZAMPO")
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/sanitizers.sh"
start_xvfb

# quit HOW: one way of quitting sent to the game.
quit() {
  case $1 in
    esc) xdotool key --clearmodifiers Escape ;;
    close) "$POKE" close "$WID" ;;
    term) kill -TERM "$GAME_PID" ;;
    int) kill -INT "$GAME_PID" ;;
  esac
}

# ended_within SECONDS: waits for the game to end, false if it does not; sets $code and $took (milliseconds
# since $t0). Called with stderr to /dev/null: bash reports there a job ended by a signal.
ended_within() {
  local limit=$(($(now_ms) + $1 * 1000))
  while kill -0 "$GAME_PID" 2>/dev/null && (($(now_ms) < limit)); do sleep 0.01; done
  took=$(($(now_ms) - t0))
  kill -0 "$GAME_PID" 2>/dev/null && return 1
  code=0
  wait "$GAME_PID" || code=$?
  GAME_PID=""
}
still_running() { fail "$name: still running $took ms after the quit: $(cat "$SHOTS/game.out")"; }

# The game's own lines: ALSA's library speaks on stderr when it finds no card.
said() { grep -v '^ALSA lib ' "$SHOTS/game.out" | grep -v '^zampo: no audio device' || true; }

# ---- 1. Every quit ends with 0 ----------------------------------------------------------------------------
for how in esc close term int; do
  for audio in zampo-none dummy; do
    for forced in no yes; do
      name="$how, audio $audio, X error at close forced: $forced"
      preload=()
      [[ $forced == yes ]] && preload=(LD_PRELOAD="$SHIM")
      start_game_with SDL_AUDIODRIVER=$audio "${preload[@]}"
      t0=$(now_ms)
      quit "$how"
      ended_within 10 2>/dev/null || still_running
      ((code == 0)) || fail "$name: exit code $code: $(said)"
      [[ -z "$(said)" ]] || fail "$name: unexpected output: $(said)"
    done
  done
  echo "ok    $how ends with 0, with and without a device, with and without an X error at close"
done

name="an X error while the game runs"
start_game_with SDL_AUDIODRIVER=dummy
t0=$(now_ms)
"$POKE" destroy "$WID"
ended_within 10 2>/dev/null || still_running
((code == 1)) && grep -q '^X Error of failed request' "$SHOTS/game.out" ||
  fail "$name: expected Xlib's report and exit code 1, got $code: $(said)"
echo "ok    $name ends the program as Xlib does (exit 1)"

# ---- 2. The hold after a catch ----------------------------------------------------------------------------
# The holds are told from frame samples to half a second: a machine on which one sample takes longer than a
# quarter of a second (an emulated one: every screenshot and its fingerprints run emulated too) cannot tell
# them, and these cases are left out there, saying so. The game's holds themselves are timed by the real
# clock in-process wherever it runs (tests/game/sound_test.cpp).
readonly MAX_SAMPLE_MS=${ZAMPO_MAX_SAMPLE_MS:-250}  # lower, to see the cases left out
start_game_with SDL_AUDIODRIVER=dummy
speed=$(sample_ms) || fail "no screenshot of the game to measure the machine by"
t0=$(now_ms)
quit esc
ended_within 10 2>/dev/null || still_running
if ((speed > MAX_SAMPLE_MS)); then
  echo "left out: the quits during a sound's hold and the keys during it: a frame sample takes $speed ms on this machine, more than the $MAX_SAMPLE_MS ms these cases tell the hold's length by"
else
echo "a frame sample takes $speed ms here (at most $MAX_SAMPLE_MS ms for the holds to be told)"

source "$(dirname "$0")/silent_wav.sh"

# game_with_killed SECONDS: a copy of the program whose "killed" lasts that long; sets $ZAMPO to it.
game_with_killed() {
  local dir="$SHOTS/killed-$1"
  mkdir -p "$dir"
  cp "$BIN/zampo" "$BIN"/*.bmp "$BIN"/*.wav "$dir/"
  silent_wav "$1" "$dir/killed.wav"
  ZAMPO="$dir/zampo"
}

# held_for MS FRAMES: the frames (see sample_frames) end in a hold: after the ready sequence (the play field
# still for 4 s or more, then moving), the play field has not changed for the last MS. Read while the
# sampler still writes them, so the wait ends as soon as the hold is seen.
held_for() {
  awk -v ms="$1" '
    NR == 1 { pic = $2; since = $1; next }
    $2 != pic { if ($1 - since >= 4000) ready = 1; pic = $2; since = $1 }
    { last = $1 }
    END { exit !(ready && last - since >= ms) }' "$2"
}

# An idle Zampo at the mad speed is caught within 2 s of play, however the ghosts leave the house
# (the core test IdleCatch plays every way); the hold after it lasts 30 s here. The
# ready sequence (4.5 s), the catch and 3 s of the hold take 10 s on a quiet machine: 45 s leave room.
ORIGINAL=$ZAMPO
game_with_killed 30
for c in "esc|zampo-none" "close|dummy" "term|zampo-none"; do
  IFS='|' read -r how audio <<<"$c"
  name="$how during the hold, audio $audio"
  start_game_with SDL_AUDIODRIVER=$audio
  key i v v
  frames="$SHOTS/frames-$how.txt"
  sample_frames 60 "$frames" 200 &
  sampler=$!
  sleep 0.3
  key 1
  keyed=$(now_ms)
  wait_for 45 held_for 3000 "$frames" ||
    fail "$name: no hold seen after 45 s of play: $(still_stretches "$frames" 2 | tr '\n' ';')"
  seen=$(($(now_ms) - keyed))
  kill "$sampler" 2>/dev/null; wait "$sampler" 2>/dev/null || true
  t0=$(now_ms)
  quit "$how"
  ended_within 10 2>/dev/null || still_running
  ((code == 0)) || fail "$name: exit code $code: $(said)"
  echo "ok    $name: 3 s of the hold seen $seen ms after the key 1, ended $took ms after the quit, exit 0"
done

# Keys pressed during a 5 s hold: the play field stays still for the whole hold, and the arrow pressed in
# it (and held on) steers the Zampo once play goes on: its press was kept for after the hold. The keys go
# once the hold has lasted a second, leaving it four; the score rises only if the arrow was kept, as the
# Zampo stands idle at its start place after a lost life. A second of the hold is seen within 10 s of the
# key 1 on a quiet machine, as above.
game_with_killed 5
name="keys during the hold"
start_game_with SDL_AUDIODRIVER=zampo-none
key i v v
frames="$SHOTS/frames-keys.txt"
sample_frames 60 "$frames" &
sampler=$!
sleep 0.3
key 1
keyed=$(now_ms)
wait_for 45 held_for 1000 "$frames" || fail "$name: no hold seen after 45 s of play"
pressed=$(now_ms)
xdotool keydown Left
xdotool key i
before=$(shot keys-in-hold)
# Held on until the Zampo has eaten, after the hold and the ready sequence (3 s) that follows it.
score_rose() { score_changed "$before" "$1" || fail "the arrow pressed during the hold was lost"; }
shot_until 30 keys-after score_rose
rose=$(($(now_ms) - pressed))
xdotool keyup Left
# The play after it, so that the ready sequence's stretch is closed.
sleep 1
kill "$sampler" 2>/dev/null; wait "$sampler" 2>/dev/null || true
read -r from held again < <(still_stretches "$frames" 2 | awk '
  !r && $2 >= 4000 { r = 1; next }
  r && $2 >= 4500 && $2 <= 5500 { s = $1; h = $2; next }
  h && $2 >= 2500 && $2 <= 3500 { print s, h, $2; found = 1; exit }
  END { if (!found) print 0, 0, 0 }')
((held > 0)) || fail "$name: no still hold of 5 s then a ready sequence of 3 s: $(still_stretches "$frames" 2 | tr '\n' ';')"
((pressed > from && pressed < from + held)) || fail "$name: the keys came $((pressed - from)) ms into a $held ms hold"
kill -0 "$GAME_PID" 2>/dev/null || fail "$name: the program ended: $(said)"
t0=$(now_ms)
quit esc
ended_within 10 2>/dev/null || still_running
((code == 0)) || fail "$name: exit code $code after Esc: $(said)"
echo "ok    $name: a second of the hold seen $((pressed - keyed)) ms after the key 1; the hold lasted $held ms, the ready sequence after it $again ms, the arrow steered afterwards (the score rose $rose ms after it went down)"
ZAMPO=$ORIGINAL
fi  # the holds told from frame samples

# ---- 3. The message box of a missing picture ---------------------------------------------------------------
deep="$SHOTS/$(printf 'a-folder-with-a-rather-long-name-%02d/' $(seq 1 8))zampo"
mkdir -p "$deep"
cp "$BIN/zampo" "$BIN"/*.bmp "$BIN"/*.wav "$deep/"
rm "$deep/level1.bmp"
ZAMPO="$deep/zampo"

# box_window: the id of a top-level window titled Zampo other than the game's, once it is mapped.
box_window() {
  local id
  for id in $(xwininfo -root -tree | awk '/^ +0x[0-9a-f]+ "Zampo"/ { print $1 }'); do
    ((id == WID)) && continue
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && { echo "$id"; return 0; }
  done
  return 1
}

for sig in TERM INT KILL; do
  name="SIG$sig while the box is up"
  start_game_with SDL_AUDIODRIVER=dummy
  key i 1
  wait_for 10 box_window >/dev/null || fail "$name: no message box: $(said)"
  box=$(box_window)
  width=$(xwininfo -id "$box" | awk '/Width:/ { print $2 }')
  ((width <= 1024)) || fail "$name: the box is $width pixels wide, wider than the screen"
  box_pids=$(pgrep -P "$GAME_PID" || true)
  t0=$(now_ms)
  kill -"$sig" "$GAME_PID"
  ended_within 10 2>/dev/null || still_running
  # The box's processes are gone (or wait, dead, for their new parent to collect them). Their death signal
  # comes with the game's end, and a process killed may still be on its way out (state D while the kernel
  # tears it down): each is given 10 s to be gone, a box left running stays for good.
  box_gone() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null || true)
    [[ -z "$state" || "$state" == Z* ]]
  }
  for p in $box_pids; do
    wait_for 10 box_gone "$p" ||
      fail "$name: the box's process $p is still running ($(ps -o stat= -p "$p" 2>/dev/null || true))"
  done
  wait_for 5 bash -c "! xwininfo -id $box 2>/dev/null | grep -q IsViewable" || fail "$name: the box is still shown"
  grep -qF "cannot open $deep/level1.bmp" "$SHOTS/game.out" || fail "$name: stderr lacks the whole path: $(said)"
  echo "ok    $name: the program ended $took ms after it (exit $code), the box ($width pixels wide) with it"
done
