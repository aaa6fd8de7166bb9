#!/usr/bin/env bash
# The window on the desktop's scale and in full screen, checked on screenshots in both themes:
#   - at 96 dpi the window is the attract screen as the game composes it, pixel for pixel;
#   - with Xft.dpi 120, 144, 168 and 192 on a 3840 x 2160 screen (scales 1, 2, 2, 2: the nearest whole
#     scale, halves up), and with --scale 3, every pixel is a k x k block and the
#     picture, one pixel a block, is the 1x picture (the attract screen and a game's ready sequence);
#   - F11 and Alt+Enter: full screen (pixel-perfect here: fullscreen.sh checks the filled one) at the largest
#     whole scale, centred on black, keys still working,
#     minimising and a change of focus lose nothing, and the same key brings the window back at its place
#     and scale;
#   - without Wine's fonts, DejaVu Sans in their place: the score line and the key line whole; and a Tahoma
#     found through fontconfig elsewhere gives the usual picture.
ZAMPO=$1
REFERENCE=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen_lib.sh"

attract=$(reference attract)
original=$(reference original P)
one_coin=$(reference one-coin I)

# ---- Scale 1 on a 96-dpi desktop: today's window ----------------------------------------------------------
open_screen 1024x768x24 96
start_game
expect_geometry "288 107 448 553" "centred at 448 x 553"
shot_like k1-attract "$attract" 1 "${ANIMATED[@]}"
expect_text "$SHOTS/k1-attract.png" 4 248 441 29 "the credit line"
key p
shot_like k1-original "$original" 1 "${ANIMATED[@]}"
key i 1
k1_game_original=$(ready_shot k1-game-original 1)
end_with_escape
start_game
key i 1
k1_game_modified=$(ready_shot k1-game-modified 1)
end_with_escape

# ---- The desktop's scale under X11: the whole scale nearest Xft.dpi / 96, halves up --------------------------
# 125 % gives 1, 150 % and 175 % give 2 (rounded down, a 175 % screen would get the smallest window); the
# window is the picture at that scale, pixel for pixel, centred on the 3840 x 2160 screen.
for dpi_k in 120:1 144:2 168:2; do
  dpi=${dpi_k%%:*} k=${dpi_k#*:}
  open_screen 3840x2160x24 "$dpi"
  start_game
  expect_geometry "$(((3840 - 448 * k) / 2)) $(((2160 - 553 * k) / 2)) $((448 * k)) $((553 * k))" \
    "Xft.dpi $dpi: scale $k, centred"
  shot_like "dpi$dpi-attract" "$attract" "$k" "${ANIMATED[@]}"
  end_with_escape
done

# ---- Xft.dpi 192 on a 3840 x 2160 screen: scale 2 -----------------------------------------------------------
open_screen 3840x2160x24 192
start_game
expect_geometry "1472 527 896 1106" "scale 2, centred"
shot_like k2-attract "$attract" 2 "${ANIMATED[@]}"
key p
shot_like k2-original "$original" 2 "${ANIMATED[@]}"
key i 1
f=$(ready_shot k2-game-original 2)
whole_blocks "$f" 2 || fail "k2-game-original: not every pixel is a 2 x 2 block"
one_to_one "$f" 2 "$SHOTS/k2-game-original-1x.png"
# Two runs: the blinking ready labels and ghost 1 (its eyes are the random stream's) are left out.
same_picture "$SHOTS/k2-game-original-1x.png" "$k1_game_original" "${READY[@]}" "${GHOST1[@]}" ||
  fail "k2-game-original: one pixel a block, the play field is not the 1x one"
echo "ok: k2-game-original: the play field, the sprites and the status bar at 2 x 2"
end_with_escape
start_game
key i 1
f=$(ready_shot k2-game-modified 2)
one_to_one "$f" 2 "$SHOTS/k2-game-modified-1x.png"
whole_blocks "$f" 2 && same_picture "$SHOTS/k2-game-modified-1x.png" "$k1_game_modified" "${READY[@]}" "${GHOST1[@]}" ||
  fail "k2-game-modified: not the 1x game screen in 2 x 2 blocks"
echo "ok: k2-game-modified: the 1x game screen in 2 x 2 blocks"
end_with_escape

# ---- --scale 3 on the same desktop: the option wins ------------------------------------------------------
start_game --scale 3
expect_geometry "1248 250 1344 1659" "scale 3, centred"
shot_like k3-attract "$attract" 3 "${ANIMATED[@]}"
end_with_escape

# ---- Full screen and back, under a window manager ----------------------------------------------------------
open_screen 3840x2160x24 192 wm
start_game --pixel-perfect
expect_geometry "1472 527 896 1106" "scale 2 under the window manager"
shot_like fs-before "$attract" 2 "${ANIMATED[@]}"
# The picture in full screen: the largest whole scale that fits 2160 lines is 3, centred on black.
full_screen_shows() {  # full_screen_shows NAME REFERENCE
  local f=$SHOTS/$1.png
  expect_geometry "0 0 3840 2160" "$1: full screen"
  shows() {
    shot "$1" >/dev/null
    convert "$f" -crop 1344x1659+1248+250 +repage "$SHOTS/$1-picture.png"
    whole_blocks "$SHOTS/$1-picture.png" 3 || return 1
    one_to_one "$SHOTS/$1-picture.png" 3 "$SHOTS/$1-1x.png"
    same_picture "$SHOTS/$1-1x.png" "$2" "${ANIMATED[@]}" || return 1
    # Black around it: the whole screen with the picture blacked out, its colours alone (ImageMagick 7's
    # drawing adds an opaque alpha channel, which maxima would count).
    [[ "$(convert "$f" -fill black -draw "rectangle 1248,250 2591,1908" -alpha off -format '%[fx:maxima]' \
      info:)" == 0 ]]
  }
  wait_for 10 shows "$1" "$2" || fail "$1: not the picture at scale 3 centred on black"
  echo "ok: $1: scale 3, centred, black around"
}
key F11
full_screen_shows fs-f11 "$attract"
key i  # a key of the game works in full screen
full_screen_shows fs-coin "$one_coin"
xdotool windowminimize "$WID"
wait_for 10 bash -c "! xwininfo -id $WID | grep -q IsViewable" || fail "the window did not minimise"
xdotool windowactivate "$WID" 2>/dev/null || xdotool windowmap "$WID"
wait_for 10 window_mapped || fail "the window did not come back after minimising"
full_screen_shows fs-restored "$one_coin"
key F11
expect_geometry "1472 527 896 1106" "back from F11 at its place and scale"
shot_like fs-back "$one_coin" 2 "${ANIMATED[@]}"
# Another window takes the focus and gives it back: the picture stays whole.
xmessage -geometry +0+0 "another window" &
other=$!
focus_left() { [[ "$(xdotool getwindowfocus 2>/dev/null)" != "$WID" ]]; }
wait_for 10 focus_left || fail "the other window never took the focus"
xdotool windowactivate "$WID" 2>/dev/null || true
focus_back() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$WID" ]]; }
wait_for 10 focus_back || fail "the focus did not come back to the game"
shot_like focus-back "$one_coin" 2 "${ANIMATED[@]}"
kill "$other" 2>/dev/null || true
key alt+Return
full_screen_shows fs-alt-enter "$one_coin"
key alt+Return
expect_geometry "1472 527 896 1106" "back from Alt+Enter at its place and scale"
shot_like fs-alt-back "$one_coin" 2 "${ANIMATED[@]}"
end_with_escape

start_game --fullscreen --pixel-perfect
full_screen_shows fs-start "$attract"
key F11
expect_geometry "1472 527 896 1106" "from --fullscreen to the window at scale 2, centred"
shot_like fs-start-back "$attract" 2 "${ANIMATED[@]}"
end_with_escape

# ---- Without Wine's fonts -------------------------------------------------------------------------------------
# Fontconfig pointed at a configuration of the test's own: the system's, with every file of Wine's fonts
# folder refused, which the program's own addition of that folder goes through too. No privilege needed.
wine=/usr/share/wine/fonts
cat >"$SHOTS/no-wine.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont><glob>$wine/*</glob></rejectfont></selectfont>
</fontconfig>
EOF
without_wine() { FONTCONFIG_FILE="$SHOTS/no-wine.conf" "$@"; }

fallback=$SHOTS/fallback-reference.ppm
without_wine "$REFERENCE" "$fallback" || fail "no reference picture without Wine's fonts"
convert "$fallback" "$SHOTS/fallback-reference.png"
real_zampo=$ZAMPO
ZAMPO=$SHOTS/zampo-without-wine
printf '#!/usr/bin/env bash\nFONTCONFIG_FILE="%s" exec "%s" "$@"\n' "$SHOTS/no-wine.conf" "$real_zampo" >"$ZAMPO"
chmod +x "$ZAMPO"

open_screen 1024x768x24 96
start_game
f=$(shot fallback)
shot_like fallback "$SHOTS/fallback-reference.png" 1 "${ANIMATED[@]}"
# The score line: fixed texts, nothing random or blinking.
same_picture "$f" "$attract" -crop 448x25+0+0 && fail "the score line is Tahoma's: Wine's fonts were in reach"
# Cut text stops at the edge of what covers it: its ink would touch the first free column.
expect_at_least 60 "$f" 274 0 171 25 '#FF0000' 10% "MEILLEUR SCORE in red"
expect_none "$f" 273 0 1 25 '#FF0000' 30% "MEILLEUR SCORE clear of the high score's box (its M whole)"
expect_at_least 60 "$f" 1 536 439 13 '#C0C0C0' 30% "the key line"
key_ink_at() {  # key_ink_at X: grey ink in that column of the key line's box
  (($(count "$f" "$1" 536 1 13 '#C0C0C0' 60%) > 0))
}
key_ink_at 0 && fail "the key line's \"(I)\" is cut at the left edge"
key_ink_at 440 && fail "the key line's \"Quitter\" is cut at the right edge"
echo "ok: the key line from \"(I)\" to \"Quitter\""
end_with_escape

# A Tahoma elsewhere: in the user's own fonts folder, found through fontconfig.
home=$SHOTS/home
mkdir -p "$home/.fonts"
cp "$wine/tahoma.ttf" "$home/.fonts/" || fail "no Tahoma to copy"
start_game_with HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache"
shot_like tahoma-elsewhere "$attract" 1 "${ANIMATED[@]}"
end_with_escape
