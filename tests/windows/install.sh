#!/usr/bin/env bash
# The installer as a Windows player runs it, in a fresh Wine prefix: installed silently (/S) for the user
# alone, without administrator rights, into %LOCALAPPDATA%\Programs\Zampo, with a Start menu entry and an
# uninstaller listed among the installed apps; the installed program started and ended (Esc, exit code 0);
# uninstalled silently, leaving none of its files, entries or keys.
#   tests/windows/install.sh SETUP.EXE
set -euo pipefail
setup=$1
here=$(cd "$(dirname "$0")/../.." && pwd)
export WINEPREFIX
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/zampo-wine-install.XXXXXX")
ZAMPO_TEST_KEEP=${ZAMPO_TEST_KEEP:-$here/build-windows/test-failures}
ZAMPO="$WINEPREFIX/zampo-installed"
source "$here/tests/e2e/lib.sh"
# lib.sh's cleanup keeps the run's files when the status it is called with is a failure.
on_exit() {
  local status=$?
  wineserver --kill >/dev/null 2>&1 || true
  (exit "$status") || cleanup || true
  ((status == 0)) && cleanup
  rm -rf "$WINEPREFIX"
  return "$status"
}
trap on_exit EXIT
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

run() { wine "$@" </dev/null >>"$SHOTS/wine.out" 2>&1; }
user=$(whoami)
apps="$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs/Zampo"
menu="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Zampo"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zampo'

start_xvfb 1024x768x24
wineboot --init >>"$SHOTS/wine.out" 2>&1
wineserver --wait
cp "$setup" "$WINEPREFIX/drive_c/zampo-setup.exe"

run 'C:\zampo-setup.exe' /S || fail "the silent install failed: $(tail -n 5 "$SHOTS/wine.out")"
wineserver --wait
[[ -f "$apps/zampo.exe" ]] || fail "no zampo.exe in $apps"
[[ -f "$apps/level1.bmp" && -f "$apps/fonts/tahoma.ttf" && -f "$apps/SDL2.dll" ]] || fail "the install lacks files"
[[ -f "$menu/zampo.lnk" || -f "$menu/Zampo.lnk" ]] || fail "no Start menu entry in $menu: $(ls "$menu" 2>&1)"
run reg query "$key" /v UninstallString || fail "no uninstaller among the installed apps ($key)"
run reg query "$key" /v DisplayIcon || fail "the installed app has no icon"
# Nothing for every user: the machine's keys and the common Start menu stay as they were.
! run reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zampo' ||
  fail "the installer wrote the machine's key"
[[ ! -e "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Zampo" ]] ||
  fail "the installer wrote the common Start menu"
echo "ok: installed for the user alone, with its Start menu entry and its uninstaller listed"

printf '#!/bin/bash\nexec wine "%s" "$@"\n' "$apps/zampo.exe" >"$ZAMPO"
chmod +x "$ZAMPO"
start_game

installed_title() { title_shows "$1" || fail "no title"; }
shot_until 60 installed installed_title
echo "ok: the installed program shows its attract screen"
end_with_escape

run "$apps/Uninstall.exe" /S || fail "the silent uninstall failed"
# The uninstaller copies itself away and goes on from there: its end is the prefix's last program ending.
wineserver --wait
for _ in $(seq 100); do [[ -e "$apps" ]] || break; sleep 0.1; done
[[ ! -e "$apps" ]] || fail "the uninstall left $(find "$apps" | head -n 5)"
[[ ! -e "$menu" ]] || fail "the uninstall left the Start menu entry: $(ls "$menu")"
! run reg query "$key" || fail "the uninstall left $key"
! run reg query 'HKCU\Software\Zampo\Zampo' || fail "the uninstall left the install folder's key"
echo "ok: uninstalled, with nothing left"
