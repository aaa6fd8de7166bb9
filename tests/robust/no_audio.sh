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

# within MS EXPECTED TOLERANCE: the figure is near what it should be.
within() { (($1 >= $2 - $3 && $1 <= $2 + $3)); }

for c in "${cases[@]}"; do
  IFS='|' read -r name vars report <<<"$c"
  read -r -a env_vars <<<"$vars"
  start_game_with "${env_vars[@]}"
  sleep 0.3

  # The mad speed: an idle Zampo is caught within a second of play, so the hold and the ready sequence
  # after a lost life are seen soon.
  key i v v
  frames="$SHOTS/frames-${name// /-}.txt"
  sample_frames 16 "$frames" &
  sampler=$!
  sleep 0.3
  key 1
  sleep 4.6
  before=$(shot "before-${name// /-}")
  hold Left 0.4
  after=$(shot "after-${name// /-}")
  wait "$sampler"
  same_place "$before" 80 0 "$after" 80 0 96 25 && fail "$name: the score did not rise with the arrow held"

  # The still stretches of the play field: the ready sequence (4.5 s), the hold after the catch (killed's
  # length), the ready sequence after the lost life (3 s).
  read -r ready held again < <(still_stretches "$frames" 2 | awk '
    !r && $2 >= 4000 { r = $2; next }
    r && $2 >= 2500 && $2 <= 3500 { print r, prev, $2; found = 1; exit }
    r { prev = $2 }
    END { if (!found) print 0, 0, 0 }')
  within "$ready" 4500 250 || fail "$name: the ready sequence lasted $ready ms, not 4500"
  within "$held" 1600 250 || fail "$name: the catch held the game $held ms, not killed's 1600"
  within "$again" 3000 250 || fail "$name: the ready sequence after the catch lasted $again ms, not 3000"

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
  echo "ok    $name: ready $ready ms, hold after the catch $held ms, ready again $again ms, exit 0${said:+; $said}"
done
