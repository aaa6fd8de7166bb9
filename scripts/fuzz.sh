#!/usr/bin/env bash
# The fuzzers (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer): the picture fuzzer gives
# arbitrary bytes as the level picture and the sprite sheet, then starts and draws a game with them; the sound
# fuzzer gives them as the seven sound files, then plays them through the program's sound backend as a game
# does, with a device (SDL's silent one) or, as "sounds-silent", without.
# The replay fuzzer gives them as a recording, read and then replayed through the game.
#   scripts/fuzz.sh --brief                    configure, build and fuzz each briefly from its corpus (CI, ctest)
#   scripts/fuzz.sh --long [SECONDS [WHICH]]   one fuzzer for SECONDS (default 600), then prints what it found;
#                                              WHICH: pictures (default), sounds or sounds-silent
#   scripts/fuzz.sh --seeds                    writes fuzz/corpus and fuzz/sound-corpus afresh (the seed makers)
# Builds into build-fuzz/ (or $ZAMPO_FUZZ_BUILD). New inputs stay in the build folder; a crash's input is
# written there as crash-* (sound-crash-* for the sounds): keep a small one in fuzz/crashes/ (fuzz/sound-crashes/),
# which every run replays first.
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
    cmake --build "$build" -j"$(nproc)" --target zampo_fuzz zampo_sound_fuzz zampo_replay_fuzz
    ctest --test-dir "$build" -L fuzz --output-on-failure
    ;;
  --long)
    seconds=${2:-600}
    which=${3:-pictures}
    case "$which" in
      pictures) target=zampo_fuzz corpus=corpus prefix=crash- limits=() ;;
      sounds | sounds-silent) target=zampo_sound_fuzz corpus=sound-corpus prefix=sound-crash- limits=(-malloc_limit_mb=512) ;;
      *) echo "usage: $0 --long [SECONDS [pictures|sounds|sounds-silent]]" >&2; exit 2 ;;
    esac
    [[ "$which" == sounds-silent ]] && export ZAMPO_FUZZ_NO_DEVICE=1 || export ZAMPO_FUZZ_NO_DEVICE=0
    cmake --build "$build" -j"$(nproc)" --target "$target"
    work="$build/fuzz/long-$which"
    mkdir -p "$work"
    log="$build/fuzz/long-$which.log"
    status=0
    "$build/bin/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 "${limits[@]}" -print_final_stats=1 \
      -artifact_prefix="$build/fuzz/$prefix" "$work" "$here/fuzz/$corpus" 2>&1 | grep -v '^zampo: ' | tee "$log" ||
      status=$?
    echo "== $(grep -c . <(ls "$work")) inputs in $work; crashes: $(ls "$build"/fuzz/"$prefix"* 2>/dev/null | wc -l)"
    exit "$status"
    ;;
  --seeds)
    cmake --build "$build" -j"$(nproc)" --target zampo_fuzz_seeds zampo_sound_fuzz_seeds
    rm -f "$here"/fuzz/corpus/*.bin "$here"/fuzz/sound-corpus/*.bin
    "$build/bin/zampo_fuzz_seeds" "$here/fuzz/corpus"
    "$build/bin/zampo_sound_fuzz_seeds" "$here/fuzz/sound-corpus"
    ;;
esac
