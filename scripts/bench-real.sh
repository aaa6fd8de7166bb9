#!/usr/bin/env bash
# The figures of the real program: builds Release into its own folder, runs the timed game on the SDL
# backend under a private Xvfb (the attract screen, then play driven with the keys), then the bare SDL
# floor in the same X server, and prints the figures beside the floor's with their targets; then the input
# latency (bench/real/latency.sh) and the quit latency (bench/real/quit.sh) on fresh games. A benchmark,
# not a test: it fails only when something could not be measured, never on a missed target.
#
#   bash scripts/bench-real.sh [--markdown]
#
# ZAMPO_BENCH_BUILD     build folder (default: build-bench/ in the repository)
# BENCH_ATTRACT_SECONDS the attract screen, no key pressed (default 30)
# BENCH_PLAY_SECONDS    play, keys held in turn; games are restarted as they end (default 80: the ready
#                       sequences and the caught player's sound stop the tick, and 3000 ticks are wanted)
# BENCH_FLOOR_SECONDS   each floor program (default 30)
# BENCH_AUDIO           SDL's audio driver: "dummy" (default, as the end-to-end tests: mixed but silent);
#                       a name SDL does not know, such as "none", leaves the game without an audio device
# BENCH_PRESSES, BENCH_QUITS
#                       arrow presses for the input latency (default 500), quits a row for the quit latency (20)
# BENCH_KEEP            keep the logs (default: only when the run fails); they are in the folder printed
# BENCH_SCREEN_PLAY_SECONDS, BENCH_SCREEN_FLOOR_SECONDS
#                       each row of the screens table: play at scale 1, 2 and 3 on a 3840 x 2160 screen and
#                       in full screen, filled and pixel-perfect, on a 1920 x 1080 and a 3840 x 2160 one,
#                       then the floor at the same size (default 40, 30)
# BENCH_SCREENS         "no" leaves the screens table out, "only" runs nothing else
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${ZAMPO_BENCH_BUILD:-$here/build-bench}
attract_s=${BENCH_ATTRACT_SECONDS:-30}
play_s=${BENCH_PLAY_SECONDS:-80}
floor_s=${BENCH_FLOOR_SECONDS:-30}
screen_play_s=${BENCH_SCREEN_PLAY_SECONDS:-40}
screen_floor_s=${BENCH_SCREEN_FLOOR_SECONDS:-30}
audio=${BENCH_AUDIO:-dummy}
markdown=""
[[ "${1:-}" == "--markdown" ]] && markdown="--markdown"

bash "$here/scripts/setup.sh" test

# ---- Build -------------------------------------------------------------------------------------------------
targets=(zampo_timed bench_real_floor bench_real_launch bench_real_report)
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" zampo_assets >/dev/null
bin=$build/bin
tool=$bin/bench_real_launch

source "$here/tests/e2e/xvfb.sh"
# ---- A private X server ------------------------------------------------------------------------------------
work=$(mktemp -d /tmp/zampo-bench-real.XXXXXX)
# No settings a player or an earlier run left: the program keeps them between runs.
export XDG_CONFIG_HOME="$work/config"
XVFB_PID=""
RUN_PID=""
WATCH_PID=""
WM_PID=""
ok=0
cleanup() {
  [[ -n "$WATCH_PID" ]] && kill "$WATCH_PID" 2>/dev/null || true
  [[ -n "$WM_PID" ]] && kill "$WM_PID" 2>/dev/null || true
  [[ -n "$RUN_PID" ]] && kill "$RUN_PID" 2>/dev/null || true
  [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null || true
  if [[ $ok == 1 && -z "${BENCH_KEEP:-}" ]]; then rm -rf "$work"; else echo "logs in $work" >&2; fi
}
trap cleanup EXIT
fail() {
  echo "bench-real: $*" >&2
  exit 1
}

# start_x GEOMETRY [wm]: a private X server, and a window manager where asked for (full screen needs one).
start_x() {
  xvfb_start "$1" || fail "no Xvfb display could be started"
  if [[ "${2:-}" == wm ]]; then
    start_wm || fail "the window manager did not start"
  fi
}

stop_x() {
  stop_wm
  xvfb_stop
}


marks=$work/marks
: >"$marks"
mark() { "$tool" sample "$1" "$PID" "$XVFB_PID" >>"$marks" || fail "cannot read the CPU times of $PID"; }

# launch NAME PROGRAM [ARGS...]: starts it through the launcher, waits for its window, sets PID.
launch() {
  local name=$1
  shift
  "$tool" run "$work/$name.info" "$@" >"$work/$name.out" 2>&1 &
  RUN_PID=$!
  for _ in $(seq 200); do
    grep -q '^mapped_ns' "$work/$name.info" 2>/dev/null && break
    sleep 0.05
  done
  grep -q '^mapped_ns [0-9]' "$work/$name.info" || fail "$name: the window never showed: $(cat "$work/$name.out")"
  PID=$(awk '$1 == "pid" { print $2 }' "$work/$name.info")
}

# finish: waits for the launched program to end, and for its launcher's last line.
finish() {
  local code=0
  wait "$RUN_PID" || code=$?
  RUN_PID=""
  return $code
}

# play_script FILE SECONDS: nine coins and a one-player game, then the arrow keys held in turn by one xdotool
# (a client of its own, as a keyboard is not); 1 after each round starts a new game if the last one has ended.
play_script() {
  {
    for _ in 1 2 3 4 5 6 7 8 9; do echo "key i"; echo "sleep 0.1"; done
    echo "key 1"
    local rounds=$((($2 + 5) / 6)) r k
    for ((r = 0; r < rounds; ++r)); do
      for k in Left Up Right Down; do
        echo "keydown $k"
        echo "sleep 1.5"
        echo "keyup $k"
      done
      echo "key 1"
    done
  } >"$1"
}

if [[ "${BENCH_SCREENS:-yes}" != only ]]; then
start_x 1024x768x24
# ---- The game: attract screen, then play -----------------------------------------------------------
echo "bench-real: the game, ${attract_s} s of attract screen and ${play_s} s of play ($work)" >&2
SDL_AUDIODRIVER=$audio ZAMPO_TIMING_LOG=$work/game.log launch game "$bin/zampo_timed"
"$tool" watch "$work/watch" "$PID" "$XVFB_PID" 250 &
WATCH_PID=$!
WID=$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null | head -n 1) || fail "no window of the game"
xdotool mousemove --window "$WID" 100 100 2>/dev/null || true
xdotool windowfocus --sync "$WID" 2>/dev/null || true
sleep 2

mark attract_begin
sleep "$attract_s"
mark attract_end

# Play, driven by play_script.
script=$work/play.xdo
play_script "$script" "$play_s"
mark play_begin
timeout $((play_s + 60)) xdotool "$script" &
drive=$!
sleep "$play_s"
mark play_end
kill "$drive" 2>/dev/null || true
wait "$drive" 2>/dev/null || true
for k in Left Up Right Down; do xdotool keyup "$k"; done

xdotool key Escape
finish || fail "the game ended with exit code $? after Esc: $(cat "$work/game.out")"
wait "$WATCH_PID" || true
WATCH_PID=""
cat "$work/watch" >>"$marks"

# ---- The floor, in the same X server -------------------------------------------------------------------
echo "bench-real: the floor, ${floor_s} s with sixteen blocks a tick and ${floor_s} s idle" >&2
for kind in floor idle; do
  args=("$((floor_s + 3))" "$work/$kind.log")
  [[ $kind == idle ]] && args+=(--idle)
  launch "$kind" "$bin/bench_real_floor" "${args[@]}"
  sleep 1.5
  mark "${kind}_begin"
  sleep "$floor_s"
  mark "${kind}_end"
  finish || fail "the $kind program failed: $(cat "$work/$kind.out")"
done

"$bin/bench_real_report" "$marks" "$work/game.log" "$work/game.info" "$work/floor.log" "$work/floor.info" \
  "$work/idle.log" "$work/idle.info" $markdown
bash "$here/bench/real/latency.sh" "$build" || fail "the input latency could not be measured"
bash "$here/bench/real/quit.sh" "$build" || fail "the quit latency could not be measured"
stop_x
fi

# ---- The screens: scale 1, 2, 3 and full screen (filled, pixel-perfect), each beside the floor at the same size ---
# screen_row NAME GEOMETRY WM [OPTION...]: the game plays on a screen of its own, then the floor runs there
# with the same options (its sixteen blocks scaled as the game's picture is); one row of the table.
screen_row() {
  local name=$1 geometry=$2 wm=$3
  shift 3
  start_x "$geometry" "$wm"
  marks=$work/$name.marks
  : >"$marks"
  echo "bench-real: $name: ${screen_play_s} s of play, then ${screen_floor_s} s of the floor" >&2
  SDL_AUDIODRIVER=$audio ZAMPO_TIMING_LOG=$work/$name-game.log launch "$name-game" "$bin/zampo_timed" "$@"
  "$tool" watch "$work/$name.watch" "$PID" "$XVFB_PID" 250 &
  WATCH_PID=$!
  WID=$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null | head -n 1) || fail "no window of the game"
  xdotool windowfocus --sync "$WID" 2>/dev/null || true
  sleep 2
  play_script "$work/$name.xdo" "$screen_play_s"
  mark play_begin
  timeout $((screen_play_s + 60)) xdotool "$work/$name.xdo" &
  drive=$!
  sleep "$screen_play_s"
  mark play_end
  kill "$drive" 2>/dev/null || true
  wait "$drive" 2>/dev/null || true
  for k in Left Up Right Down; do xdotool keyup "$k"; done
  xdotool key Escape
  finish || fail "$name: the game ended with exit code $? after Esc: $(cat "$work/$name-game.out")"
  wait "$WATCH_PID" || true
  WATCH_PID=""
  cat "$work/$name.watch" >>"$marks"

  launch "$name-floor" "$bin/bench_real_floor" "$((screen_floor_s + 3))" "$work/$name-floor.log" "$@"
  sleep 1.5
  mark floor_begin
  sleep "$screen_floor_s"
  mark floor_end
  finish || fail "$name: the floor failed: $(cat "$work/$name-floor.out")"
  stop_x
  rows+=("$name" "$marks" "$work/$name-game.log" "$work/$name-floor.log")
}

if [[ "${BENCH_SCREENS:-yes}" != no ]]; then
  rows=()
  screen_row "scale 1" 3840x2160x24 "" --scale 1
  screen_row "scale 2" 3840x2160x24 "" --scale 2
  screen_row "scale 3" 3840x2160x24 "" --scale 3
  screen_row "full screen 1920 x 1080" 1920x1080x24 wm --fullscreen
  screen_row "full screen 1920 x 1080, pixel-perfect" 1920x1080x24 wm --fullscreen --pixel-perfect
  screen_row "full screen 3840 x 2160" 3840x2160x24 wm --fullscreen
  screen_row "full screen 3840 x 2160, pixel-perfect" 3840x2160x24 wm --fullscreen --pixel-perfect
  echo
  "$bin/bench_real_report" --screens "${rows[@]}" $markdown
fi
ok=1
