#!/usr/bin/env bash
# Without an audio device the game plays silently at its normal pace: it says so once, the ready sequence
# still lasts 4.5 s, a catch still holds the game for the length of "killed" (1.6 s), the ready sequence
# after it lasts 3 s, the arrows move the Zampo, and Esc ends the program with 0. The first case has a
# device (SDL's silent one) and shows that the same figures are measured where sound plays.
#
#   no_audio.sh ZAMPO
ZAMPO=$1
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/sanitizers.sh"
start_xvfb
alsa_conf="$SHOTS/no-card.conf"
: >"$alsa_conf"

# A name, the program's audio variables, and whether it must report that it has no device.
cases=(
  "SDL's silent device|SDL_AUDIODRIVER=dummy|no"
  "no such audio driver|SDL_AUDIODRIVER=zampo-none|yes"
  "ALSA without a card|SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=$alsa_conf|yes"
  "no sound server|SDL_AUDIODRIVER=pulseaudio PULSE_SERVER=unix:$SHOTS/no-server|yes"
)

# A pause's length is judged against the bounds the screenshots give (see still_stretches), with this much
# leeway for the program's own timers.
readonly LAG_MS=100

# three_stretches FRAMES: the still stretches of the play field (see still_stretches): the ready sequence
# (4.5 s), the hold after the catch (killed's length), the ready sequence after the lost life (3 s); each as
# its measured length, shortest and longest. False until the frames hold all three.
three_stretches() {
  still_stretches "$1" 2 | awk '
    !r && $2 >= 4000 { r = $2 " " $4 " " $5; next }
    r && $2 >= 2500 && $2 <= 3500 { print r, prev, $2, $4, $5; found = 1; exit }
    r { prev = $2 " " $4 " " $5 }
    END { exit !found }'
}

for c in "${cases[@]}"; do
  IFS='|' read -r name vars report <<<"$c"
  read -r -a env_vars <<<"$vars"
  start_game_with "${env_vars[@]}"
  title() { (($(count "$1" 4 68 441 29 '#FFFF00' 10%) > 100)) || fail "no title"; }
  shot_until 30 "attract-${name// /-}" title >/dev/null

  # The mad speed: an idle Zampo is caught within 2 s of play, so the hold and the ready sequence
  # after a lost life are seen soon.
  key i v v
  frames="$SHOTS/frames-${name// /-}.txt"
  sample_frames 90 "$frames" &
  sampler=$!
  sleep 0.3
  # Left held from the ready sequence on moves the Zampo as soon as play starts; let go once the score rose,
  # it is caught idle within 2 s of play whichever way the ghosts leave, all three stretches within
  # 11 s on a quiet machine: they are waited for, with room for a loaded one.
  before=$(shot "before-${name// /-}")
  xdotool keydown Left
  key 1
  # The score is text the keys set: nothing random or blinking in it.
  score_rose() { ! same_place "$before" 80 0 "$1" 80 0 96 25 || fail "$name: the score did not rise with the arrow held"; }
  shot_until 30 "after-${name// /-}" score_rose
  xdotool keyup Left
  wait_for 60 three_stretches "$frames" >/dev/null || fail "$name: no ready sequence, hold and ready sequence again: $(still_stretches "$frames" 2 | tr '\n' ';')"
  kill "$sampler" 2>/dev/null; wait "$sampler" 2>/dev/null || true

  read -r ready ready_lo ready_hi held held_lo held_hi again again_lo again_hi < <(three_stretches "$frames")
  inside 4500 "$ready_lo" "$ready_hi" "$LAG_MS" ||
    fail "$name: the ready sequence lasted $ready ms ($ready_lo..$ready_hi), not 4500"
  inside 1600 "$held_lo" "$held_hi" "$LAG_MS" ||
    fail "$name: the catch held the game $held ms ($held_lo..$held_hi), not killed's 1600"
  inside 3000 "$again_lo" "$again_hi" "$LAG_MS" ||
    fail "$name: the ready sequence after the catch lasted $again ms ($again_lo..$again_hi), not 3000"

  kill -0 "$GAME_PID" 2>/dev/null || fail "$name: the program ended: $(cat "$SHOTS/game.out")"
  end_with_escape >/dev/null
  # ALSA's own library speaks on stderr when it finds no card; only the game's lines count here.
  said=$(grep -v '^ALSA lib ' "$SHOTS/game.out" || true)
  if [[ "$report" == yes ]]; then
    [[ "$(grep -c . <<<"$said")" == 1 && "$said" == "zampo: no audio device ("*"): the game plays silently" ]] ||
      fail "$name: expected one line saying there is no audio device, got: $said"
  else
    [[ -z "$said" ]] || fail "$name: unexpected output: $said"
  fi
  echo "ok    $name: ready $ready ms ($ready_lo..$ready_hi), hold after the catch $held ms ($held_lo..$held_hi), ready again $again ms ($again_lo..$again_hi), exit 0${said:+; $said}"
done
