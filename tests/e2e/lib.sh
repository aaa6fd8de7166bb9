# Shared by the end-to-end tests: a private Xvfb, the real program in it, keys sent to its window, and pixel
# checks on screenshots. Each test sources this file with the program's path in $ZAMPO.
#
# The files of a run (screenshots, the program's output) go to a temporary folder that is removed when the test
# passes. When it fails they are moved beside the build, to $ZAMPO's folder/../test-failures/ (or to
# $ZAMPO_TEST_KEEP), and the failure names the place; ZAMPO_TEST_KEEP_ALL=1 keeps them also after a pass.
set -euo pipefail

# A caller that brings its own folder (a worker of bad_assets.sh) also removes it.
OWN_SHOTS=""
if [[ -z "${SHOTS:-}" ]]; then
  SHOTS=$(mktemp -d "${TMPDIR:-/tmp}/zampo-e2e.XXXXXX")
  OWN_SHOTS=1
fi
mkdir -p "$SHOTS"
# The program keeps the player's settings (scale, full screen, sound) between runs: each run of a test keeps
# them in a folder of its own, so that no test starts from what another, or a player, left.
export XDG_CONFIG_HOME="$SHOTS/config"
KEPT_IN="${ZAMPO_TEST_KEEP:-$(cd "$(dirname "${ZAMPO:-.}")/.." && pwd)/test-failures}/$(basename "$0" .sh)-$(date +%Y%m%d-%H%M%S)-$$"
XVFB_PID=""
GAME_PID=""
WID=""

cleanup() {
  local status=$?
  [[ -n "$GAME_PID" ]] && kill "$GAME_PID" 2>/dev/null || true
  stop_wm
  xvfb_stop
  if [[ -n "$OWN_SHOTS" && -d "$SHOTS" ]]; then
    if ((status != 0)) || [[ -n "${ZAMPO_TEST_KEEP_ALL:-}" ]]; then
      mkdir -p "$(dirname "$KEPT_IN")" && cp -r "$SHOTS" "$KEPT_IN" && echo "files of this run kept in $KEPT_IN" >&2
    fi
    rm -rf "$SHOTS"
  fi
  return "$status"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -n "$OWN_SHOTS" ]] && echo "screenshots in $KEPT_IN" >&2 || echo "screenshots in $SHOTS" >&2
  exit 1
}

# A display of our own, so tests can run side by side.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
start_xvfb() { xvfb_start "${1:-1024x768x24}" "${@:2}" || fail "no private X server"; }

# Starts the program (silent audio driver, so the sounds keep their lengths) and waits until its window
# is mapped: keys sent before that are lost. A loaded machine may take long to start it: the limit is generous.
start_game() { start_game_with -- "$@"; }

# start_game_with NAME=VALUE... [-- PROGRAM-ARGUMENTS]: start_game with more variables in the program's
# environment; they win over the silent audio driver.
start_game_with() {
  launch_game "$@"
  # Two minutes: a Wine program in a Debian 13 root at load 80 once showed no window within one, connected
  # to the display all along; a slow first start in its prefix is the likeliest reason.
  if ! WID=$(timeout 120 xdotool search --sync --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n 1); then
    # Asked here, not in a $(...): only this shell can wait for its child's exit code.
    local state
    if kill -0 "$GAME_PID" 2>/dev/null; then
      state="the program still runs; visible windows: $(visible_windows)"
    else
      wait "$GAME_PID" && state="exit: 0" || state="exit: $?"
    fi
    fail "the window never showed ($state; $(x_server_state)): $(cat "$SHOTS/game.out")"
  fi
  xdotool mousemove --window "$WID" 100 100 2>/dev/null || true
  xdotool windowfocus --sync "$WID" 2>/dev/null || true
}

# visible_windows: each mapped window of the display, its id, name and process, for a window looked for
# and not found.
visible_windows() {
  local w
  for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    printf '%s "%s" pid %s; ' "$w" "$(xdotool getwindowname "$w" 2>/dev/null)" "$(xdotool getwindowpid "$w" 2>/dev/null)"
  done
}

# x_server_state: whether the private X server still runs, which tells a server that went from one that
# refused the game.
x_server_state() {
  if [[ -n "${XVFB_PID:-}" ]] && kill -0 "$XVFB_PID" 2>/dev/null; then
    echo "X server $DISPLAY up"
  else
    echo "X server gone"
  fi
}

# launch_game NAME=VALUE... [-- PROGRAM-ARGUMENTS]: the program started as start_game_with starts it, its
# output in $SHOTS/game.out, without waiting for a window: for a run that must show none of its own.
launch_game() {
  local vars=()
  while (($# > 0)) && [[ "$1" != "--" ]]; do vars+=("$1"); shift; done
  (($# > 0)) && shift
  # SIGINT and SIGTERM at their defaults: a shell without job control starts its background commands with
  # SIGINT ignored, which SDL then leaves alone, as a program should.
  env --default-signal=INT,TERM SDL_AUDIODRIVER=dummy "${vars[@]}" "$ZAMPO" "$@" >"$SHOTS/game.out" 2>&1 &
  GAME_PID=$!
  WID=""
}

# wait_exit SECONDS: waits for the program to end by itself, and sets EXIT_CODE; fails if it still runs then.
EXIT_CODE=""
wait_exit() {
  local end=$((SECONDS + $1))
  while kill -0 "$GAME_PID" 2>/dev/null && ((SECONDS < end)); do sleep 0.1; done
  kill -0 "$GAME_PID" 2>/dev/null && fail "the program still runs after $1 s"
  EXIT_CODE=0
  wait "$GAME_PID" || EXIT_CODE=$?
  GAME_PID=""
}

# key NAME...: each key pressed and released on the game's window.
key() {
  local k
  for k in "$@"; do
    xdotool key --clearmodifiers "$k"
    sleep 0.15
  done
}

# hold NAME SECONDS: a key held down.
hold() {
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
}

# grab FILE: a screenshot of the game's window into FILE; fails as soon as the program has ended. import,
# asked for a window that has gone, says so, then grabs the whole X server and waits for a click on another
# window: until its time limit (a generous one, as a loaded machine makes a screenshot slow) every other
# client of the server stands still, the game among them, and a test that times the game would read the
# stall as the game's. So it runs beside a watch that ends it at once when it says the window is gone, when
# the program has ended, or when a sampler is told to stop (STOPPING, see sample_frames): left behind, it
# would hold ctest's output open.
STOPPING=0
grab() {
  local status=0 pid err
  err=$(mktemp "$SHOTS/grab.XXXXXX")
  timeout 30 import -window "$WID" "$1" 2>"$err" &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    if ((STOPPING)) || { [[ -n "$GAME_PID" ]] && ! kill -0 "$GAME_PID" 2>/dev/null; } ||
      { [[ -s "$err" ]] && grep -q 'no window with specified ID' "$err"; }; then
      kill "$pid" 2>/dev/null || true
      break
    fi
    sleep 0.02
  done
  wait "$pid" || status=$?
  cat "$err" >&2
  rm -f "$err"
  return "$status"
}

# shot NAME: a screenshot of the game's window as $SHOTS/NAME.png.
shot() {
  grab "$SHOTS/$1.png" || fail "no screenshot $1 within 30 s: has the program ended, or its window gone?"
  echo "$SHOTS/$1.png"
}

# shot_until SECONDS NAME CHECK [ARGUMENTS]: screenshots as NAME until CHECK ARGUMENTS... FILE passes (CHECK
# may use fail and the expect_ functions), then the file's path in SHOT. The screen shows what a key or a timer
# asked for once the program has come round to it, which a loaded machine delays: waiting for what must show
# decides; a sleep would guess. After SECONDS without a pass, the last check's failure is the test's.
SHOT=""
shot_until() {
  local limit=$1 name=$2 end out
  shift 2
  end=$((SECONDS + limit))
  while :; do
    SHOT=$(shot "$name")
    if out=$("$@" "$SHOT" 2>&1); then
      [[ -z "$out" ]] || echo "$out"
      return 0
    fi
    ((SECONDS < end)) || fail "after $limit s: $(grep -h 'FAIL: ' <<<"$out" | sed 's/^FAIL: //' | head -n 1)"
    sleep 0.1
  done
}

# count FILE X Y W H COLOUR [FUZZ]: how many pixels of the rectangle have that colour. The matching pixels are
# made transparent and counted in the alpha channel, which works for black as for any other colour.
count() {
  local fuzz=${7:-0%}
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -alpha off -fuzz "$fuzz" \
    -transparent "$6" -alpha extract -negate -format '%[fx:int(mean*w*h+0.5)]' info:
}

# expect_at_least N FILE X Y W H COLOUR [FUZZ] WHAT
expect_at_least() {
  local n=$1 what=${!#}
  local got
  got=$(count "${@:2:$#-2}")
  (( got >= n )) || fail "$what: $got pixels, expected at least $n"
  echo "ok: $what ($got pixels)"
}

# expect_none FILE X Y W H COLOUR [FUZZ] WHAT
expect_none() {
  local what=${!#}
  local got
  got=$(count "${@:1:$#-1}")
  (( got == 0 )) || fail "$what: $got pixels, expected none"
  echo "ok: $what"
}

# ---- Comparing screenshots -------------------------------------------------------------------------------
# One way: an md5 of the pixels at 8 bits a channel, after the convert options given (a crop, the masks
# below). Every compare says in a comment why it cannot differ by luck: what it holds is fixed by the keys
# and the timers, and what the one random stream, a blink or a key's arrival time decides is masked out.

# pixels_of FILE [convert options...]: an md5 of its pixels once the options are applied.
pixels_of() {
  convert "$1" "${@:2}" -alpha off -depth 8 rgb:- | md5sum | cut -d' ' -f1
}

# same_picture A B [convert options...]: both pictures alike, pixel for pixel, once the options (masks)
# are applied to both.
same_picture() {
  [[ "$(pixels_of "$1" "${@:3}")" == "$(pixels_of "$2" "${@:3}")" ]]
}

# same_place FILE_A XA YA FILE_B XB YB W H: a rectangle of one picture equals a rectangle of another.
same_place() {
  [[ "$(pixels_of "$1" -crop "${7}x${8}+${2}+${3}" +repage)" == "$(pixels_of "$4" -crop "${7}x${8}+${5}+${6}" +repage)" ]]
}

# The places of the window's controls, "LEFT TOP WIDTH HEIGHT" at scale 1 (TITLE_BOX, SCORE_BOX, READY_BOX...),
# as the game creates them: written by e2e_layout from frontend/frm_zampo.cpp, and held against it by the
# unit test e2e_layout_current. No script restates one.
source "$(dirname "${BASH_SOURCE[0]}")/layout.sh"
# corners "LEFT TOP WIDTH HEIGHT": the box as convert's rectangle "LEFT,TOP RIGHT,BOTTOM".
corners() {
  local x y w h
  read -r x y w h <<<"$1"
  echo "$x,$y $((x + w - 1)),$((y + h - 1))"
}

# The masks, in the window's pixels at scale 1, as convert options that paint the rectangles black.
# The credit line takes a random colour ten times a second, the coin prompt blinks: the attract screen's.
ANIMATED=(-fill black -draw "rectangle $(corners "$CREDIT_BOX")" -draw "rectangle $(corners "$INSERT_BOX")")
# "PRET !" and "JOUEUR n" blink during the ready sequence, while nothing else of the game screen moves.
READY=(-fill black -draw "rectangle $(corners "$READY_BOX")" -draw "rectangle $(corners "$PLAYER_BOX")")
# The status bar under the play field shows a lost life as soon as the hold after a catch is over, a moment
# before the actors are back at their start places: both end the one hold, and a screenshot taken between
# the two must not cut it in two. The sampler's stillness leaves it out with the ready labels.
STILLNESS=("${READY[@]}" -draw "rectangle $(corners "$STATUS_BOX")")
# Ghost 1 starts outside the house, at (224, 184) of the play field, looking left or right as the random
# number drawn at its placing says; which number it gets depends on how long the attract screen ran.
GHOST1_BOX="208,196 239,227"
GHOST1=(-fill black -draw "rectangle $GHOST1_BOX")
# "PAUSE" shows over the middle of the play field while a game is held, by the pause key or by a lost focus,
# and goes when the game goes on.
PAUSE=(-fill black -draw "rectangle $(corners "$PAUSE_BOX")")

# The checks every script makes of the window at scale 1, each in one place. title_shows FILE: the
# attract screen's title in yellow. maze_shows FILE LEVEL.BMP: the play field's top wall row is the level
# picture's (no actor or label lies there during a ready sequence). score_changed BEFORE FILE: the score
# differs (it is text the keys set: it changes only when the Zampo eats).
title_shows() { (($(count "$1" $TITLE_BOX '#FFFF00' 10%) > 100)); }
maze_shows() {
  local fx fy fw
  read -r fx fy fw _ <<<"$FIELD_BOX"
  same_place "$1" "$fx" "$fy" "$2" 0 0 "$fw" 16
}
score_changed() {
  local x y w h
  read -r x y w h <<<"$SCORE_BOX"
  ! same_place "$1" "$x" "$y" "$2" "$x" "$y" "$w" "$h"
}

# end_with_escape: Esc ends the program with exit code 0.
end_with_escape() {
  key Escape
  # The program must end at once; a loaded machine is given time, a program that stays is a failure.
  wait_exit 30
  ((EXIT_CODE == 0)) || fail "exit code $EXIT_CODE after Esc: $(cat "$SHOTS/game.out")"
  echo "ok: Esc ended the program with exit code 0"
}

# wait_for SECONDS COMMAND...: polls every half second until the command succeeds.
wait_for() {
  local limit=$1
  shift
  local end=$((SECONDS + limit))
  while ((SECONDS < end)); do
    if "$@"; then return 0; fi
    sleep 0.5
  done
  return 1
}

# ---- Helpers of the robustness tests (tests/robust) ---------------------------------------------------

now_ms() { date +%s%3N; }

# cpu_ticks PID: the user and system time the process has used so far, in clock ticks (1/100 s here).
cpu_ticks() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }  # the command name may hold blanks; the fields after it do not
  set -- $stat
  echo $((${12} + ${13}))
}

# window_mapped: the game's window is still on the screen.
window_mapped() {
  xwininfo -id "$WID" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# sample_frames SECONDS FILE [EVERY-MS]: a line per screenshot of the game's window, one every EVERY-MS
# or as fast as they come (about ten a second): "milliseconds md5-of-the-window-without-STILLNESS
# md5-of-the-whole-window milliseconds-after", the screenshot being taken between the two times. Stops early
# when the program ends. A sampler in the background is stopped with kill and wait: it ends the screenshot it
# is taking too, as the program may end next.
sample_frames() {
  local end=$(( $(now_ms) + $1 * 1000 )) every=${3:-0} raw="$SHOTS/sample.$BASHPID.ppm" t next=0 outside whole after
  # A stop only sets the flag: a trap that ended the sampler itself could come between the start of an
  # import and the note of its process id, and leave that import behind.
  trap 'STOPPING=1' TERM
  : >"$2"
  while ((!STOPPING && $(now_ms) < end)); do
    t=$(now_ms)
    if ((t < next)); then sleep "$(printf '%d.%03d' $(((next - t) / 1000)) $(((next - t) % 1000)))"; t=$(now_ms); fi
    next=$((t + every))
    kill -0 "$GAME_PID" 2>/dev/null || break
    grab "$raw" 2>/dev/null || break
    after=$(now_ms)
    whole=$(pixels_of "$raw")
    outside=$(pixels_of "$raw" "${STILLNESS[@]}")
    echo "$t $outside $whole $after" >>"$2"
  done
  rm -f "$raw"
  trap - TERM
  ((!STOPPING)) || exit 143
}

# sample_ms: how many milliseconds one frame sample (a screenshot of the game's window and its two
# fingerprints, as sample_frames takes them) takes on this machine, the mean of three, measured on the game
# running now. A test that tells times from samples decides from it whether the machine allows its times.
sample_ms() {
  local raw="$SHOTS/speed.$BASHPID.ppm" t0 i
  t0=$(now_ms)
  for i in 1 2 3; do
    grab "$raw" 2>/dev/null || return 1
    pixels_of "$raw" >/dev/null
    pixels_of "$raw" "${STILLNESS[@]}" >/dev/null
  done
  rm -f "$raw"
  echo $((($(now_ms) - t0) / 3))
}

# still_stretches FILE COLUMN: from a sample_frames file, every stretch during which the column (2: the
# window without the ready labels and the status bar, 3: the whole window) did not change, one line each:
# "start-ms length-ms samples shortest-ms longest-ms". A stretch lasts from the first sample of a picture to
# the first sample of the next one; the first stretch and one still open at the end are left out, as their
# edges were not seen.
# Where the picture really changed is known only to lie between two screenshots, so the stillness lasted at
# least from the last screenshot before the next picture to the first of its own (shortest) and at most from
# the last screenshot before it to the first of the next picture (longest). A loaded machine takes screenshots
# further apart: the bounds widen, and a check that stays within them decides what it sees, not by luck.
still_stretches() {
  awk -v col="$2" '
    NR == 1 { prev = $col; since = $1; sinceAfter = $4; n = 1; first = 1; lastT = $1; next }
    $col != prev {
      if (!first) print since, $1 - since, n, lastT - sinceAfter, $4 - beforeT
      first = 0; prev = $col; beforeT = lastT; since = $1; sinceAfter = $4; n = 1; lastT = $1; next
    }
    { n++; lastT = $1 }' "$1"
}

# inside EXPECTED SHORTEST LONGEST TOLERANCE: a pause of EXPECTED ms, give or take what the program's own timers
# may lag, fits what the screenshots tell of a stretch.
inside() { (($1 + $4 >= $2 && $1 - $4 <= $3)); }
