#!/usr/bin/env bash
# Sets up what the tests need, builds, and runs every test: the unit and headless tests, then the real
# program under Xvfb (end-to-end).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh" test
ZAMPO_BUILD="$here/build" bash "$here/scripts/build.sh" -DZAMPO_TESTS=ON
ctest --test-dir "$here/build" --output-on-failure -j"$(nproc)"
