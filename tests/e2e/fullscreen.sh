#!/usr/bin/env bash
# Full screen on the two most common screens, 1920 x 1080 and 3840 x 2160, checked on screenshots:
#   - filled (the default): the picture as large as the screen's height allows with its shape kept,
#     875 x 1080 and 1750 x 2160, centred, black around it; inside each game pixel's area (every screen
#     pixel that lies wholly within one game pixel: away from the edges, where the filter mixes two) the
#     colour is the 1x picture's;
#   - pixel-perfect (--pixel-perfect, F10): the largest whole scale, centred, the 1x picture in k x k blocks;
#   - F10 switches at once in full screen, and in the window it sets the mode of the next full screen.
# The 1x picture is the attract screen as the game composes it (e2e_window_image); the credit line's
# colour comes from the random stream and the prompt blinks, so both are left out of every comparison.
ZAMPO=$1
REFERENCE=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen_lib.sh"

attract=$(reference attract)
read -r GAME_W GAME_H < <(identify -format '%w %h\n' "$attract")

# inside_mask W H OUT: white where a screen pixel of a W x H fit lies wholly within one game pixel, along
# both axes, and within what the comparisons keep (ANIMATED blacked out at 1x, then enlarged): black
# elsewhere. A column o of W covers the game's columns [o * GAME_W / W, (o + 1) * GAME_W / W).
inside_mask() {
  local w=$1 h=$2 out=$3
  line() {  # line OUT N: a PGM line of N screen pixels over the game's n pixels
    awk -v out="$1" -v n="$2" 'BEGIN {
      printf "P2\n%d 1\n255\n", out
      for (o = 0; o < out; ++o) { a = int(o * n / out); printf "%d\n", ((o + 1) * n <= (a + 1) * out) ? 255 : 0 }
    }'
  }
  line "$w" "$GAME_W" >"$SHOTS/columns.pgm"
  line "$h" "$GAME_H" | convert - -rotate 90 "$SHOTS/rows.pgm"
  convert -size "${GAME_W}x${GAME_H}" xc:white "${ANIMATED[@]}" -sample "${w}x${h}!" \
    \( "$SHOTS/columns.pgm" -sample "${w}x${h}!" \) -compose multiply -composite \
    \( "$SHOTS/rows.pgm" -sample "${w}x${h}!" \) -compose multiply -composite -colorspace gray "$out"
}

# black_around FILE X Y W H: nothing but black outside the rectangle. ImageMagick 7 gives the image an alpha
# channel when it draws, whose opaque 1 maxima would count: the colours alone are measured.
black_around() {
  [[ "$(convert "$1" -fill black -draw "rectangle $2,$3 $(($2 + $4 - 1)),$(($3 + $5 - 1))" \
    -alpha off -format '%[fx:maxima]' info:)" == 0 ]]
}

# filled_shows NAME SCREEN X Y W H: the full screen is SCREEN ("W H") and the picture fills X Y W H of it,
# sharply: where a screen pixel lies within one game pixel it has that pixel's colour of the 1x picture.
filled_shows() {
  local name=$1 x=$3 y=$4 w=$5 h=$6 mask=$SHOTS/inside-$5x$6.png want=$SHOTS/want-$5x$6.png
  expect_geometry "0 0 $2" "$name: full screen"
  if [[ ! -f "$mask" ]]; then
    inside_mask "$w" "$h" "$mask"
    # The 1x colours where each screen pixel's centre lies, on the kept pixels.
    convert "$attract" -sample "${w}x${h}!" "$mask" -compose multiply -composite "$want"
    local kept
    kept=$(convert "$mask" -format '%[fx:int(mean*100)]' info:)
    # The mask itself must leave something to compare: about a quarter of the screen pixels at 2 x 2.
    ((kept >= 12)) || fail "$name: only $kept % of the $w x $h pixels to compare"
  fi
  local f differ=""
  shows() {
    f=$(shot "$name")
    black_around "$f" "$x" "$y" "$w" "$h" || { differ="not black around the picture"; return 1; }
    convert "$f" -crop "${w}x${h}+${x}+${y}" +repage "$mask" -compose multiply -composite "$SHOTS/$name-kept.png"
    differ=$(compare -metric AE "$SHOTS/$name-kept.png" "$want" null: 2>&1) || true
    [[ "$differ" == 0 ]]
  }
  wait_for 10 shows || fail "$name: not the picture filling $w x $h at ($x, $y): $differ (pixels that differ)"
  echo "ok: $name: $w x $h at ($x, $y), black around, each game pixel's inside its own colour"
}

# perfect_shows NAME SCREEN X Y K: the full screen is SCREEN and the picture lies at (X, Y), the 1x picture in
# K x K blocks, black around it.
perfect_shows() {
  local name=$1 x=$3 y=$4 k=$5 w=$((GAME_W * $5)) h=$((GAME_H * $5))
  expect_geometry "0 0 $2" "$name: full screen"
  local f
  shows() {
    f=$(shot "$name")
    black_around "$f" "$x" "$y" "$w" "$h" || return 1
    convert "$f" -crop "${w}x${h}+${x}+${y}" +repage "$SHOTS/$name-picture.png"
    whole_blocks "$SHOTS/$name-picture.png" "$k" || return 1
    one_to_one "$SHOTS/$name-picture.png" "$k" "$SHOTS/$name-1x.png"
    same_picture "$SHOTS/$name-1x.png" "$attract" "${ANIMATED[@]}"
  }
  wait_for 10 shows || fail "$name: not the 1x picture in $k x $k blocks at ($x, $y), black around"
  echo "ok: $name: the 1x picture in $k x $k blocks at ($x, $y), black around"
}

# ---- 1920 x 1080: 875 x 1080 filled (2 x 2, filtered down); pixel-perfect is scale 1 ------------------------
open_screen 1920x1080x24 "" wm
start_game --fullscreen
filled_shows fill-1080 "1920 1080" 522 0 875 1080
key F10
perfect_shows f10-perfect-1080 "1920 1080" 736 263 1
key F10
filled_shows f10-filled-1080 "1920 1080" 522 0 875 1080
end_with_escape

# --pixel-perfect from the window; F10 in the window is for the next full screen.
start_game --pixel-perfect
expect_geometry "736 263 448 553" "the window at scale 1"
key F11
perfect_shows option-perfect-1080 "1920 1080" 736 263 1
key F11
expect_geometry "736 263 448 553" "back in the window"
key F10
expect_geometry "736 263 448 553" "F10 leaves the window as it is"
shot_like f10-window "$attract" 1 "${ANIMATED[@]}"
key F11
filled_shows next-filled-1080 "1920 1080" 522 0 875 1080
end_with_escape

# ---- 3840 x 2160: 1750 x 2160 filled (4 x 4, filtered down); pixel-perfect is scale 3 ------------------------
open_screen 3840x2160x24 "" wm
start_game --fullscreen
filled_shows fill-2160 "3840 2160" 1045 0 1750 2160
key F10
perfect_shows f10-perfect-2160 "3840 2160" 1248 250 3
end_with_escape
