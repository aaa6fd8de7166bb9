# Shared by the scripts that play the zip's program under Wine (play.sh, settings.sh): the zip unpacked into
# a folder of the run's own, $ZAMPO a wrapper that starts its zampo.exe through scripts/wine-run.sh in the
# given prefix, the Linux end-to-end helpers (tests/e2e/lib.sh) for the rest, and the display's dots per
# inch as Wine reads them. The run's files are kept when it fails; the unpacked folder goes either way.
#   source tests/windows/zip_program.sh ZIP WINEPREFIX [FOLDER-NAME]
# FOLDER-NAME: the folder the zip is unpacked into, under the run's own (default: Zampo). The caller's
# windows_after_run, when it defines one, runs at the end, whatever the status.
set -euo pipefail
zip=$(realpath "$1")
export WINEPREFIX=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
unpacked=$(mktemp -d "${TMPDIR:-/tmp}/zampo-windows.XXXXXX")
folder="$unpacked/${3:-Zampo}"
mkdir -p "$folder"
program=""
(cd "$folder" && cmake -E tar xf "$zip") && program=$(find "$folder" -name zampo.exe | head -n 1)
[[ -n "$program" ]] || { echo "FAIL: no zampo.exe in $zip" >&2; rm -rf "$unpacked"; exit 1; }
ZAMPO="$unpacked/zampo-under-wine"
printf '#!/bin/bash\nexec "%s/scripts/wine-run.sh" "%s" "$@"\n' "$here" "$program" >"$ZAMPO"
chmod +x "$ZAMPO"
ZAMPO_TEST_KEEP=${ZAMPO_TEST_KEEP:-$here/build-windows/test-failures}
source "$here/tests/e2e/lib.sh"

# lib.sh's cleanup keeps the run's files when the status it is called with is a failure.
windows_on_exit() {
  local status=$?
  (exit "$status") || cleanup || true
  ((status == 0)) && cleanup
  rm -rf "$unpacked"
  if declare -F windows_after_run >/dev/null; then windows_after_run || true; fi
  return "$status"
}
trap windows_on_exit EXIT

# The player's settings file of the prefix's user, where a Windows program keeps them.
settings="$WINEPREFIX/drive_c/users/$(whoami)/AppData/Roaming/Zampo/settings.ini"

# set_dpi DPI: the display's dots per inch as Wine reads them, set in the prefix before the program starts.
set_dpi() {
  WINEDEBUG=-all wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver --wait
}
