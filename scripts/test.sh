#!/usr/bin/env bash
# Sets up what the tests need, builds, and runs every test:
#   1. build/       the unit tests, the headless games and the real program under Xvfb (end-to-end);
#   2. build-asan/  the same code with AddressSanitizer and UndefinedBehaviorSanitizer: the real program fed
#                   spoiled asset files, and a soak of a million ticks;
#   3. build-fuzz/  the picture fuzzer (clang, libFuzzer), briefly;
#   4. the Debian package of build/: lintian, the desktop entry and metainfo validators, and the program run
#                   from the package's files unpacked into a scratch root and from a moved install prefix.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# The machine may show more processors than it gives us: a few jobs at a time is what it sustains.
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
bash "$here/scripts/setup.sh" test

echo "== build and test"
ZAMPO_BUILD="$here/build" bash "$here/scripts/build.sh" -DZAMPO_TESTS=ON
ctest --test-dir "$here/build" --output-on-failure -j"$jobs" -LE 'sanitize|fuzz'

echo "== sanitizers"
ZAMPO_BUILD="$here/build-asan" bash "$here/scripts/build.sh" -DZAMPO_TESTS=ON -DZAMPO_SANITIZE=ON
ctest --test-dir "$here/build-asan" --output-on-failure -j"$jobs" -L sanitize

if [[ -f "$here/scripts/fuzz.sh" ]]; then
  echo "== fuzzer"
  bash "$here/scripts/fuzz.sh" --brief
fi

echo "== package"
bash "$here/tests/package/check_package.sh" "$here/build"
