#!/usr/bin/env bash
# Makes the README's two screenshots from the real program under a private Xvfb: a game of each theme
# a few seconds in, at half size and in few colours, so that they stay small in the repository.
# Usage: scripts/screenshots.sh [PROGRAM]   (default: build/bin/zampo; writes docs/screenshot-*.png)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
ZAMPO=$(realpath "${1:-$here/build/bin/zampo}")
source "$here/tests/e2e/lib.sh"

# shoot THEME-KEYS NAME: a fresh program, the theme chosen, a one-player game played for a moment.
shoot() {
  start_game
  sleep 0.5
  [[ -n "$1" ]] && key "$1"
  key i 1
  sleep 5.5   # past the ready sequence
  hold Left 0.8
  hold Up 0.5
  local raw
  raw=$(shot "raw-$2")
  convert "$raw" -resize 50% -colors 32 -strip "PNG8:$here/docs/screenshot-$2.png"
  end_with_escape
  echo "docs/screenshot-$2.png: $(stat -c %s "$here/docs/screenshot-$2.png") bytes"
}

start_xvfb
shoot "" modified
shoot p original
