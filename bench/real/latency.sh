#!/usr/bin/env bash
# The input latency of the real program: arrow keys pressed on the game's window by xdotool, each timed from
# SDL's event time to the first present of the play field after the game tick that steered with it (see
# latency.cpp). Prints p50, p99 and the worst over the presses. A benchmark, not a test: it fails only when
# it could not measure.
#
#   bash bench/real/latency.sh BUILD-FOLDER    (scripts/bench-real.sh runs it with its own)
#
# BENCH_PRESSES   arrow presses to send (default 500; those made while the game pauses are left out)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
presses=${BENCH_PRESSES:-500}
cmake --build "$build" -j"$(nproc)" --target zampo_latency zampo_assets >/dev/null
bin=$build/bin

work=$(mktemp -d /tmp/zampo-bench-latency.XXXXXX)
# No settings a player or an earlier run left: the program keeps them between runs.
export XDG_CONFIG_HOME="$work/config"
XVFB_PID=""
GAME_PID=""
cleanup() {
  [[ -n "$GAME_PID" ]] && kill "$GAME_PID" 2>/dev/null || true
  [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "bench latency: $*" >&2
  exit 1
}

source "$here/tests/e2e/xvfb.sh"
xvfb_start 1024x768x24 || fail "no Xvfb display could be started"

echo "bench latency: $presses arrow presses on the real program ($work)" >&2
ZAMPO_LATENCY_LOG=$work/latency.log SDL_AUDIODRIVER=dummy "$bin/zampo_latency" >"$work/game.out" 2>&1 &
GAME_PID=$!
WID=$(timeout 10 xdotool search --sync --onlyvisible --pid "$GAME_PID" | head -n 1) || fail "no window of the game"
xdotool windowfocus --sync "$WID"

# Nine coins, a game, and the presses at uneven gaps (so they fall anywhere within a tick); a new game
# every forty presses, for when the last one has ended, and coins for it.
script=$work/presses.xdo
{
  for _ in $(seq 9); do echo "key i"; done
  echo "key 1"
  echo "sleep 5"
  arrows=(Left Up Right Down)
  for ((i = 0; i < presses; ++i)); do
    echo "key ${arrows[RANDOM % 4]}"
    printf 'sleep 0.%03d\n' $((53 + RANDOM % 97))
    if ((i % 40 == 39)); then echo "key i"; echo "key 1"; fi
  done
} >"$script"
timeout $((presses + 60)) xdotool "$script"
xdotool key Escape
code=0
wait "$GAME_PID" || code=$?
GAME_PID=""
((code == 0)) || fail "the game ended with exit code $code: $(cat "$work/game.out")"

log=$work/latency.log
left=$(awk '$1 == "left-out" { print $2 }' "$log")
n=$(grep -vc '^left-out' "$log" || true)
((n >= 1)) || fail "no press was measured"
# pct COLUMN P: the P-th percentile (nearest rank) of a column of the log.
pct() { grep -v '^left-out' "$log" | awk -v c="$1" '{ print $c }' | sort -n | awk -v p="$2" -v n="$n" 'NR == int(p * (n - 1) + 0.5) + 1'; }
ms() { awk -v us="$1" 'BEGIN { printf "%.2f", us / 1000 }'; }
echo "input latency, key press to the play field showing it: $n presses ($left left out, made during a pause of the game)"
echo "  from SDL's event time (whole ms)  p50 $(pct 1 0.5) ms   p99 $(pct 1 0.99) ms   max $(pct 1 1) ms   (goal: p99 <= 11 ms)"
echo "  from the loop taking the event    p50 $(ms "$(pct 2 0.5)") ms   p99 $(ms "$(pct 2 0.99)") ms   max $(ms "$(pct 2 1)") ms"
((n >= 200)) || fail "fewer than 200 presses measured"
