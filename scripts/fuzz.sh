#!/usr/bin/env bash
# The picture fuzzer (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer): arbitrary bytes as the
# level picture and the sprite sheet, then a game started and drawn with them.
#   scripts/fuzz.sh --brief            configure, build and fuzz for a minute from fuzz/corpus (CI, through ctest)
#   scripts/fuzz.sh --long [SECONDS]   the same for SECONDS (default 600), then prints what it found
#   scripts/fuzz.sh --seeds            writes fuzz/corpus afresh (fuzz/make_seeds.cpp)
# Builds into build-fuzz/ (or $ZAMPO_FUZZ_BUILD). New inputs stay in the build folder; a crash's input is
# written there as crash-*: keep a small one in fuzz/crashes/, which every run replays first.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${ZAMPO_FUZZ_BUILD:-$here/build-fuzz}
mode=${1:-}
case "$mode" in
  --brief | --long | --seeds) ;;
  *) echo "usage: $0 --brief | --long [SECONDS] | --seeds" >&2; exit 2 ;;
esac

bash "$here/scripts/setup.sh" test
cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZAMPO_SANITIZE=ON -DZAMPO_FUZZ=ON -DZAMPO_TESTS=OFF >/dev/null

case "$mode" in
  --brief)
    cmake --build "$build" -j"$(nproc)" --target zampo_fuzz
    ctest --test-dir "$build" -L fuzz --output-on-failure
    ;;
  --long)
    seconds=${2:-600}
    cmake --build "$build" -j"$(nproc)" --target zampo_fuzz
    work="$build/fuzz/long"
    mkdir -p "$work"
    log="$build/fuzz/long.log"
    status=0
    "$build/bin/zampo_fuzz" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$build/fuzz/crash-" "$work" "$here/fuzz/corpus" 2>&1 | tee "$log" || status=$?
    echo "== $(grep -c . <(ls "$work")) inputs in $work; crashes: $(ls "$build"/fuzz/crash-* 2>/dev/null | wc -l)"
    exit "$status"
    ;;
  --seeds)
    cmake --build "$build" -j"$(nproc)" --target zampo_fuzz_seeds
    rm -f "$here"/fuzz/corpus/*.bin
    "$build/bin/zampo_fuzz_seeds" "$here/fuzz/corpus"
    ;;
esac
