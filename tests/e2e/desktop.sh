#!/usr/bin/env bash
# The window on a desktop with a window manager (openbox), as a player finds it: listed by the taskbar and
# Alt+Tab under its own class and icon, Alt+Tab bringing it back to a game held while it was away, PAUSE
# while a game is held by the pause key or by the focus gone, a drag moving it, and Ctrl+Plus, Ctrl+Minus
# and Ctrl+0 sizing it. What the window manager answers (its client list, the active window, the window's
# properties and place) decides, with screenshots for what shows.
ZAMPO=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen_lib.sh"
ENTRY="$(dirname "$0")/../../packaging/org.zampo.Zampo.desktop"

# The ghosts move all through a game, so a play field that stays the same for over a second is held.
field() { pixels_of "$1" -crop 448x495+0+28 +repage; }
still() {
  local a b
  a=$(field "$(shot "$2-a")")
  sleep "$1"
  b=$(field "$(shot "$2-b")")
  [[ "$a" == "$b" ]]
}
moving() { ! still 0.3 moving; }

# PAUSE lies in the middle of the play field, yellow. The Zampo, yellow too, may pass beside that box,
# so "gone" is told by the label's own pixels: those yellow under PAUSE are mostly something else after.
read -r -a pause_box <<<"$PAUSE_BOX"
yellow_mask() {  # yellow_mask FILE OUT: white where the PAUSE box is yellow
  convert "$1" -crop "${pause_box[2]}x${pause_box[3]}+${pause_box[0]}+${pause_box[1]}" +repage -alpha off \
    -fuzz 10% -fill white -opaque '#FFFF00' -fill black +opaque white "$2"
}
white_pixels() { convert "$1" -format '%[fx:int(mean*w*h+0.5)]' info:; }
PAUSE_MASK=""
pause_shows() {  # pause_shows FILE: PAUSE in yellow, and the field held
  (($(count "$1" "${pause_box[@]}" '#FFFF00' 10%) > 150)) || fail "no PAUSE in yellow in the middle of the field"
}
# expect_paused NAME: PAUSE shows and the game stands still.
expect_paused() {
  shot_until 10 "$1" pause_shows
  PAUSE_MASK="$SHOTS/$1-mask.png"
  yellow_mask "$SHOT" "$PAUSE_MASK"
  wait_for 10 still 1.2 "$1-still" || fail "$1: the game went on under PAUSE"
  echo "ok: $1: PAUSE shows and the game holds"
}
# expect_going_on NAME: the game moves again and PAUSE is gone.
expect_going_on() {
  wait_for 10 moving || fail "$1: the game did not go on"
  local f both
  f=$(shot "$1")
  yellow_mask "$f" "$SHOTS/$1-mask.png"
  convert "$PAUSE_MASK" "$SHOTS/$1-mask.png" -compose multiply -composite "$SHOTS/$1-both.png"
  both=$(white_pixels "$SHOTS/$1-both.png")
  ((both * 3 < $(white_pixels "$PAUSE_MASK"))) || fail "$1: PAUSE still shows ($both of its pixels)"
  echo "ok: $1: the game goes on, PAUSE gone"
}
active() { xprop -root _NET_ACTIVE_WINDOW | grep -oE '0x[0-9a-f]+$'; }
is_active() { (($(active) == $1)); }

# ---- Listed like any program's window ---------------------------------------------------------------------
open_screen 1920x1080x24 "" wm
start_game
xprop -root _NET_CLIENT_LIST | grep -qiE "$(printf '0x%x' "$WID")([^0-9a-f]|$)" ||
  fail "the window is not in the window manager's client list: $(xprop -root _NET_CLIENT_LIST)"
states=$(xprop -id "$WID" _NET_WM_STATE)
grep -qE 'SKIP_TASKBAR|SKIP_PAGER' <<<"$states" && fail "the window asks to be left out: $states"
echo "ok: in the client list, without skip states ($states)"
class=$(xprop -id "$WID" WM_CLASS | sed -n 's/.*= "\([^"]*\)", "\([^"]*\)"$/\2/p')
wanted=$(sed -n 's/^StartupWMClass=//p' "$ENTRY")
[[ -n "$class" && "$class" == "$wanted" && "$class.desktop" == "$(basename "$ENTRY")" ]] ||
  fail "the window's class \"$class\" is not the desktop entry's ($(basename "$ENTRY"))"
echo "ok: the window's class is the desktop entry's: $class"
icon=$(xprop -id "$WID" _NET_WM_ICON | grep -oE 'Icon \([0-9]+ x [0-9]+\)' | head -n 1)
[[ "$icon" =~ ([0-9]+)\ x\ ([0-9]+) ]] && ((BASH_REMATCH[1] >= 48 && BASH_REMATCH[2] >= 48)) ||
  fail "the window's icon is not 48 px or more: ${icon:-none}"
echo "ok: the window's icon: $icon"

# ---- Moved by a drag ----------------------------------------------------------------------------------------
read -r x y w h < <(geometry)
xdotool mousemove $((x + 200)) $((y + 300)) mousedown 1
for step in 1 2 3 4; do xdotool mousemove $((x + 200 + 30 * step)) $((y + 300 + 20 * step)); sleep 0.1; done
xdotool mouseup 1
expect_geometry "$((x + 120)) $((y + 80)) $w $h" "a drag moved the window by the pointer's way"
read -r x y w h < <(geometry)
xdotool mousemove $((x + 100)) $((y + 100)) click 1
sleep 1
expect_geometry "$x $y $w $h" "a click without a drag leaves it in place"

# ---- PAUSE, by the key and by the focus gone; Alt+Tab brings the window back ----------------------------
xmessage -geometry +40+40 "elsewhere" >/dev/null 2>&1 &
OTHER=$(timeout 10 xdotool search --sync --onlyvisible --class xmessage | head -n 1) || fail "no other window"
# The window manager focuses a new window when it maps it: that done first, the focus is given back.
xdotool windowactivate --sync "$OTHER"
wait_for 10 is_active "$OTHER" || fail "the other window did not take the focus"
xdotool windowactivate --sync "$WID"
wait_for 10 is_active "$WID" || fail "the game's window never became active"
key i 1
# The level's maze shows once the game has started (the top wall row, which no actor nor label covers).
ready_shows() { maze_shows "$1" "$(dirname "$ZAMPO")/level1.bmp" || fail "no maze"; }
shot_until 10 ready ready_shows
sleep 5  # the rest of the ready sequence: then the ghosts move

key Pause
expect_paused paused-by-key
key space
expect_going_on key-again

xdotool windowactivate --sync "$OTHER"
wait_for 10 is_active "$OTHER" || fail "the other window did not take the focus"
expect_paused away
xdotool key alt+Tab
wait_for 10 is_active "$WID" || fail "Alt+Tab did not bring the game's window back (active: $(active))"
echo "ok: Alt+Tab gave the focus back to the game"
expect_going_on back-by-alt-tab

# Paused, then away and back: the key's hold stays until the key again.
key space
expect_paused paused-then-away
xdotool windowactivate --sync "$OTHER"
wait_for 10 is_active "$OTHER" || fail "the other window did not take the focus"
xdotool key alt+Tab
wait_for 10 is_active "$WID" || fail "Alt+Tab did not bring the game's window back"
expect_paused still-paused-when-back
key Pause
expect_going_on unpaused
grep -v "^$" "$SHOTS/game.out" && fail "the program said something"
end_with_escape

# ---- The window's size from the keyboard (Xft.dpi 192: the desktop's scale is 2) ---------------------------
open_screen 3840x2160x24 192 wm
start_game
# expect_scale K WHAT: the window at scale K, its centre in the middle of the screen, every pixel a block.
expect_scale() {
  local k=$1 x y w h
  at_scale() { read -r x y w h < <(geometry); ((w == 448 * $1 && h == 553 * $1)); }
  wait_for 10 at_scale "$k" || fail "$2: the window is $(geometry), expected scale $k"
  ((x + w / 2 - 1920 <= 1 && 1920 - x - w / 2 <= 1 && y + h / 2 - 1080 <= 1 && 1080 - y - h / 2 <= 1)) ||
    fail "$2: the window at $x $y $w $h is not centred"
  # The window manager gives the window its new size before the game has drawn it at the new scale: until
  # then the window shows its old picture, cut. Waited for, as what must show.
  shot_until 10 "scale-$k" blocks_of "$k" "$2"
  echo "ok: $2: scale $k ($x $y $w $h), centred, every pixel a $k x $k block"
}
# blocks_of K WHAT FILE: every pixel of the screenshot a K x K block.
blocks_of() { whole_blocks "$3" "$1" || fail "$2: not every pixel is a $1 x $1 block"; }
expect_scale 2 "the desktop's scale at the start"
for step in "ctrl+minus 1 Ctrl+Minus" "ctrl+0 2 Ctrl+0" "ctrl+plus 3 Ctrl+Plus" \
  "ctrl+plus 3 Ctrl+Plus at the largest that fits" "ctrl+KP_Subtract 2 the keypad's Ctrl+Minus" "ctrl+equal 3 Ctrl+= (plus without its shift)" \
  "ctrl+KP_0 2 the keypad's Ctrl+0" "ctrl+KP_Add 3 the keypad's Ctrl+Plus" "ctrl+minus 2 Ctrl+Minus"; do
  read -r keys k what <<<"$step"
  read -r _ _ w _ < <(geometry)
  key "$keys"
  ((w == 448 * k)) && sleep 1  # a size that must stay: give a wrong change the time to show
  expect_scale "$k" "$what"
done
key F11
expect_geometry "0 0 3840 2160" "full screen"
key ctrl+plus ctrl+minus ctrl+minus
sleep 1
expect_geometry "0 0 3840 2160" "Ctrl+Plus and Ctrl+Minus do nothing in full screen"
key F11
expect_scale 2 "back from full screen at the same scale"

# A window moved aside keeps its centre where the screen allows: dragged to the right edge, it grows inward.
read -r x y w h < <(geometry)
xdotool mousemove $((x + 100)) $((y + 100)) mousedown 1
for step in 1 2 3 4; do xdotool mousemove $((x + 100 + (3840 - x - w) * step / 4)) $((y + 100)); sleep 0.1; done
xdotool mouseup 1
expect_geometry "$((3840 - w)) $y $w $h" "dragged to the right edge"
key ctrl+plus
expect_geometry "$((3840 - 1344)) $((y + h / 2 - 1659 / 2)) 1344 1659" "larger, its right edge on the screen's"
grep -v "^$" "$SHOTS/game.out" && fail "the program said something"
end_with_escape
