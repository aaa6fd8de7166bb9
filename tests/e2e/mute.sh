#!/usr/bin/env bash
# M switches the sound off and on, heard through SDL's disk audio driver, which writes what the program
# plays to a file: the coin's sound is there, then silence for a coin inserted while muted, then the sound
# again once M has switched it back on.
ZAMPO=$1
source "$(dirname "$0")/lib.sh"
audio="$SHOTS/audio.raw"
start_xvfb
start_game_with SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio"
size() { stat -c %s "$audio"; }
# heard FROM: the bytes written since FROM hold something other than silence.
heard() { (($(tail -c +$(($1 + 1)) "$audio" | tr -d '\0' | wc -c) > 0)); }
# grown FROM SECONDS: waits until the driver has written that much sound after FROM (44100 Hz, 16-bit stereo).
at_least() { (($(size) >= $1)); }
grown() { wait_for 20 at_least $(($1 + $2 * 176400)) || fail "the audio file stopped growing"; }

sleep 0.5
[[ -f "$audio" ]] || fail "the disk audio driver wrote nothing: $(cat "$SHOTS/game.out")"
before=$(size)
heard "$before" && fail "sound before any key"
key i
grown "$before" 1
heard "$before" || fail "the coin's sound was not heard"
echo "ok: the coin's sound is heard"

key m
# Muted from the moment the file ends in a quarter of a second of silence: the mixer's last buffers of
# the coin's sound, however late a loaded machine writes them, come before it.
quiet_now() { (($(size) >= 44100)) && (($(tail -c 44100 "$audio" | tr -d '\0' | wc -c) == 0)); }
wait_for 20 quiet_now || fail "the sound did not stop after M"
muted=$(size)
one=$(shot one-coin)
key i
grown "$muted" 1
heard "$muted" && fail "a coin inserted while muted was heard"
# The coin count is text the keys set: nothing random or blinking in it.
coins_changed() { ! same_place "$one" 4 468 "$1" 4 468 441 25; }
shot_until 5 two-coins coins_changed  # the key was taken all the same
echo "ok: muted, the coin inserted makes no sound"

key m
sleep 0.3
on=$(size)
key i
grown "$on" 1
heard "$on" || fail "the sound did not come back after M again"
echo "ok: M again switches the sound back on"
end_with_escape
