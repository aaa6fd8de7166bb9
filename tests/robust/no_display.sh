#!/usr/bin/env bash
# Without a display the program must say so in one line and end at once with a non-zero exit code: it
# must neither hang nor fall back to an invisible window.
#
#   no_display.sh ZAMPO
set -euo pipefail
ZAMPO=${1:?usage: no_display.sh ZAMPO}
source "$(dirname "$0")/sanitizers.sh"
out=$(mktemp -d /tmp/zampo-no-display.XXXXXX)
trap 'rm -rf "$out"' EXIT

# Each case: a name, then the display variables the program gets (every other one is taken away).
cases=(
  "nothing set|"
  "DISPLAY of no server|DISPLAY=:987"
  "DISPLAY empty|DISPLAY="
  "a Wayland socket that is not there|WAYLAND_DISPLAY=zampo-no-such-socket XDG_RUNTIME_DIR=$out"
)

failed=0
for c in "${cases[@]}"; do
  name=${c%%|*}
  read -r -a vars <<<"${c#*|}"
  start=$(date +%s%3N)
  code=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_SESSION_TYPE SDL_AUDIODRIVER=dummy "${vars[@]}" \
    timeout 30 "$ZAMPO" >"$out/stdout" 2>"$out/stderr" </dev/null || code=$?
  took=$(($(date +%s%3N) - start))
  lines=$(grep -c . "$out/stderr" || true)
  problem=""
  # Only a program that does not end is a fault here; how soon it ends is the machine's business.
  if ((code == 124)); then problem="still running after 30 s"
  elif ((code != 1)); then problem="exit code $code, expected 1"
  elif ((lines != 1)); then problem="$lines lines on stderr, expected 1"
  elif ! grep -qE '^zampo: .*display' "$out/stderr"; then problem="the line does not speak of the display"
  elif [[ -s "$out/stdout" ]]; then problem="it wrote on stdout"
  fi
  if [[ -n "$problem" ]]; then
    echo "FAIL  $name: $problem; stderr: $(cat "$out/stderr")"
    failed=$((failed + 1))
  else
    echo "ok    $name: exit 1 after $took ms: $(cat "$out/stderr")"
  fi
done
((failed == 0)) || { echo "$failed of ${#cases[@]} cases failed"; exit 1; }
