#!/usr/bin/env bash
# The player's settings survive a restart of the real program: Ctrl+Plus, F11, F10 and M in one run, and the
# next run starts in the pixel-perfect full screen, muted, and leaves full screen for the window at the
# scale chosen. Then an option of the command line wins for its run and is not written, while a key of that
# run is; and Ctrl+0 forgets the scale chosen. Each run keeps its settings in this test's own
# XDG_CONFIG_HOME (lib.sh). Last, a kept scale too large for the screen, a spoiled file and --reset-settings.
ZAMPO=$1
REFERENCE=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen_lib.sh"

attract=$(reference attract)
read -r GAME_W GAME_H < <(identify -format '%w %h\n' "$attract")
SCREEN_W=1920 SCREEN_H=1200  # room for the window at scale 2 (896 x 1106), and 2 is the largest that fits
audio="$SHOTS/audio.raw"

# window_at K WHAT: the window, not in full screen, is the attract screen at scale K.
window_at() {
  local w=$((GAME_W * $1)) h=$((GAME_H * $1))
  size_is() { [[ "$(geometry | cut -d' ' -f3-)" == "$w $h" ]]; }
  wait_for 10 size_is || fail "$2: the window is at $(geometry), expected a size of $w x $h"
  shot_like "$2" "$attract" "$1" "${ANIMATED[@]}"
  echo "ok: $2: the window at scale $1"
}

# perfect_at K WHAT: full screen, the attract screen in K x K blocks in its middle, black around it: the
# pixel-perfect full screen (filled, the picture would be 1200 lines high).
perfect_at() {
  local k=$1 name=$2 w=$((GAME_W * $1)) h=$((GAME_H * $1))
  local x=$(((SCREEN_W - w) / 2)) y=$(((SCREEN_H - h) / 2)) f
  expect_geometry "0 0 $SCREEN_W $SCREEN_H" "$name: full screen"
  shows() {
    f=$(shot "$name")
    [[ "$(convert "$f" -fill black -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))" -alpha off \
      -format '%[fx:maxima]' info:)" == 0 ]] || return 1
    convert "$f" -crop "${w}x${h}+${x}+${y}" +repage "$SHOTS/$name-picture.png"
    whole_blocks "$SHOTS/$name-picture.png" "$k" || return 1
    one_to_one "$SHOTS/$name-picture.png" "$k" "$SHOTS/$name-1x.png"
    same_picture "$SHOTS/$name-1x.png" "$attract" "${ANIMATED[@]}"
  }
  wait_for 10 shows || fail "$name: not the 1x picture in $k x $k blocks at ($x, $y), black around"
  echo "ok: $name: pixel-perfect full screen, the picture in $k x $k blocks at ($x, $y)"
}

# The disk audio driver writes what the program plays to $audio: a coin's sound is heard or not.
size() { stat -c %s "$audio"; }
heard() { (($(tail -c +$(($1 + 1)) "$audio" | tr -d '\0' | wc -c) > 0)); }
at_least() { (($(size) >= $1)); }
coin_heard() {  # coin_heard: inserts a coin; true when its sound is in the next second of the file
  local from
  from=$(size)
  key i
  wait_for 20 at_least $((from + 176400)) || fail "the audio file stopped growing"
  heard "$from"
}
start_listened() {
  rm -f "$audio"
  start_game_with SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" -- "$@"
  wait_for 20 test -s "$audio" || fail "the disk audio driver wrote nothing: $(cat "$SHOTS/game.out")"
}

open_screen "${SCREEN_W}x${SCREEN_H}x24" "" wm

# The first run: nothing kept yet, so the desktop's scale, 1. The player's four choices.
start_game
window_at 1 "first run"
key ctrl+plus
window_at 2 "Ctrl+Plus"
key F11
expect_geometry "0 0 $SCREEN_W $SCREEN_H" "F11: full screen"
key F10
perfect_at 2 "F10"
key m
end_with_escape
[[ ! -s "$SHOTS/game.out" ]] || fail "the first run said: $(cat "$SHOTS/game.out")"

# The next run starts as the player left it. (The windows are held against the attract screen before any
# coin changes its coin count.)
start_listened
perfect_at 2 "restarted: F11 and F10 kept"
key F11
window_at 2 "restarted, out of full screen: Ctrl+Plus kept"
coin_heard && fail "restarted: a coin was heard, the sound was not kept off"
key m
coin_heard || fail "restarted: no coin heard after M: the check hears nothing"
echo "ok: restarted: muted, as M left it"
key F11  # back to full screen, so that the file says so again
expect_geometry "0 0 $SCREEN_W $SCREEN_H" "full screen again"
end_with_escape

# --scale 1 wins for its run and is not written; M in that run is.
start_listened --scale 1
perfect_at 2 "--scale 1: still the kept full screen"
key F11
window_at 1 "--scale 1, out of full screen"
coin_heard || fail "--scale 1: the sound, switched on again in the last run, is off"
key m
key F11
end_with_escape

start_listened
key F11
window_at 2 "after a run with --scale 1: the kept scale"
key ctrl+0
window_at 1 "Ctrl+0: the desktop's scale"
coin_heard && fail "after a run with --scale 1: a coin was heard, the M of that run was not kept"
echo "ok: the M of the run with --scale 1 was kept"
end_with_escape

# Ctrl+0 forgot the scale chosen: the next run takes the desktop's.
start_game
window_at 1 "after Ctrl+0"
end_with_escape

# A kept scale larger than the screen takes (a file from a larger screen) gives the largest that fits.
printf 'scale = 8\n' >"$XDG_CONFIG_HOME/zampo/settings.ini"
start_game
window_at 2 "a kept scale of 8"
end_with_escape

# A spoiled file is one line on stderr, naming it, and a game with the defaults.
printf 'scale = 2\n\x7fELF\x02\x01\x01\x00\x00\x00\n' >"$XDG_CONFIG_HOME/zampo/settings.ini"
start_game
window_at 1 "a spoiled file"
end_with_escape
said=$(cat "$SHOTS/game.out")
[[ "$(wc -l <"$SHOTS/game.out")" == 1 && "$said" == *"$XDG_CONFIG_HOME/zampo/settings.ini"* ]] ||
  fail "a spoiled file: not one line naming it: $said"
echo "ok: a spoiled file: $said"

# --reset-settings removes the file and starts from the defaults.
printf 'scale = 2\nfullscreen = yes\n' >"$XDG_CONFIG_HOME/zampo/settings.ini"
start_game --reset-settings
window_at 1 "--reset-settings"
[[ ! -e "$XDG_CONFIG_HOME/zampo/settings.ini" ]] || fail "--reset-settings left the file"
end_with_escape
[[ ! -s "$SHOTS/game.out" ]] || fail "--reset-settings said: $(cat "$SHOTS/game.out")"
echo "ok: --reset-settings removed the file"
