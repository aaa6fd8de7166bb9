#!/usr/bin/env bash
# The real-window tests again and again, to show they pass by right and not by luck:
#   scripts/repeat-real.sh [--busy] [--sanitize] N
# Each pass runs the end-to-end, robustness and package tests of build/ and the game's in-process tests
# (ctest -L 'e2e|robust|package|game',
# as many at a time as scripts/test.sh runs them) and the package check (tests/package/check_package.sh),
# which plays the game from the package's files. With --sanitize, each pass runs instead the one test of
# the real window that lives in the sanitizer build, robust_bad_assets in build-asan/: it is a pass of its
# own because scripts/test.sh runs it in a stage of its own, after the others. With --busy, one busy loop
# per processor runs for the whole run: this script starts them and ends them by their process ids. Every
# pass's output is kept under build/repeat/; the last line counts the passes and the failures. Needs the
# build/ (or build-asan/) that scripts/test.sh makes.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
busy=0 sanitize=0
while [[ ${1:-} == --* ]]; do
  case $1 in
    --busy) busy=1 ;;
    --sanitize) sanitize=1 ;;
    *) break ;;
  esac
  shift
done
[[ ${1:-} =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [--busy] [--sanitize] N" >&2; exit 2; }
passes=$1
build=$here/build
((sanitize)) && build=$here/build-asan
[[ -f $build/CTestTestfile.cmake ]] || { echo "$0: no build in $build: run scripts/test.sh first" >&2; exit 2; }
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
mode=quiet; ((busy)) && mode=busy
((sanitize)) && mode=$mode-sanitize
logs=$here/build/repeat/$mode-$(date +%Y%m%d-%H%M%S)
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
  if ((sanitize)); then
    # --no-tests=error: a build without the test must not count as a pass.
    ctest --test-dir "$build" -R '^robust_bad_assets$' --no-tests=error --output-on-failure \
      >"$logs/pass-$i.ctest" 2>&1
    tests=$?
    package=skipped
  else
    ctest --test-dir "$build" -j"$jobs" -L 'e2e|robust|package|game' --output-on-failure >"$logs/pass-$i.ctest" 2>&1
    tests=$?
    bash "$here/tests/package/check_package.sh" "$build" >"$logs/pass-$i.package" 2>&1
    package=$?
  fi
  verdict=passed
  if [[ $tests != 0 || ($package != 0 && $package != skipped) ]]; then verdict=FAILED; failed=$((failed + 1)); fi
  summary=$(grep -E 'tests passed|\*\*\*' "$logs/pass-$i.ctest" | tr -s ' \n' ' ')
  echo "$mode pass $i: $verdict in $(($(date +%s) - start)) s; ctest $tests ($summary); package check $package" |
    tee -a "$logs/summary"
done
echo "$mode: $passes passes, $failed failed; logs in $logs" | tee -a "$logs/summary"
((failed == 0))
