#!/usr/bin/env bash
# The player's settings survive a restart of the zip's program under Wine, in a private Xvfb with a window
# manager: Ctrl+Plus, F11, F10 and M in one run, and the next run starts in the pixel-perfect full screen,
# muted, and leaves full screen for the window at the scale chosen. The settings are kept where a Windows
# program keeps them, %APPDATA%\Zampo\settings.ini of the prefix's user. Then a spoiled file is one line on
# stderr and a run with the defaults, and --reset-settings removes the file.
#   tests/windows/settings.sh ZIP WINEPREFIX
set -euo pipefail
source "$(dirname "$0")/zip_program.sh" "$1" "$2"
windows_after_run() { rm -f "$settings"; }  # the prefix's later runs start from the defaults, as this one did
rm -f "$settings"
set_dpi 96

# Room for the window at scale 2 (896 x 1106), and 2 is the largest whole scale that fits; filled, the
# picture would be 1200 lines high.
SCREEN_W=1600 SCREEN_H=1200
start_xvfb "${SCREEN_W}x${SCREEN_H}x24"
start_wm || fail "no window manager"

window_size() { xdotool getwindowgeometry "$WID" | sed -n 's/.*Geometry: //p'; }
size_is() { [[ "$(window_size)" == "$1" ]]; }
# window_is SIZE WHAT: the window manager gives the window that size within 30 s.
window_is() {
  wait_for 30 size_is "$1" || fail "$2: the window is $(window_size), expected $1"
  echo "ok: $2 ($1)"
}

# perfect_at_2 WHAT: full screen, the picture at scale 2 in its middle, black around it: the title in
# yellow where scale 2 puts it, and the lines above the picture black, where the filled picture would
# have its score.
perfect_at_2() {
  local x=$(((SCREEN_W - 896) / 2)) y=$(((SCREEN_H - 1106) / 2))
  window_is "${SCREEN_W}x${SCREEN_H}" "$1: full screen"
  shows() {
    expect_at_least 400 "$2" $((x + 8)) $((y + 136)) 882 58 '#FFFF00' 10% "the title at scale 2"
    expect_at_least $((SCREEN_W * (y - 2))) "$2" 0 0 "$SCREEN_W" $((y - 2)) '#000000' 0% \
      "black above the picture"
  }
  shot_until 30 "$(tr ' ' - <<<"$1")" shows "$1"
  echo "ok: $1: the pixel-perfect full screen"
}

# SDL's disk audio driver writes what the program plays to $audio, read here while it writes (Wine keeps
# Windows' sharing rules among Windows programs alone): a coin's sound is heard or not.
audio="$SHOTS/audio.raw"
size() { stat -c %s "$audio"; }
heard() { (($(tail -c +$(($1 + 1)) "$audio" | tr -d '\0' | wc -c) > 0)); }
at_least() { (($(size) >= $1)); }
coin_heard() {  # coin_heard: inserts a coin; true when its sound is in the next second of the file
  local from
  from=$(size)
  key i
  wait_for 30 at_least $((from + 176400)) || fail "the audio file stopped growing"
  heard "$from"
}
start_listened() {
  rm -f "$audio"
  start_game_with SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="Z:${audio//\//\\}" -- "$@"
  wait_for 30 test -s "$audio" || fail "the disk audio driver wrote nothing: $(cat "$SHOTS/game.out")"
}

# The first run: nothing kept, the desktop's scale of 1. The player's four choices.
start_game
window_is 448x553 "first run"
key ctrl+plus
window_is 896x1106 "Ctrl+Plus"
key F11
window_is "${SCREEN_W}x${SCREEN_H}" "F11"
key F10
perfect_at_2 "F10"
key m
end_with_escape
[[ -f "$settings" ]] || fail "no settings file at $settings"
echo "ok: the settings kept in $settings: $(tr '\n' ' ' <"$settings")"

# The next run starts as the player left it.
start_listened
perfect_at_2 "restarted: F11 and F10 kept"
coin_heard && fail "restarted: a coin was heard, the sound was not kept off"
key m
coin_heard || fail "restarted: no coin heard after M: the check hears nothing"
echo "ok: restarted: muted, as M left it"
key F11
window_is 896x1106 "restarted, out of full screen: Ctrl+Plus kept"
end_with_escape

# A spoiled file is one line on stderr, naming it, and a run with the defaults (scale 1, not full screen).
printf 'scale = 2\nfullscreen = yes\n\x7fELF\x02\x01\x01\x00\x00\x00\n' >"$settings"
start_game
window_is 448x553 "a spoiled file"
end_with_escape
said=$(cat "$SHOTS/game.out")
[[ "$(wc -l <"$SHOTS/game.out")" == 1 && "$said" == *'\AppData\Roaming\Zampo\settings.ini'* ]] ||
  fail "a spoiled file: not one line naming it: $said"
echo "ok: a spoiled file: $said"

# --reset-settings removes the file and starts from the defaults.
printf 'scale = 2\nfullscreen = yes\n' >"$settings"
start_game --reset-settings
window_is 448x553 "--reset-settings"
[[ ! -e "$settings" ]] || fail "--reset-settings left the file"
end_with_escape
[[ ! -s "$SHOTS/game.out" ]] || fail "--reset-settings said: $(cat "$SHOTS/game.out")"
echo "ok: --reset-settings removed the file"
