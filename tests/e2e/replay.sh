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

start_xvfb
start_game --record "$rec"
key i i 2
sleep 5
for k in Left Up Right Down Left; do hold $k 0.8; done
key i
end_with_escape
[[ -s "$rec" ]] || fail "no recording written"
echo "ok: recorded $(stat -c %s "$rec") bytes"

head -c -3 "$rec" >"$work/cut.zrp"
expect_exit2 "a recording cut short" "cut short" --replay "$work/cut.zrp"

# The replay, with keys sent meanwhile: none of them counts.
sum=$(md5sum <"$rec")
listing() { find "$work" -printf '%p %s %T@\n' | sort | md5sum; }
before=$(listing)
SDL_AUDIODRIVER=dummy "$ZAMPO" --replay "$rec" >"$SHOTS/replay.out" 2>&1 &
GAME_PID=$!
WID=$(timeout 10 xdotool search --sync --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n 1) ||
  fail "the replay's window never showed: $(cat "$SHOTS/replay.out")"
xdotool windowfocus --sync "$WID" 2>/dev/null || true
key i i 1 p v
hold Down 1
code=0
for _ in $(seq 1200); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
wait "$GAME_PID" || code=$?
GAME_PID=""
((code == 0)) || fail "the replay ended with exit code $code: $(cat "$SHOTS/replay.out")"
echo "ok: the replay ended by itself as recorded, the keys sent to it ignored"
[[ "$(md5sum <"$rec")" == "$sum" ]] || fail "the replay changed its file"
[[ "$(listing)" == "$before" ]] || fail "the replay wrote a file"
echo "ok: the replay wrote nothing"
