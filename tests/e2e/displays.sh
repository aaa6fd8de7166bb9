#!/usr/bin/env bash
# The attract screen on displays the native framebuffer path cannot always take: 16-, 24- and 30-bit
# colour (at 30 bits SDL's native X11 framebuffer has no pixel format and the window surface comes from
# SDL's renderer), and a screen lower than the window, on which the window's top stays on the screen.
ZAMPO=$1
REFERENCE=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen_lib.sh"

attract=$(reference attract)

# same_colours FILE REFERENCE FUZZ: alike but for the rounding of colours to the display's depth (the one
# compare that allows a difference: it counts the pixels further apart than FUZZ). The credit line and the
# prompt are masked: their colour and blink phase are the random stream's and the clock's.
same_colours() {
  local masked=$SHOTS/masked-$(basename "$1")
  convert "$1" "${ANIMATED[@]}" "$masked"
  convert "$2" "${ANIMATED[@]}" "$SHOTS/masked-reference.png"
  [[ "$(compare -metric AE -fuzz "$3" "$masked" "$SHOTS/masked-reference.png" null: 2>&1)" == 0 ]]
}

# 16 bits: five or six bits a channel (and the screenshot of black comes back as 8, 0, 8); 30 bits: ten,
# of which a screenshot keeps eight.
for depth_fuzz in 24:0% 16:6% 30:1%; do
  depth=${depth_fuzz%%:*} fuzz=${depth_fuzz#*:}
  open_screen "1024x768x$depth"
  start_game
  shows() {
    f=$(shot "depth$depth")
    same_colours "$f" "$attract" "$fuzz"
  }
  wait_for 10 shows || fail "$depth-bit display: the window is not the attract screen ($(cat "$SHOTS/game.out"))"
  echo "ok: $depth-bit display: the attract screen"
  expect_text "$f" 4 248 441 29 "$depth-bit display: the credit line"
  end_with_escape
done

# A 30-bit display on which SDL's renderer cannot start either (the renderer asked for does not exist):
# no window surface at all, and the program says so in one line and ends with exit code 1, after the
# message box that every fatal error shows (dismissed here with Return).
open_screen 1024x768x30
launch_game SDL_FRAMEBUFFER_ACCELERATION=no-such-renderer
for _ in $(seq 100); do
  kill -0 "$GAME_PID" 2>/dev/null || break
  # SDL's box: a top-level window named Zampo without a class, which xdotool's search does not list.
  for w in $(xwininfo -root -tree 2>/dev/null | awk '/"Zampo": \(\)/ { print $1 }'); do
    timeout 2 xdotool windowfocus --sync "$w" key Return 2>/dev/null || true
  done
  sleep 0.1
done
wait_exit 30
((EXIT_CODE == 1)) || fail "no window surface: exit code $EXIT_CODE, expected 1 ($(cat "$SHOTS/game.out"))"
lines=$(grep -c . "$SHOTS/game.out" || true)
grep -q '^zampo: cannot draw in the window on this display: ' "$SHOTS/game.out" && ((lines == 1)) ||
  fail "no window surface: expected one line that says so, got: $(cat "$SHOTS/game.out")"
echo "ok: no window surface at all: \"$(cat "$SHOTS/game.out")\", exit code 1"

# A screen lower than the window: centred across, its top at the top of the screen.
open_screen 640x480x24
start_game
expect_geometry "96 0 448 553" "640 x 480: centred across, the score line on the screen"
# The score line is fixed text: nothing random or blinking in it.
score_line() {
  import -window root "$SHOTS/small-screen.png"
  same_place "$SHOTS/small-screen.png" 96 0 "$attract" 0 0 448 25
}
wait_for 10 score_line || fail "640 x 480: the score line is not on the screen"
echo "ok: 640 x 480: the score line shows at the top of the screen"
end_with_escape
