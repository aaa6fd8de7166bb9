#!/usr/bin/env bash
# The command line, before any window: --help and --version answer on stdout and exit 0; a wrong option
# answers on stderr with the usage and exits 2. None of them needs a display.
set -uo pipefail
ZAMPO=$1
VERSION=$2
out=$(mktemp -d /tmp/zampo-cli.XXXXXX)
export XDG_CONFIG_HOME="$out/config"  # no settings a player or an earlier run left
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# run ARGS...: the program without a display; its exit code in $code, its streams in $out.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY "$ZAMPO" "$@" >"$out/stdout" 2>"$out/stderr"
  code=$?
}

run --help
((code == 0)) || fail "--help exited $code"
[[ -s "$out/stderr" ]] && fail "--help wrote on stderr: $(cat "$out/stderr")"
for section in "Usage: zampo" "Options:" "  --help" "  --version" "Keys:" "  Esc" "Files:" "share/zampo" \
  "$XDG_CONFIG_HOME/zampo/settings.ini"; do
  grep -qF -- "$section" "$out/stdout" || fail "--help does not show '$section'"
done
usage=$(cat "$out/stdout")
echo "ok: --help prints the usage, options, keys and files, and exits 0"

run --version
((code == 0)) || fail "--version exited $code"
[[ "$(cat "$out/stdout")" == "zampo $VERSION" ]] || fail "--version printed '$(cat "$out/stdout")', not 'zampo $VERSION'"
echo "ok: --version prints zampo $VERSION"

# Wrong options, and a wrong one after a good one: the usage on stderr, nothing on stdout, exit 2.
for args in "--bogus" "-h" "help" "--help --bogus" "--version=1"; do
  # shellcheck disable=SC2086
  run $args
  ((code == 2)) || fail "'$args' exited $code, not 2"
  [[ -s "$out/stdout" ]] && fail "'$args' wrote on stdout"
  grep -q "^zampo: .*${args##* }" "$out/stderr" || fail "'$args': the reason does not name the option: $(head -1 "$out/stderr")"
  [[ "$(tail -n +3 "$out/stderr")" == "$usage" ]] || fail "'$args' does not print the usage on stderr"
done
echo "ok: a wrong option prints the reason and the usage on stderr and exits 2"
