#!/usr/bin/env bash
# Sets up a fresh Debian 12 or 13 machine (the packages that are missing), builds the game and starts it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
ZAMPO_BUILD="$here/build" bash "$here/scripts/build.sh" -DZAMPO_TESTS=OFF
exec "$here/build/bin/zampo"
