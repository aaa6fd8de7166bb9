#!/usr/bin/env bash
# The real program given a file that no recording can be: one line on stderr naming it and why, exit 2, at
# once and before any window (no display is given, so one opened would fail otherwise). A FIFO without a
# writer is never waited on; a pipe of more than a recording can hold is refused as a file is (the
# unit tests check that it is read no further than the bound; 64 MB here keep a reader that reads on from
# taking the machine's memory).
#
#   refused.sh ZAMPO
set -uo pipefail
ZAMPO=${1:?usage: refused.sh ZAMPO}
work=$(mktemp -d /tmp/zampo-refused.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/fifo.zrp"
truncate -s $((16 * 1024 * 1024 + 1)) "$work/large.zrp"
too_large="more than 16777216 bytes, larger than any recording (ten hours of the busiest play take less)"

failed=0
# expect NAME LINE [ARGS...]: the program with ARGS must end with exit 2 and LINE as all of its stderr.
expect() {
  local name=$1 line=$2 code=0
  shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy timeout 30 "$ZAMPO" "$@" >"$work/out" 2>"$work/err" \
    </dev/null || code=$?
  if ((code != 2)) || [[ "$(cat "$work/err")" != "$line" ]]; then
    echo "FAIL: $name: exit $code, stderr: $(cat "$work/err"), expected exit 2 and: $line"
    failed=1
  else
    echo "ok: $name: $line"
  fi
}
expect "a device" "zampo: cannot read /dev/zero: a character device, not a regular file" --replay /dev/zero
expect "a folder" "zampo: cannot read $work: a folder, not a regular file" --replay "$work"
expect "a FIFO without a writer" "zampo: cannot read $work/fifo.zrp: a FIFO, not a regular file" \
  --replay "$work/fifo.zrp"
expect "a file larger than a recording" "zampo: cannot read $work/large.zrp: $too_large" --replay "$work/large.zrp"
# The shell names its pipe /dev/fd/N: the line says which N, so N is left out of the comparison.
endless_line() { sed -E 's|/dev/fd/[0-9]+|/dev/fd/N|' "$work/err"; }
code=0
env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy timeout 60 "$ZAMPO" --replay <(head -c $((64 << 20)) /dev/zero) \
  >"$work/out" 2>"$work/err" </dev/null || code=$?
if ((code != 2)) || [[ "$(endless_line)" != "zampo: cannot read /dev/fd/N: $too_large" ]]; then
  echo "FAIL: a pipe of 64 MB: exit $code, stderr: $(cat "$work/err")"
  failed=1
else
  echo "ok: a pipe of 64 MB: $(cat "$work/err")"
fi
exit $failed
