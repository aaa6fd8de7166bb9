#!/usr/bin/env bash
# Records the two-player game that CI replays (two-players.zrp beside this script): the real program under a
# private Xvfb, two coins and "2", then the arrows held in a fixed pattern until the game is over, then Esc.
#
#   bash tests/replay/record.sh build/bin/zampo [OUT]
set -euo pipefail
ZAMPO=$1
out=${2:-$(cd "$(dirname "$0")" && pwd)/two-players.zrp}
source "$(dirname "$0")/../e2e/lib.sh"
start_xvfb
SDL_AUDIODRIVER=dummy "$ZAMPO" --record "$out" >"$SHOTS/game.out" 2>&1 &
GAME_PID=$!
WID=$(timeout 10 xdotool search --sync --onlyvisible --pid "$GAME_PID" | head -n 1)
xdotool windowfocus --sync "$WID"
key i i 2
read -r -a pattern <<<"${RECORD_PATTERN:-Left 0.9 Up 0.6 Right 1.1 Down 0.5 Left 0.4 Down 0.8 Right 0.7 Up 1.0}"
end=$((SECONDS + 600))
while ((SECONDS < end)); do
  for ((i = 0; i < ${#pattern[@]}; i += 2)); do hold "${pattern[i]}" "${pattern[i + 1]}"; done
  shot now >/dev/null
  # Over: the key help line (grey, under the status bar) shows again.
  if (( $(count "$SHOTS/now.png" $KEYS_BOX '#C0C0C0' 10%) > 20 )); then break; fi
done
sleep 1
key Escape
wait "$GAME_PID"
GAME_PID=""
ls -l "$out"
