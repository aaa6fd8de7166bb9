#!/bin/bash
# Runs a Windows program of the cross build under Wine: ctest's emulator for every test program of
# build-windows/, and scripts/test-windows.sh's way to start the game. The Wine prefix is the build's own
# ($ZAMPO_WINEPREFIX, else build-windows/wine), made on first use, without Mono or Gecko (no dialogs,
# no downloads), and Wine's own chatter stays off unless WINEDEBUG says otherwise.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${ZAMPO_WINEPREFIX:-$here/build-windows/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # Two programs starting at once must not both make the prefix: the first makes it, the other waits.
  (
    flock 9
    [ -f "$WINEPREFIX/system.reg" ] || { wineboot --init >/dev/null 2>&1 && wineserver --wait; }
  ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
