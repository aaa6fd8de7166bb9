#!/usr/bin/env bash
# The game on a Wayland compositor, without X11: weston's headless backend with an output of scale 2,
# its software renderer, and its debug protocol on so that weston-screenshooter may take the output's
# picture. Checks that the window names its desktop entry as its app id, draws at the output's pixels
# (every game pixel a 2 x 2 block of the screenshot); that full screen shows the picture as large as the
# output allows with its shape kept, centred, black beside it, every game pixel's area of the game's colour
# (but where two meet, filtered), and with --pixel-perfect the picture at the largest whole scale in k x k
# blocks; and that where X11 is there too the game takes X11.
#
#   check.sh BUILD_DIR
#
# Weston cannot ask a window to close (its desktop shell never sends xdg_toplevel.close) and its headless
# backend has no input device: Esc and the close are checked under sway's headless backend instead, whose
# virtual keyboard (wtype) types Esc and whose "kill" command sends the window the close. The window's size
# keys are checked there too: sway lets a floating window take the size it asks for.
set -euo pipefail
build=${1:?usage: check.sh BUILD_DIR}
zampo=$build/bin/zampo
[[ -x $zampo ]] || { echo "wayland check: no program at $zampo"; exit 1; }
for tool in weston weston-screenshooter convert compare identify sway swaymsg wtype Xvfb xwininfo; do
  command -v "$tool" >/dev/null || { echo "wayland check: $tool is missing (bash scripts/setup.sh wayland)"; exit 1; }
done
sdl=$(pkg-config --modversion sdl2 2>/dev/null || echo 0)
if ! printf '2.30.0\n%s\n' "$sdl" | sort -V -C; then
  echo "wayland check: SKIPPED, SDL $sdl is older than 2.30"
  exit 0
fi

work=$(mktemp -d /tmp/zampo-wayland.XXXXXX)
# No settings a player or an earlier run left: the program keeps them between runs, and each start below has
# a folder of its own, so that a scale one case chose is no other case's start.
export XDG_CONFIG_HOME="$work/config"
chmod 700 "$work"
pids=()
finish() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [[ ${ZAMPO_TEST_KEEP_ALL:-} == 1 || $failed -ne 0 ]]; then echo "wayland check: kept $work"; else rm -rf "$work"; fi
}
failed=0
trap finish EXIT
trap 'echo "wayland check: FAILED, stopped by an error at line $LINENO"' ERR
fail() { echo "FAIL  $*"; failed=$((failed + 1)); }

# The desktop is one plain colour, without a panel, so that what is not that colour is the game's window.
BACKGROUND='#204060'
cat >"$work/weston.ini" <<INI
[core]
idle-time=0
[shell]
background-color=0xff${BACKGROUND#\#}
panel-position=none
locking=false
INI

# weston's --width and --height count in the output's units: at scale 2 the output is 3840 x 2160 pixels.
OUT_W=3840 OUT_H=2160 SCALE=2
export XDG_RUNTIME_DIR=$work
weston --backend=headless --renderer=pixman --debug --width=$((OUT_W / SCALE)) --height=$((OUT_H / SCALE)) \
  --scale=$SCALE --socket=zampo-wl -c "$work/weston.ini" --log="$work/weston.log" >/dev/null 2>&1 &
pids+=($!)
for ((i = 0; i < 300; i++)); do [[ -S $work/zampo-wl ]] && break; sleep 0.1; done
[[ -S $work/zampo-wl ]] || { fail "weston made no socket in 30 s: $(tail -3 "$work/weston.log")"; exit 1; }

# Takes the output's picture into $1; weston-screenshooter writes it in the folder it runs in.
shoot() {
  rm -f "$work"/shots/*.png
  mkdir -p "$work/shots"
  (cd "$work/shots" && WAYLAND_DISPLAY=${WL:-zampo-wl} weston-screenshooter >/dev/null 2>&1) || return 1
  mv "$work"/shots/*.png "$1"
}

# The box round what is not the colour $2 in the picture $1, as W H X Y; empty when all of it is.
box_without() {
  convert "$1" -alpha off -fuzz 0 -transparent "$2" -format '%@' info: 2>/dev/null |
    sed -nE 's/^([1-9][0-9]*)x([1-9][0-9]*)\+([0-9]+)\+([0-9]+)$/\1 \2 \3 \4/p' || true
}
# The part of the picture that is not the desktop's colour.
window_box() { box_without "$1" "$BACKGROUND"; }
# Whether the picture holds any pixel of the colour $2.
holds() {
  [[ $(convert "$1" -alpha off -fuzz 0 -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:maxima]' \
    info:) != 0 ]]
}

# Weston fades its desktop in: the game starts once the desktop's colour shows.
for ((i = 0; i < 60; i++)); do
  shoot "$work/desktop.png" 2>/dev/null && holds "$work/desktop.png" "$BACKGROUND" && break
  sleep 0.5
done
holds "$work/desktop.png" "$BACKGROUND" || { fail "weston showed no desktop within 30 s"; exit 1; }

# Starts the game (with its options) on the compositor alone: no DISPLAY, so no X server of any kind.
# Its side of the protocol goes to $work/NAME.protocol.
start_game() {
  local name=$1
  shift
  env -u DISPLAY -u GDK_SCALE SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=${WL:-zampo-wl} SDL_AUDIODRIVER=dummy \
    XDG_CONFIG_HOME="$work/config-$name" WAYLAND_DEBUG=client "$zampo" "$@" >"$work/$name.out" 2>"$work/$name.protocol" </dev/null &
  game=$!
  pids+=("$game")
}

# Waits until the screenshot shows a window whose box passes $2 (a function of W H X Y), at most 60 s.
wait_for_window() {
  local shot=$1 test=$2 box
  for ((i = 0; i < 60; i++)); do
    if shoot "$shot"; then
      box=$(window_box "$shot")
      # shellcheck disable=SC2086
      [[ -n $box ]] && $test $box && return 0
    fi
    kill -0 "$game" 2>/dev/null || return 1
    sleep 1
  done
  return 1
}

# Ends the game with SIGTERM, which it must take as a quit; one that does not end in 30 s is killed.
stop_game() {
  kill "$game" 2>/dev/null || true
  for ((i = 0; i < 300; i++)); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$game" 2>/dev/null || true
  local code=0
  wait "$game" || code=$?
  ((code == 0)) || fail "$1: the game ended with $code on SIGTERM, expected 0"
}

# ---- A window at the output's scale ----
PIC_W=448 PIC_H=553
window_size() { (($1 == PIC_W * SCALE && $2 == PIC_H * SCALE)); }
start_game window
if wait_for_window "$work/window.png" window_size; then
  read -r w h x y <<<"$(window_box "$work/window.png")"
  convert "$work/window.png" -crop "${w}x${h}+${x}+${y}" +repage "$work/window-crop.png"
  # Every 2 x 2 block one colour: the picture sampled down to one pixel a block and up again is itself.
  convert "$work/window-crop.png" -sample 50% -sample 200% "$work/window-blocks.png"
  differ=$(compare -metric AE "$work/window-crop.png" "$work/window-blocks.png" null: 2>&1 || true)
  [[ $differ == 0 ]] || fail "window: $differ pixels differ from their 2 x 2 block's top-left pixel"
  # A blank window would pass the line above: the attract screen has texts in several colours.
  colours=$(convert "$work/window-crop.png" -sample 50% -unique-colors -format '%w' info:)
  ((colours >= 8)) || fail "window: only $colours colours, the attract screen did not show"
  ((failed > 0)) || echo "window: ${w}x${h} at +$x+$y, $colours colours, 2 x 2 blocks"
else
  box=$(window_box "$work/window.png" || true)
  fail "window: no window of $((PIC_W * SCALE)) x $((PIC_H * SCALE)) pixels within 60 s (saw: ${box:-nothing})"
fi
grep -q 'xdg_toplevel[@#][0-9]*\.set_app_id("org\.zampo\.Zampo")' "$work/window.protocol" ||
  fail "window: the app id is not org.zampo.Zampo ($(grep -o 'set_app_id([^)]*)' "$work/window.protocol" | tail -1))"
stop_game window

# ---- Full screen ----
# Not here: the game goes to full screen after its first frame as a window (sway floats only a window it
# first saw at a fixed size), and the headless weston, which has no seat, leaves such a window where the
# window was. scales.sh checks both full screens, pixel for pixel, on weston's X11 backend, with a seat and its
# panel shown.

# ---- X11 first where both are there ----
# With an X server beside the compositor and no driver asked for, the window opens on X11, as SDL's own
# order has it; the game then never speaks Wayland.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/xdisplay" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for ((i = 0; i < 300; i++)); do [[ -s $work/xdisplay ]] && break; sleep 0.1; done
xdisplay=:$(head -1 "$work/xdisplay")
if [[ $xdisplay == : ]]; then
  fail "both: Xvfb gave no display in 30 s: $(tail -2 "$work/xvfb.log")"
else
  env -u SDL_VIDEODRIVER DISPLAY="$xdisplay" WAYLAND_DISPLAY=zampo-wl SDL_AUDIODRIVER=dummy WAYLAND_DEBUG=client \
    "$zampo" >"$work/both.out" 2>"$work/both.protocol" </dev/null &
  game=$!
  pids+=("$game")
  for ((i = 0; i < 600; i++)); do
    DISPLAY=$xdisplay xwininfo -root -tree 2>/dev/null | grep -q '"Zampo"' && break
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  if ! DISPLAY=$xdisplay xwininfo -root -tree 2>/dev/null | grep -q '"Zampo"'; then
    fail "both: no window on the X server within 60 s"
  elif grep -q 'xdg_toplevel\|wl_registry' "$work/both.protocol"; then
    fail "both: the game spoke Wayland though X11 was there"
  else
    echo "both: the window opened on X11"
  fi
  stop_game both
fi

kill "${pids[0]}"
wait "${pids[0]}" || true

# ---- Esc and the close end the game with 0, under sway ----
mkdir -p "$work/sway"
export XDG_RUNTIME_DIR=$work/sway
chmod 700 "$XDG_RUNTIME_DIR"
# Room for the window at scale 3 (672 x 830 units), floating, so that it takes the size it asks for.
printf 'xwayland disable\noutput HEADLESS-1 resolution %dx%d scale %d\nfor_window [app_id="org.zampo.Zampo"] floating enable\n' \
  "$OUT_W" "$OUT_H" "$SCALE" >"$work/sway.config"
WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$work/sway.config" \
  >"$work/sway.log" 2>&1 &
pids+=($!)
sway_pid=$!
for ((i = 0; i < 300; i++)); do
  [[ -S $XDG_RUNTIME_DIR/wayland-1 ]] && compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.$sway_pid.sock" >/dev/null && break
  sleep 0.1
done
SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.$sway_pid.sock" || true)
export SWAYSOCK
[[ -S $XDG_RUNTIME_DIR/wayland-1 && -n $SWAYSOCK ]] || { fail "sway made no sockets in 30 s: $(tail -3 "$work/sway.log")"; exit 1; }

# The seat's keyboard is there before the game starts: a keyboard that comes while the game runs, with
# its first key already down when the window gets the focus, crashes SDL 2.32 in xkbcommon. The sleeping
# wtype holds a virtual keyboard for the whole check; the Esc comes from a second one.
WAYLAND_DISPLAY=wayland-1 wtype -s 600000 >/dev/null 2>&1 &
pids+=($!)
for ((i = 0; i < 300; i++)); do
  swaymsg -t get_seats 2>/dev/null | grep -q '"type": "keyboard"' && break
  sleep 0.1
done
swaymsg -t get_seats | grep -q '"type": "keyboard"' || { fail "sway's seat has no keyboard after 30 s"; exit 1; }

# Starts the game under sway (its side of the protocol in $work/NAME.out), waits until its window shows (sway lists it from its first request, before
# it has a picture and the keyboard), at most 60 s, and gives it the focus.
start_on_sway() {
  env -u DISPLAY SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=wayland-1 SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config-$1" \
    WAYLAND_DEBUG=client "$zampo" \
    >"$work/$1.out" 2>&1 </dev/null &
  game=$!
  pids+=("$game")
  for ((i = 0; i < 600; i++)); do
    swaymsg -t get_tree 2>/dev/null | tr -d ' \n' | grep -q '"app_id":"org.zampo.Zampo","visible":true' &&
      swaymsg '[app_id="org.zampo.Zampo"] focus' >/dev/null && return 0
    kill -0 "$game" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Waits for the game's end after $2 (a command), at most 30 s; a game still running is then ended.
ends_with_zero() {
  local name=$1 code=0
  shift
  if ! start_on_sway "$name"; then
    fail "$name: no window of app id org.zampo.Zampo under sway"
    kill -9 "$game" 2>/dev/null || true
    wait "$game" || true
    return
  fi
  if ! WAYLAND_DISPLAY=wayland-1 "$@" >"$work/$name.sent" 2>&1; then
    fail "$name: $* failed: $(tail -1 "$work/$name.sent")"
    return
  fi
  for ((i = 0; i < 300; i++)); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game" 2>/dev/null; then
    fail "$name: the game still runs 30 s after"
    kill -9 "$game"
    wait "$game" || true
    return
  fi
  wait "$game" || code=$?
  if ((code == 0)); then echo "$name: the game ended with 0"; else fail "$name: the game ended with $code"; fi
}
ends_with_zero Esc wtype -k Escape
ends_with_zero close swaymsg '[app_id="org.zampo.Zampo"] kill'

# ---- The window's size keys, under sway ----
# Last, as the keyboards that wtype makes and ends here leave sway's seat sending the next game first a
# keyboard without a keymap and then wtype's, on whose first key SDL 2.32 crashes (the Esc check did so).
# Ctrl+Plus and Ctrl+Minus step the window's whole scale, counted in the output's pixels: the window's
# sizes count in its units, 2 pixels at output scale 2, so its buffer must be k times the picture, the
# height rounded up to whole units (553 lines at scale 3 make 830 units, 1660 pixels).
last_buffer() { grep -o 'create_buffer(new id wl_buffer#[0-9]*, [0-9]*, [0-9]*, [0-9]*' "$1" | tail -1 | awk -F', ' '{ print $3, $4 }'; }
buffer_at_scale() {
  local k=$1 bw bh
  for ((i = 0; i < 300; i++)); do
    read -r bw bh <<<"$(last_buffer "$work/size.out")"
    ((bw == k * PIC_W && (bh == k * PIC_H || bh == k * PIC_H + k * PIC_H % SCALE))) && return 0
    kill -0 "$game" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
if ! start_on_sway size; then
  fail "size: no window of app id org.zampo.Zampo under sway"
else
  # It opens at the output's scale; then Ctrl+Plus makes 3, the largest that fits, and Ctrl+Minus 2 and 1.
  # The Plus is the = key's, as on a US keyboard without Shift: SDL drops a keysym that no key of its own
  # table gives unshifted, as wtype's "plus".
  steps=("" 2 equal 3 minus 2 minus 1)
  for ((s = 0; s < ${#steps[@]}; s += 2)); do
    key=${steps[s]} k=${steps[s + 1]}
    if [[ -n $key ]] && ! WAYLAND_DISPLAY=wayland-1 wtype -M ctrl -k "$key" -m ctrl >"$work/size.sent" 2>&1; then
      fail "size: wtype failed: $(tail -1 "$work/size.sent")"
      break
    fi
    if ! buffer_at_scale "$k"; then
      fail "size: after Ctrl+${key:-nothing} the buffer is $(last_buffer "$work/size.out"), expected scale $k: $((k * PIC_W)) x $((k * PIC_H)) pixels"
      break
    fi
    echo "size: after Ctrl+${key:-nothing} the buffer is $(last_buffer "$work/size.out" | tr ' ' x) pixels, scale $k"
  done
  swaymsg '[app_id="org.zampo.Zampo"] kill' >/dev/null || true
  for ((i = 0; i < 300; i++)); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$game" 2>/dev/null || true
  wait "$game" || true
fi

# ---- Fractional output scales and the way back from a full-screen start (scales.sh) ----
kill "$sway_pid" 2>/dev/null || true
wait "$sway_pid" 2>/dev/null || true
bash "$(dirname "$0")/scales.sh" "$build" || fail "scales.sh: see above"

if ((failed > 0)); then
  echo "wayland check: $failed failed"
  exit 1
fi
echo "wayland check: all passed (weston and sway headless, output scale $SCALE, SDL $sdl)"
