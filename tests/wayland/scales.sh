#!/usr/bin/env bash
# The window at the output scales of common laptop screens, fractional ones among them: at 125 %, 150 %,
# 175 %, 200 % and 250 % the window is the picture at the whole scale nearest the output's, halves up (1, 2,
# 2, 2 and 3), its buffer that picture with a few pixels to spare at most, and the screenshot shows every game
# pixel as a k x k block of the output's pixels, nothing resampled: under sway's headless output (output_shot
# reads the output's own pixels) and under KWin's X11 backend inside an Xvfb (the output's scale set by
# kscreen-doctor, as Plasma's settings set it). Then sway's way back from a full-screen start (F11 gives the
# floating window, not a tiled one), and full screen where the compositor has a seat and shows its panel
# (weston on its X11 backend), filled and pixel-perfect, held pixel for pixel against the game's own picture.
#
#   scales.sh BUILD_DIR        (run by check.sh; bash scripts/setup.sh wayland installs what it needs)
set -euo pipefail
build=${1:?usage: scales.sh BUILD_DIR}
zampo=$build/bin/zampo
[[ -x $zampo ]] || { echo "scales: no program at $zampo"; exit 1; }
for tool in sway swaymsg swaybg wtype convert compare import xdotool cc wayland-scanner pkg-config; do
  command -v "$tool" >/dev/null || { echo "scales: $tool is missing (bash scripts/setup.sh wayland)"; exit 1; }
done

work=$(mktemp -d /tmp/zampo-scales.XXXXXX)
chmod 700 "$work"
pids=()
failed=0
finish() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [[ ${ZAMPO_TEST_KEEP_ALL:-} == 1 || $failed -ne 0 ]]; then echo "scales: kept $work"; else rm -rf "$work"; fi
}
trap finish EXIT
trap 'echo "scales: FAILED, stopped by an error at line $LINENO"' ERR
fail() { echo "FAIL  $*"; failed=$((failed + 1)); }

# output_shot: the output's pixels as sway drew them (wlr-screencopy). grim would not do: it writes the output
# at its size in units times one scale it guesses from the width, and at 175 % on 3840 x 2160 (2194 x 1234
# units, as sway truncates them) its picture is 3840 x 2159, every window in it resampled.
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work/shooter"
if ! { wayland-scanner client-header "$here/wlr-screencopy-unstable-v1.xml" "$work/shooter/wlr-screencopy-unstable-v1-client-protocol.h" &&
  wayland-scanner private-code "$here/wlr-screencopy-unstable-v1.xml" "$work/shooter/wlr-screencopy-unstable-v1-protocol.c" &&
  # shellcheck disable=SC2046
  cc -O2 -I"$work/shooter" -o "$work/output_shot" "$here/output_shot.c" "$work/shooter/wlr-screencopy-unstable-v1-protocol.c" \
    $(pkg-config --cflags --libs wayland-client); } >"$work/shooter.log" 2>&1; then
  echo "scales: output_shot did not build: $(tail -3 "$work/shooter.log")"
  exit 1
fi
shooter=$work/output_shot

# The attract screen as the game composes it, one pixel a game pixel (e2e_window_image): what KWin's check
# finds the picture by, and what full screen must show.
[[ -x $build/bin/e2e_window_image ]] && "$build/bin/e2e_window_image" "$work/attract.ppm" >/dev/null 2>&1 || rm -f "$work/attract.ppm"

PIC_W=448 PIC_H=553
OUT_W=3840 OUT_H=2160
BACKGROUND='#204060'

# ---- sway ------------------------------------------------------------------------------------------------
# start_sway NAME SCALE: a sway of its own on a headless output of OUT_W x OUT_H pixels at that scale, the
# desktop one plain colour; no rule of ours floats the game's window: sway floats it as it floats any window
# of one fixed size. A virtual keyboard (a sleeping wtype) is on the seat before any game starts (see
# check.sh: a keyboard that comes later crashes SDL 2.32).
start_sway() {
  local name=$1 scale=$2 i
  export XDG_RUNTIME_DIR=$work/$name
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  cat >"$XDG_RUNTIME_DIR/config" <<CONFIG
xwayland disable
output HEADLESS-1 resolution ${OUT_W}x${OUT_H} scale $scale
output HEADLESS-1 bg $BACKGROUND solid_color
default_floating_border none
CONFIG
  # SWAYSOCK, set for the sway before, would be this one's socket: each makes its own.
  env -u SWAYSOCK -u WAYLAND_DISPLAY WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$XDG_RUNTIME_DIR/config" \
    >"$work/$name.sway.log" 2>&1 &
  sway_pid=$!
  pids+=("$sway_pid")
  for ((i = 0; i < 300; i++)); do
    [[ -S $XDG_RUNTIME_DIR/wayland-1 ]] && compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.$sway_pid.sock" >/dev/null && break
    sleep 0.1
  done
  SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.$sway_pid.sock" || true)
  export SWAYSOCK
  [[ -S $XDG_RUNTIME_DIR/wayland-1 && -n $SWAYSOCK ]] || { fail "$name: sway made no sockets in 30 s"; return 1; }
  WAYLAND_DISPLAY=wayland-1 wtype -s 600000 >/dev/null 2>&1 &
  pids+=($!)
  for ((i = 0; i < 300; i++)); do
    swaymsg -t get_seats 2>/dev/null | grep -q '"type": "keyboard"' && return 0
    sleep 0.1
  done
  fail "$name: sway's seat has no keyboard after 30 s"
  return 1
}

stop_sway() {
  swaymsg exit >/dev/null 2>&1 || true
  for ((i = 0; i < 100; i++)); do kill -0 "$sway_pid" 2>/dev/null || break; sleep 0.1; done
  kill "$sway_pid" 2>/dev/null || true
  wait "$sway_pid" 2>/dev/null || true
}

# start_game NAME [OPTION...]: the game on sway alone, its side of the protocol in $work/NAME.protocol.
start_game() {
  local name=$1
  shift
  env -u DISPLAY -u GDK_SCALE SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=wayland-1 SDL_AUDIODRIVER=dummy \
    XDG_CONFIG_HOME="$work/config-$name" WAYLAND_DEBUG=client "$zampo" "$@" >"$work/$name.out" 2>"$work/$name.protocol" </dev/null &
  game=$!
  pids+=("$game")
}

stop_game() {
  swaymsg '[app_id="org.zampo.Zampo"] kill' >/dev/null 2>&1 || true
  for ((i = 0; i < 300; i++)); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
}

# The last buffer the game made, W H, and the last size it gave its surface through the viewport (fractional
# scaling), W H or nothing.
last_buffer() { grep -so 'create_buffer(new id wl_buffer#[0-9]*, [0-9]*, [0-9]*, [0-9]*' "$1" | tail -1 | awk -F', ' '{ print $3, $4 }'; }
last_viewport() { grep -o 'wp_viewport#[0-9]*\.set_destination([0-9]*, [0-9]*)' "$1" | tail -1 | sed -E 's/.*\(([0-9]*), ([0-9]*)\)/\1 \2/'; }

# Waits until the game's protocol $1 shows the keyboard's focus on its window, at most 30 s: keys typed before
# go nowhere.
has_keyboard() {
  local i
  for ((i = 0; i < 300; i++)); do
    grep -q 'wl_keyboard#[0-9]*\.enter(' "$1" && return 0
    sleep 0.1
  done
  return 1
}

# The box round the pure black pixels of the screenshot $1, as W H X Y: the game's window, whose picture is
# black at its edges and whose margin is black too. The desktop is never quite black: one plain colour, which
# sway's software renderer filters, at a fractional scale, into a gradient to dark blue at the output's edges.
window_box() {
  convert "$1" -alpha off -fill white +opaque black -fuzz 0 -transparent white -format '%@' info: 2>/dev/null |
    sed -nE 's/^([1-9][0-9]*)x([1-9][0-9]*)\+([0-9]+)\+([0-9]+)$/\1 \2 \3 \4/p' || true
}

# blocks_of FILE K W H: every pixel of the W x H picture belongs to its K x K block's colour (the picture
# sampled down to one pixel a block and up again is itself).
blocks_of() {
  convert "$1" -sample "$(($3 / $2))x$(($4 / $2))!" -sample "$3x$4!" "$1.blocks.png" 2>/dev/null &&
    [[ $(compare -metric AE "$1" "$1.blocks.png" null: 2>&1 || true) == 0 ]]
}

# ---- Every output scale: the window at the nearest whole scale, pixel for pixel ----
# shows_scale NAME K SECONDS: waits until the screenshot shows the game's last buffer, one of its pixels one of
# the output's, of at most 4 pixels more each way than the picture at scale K (a whole number of pixels has to
# be a whole number of units too: at 125 % a multiple of 5), the picture centred in it in K x K blocks. Sets
# bw bh (the buffer), x y (its place), why.
shows_scale() {
  local name=$1 k=$2 seconds=$3 shot=$work/$1.ppm box w h pw ph colours
  pw=$((k * PIC_W)) ph=$((k * PIC_H)) why="no buffer"
  local until=$((SECONDS + seconds))
  while ((SECONDS < until)); do
    read -r bw bh <<<"$(last_buffer "$work/$name.protocol")"
    if [[ -n ${bw:-} ]] && WAYLAND_DISPLAY=wayland-1 "$shooter" HEADLESS-1 "$shot" 2>/dev/null; then
      box=$(window_box "$shot")
      read -r w h x y <<<"${box:-0 0 0 0}"
      why="the screen shows ${w}x${h} of black at +$x+$y, the buffer is ${bw}x${bh}"
      if ((w == bw && h == bh)); then
        why="buffer ${bw}x${bh}, expected ${pw}x${ph} to $((pw + 4))x$((ph + 4))"
        if ((bw >= pw && bw <= pw + 4 && bh >= ph && bh <= ph + 4)); then
          convert "$shot" -crop "${pw}x${ph}+$((x + (bw - pw) / 2))+$((y + (bh - ph) / 2))" +repage "$work/$name-crop.png"
          why="at +$x+$y not every pixel of the picture a $k x $k block"
          if blocks_of "$work/$name-crop.png" "$k" "$pw" "$ph"; then
            colours=$(convert "$work/$name-crop.png" -sample "${PIC_W}x${PIC_H}!" -unique-colors -format '%w' info:)
            why="only $colours colours, the attract screen did not show"
            ((colours >= 8)) && return 0
          fi
        fi
      fi
    fi
    kill -0 "$game" 2>/dev/null || { why="the game ended: $(tail -2 "$work/$name.out")"; return 1; }
    sleep 1
  done
  return 1
}

# check_scale SCALE K [WxH]: the picture at scale K, shown one pixel for one, on an output of WxH pixels (by
# default OUT_W x OUT_H). At 175 % 3840 x 2160 pixels are 2194.3 x 1234.3 units, which sway truncates to
# 2194 x 1234; it still draws the window's buffer one for one (the window's place and size in units are whole
# numbers of pixels), and a 175 % output of a whole number of units (3584 x 2016) is checked beside it.
check_scale() {
  local scale=$1 k=$2 name view
  name=scale-$scale${3:+-$3}
  if [[ -n ${3:-} ]]; then OUT_W=${3%x*} OUT_H=${3#*x}; else OUT_W=3840 OUT_H=2160; fi
  start_sway "$name" "$scale" || return 0
  start_game "$name"
  if shows_scale "$name" "$k" 40; then
    view=$(last_viewport "$work/$name.protocol" | tr ' ' x)
    echo "scale $scale (sway, ${OUT_W}x${OUT_H}): scale $k, buffer ${bw}x${bh} pixels${view:+, surface ${view} units}, at +$x+$y: every game pixel a $k x $k block"
  else
    fail "scale $scale (sway, ${OUT_W}x${OUT_H}): expected the picture at scale $k: $why"
  fi
  stop_game
  stop_sway
  OUT_W=3840 OUT_H=2160
}
check_scale 1.25 1
check_scale 1.5 2
check_scale 1.75 2
check_scale 1.75 2 3584x2016
check_scale 2 2
check_scale 2.5 3

# ---- KWin: its X11 backend inside an Xvfb, the output's scale set as Plasma's settings set it ----
# KWin's output is a window of the X server, whose screenshot is the output's pixels. Its desktop is black
# without Plasma's shell, as the game's margin is: the picture is found by its ink, whose box on the attract
# screen as the game composes it (e2e_window_image) is known, and must come back K times as large.
ref_box=""
if [[ -s $work/attract.ppm ]]; then
  ref_box=$(convert "$work/attract.ppm" -alpha off -fill white +opaque black -fuzz 0 -transparent black -format '%@' info: |
    sed -nE 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\1 \2 \3 \4/p')
fi
ink_box() {
  convert "$1" -alpha off -fill white +opaque black -fuzz 0 -transparent black -format '%@' info: 2>/dev/null |
    sed -nE 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\1 \2 \3 \4/p' || true
}
check_kwin() {
  local scale=$1 k=$2 name=kwin-$1 xdisplay out i rw rh rx ry w h x y ok=0 why="no buffer" pw ph left top
  export XDG_RUNTIME_DIR=$work/$name
  mkdir -p "$XDG_RUNTIME_DIR/home"
  chmod 700 "$XDG_RUNTIME_DIR"
  Xvfb -displayfd 3 -screen 0 3840x2160x24 -nolisten tcp 3>"$XDG_RUNTIME_DIR/xdisplay" >"$work/$name.xvfb.log" 2>&1 &
  local xvfb=$!
  pids+=("$xvfb")
  for ((i = 0; i < 300; i++)); do [[ -s $XDG_RUNTIME_DIR/xdisplay ]] && break; sleep 0.1; done
  xdisplay=:$(head -1 "$XDG_RUNTIME_DIR/xdisplay")
  HOME=$XDG_RUNTIME_DIR/home DISPLAY=$xdisplay KWIN_COMPOSE=Q kwin_wayland --x11-display "$xdisplay" --width 3840 \
    --height 2160 -s zampo-kwin --no-lockscreen --no-global-shortcuts >"$work/$name.kwin.log" 2>&1 &
  local kwin=$!
  pids+=("$kwin")
  for ((i = 0; i < 300; i++)); do [[ -S $XDG_RUNTIME_DIR/zampo-kwin ]] && break; sleep 0.1; done
  doctor() { HOME=$XDG_RUNTIME_DIR/home WAYLAND_DISPLAY=zampo-kwin QT_QPA_PLATFORM=wayland timeout 20 kscreen-doctor "$@" 2>&1 | sed 's/\x1b\[[0-9;]*m//g'; }
  out=$(doctor -o | awk '/^Output:/ { print $3; exit }')
  doctor "output.$out.scale.$scale" >"$work/$name.doctor" || true
  for ((i = 0; i < 100; i++)); do doctor -o | grep -q "Scale: $scale\$" && break; sleep 0.2; done
  if ! doctor -o | grep -q "Scale: $scale\$"; then
    fail "scale $scale (KWin): kscreen-doctor did not set the output's scale ($(tail -1 "$work/$name.doctor"))"
  else
    env -u DISPLAY -u GDK_SCALE SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=zampo-kwin SDL_AUDIODRIVER=dummy \
      XDG_CONFIG_HOME="$work/config-$name" WAYLAND_DEBUG=client "$zampo" >"$work/$name.out" 2>"$work/$name.protocol" </dev/null &
    game=$!
    pids+=("$game")
    read -r rw rh rx ry <<<"$ref_box"
    pw=$((k * PIC_W)) ph=$((k * PIC_H))
    local until=$((SECONDS + 40))
    while ((SECONDS < until)); do
      read -r bw bh <<<"$(last_buffer "$work/$name.protocol")"
      if [[ -n ${bw:-} ]] && DISPLAY=$xdisplay import -window root "$work/$name.png" 2>/dev/null; then
        read -r w h x y <<<"$(ink_box "$work/$name.png")"
        why="the ink is ${w:-0}x${h:-0}, expected $((k * rw))x$((k * rh)) (buffer ${bw}x${bh})"
        if ((w == k * rw && h == k * rh && bw >= pw && bw <= pw + 4 && bh >= ph && bh <= ph + 4)); then
          left=$((x - k * rx)) top=$((y - k * ry))
          convert "$work/$name.png" -crop "${pw}x${ph}+${left}+${top}" +repage "$work/$name-crop.png"
          why="at +$left+$top not every pixel of the picture a $k x $k block"
          if blocks_of "$work/$name-crop.png" "$k" "$pw" "$ph"; then ok=1; break; fi
        fi
      fi
      kill -0 "$game" 2>/dev/null || { why="the game ended: $(tail -2 "$work/$name.out")"; break; }
      sleep 1
    done
    local view
    view=$(last_viewport "$work/$name.protocol" | tr ' ' x)
    if ((ok)); then
      echo "scale $scale (KWin $(kwin_wayland --version 2>/dev/null | awk '{ print $2 }'), 3840x2160): scale $k, buffer ${bw}x${bh} pixels${view:+, surface ${view} units}, picture at +$left+$top: every game pixel a $k x $k block"
    else
      fail "scale $scale (KWin): expected the picture at scale $k: $why"
    fi
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
  fi
  kill "$kwin" 2>/dev/null || true
  wait "$kwin" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
}
if ! command -v kwin_wayland >/dev/null || ! command -v kscreen-doctor >/dev/null; then
  fail "KWin: kwin_wayland or kscreen-doctor is missing (bash scripts/setup.sh wayland)"
elif [[ -z $ref_box ]]; then
  fail "KWin: no attract screen to find the picture by ($build/bin/e2e_window_image)"
else
  check_kwin 1.25 1
  check_kwin 1.5 2
  check_kwin 1.75 2
  check_kwin 2 2
fi

# ---- Back from a full-screen start, under sway ----
# The window that started in full screen and leaves it with F11 floats at its size in units, as one that
# started as a window does; tiled, it would fill the output less sway's gaps and title bar.
scale=1.5 k=2
if start_sway back "$scale"; then
  start_game back --fullscreen
  # The game's container in sway's tree: its type, its size in units and its full-screen mode, "TYPE W H MODE".
  game_con() {
    swaymsg -t get_tree 2>/dev/null | tr -d ' \n' | sed 's/"type":/\n"type":/g' | grep '"app_id":"org.zampo.Zampo"' |
      head -1 | sed -nE 's/^"type":"([a-z_]*)".*"rect":\{"x":[-0-9]*,"y":[-0-9]*,"width":([0-9]*),"height":([0-9]*)\}.*"fullscreen_mode":([0-9]).*/\1 \2 \3 \4/p'
  }
  # In full screen, and its picture there: a buffer of the output's size.
  for ((i = 0; i < 600; i++)); do
    read -r type w h mode <<<"$(game_con)"
    [[ ${mode:-} == 1 && $(last_buffer "$work/back.protocol") == "$OUT_W $OUT_H" ]] && break
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  swaymsg '[app_id="org.zampo.Zampo"] focus' >/dev/null 2>&1 || true
  has_keyboard "$work/back.protocol" || fail "back: the window never had the keyboard's focus"
  WAYLAND_DISPLAY=wayland-1 wtype -k F11 >"$work/back.sent" 2>&1 || fail "back: wtype failed: $(cat "$work/back.sent")"
  # The window's size in units, as the game works it out (UnitsFor).
  units_of() {
    awk -v p="$1" -v s="$scale" 'BEGIN { n = int(s * 120 + 0.5); a = n; b = 120; while (b) { t = a % b; a = b; b = t }
      step = 120 / a; u = int((p * 120 + n - 1) / n); print int((u + step - 1) / step) * step }'
  }
  units_w=$(units_of $((k * PIC_W))) units_h=$(units_of $((k * PIC_H)))
  back=0
  for ((i = 0; i < 300; i++)); do
    [[ $(game_con) == "floating_con $units_w $units_h 0" ]] && { back=1; break; }
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  if ((back)); then
    echo "back (sway, scale $scale): from --fullscreen, F11 gives the floating window of ${units_w}x${units_h} units"
  else
    fail "back (sway, scale $scale): after F11 the window is not the floating ${units_w}x${units_h} one (type, size, full screen: $(game_con))"
  fi
  stop_game
  stop_sway
fi

# ---- Ctrl+Plus and Ctrl+Minus at a fractional scale, under sway ----
# At 150 % on 3840 x 2160 the whole scales that fit are 1 to 3; each step's buffer is that scale's picture in
# a whole number of units: 1344 x 1659 at 3 (896 x 1106 units), 897 x 1107 at 2, 450 x 555 at 1.
if start_sway size 1.5; then
  start_game size
  buffer_is() {
    local i
    for ((i = 0; i < 300; i++)); do
      [[ $(last_buffer "$work/size.protocol") == "$1" ]] && return 0
      kill -0 "$game" 2>/dev/null || return 1
      sleep 0.1
    done
    return 1
  }
  if buffer_is "897 1107"; then
    swaymsg '[app_id="org.zampo.Zampo"] focus' >/dev/null 2>&1 || true
    has_keyboard "$work/size.protocol" || fail "size (sway, scale 1.5): the window never had the keyboard's focus"
    steps=(equal "1344 1659" minus "897 1107" minus "450 555")
    for ((s = 0; s < ${#steps[@]}; s += 2)); do
      key=${steps[s]} want=${steps[s + 1]}
      WAYLAND_DISPLAY=wayland-1 wtype -M ctrl -k "$key" -m ctrl >"$work/size.sent" 2>&1 || { fail "size: wtype failed"; break; }
      if buffer_is "$want"; then
        echo "size (sway, scale 1.5): after Ctrl+$key the buffer is ${want/ /x} pixels"
      else
        fail "size (sway, scale 1.5): after Ctrl+$key the buffer is $(last_buffer "$work/size.protocol" | tr ' ' x), expected ${want/ /x}"
        break
      fi
    done
  else
    fail "size (sway, scale 1.5): the window's first buffer is $(last_buffer "$work/size.protocol" | tr ' ' x), expected 897x1107"
  fi
  stop_game
  stop_sway
fi

# ---- Full screen where the compositor has a seat and shows its panel: weston on its X11 backend ----
# Weston's headless backend has no seat, and without one its desktop shell leaves a window that goes to full
# screen after its first frame as a window (as the game does under Wayland, for sway's sake) where the window
# was. On its X11 backend inside an Xvfb it has the X server's keyboard and pointer, and its panel shows, in a
# colour of its own. The output is 3840 x 2160 pixels at scale 2. Full screen must cover the panel for good,
# frame after frame, and show the game's own picture (the attract screen as the game composes it,
# e2e_window_image), black beside it: filled, 1750 x 2160 at +1045+0, every output pixel that lies inside one
# game pixel's area of that pixel's colour (where two meet the filter mixes them); pixel-perfect, 1344 x 1659
# at +1248+250 (the odd margin's spare line below), every pixel the game pixel's.
#
# Weston draws its pointer into the output, over whatever lies there, and the X server's pointer starts in
# the middle of the screen, on the picture: the pointer is moved to the output's top-left corner, into the
# black beside the picture in both fits, and the corner's POINTER_BOX x POINTER_BOX pixels are left out of
# the black. (Left in the middle, the pointer alone made 5 of the filled picture's pixels and 38 of the
# pixel-perfect one's differ.)
POINTER_BOX=64
source "$(dirname "$0")/../e2e/layout.sh"  # CREDIT_BOX, INSERT_BOX: the credit line's random colour, the blinking prompt
box_corners() { local x y w h; read -r x y w h <<<"$1"; echo "$x,$y $((x + w - 1)),$((y + h - 1))"; }

# The output pixels of a line of $2 pixels showing $1 game pixels that lie inside one game pixel's area, a
# PGM row of 255 (inside) and 0. With $3 = exact, every one. Else one whose neighbour on either side lies
# in the same game pixel: the filter may mix the two game pixels of the pixels along a border, never those
# of a pixel further in.
inside_line() {
  awk -v n="$1" -v out="$2" -v exact="$3" 'BEGIN {
    printf "P2\n%d 1\n255\n", out
    for (o = 0; o < out; o++) {
      v = 255
      if (exact != "exact" && (o == 0 || int((2 * o - 1) * n / (2 * out)) != int((2 * o + 3) * n / (2 * out)))) v = 0
      print v
    }
  }'
}

# shows_picture SHOT X Y W H EXACT: the game's picture W x H at +X+Y of the screenshot, black around it but
# for the pointer's corner; inside game pixels (EXACT = exact: every pixel) of the game's colour, the
# credit line and the prompt left out. Sets why.
shows_picture() {
  local shot=$1 x=$2 y=$3 w=$4 h=$5 exact=$6 outside inside differ
  outside=$(convert "$shot" -alpha off -fill black -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))" \
    -draw "rectangle 0,0 $((POINTER_BOX - 1)),$((POINTER_BOX - 1))" -alpha off -format '%[fx:maxima]' info:)
  [[ $outside == 0 ]] || { why="not black beside the picture ${w}x${h} at +$x+$y"; return 1; }
  inside_line "$PIC_W" "$w" "$exact" >"$work/columns.pgm"
  inside_line "$PIC_H" "$h" "$exact" >"$work/rows.pgm"
  convert \( "$work/columns.pgm" -sample "${w}x${h}!" \) \( "$work/rows.pgm" -rotate 90 -sample "${w}x${h}!" \) \
    -compose multiply -composite \
    \( -size "${PIC_W}x${PIC_H}" xc:white -fill black -draw "rectangle $(box_corners "$CREDIT_BOX")" \
       -draw "rectangle $(box_corners "$INSERT_BOX")" -sample "${w}x${h}!" \) -compose multiply -composite \
    -alpha off -colorspace sRGB -type TrueColor "$work/mask.png"
  inside=$(convert "$work/mask.png" -format '%[fx:mean * w * h]' info: | awk '{ printf "%d", $1 + 0.5 }')
  # A mask that leaves out most of the picture would prove nothing.
  ((inside > w * h / 8)) || { why="only $inside pixels to compare"; return 1; }
  convert "$shot" -alpha off -crop "${w}x${h}+${x}+${y}" +repage "$work/mask.png" -compose multiply -composite \
    -alpha off "$work/shown.png"
  convert "$work/attract.ppm" -sample "${w}x${h}!" "$work/mask.png" -compose multiply -composite -alpha off \
    "$work/expected.png"
  differ=$(compare -metric AE "$work/shown.png" "$work/expected.png" null: 2>&1 || true)
  [[ $differ == 0 ]] || { why="$differ of the $inside pixels compared differ from the game's picture ${w}x${h} at +$x+$y"; return 1; }
  why="$inside pixels of the game's colour"
}

check_weston_full() {
  local name=weston-full xdisplay i
  export XDG_RUNTIME_DIR=$work/$name
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  Xvfb -displayfd 3 -screen 0 3840x2160x24 -nolisten tcp 3>"$XDG_RUNTIME_DIR/xdisplay" >"$work/$name.xvfb.log" 2>&1 &
  local xvfb=$!
  pids+=("$xvfb")
  for ((i = 0; i < 300; i++)); do [[ -s $XDG_RUNTIME_DIR/xdisplay ]] && break; sleep 0.1; done
  xdisplay=:$(head -1 "$XDG_RUNTIME_DIR/xdisplay")
  printf '[core]\nidle-time=0\n[shell]\nbackground-color=0xff204060\npanel-color=0xffff00ff\npanel-position=top\nlocking=false\n' \
    >"$XDG_RUNTIME_DIR/weston.ini"
  DISPLAY=$xdisplay weston --backend=x11 --renderer=pixman --width=1920 --height=1080 --scale=2 --socket=zampo-x11 \
    -c "$XDG_RUNTIME_DIR/weston.ini" --log="$work/$name.weston.log" >/dev/null 2>&1 &
  local weston=$!
  pids+=("$weston")
  for ((i = 0; i < 300; i++)); do [[ -S $XDG_RUNTIME_DIR/zampo-x11 ]] && break; sleep 0.1; done
  # The panel shows before the game starts.
  panel_shows() { (($(convert "$1" -alpha off -fill black +opaque '#FF00FF' -fill white -opaque '#FF00FF' -format '%[fx:mean*w*h]' info: | cut -d. -f1) > 1000)); }
  for ((i = 0; i < 60; i++)); do
    DISPLAY=$xdisplay import -window root "$work/$name-desktop.png" 2>/dev/null && panel_shows "$work/$name-desktop.png" && break
    sleep 0.5
  done
  if ! panel_shows "$work/$name-desktop.png"; then
    fail "weston (X11 backend): its panel did not show within 30 s: $(tail -2 "$work/$name.weston.log")"
  elif ! DISPLAY=$xdisplay xdotool mousemove 0 0 >"$work/$name.xdotool" 2>&1; then
    fail "weston (X11 backend): xdotool could not move the pointer: $(tail -1 "$work/$name.xdotool")"
  else
    # The filled fit of 2160 lines: 1750 columns, centred; the pixel-perfect one at scale 3.
    full_screen_shows "$xdisplay" filled "1045 0 1750 2160" inside --fullscreen
    full_screen_shows "$xdisplay" pixel-perfect "1248 250 1344 1659" exact --fullscreen --pixel-perfect
  fi
  kill "$weston" 2>/dev/null || true
  wait "$weston" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
}

# full_screen_shows XDISPLAY NAME "X Y W H" EXACT OPTION...: the game started in full screen with the options
# shows its picture there once it has drawn four frames into the output-sized buffer (a full-screen window
# that went back under the panel did so by its second), and nothing of the panel.
full_screen_shows() {
  local xdisplay=$1 fit=$2 name=full-$2 x y w h exact=$4 frames=0 shot
  read -r x y w h <<<"$3"
  shift 4
  shot=$work/$name.png
  env -u DISPLAY -u GDK_SCALE SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=zampo-x11 SDL_AUDIODRIVER=dummy \
    XDG_CONFIG_HOME="$work/config-$name" WAYLAND_DEBUG=client "$zampo" "$@" >"$work/$name.out" 2>"$work/$name.protocol" </dev/null &
  game=$!
  pids+=("$game")
  why="no four frames in a buffer of 3840 x 2160 pixels within 40 s"
  local until=$((SECONDS + 40))
  while ((SECONDS < until)); do
    frames=$(awk '/create_buffer\(new id wl_buffer#[0-9]+, 0, 3840, 2160,/ { n = 0; seen = 1 } seen && /\.attach\(wl_buffer/ { n++ } END { print n + 0 }' "$work/$name.protocol" 2>/dev/null || echo 0)
    ((frames >= 4)) && break
    kill -0 "$game" 2>/dev/null || { why="the game ended: $(tail -2 "$work/$name.out")"; break; }
    sleep 0.2
  done
  if ((frames < 4)); then
    fail "full screen $fit (weston, X11 backend): $why"
  elif ! DISPLAY=$xdisplay import -window root "$shot" 2>/dev/null; then
    fail "full screen $fit (weston, X11 backend): no screenshot"
  elif panel_shows "$shot"; then
    fail "full screen $fit (weston, X11 backend): after $frames frames in full screen the panel shows"
  elif ! shows_picture "$shot" "$x" "$y" "$w" "$h" "$exact"; then
    fail "full screen $fit (weston, X11 backend): after $frames frames, $why"
  else
    echo "full screen $fit (weston, X11 backend, a seat, its panel covered): after $frames frames the picture ${w}x${h} at +$x+$y, black beside it, $why"
  fi
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
}
if [[ ! -s $work/attract.ppm ]]; then
  fail "full screen (weston, X11 backend): no attract screen to compare with ($build/bin/e2e_window_image)"
else
  check_weston_full
fi

if ((failed > 0)); then
  echo "scales: $failed failed"
  exit 1
fi
echo "scales: all passed"
