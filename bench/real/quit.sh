#!/usr/bin/env bash
# The quit latency of the real program: each way of quitting sent to a fresh game, at the attract screen, in
# play and during the hold after a catch, timed by bench_real_quit from the moment it is sent (xdotool
# pressing Esc, x_poke sending the window manager's close, SIGTERM) to the program's end. Prints p50, p99 and
# the worst of each row. A benchmark, not a test: it fails only when it could not measure (a game that did
# not end within 10 s, or did not reach the state wanted), never on a missed goal.
#
#   bash bench/real/quit.sh BUILD-FOLDER    (scripts/bench-real.sh runs it with its own)
#
# BENCH_QUITS   quits a row (default 20)
# BENCH_AUDIO   SDL's audio driver (default "dummy": the sounds keep their lengths, so the hold is real)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
quits=${BENCH_QUITS:-20}
audio=${BENCH_AUDIO:-dummy}
cmake --build "$build" -j4 --target zampo zampo_assets zampo_x_poke bench_real_quit >/dev/null
bin=$build/bin

work=$(mktemp -d /tmp/zampo-bench-quit.XXXXXX)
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
  echo "bench quit: $*" >&2
  exit 1
}

source "$here/tests/e2e/xvfb.sh"
xvfb_start 1024x768x24 || fail "no Xvfb display could be started"

# A copy of the program whose "killed" sound is a minute of silence (8-bit mono, 8000 Hz): the hold after a
# catch outlasts the wait for it and the quit.
held=$work/held
mkdir -p "$held"
cp "$bin/zampo" "$bin"/*.bmp "$bin"/*.wav "$held/"
source "$here/tests/robust/silent_wav.sh"
silent_wav 60 "$held/killed.wav"

# start PROGRAM [AUDIO]: the game on the private display, its window mapped and focused (keys sent before are lost).
# SIGTERM at its default: a shell without job control starts its background commands with SIGINT ignored.
start() {
  env --default-signal=INT,TERM SDL_AUDIODRIVER="${2:-$audio}" "$1" >"$work/game.out" 2>&1 &
  GAME_PID=$!
  WID=$(timeout 30 xdotool search --sync --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n 1) ||
    fail "the window never showed: $(cat "$work/game.out")"
  xdotool windowfocus --sync "$WID" 2>/dev/null || true
}

keys() {
  local k
  for k in "$@"; do xdotool key --clearmodifiers "$k"; sleep 0.15; done
}

# field [whole]: an md5 of the window, with the ready labels blacked out unless "whole" is asked for (they
# blink, every half second, while the rest stays still), or "none" while no maze shows (the attract
# screen is black where the maze's outer wall is).
field() {
  local raw=$work/shot.rgb
  import -window "$WID" -depth 8 "rgb:$raw"
  if [[ "$(convert -size 448x553 -depth 8 "rgb:$raw" -crop 1x1+4+100 -format '%[hex:p{0,0}]' info:)" == 000000 ]]; then
    echo none
  elif [[ "${1:-}" == whole ]]; then
    md5sum <"$raw" | cut -d' ' -f1
  else
    convert -size 448x553 -depth 8 "rgb:$raw" -fill black -draw "rectangle 140,292 308,373" rgb:- | md5sum | cut -d' ' -f1
  fi
}

# The states, each reached from a fresh start and checked before the quit is sent. The ready sequence lasts
# 4.5 s after 1; "in play" is a moment later, the Zampo steered left so that it is not caught yet, and the
# play field must be moving. The mad speed (V twice) gets an idle Zampo caught within a second of play;
# "during the hold" is two seconds after that, the whole window unchanged over 1.2 s: while the sound holds
# the game no timer runs, where the ready sequence after a catch would blink its labels.
to_attract() {
  start "$bin/zampo" "${1:-}"
  sleep 0.5
}
to_play() {
  start "$bin/zampo"
  keys i 1
  xdotool keydown Left
  sleep 5
  xdotool keyup Left
  local a
  a=$(field)
  sleep 0.3
  [[ "$a" != none && "$(field)" != "$a" ]] || fail "in play: no maze, or the play field does not move, 5 s after 1"
}
to_hold() {
  start "$held/zampo"
  keys i v v 1
  sleep 7.5
  local a _
  a=$(field whole)
  [[ "$a" != none ]] || fail "during the hold: no maze 7.5 s after 1"
  for _ in 1 2; do
    sleep 0.6
    [[ "$(field whole)" == "$a" ]] || fail "during the hold: the window still changes 7.5 s after 1"
  done
}

# quit_by HOW: bench_real_quit's arguments for it, in QUIT.
quit_by() {
  case $1 in
    esc) QUIT=(run xdotool key --clearmodifiers Escape) ;;
    close) QUIT=(run "$bin/zampo_x_poke" close "$WID") ;;
    term) QUIT=(term) ;;
  esac
}

# row HOW WHERE TITLE [AUDIO]: $quits fresh games brought to WHERE and quit by HOW; prints the row.
row() {
  local how=$1 where=$2 title=$3 driver=${4:-} times=$work/times code i
  : >"$times"
  for ((i = 0; i < quits; ++i)); do
    "to_$where" "$driver"
    quit_by "$how"
    "$bin/bench_real_quit" "$GAME_PID" "${QUIT[@]}" >>"$times" || fail "$title: $(cat "$work/game.out")"
    code=0
    wait "$GAME_PID" 2>/dev/null || code=$?
    GAME_PID=""
    ((code == 0)) || fail "$title: exit code $code: $(cat "$work/game.out")"
  done
  sort -n "$times" | awk -v title="$title" -v n="$quits" '
    { t[NR] = $1 }
    END {
      p50 = t[int(0.5 * (n - 1) + 0.5) + 1]; p99 = t[int(0.99 * (n - 1) + 0.5) + 1]
      printf "  %-40s p50 %7.1f ms   p99 %7.1f ms   max %7.1f ms   %s\n", title, p50, p99, t[n],
             p99 < 100 ? "goal met" : sprintf("goal missed by %.1f ms", p99 - 100)
    }'
}

echo "bench quit: $quits quits a row, each on a fresh game ($work)" >&2
echo "quit latency, from the quit sent to the program's end (goal: p99 < 100 ms): $quits quits a row, each on a"
echo "fresh game, nearest-rank percentiles; Esc and the close count the start of the program that sends them"
row esc attract "Esc, attract screen"
row esc play "Esc, in play"
row esc hold "Esc, during the caught sound's hold"
row close attract "window manager's close, attract screen"
row close hold "window manager's close, during the hold"
row term attract "SIGTERM, attract screen"
row term hold "SIGTERM, during the hold"
# SDL closes the audio device by waiting for its thread, which may be asleep for one buffer: the same quit
# without a device shows that share.
row term attract "SIGTERM, attract, no audio device" zampo-none
