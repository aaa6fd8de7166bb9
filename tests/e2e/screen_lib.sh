# Shared by the screen tests (screen.sh, displays.sh): X servers of any size and depth, with a desktop
# scale and a window manager where asked for, and screenshots held against the attract screen as the game
# composes it (e2e_window_image). Each test sources lib.sh, then this file, with $ZAMPO and $REFERENCE set.

# The masks (ANIMATED, READY, GHOST1) and the one way of comparing pictures are lib.sh's. The window
# manager's start and stop (start_wm, stop_wm) are xvfb.sh's, which the benchmarks share: sourced here for
# them; lib.sh's cleanup ends the window manager with the X server.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

# close_screen: the program, the window manager and the X server of the last open_screen end.
close_screen() {
  if [[ -n "$GAME_PID" ]]; then
    kill "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=""
  fi
  stop_wm
  xvfb_stop
}

# open_screen WxHxDEPTH [DPI] [wm]: a private X server of that size and depth; DPI sets the desktop's
# Xft.dpi resource as a desktop's settings do; "wm" starts a window manager, which full screen needs.
open_screen() {
  close_screen
  xvfb_start "$1" || fail "no Xvfb display of $1 could be started"
  if [[ -n "${2:-}" ]]; then
    echo "Xft.dpi: $2" | xrdb -nocpp -merge || fail "cannot set Xft.dpi"
  fi
  if [[ "${3:-}" == wm ]]; then
    start_wm || fail "the window manager did not start"
  fi
  echo "screen $1${2:+, Xft.dpi $2}${3:+, window manager}"
}

# geometry: "X Y W H" of the game's window on the screen.
geometry() {
  xwininfo -id "$WID" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
}

# expect_geometry "X Y W H" WHAT: waits for the window manager to give the window that place and size.
expect_geometry() {
  geometry_is() { [[ "$(geometry)" == "$1" ]]; }
  wait_for 10 geometry_is "$1" || fail "$2: the window is at $(geometry), expected $1"
  echo "ok: $2 ($1)"
}

reference() {  # reference NAME [KEY...]: the attract screen as composed, after the keys, as $SHOTS/NAME.png
  "$REFERENCE" "$SHOTS/$1.ppm" "${@:2}" || fail "no reference picture $1"
  convert "$SHOTS/$1.ppm" "$SHOTS/$1.png"
  rm -f "$SHOTS/$1.ppm"
  echo "$SHOTS/$1.png"
}

# whole_blocks FILE K: every pixel of the picture belongs to a K x K block of one colour (one picture held
# against itself: nothing of the game's timing can enter).
whole_blocks() {
  local w h
  read -r w h < <(identify -format '%w %h\n' "$1")
  ((w % $2 == 0 && h % $2 == 0)) || return 1
  [[ "$(pixels_of "$1")" == "$(pixels_of "$1" -sample "$((w / $2))x$((h / $2))!" -sample "${w}x${h}!")" ]]
}

# one_to_one FILE K OUT: the picture of K x K blocks taken back to one pixel a block.
one_to_one() {
  local w h
  read -r w h < <(identify -format '%w %h\n' "$1")
  convert "$1" -sample "$((w / $2))x$((h / $2))!" "$3"
}

# shot_like NAME REFERENCE K [convert options...]: waits until a screenshot of the window, taken back to
# one pixel a block, is the reference picture (with the options applied to both); fails after 10 s. The
# references are attract screens, whose credit line and prompt the callers mask (ANIMATED): the rest is text
# the keys set.
# Also checks that every pixel of it is a K x K block.
shot_like() {
  local name=$1 ref=$2 k=$3
  shift 3
  local f small masks=("$@")
  matches() {
    f=$(shot "$name")
    whole_blocks "$f" "$k" || return 1
    small="$SHOTS/$name-1x.png"
    one_to_one "$f" "$k" "$small"
    same_picture "$small" "$ref" "${masks[@]}"
  }
  if ! wait_for 10 matches; then
    whole_blocks "$f" "$k" || fail "$name: not every pixel is a $k x $k block"
    fail "$name: the picture, one pixel a block, is not $ref"
  fi
  echo "ok: $name: every pixel a $k x $k block, and one pixel a block it is $(basename "$ref")"
}

# expect_text FILE X Y W H WHAT: something other than black in the rectangle (a text in any colour).
expect_text() {
  local ink
  ink=$(convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -alpha off -fill white +opaque '#000000' \
    -format '%[fx:int(mean*w*h+0.5)]' info:)
  ((ink > 40)) || fail "$6: no text"
  echo "ok: $6 shows text"
}

# ready_shot NAME K: a screenshot of a game just started, held by the pause key during its ready sequence
# (4.5 s, of which the keys take a fraction): the actors at their start places and "PAUSE" over the field,
# which stands still however late the screenshot comes. Whether "PRET !" shows depends on the moment of the
# pause: the comparisons leave the ready labels out.
ready_shot() {
  local k=$2 x y w h
  read -r x y w h <<<"$PAUSE_BOX"
  key Pause
  paused() {
    local f
    f=$(shot "$1")
    (($(count "$f" $((x * k)) $((y * k)) $((w * k)) $((h * k)) '#FFFF00' 10%) > 150 * k * k))
  }
  wait_for 8 paused "$1" || fail "$1: no PAUSE over the game just started"
  echo "$SHOTS/$1.png"
}
