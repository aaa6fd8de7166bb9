#!/usr/bin/env bash
# The real-window tests again and again, to show they pass by right and not by luck:
#   scripts/repeat-real.sh [--busy] N
# Each pass runs the end-to-end, robustness and package tests of build/ (ctest -L 'e2e|robust|package',
# as many at a time as scripts/test.sh runs them) and the package check (tests/package/check_package.sh),
# which plays the game from the package's files. With --busy, one busy loop per processor runs for the
# whole run: this script starts them and ends them by their process ids. Every pass's output is kept under
# build/repeat/; the last line counts the passes and the failures. Needs a build/ made by scripts/test.sh.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
busy=0
if [[ ${1:-} == --busy ]]; then busy=1; shift; fi
[[ ${1:-} =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [--busy] N" >&2; exit 2; }
passes=$1
build=$here/build
[[ -f $build/CTestTestfile.cmake ]] || { echo "$0: no build in $build: run scripts/test.sh first" >&2; exit 2; }
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
mode=quiet; ((busy)) && mode=busy
logs=$build/repeat/$mode-$(date +%Y%m%d-%H%M%S)
mkdir -p "$logs"

loops=()
end_loops() {
  local pid
  for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${loops[@]}"; do wait "$pid" 2>/dev/null; done
  loops=()
}
trap end_loops EXIT
trap 'exit 130' INT TERM
if ((busy)); then
  for _ in $(seq "$(nproc)"); do
    bash -c 'while :; do :; done' &
    loops+=($!)
  done
  echo "busy loops: ${loops[*]}" | tee "$logs/busy-loops"
fi

failed=0
for i in $(seq "$passes"); do
  start=$(date +%s)
  ctest --test-dir "$build" -j"$jobs" -L 'e2e|robust|package' --output-on-failure >"$logs/pass-$i.ctest" 2>&1
  tests=$?
  bash "$here/tests/package/check_package.sh" "$build" >"$logs/pass-$i.package" 2>&1
  package=$?
  verdict=passed
  if ((tests != 0 || package != 0)); then verdict=FAILED; failed=$((failed + 1)); fi
  summary=$(grep -E 'tests passed|\*\*\*' "$logs/pass-$i.ctest" | tr -s ' \n' ' ')
  echo "$mode pass $i: $verdict in $(($(date +%s) - start)) s; ctest $tests ($summary); package check $package" |
    tee -a "$logs/summary"
done
echo "$mode: $passes passes, $failed failed; logs in $logs" | tee -a "$logs/summary"
((failed == 0))
