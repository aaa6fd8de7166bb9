#!/usr/bin/env bash
# The soak: headless games played by a bot and by random keys at every speed, with one and two players,
# what must always hold checked after every tick; prints the figures at the end.
#   scripts/soak.sh          a million ticks, the play field checked for sprite traces on every tick
#   scripts/soak.sh --long   a hundred million ticks, the sprite-trace check on every 10th tick
# Builds Release into build-soak/ (or $ZAMPO_BUILD). SOAK_SEED picks another run (default 1).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${ZAMPO_BUILD:-$here/build-soak}
case "${1:-}" in
  "") ticks=1000000 trace=1 ;;
  --long) ticks=100000000 trace=10 ;;
  *) echo "usage: $0 [--long]" >&2; exit 2 ;;
esac
bash "$here/scripts/setup.sh" test
# The soak is built with the tests (it borrows their board checks); only its own target is built here.
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZAMPO_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target zampo_soak
exec "$build/bin/zampo_soak" "$ticks" "${SOAK_SEED:-1}" "$trace"
