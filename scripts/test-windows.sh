#!/bin/bash
# Tests Zampo's Windows build under Wine, on Debian amd64 (Wine's 64-bit half is amd64's alone):
#   1. the unit tests and the in-process game tests of build-windows/, through ctest with Wine as the
#      cross-compiling emulator (the Linux-only cases are replaced by Windows counterparts there);
#   2. the zip's program, unpacked into a folder whose name is no ASCII, played in a private Xvfb
#      (tests/windows/play.sh): the attract screen, a game, F11 and back, Esc, a 192 dpi display;
#   3. the zip's program's settings across restarts (tests/windows/settings.sh): Ctrl+Plus, F11, F10 and M
#      kept in %APPDATA%\Zampo\settings.ini, a spoiled file, --reset-settings;
#   4. the installer in a fresh Wine prefix, silently, then the installed program, then the uninstall
#      (tests/windows/install.sh).
# Builds first (scripts/build-windows.sh: quick when nothing changed).
#   ZAMPO_JOBS  parallel tests (2)     ZAMPO_WINDOWS_SHOTS  a folder that keeps the screenshots looked at
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${ZAMPO_WINDOWS_BUILD:-$here/build-windows}
jobs=${ZAMPO_JOBS:-2}
say() { echo "test-windows: $*"; }
started=$(date +%s)

if [ "$(dpkg --print-architecture)" != amd64 ]; then
  say "Wine runs 64-bit Windows programs on amd64 only; this machine is $(dpkg --print-architecture)"
  exit 1
fi
packages=(wine wine64 xvfb xdotool imagemagick openbox x11-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f '${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  say "installing ${missing[*]}"
  apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}" ||
    { apt-get -o DPkg::Lock::Timeout=900 update -qq &&
      apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"; }
fi

ZAMPO_WINDOWS_BUILD=$build bash "$here/scripts/build-windows.sh" | grep -v '^\[' || exit 1
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
built=$(date +%s)

# 1. The test programs under Wine, in the build's own prefix (scripts/wine-run.sh makes it on first use).
# No display: the in-process tests use SDL's offscreen video driver, and nothing else opens a window. A
# test that hangs is ended by its time limit and counts as failed.
# Left out on Windows: the one held-keys case that reads SDL's disk audio file back while SDL writes it
# (Windows lets nobody read it then; tests/platform/CMakeLists.txt says the same of the sound tests).
export ZAMPO_WINEPREFIX=$build/wine
DISPLAY= bash "$here/scripts/wine-run.sh" cmd /c exit >/dev/null 2>&1 || true  # the prefix, made once
# One Wine server for the whole run: a test program that starts just as the server of the one before is
# going away would otherwise find no server to talk to (seen once: a test failed in 20 ms, unstarted).
WINEPREFIX=$ZAMPO_WINEPREFIX wineserver --persistent || true  # or one runs already
trap 'WINEPREFIX=$ZAMPO_WINEPREFIX wineserver --kill 2>/dev/null || true' EXIT
DISPLAY= ctest --test-dir "$build" -j "$jobs" --timeout 120 --output-on-failure \
  -E '^Mute\.TheSoundComesBackAsLoudAsItWas$'
# The play test waits for the prefix's server to end between its steps, which a persistent one never does.
WINEPREFIX=$ZAMPO_WINEPREFIX wineserver --kill 2>/dev/null || true
trap - EXIT
unit=$(date +%s)

# 2. The zip's program, in the same prefix.
bash "$here/tests/windows/play.sh" "$build/zampo-$version-windows-x64.zip" "$ZAMPO_WINEPREFIX"
played=$(date +%s)

# 3. The settings kept between runs of the zip's program, in the same prefix.
bash "$here/tests/windows/settings.sh" "$build/zampo-$version-windows-x64.zip" "$ZAMPO_WINEPREFIX"
kept=$(date +%s)

# 4. The installer, in a prefix of its own.
bash "$here/tests/windows/install.sh" "$build/zampo-$version-setup.exe"

say "passed: build $((built - started)) s, unit tests $((unit - built)) s, play $((played - unit)) s," \
    "settings $((kept - played)) s, installer $(( $(date +%s) - kept )) s"
