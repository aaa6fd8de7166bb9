#!/usr/bin/env bash
# scripts/setup.sh where it can install and where it cannot, in a PATH of our own making: fake dpkg-query,
# apt-get, sudo and id stand in for the machine's, so nothing is installed and the answers are known.
#   - no dpkg, no apt-get, no pkg-config: it names every package, module and command and stops with 1;
#   - dpkg shows nothing installed, not root, no sudo: the same, with the reason, and apt-get is not run;
#   - as root with apt-get, one package missing: apt-get installs that one alone; and the fuzzers' runtime
#     that goes with the clang installed (19 here, as on Debian 13), never a fixed version's.
# In none of them may bash report a command it could not find.
set -uo pipefail
setup=$(cd "$(dirname "$0")/../.." && pwd)/scripts/setup.sh
work=$(mktemp -d /tmp/zampo-setup.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
bash=$(command -v bash)

# machine NAME TOOLS...: a bin folder holding only the real grep and the fake tools named.
machine() {
  local bin="$work/$1/bin"
  mkdir -p "$bin"
  ln -s "$(command -v grep)" "$bin/grep"
  shift
  for tool in "$@"; do
    case "$tool" in
      id-user) printf '#!%s\necho 1000\n' "$bash" >"$bin/id" ;;
      id-root) printf '#!%s\necho 0\n' "$bash" >"$bin/id" ;;
      dpkg-nothing) printf '#!%s\nexit 1\n' "$bash" >"$bin/dpkg-query" ;;
      # Everything installed but lintian and clang 19's runtime.
      dpkg-all-but-lintian)
        printf '#!%s\n[[ "${@: -1}" == lintian || "${@: -1}" == libclang-rt-19-dev ]] && exit 1\necho -n "install ok installed"\n' \
          "$bash" >"$bin/dpkg-query" ;;
      clang-19) printf '#!%s\n[[ "$1" == -dumpversion ]] && echo 19.1.7\n' "$bash" >"$bin/clang" ;;
      apt-get) printf '#!%s\necho "$*" >>"%s/apt-get.calls"\n' "$bash" "$bin" >"$bin/apt-get" ;;
    esac
  done
  chmod +x "$bin"/*
  echo "$bin"
}

# run BIN: setup.sh "test" with only BIN on the PATH; $code, $err, and the apt-get calls in $calls.
run() {
  PATH="$1" "$bash" "$setup" test >"$work/out" 2>"$work/err"
  code=$?
  err=$(cat "$work/err")
  calls=$(cat "$1/apt-get.calls" 2>/dev/null || true)
  [[ "$err" == *"command not found"* || "$err" == *"No such file"* ]] && fail "bash could not find a command: $err"
}

expect_refusal() {
  ((code == 1)) || fail "$1: exit $code, not 1: $err"
  [[ -z "$calls" ]] || fail "$1: apt-get ran: $calls"
  for word in "$2" libsdl2-dev libgtest-dev lintian appstream "sdl2" "SDL2_ttf" "gtest" "Xvfb" "apt-get install"; do
    [[ "$err" == *"$word"* ]] || fail "$1: the message does not name '$word': $err"
  done
  (($(grep -c '^setup:' <<<"$err") == 1)) || fail "$1: not one message: $err"
  echo "ok: $1: one message naming what is missing, exit 1"
}

run "$(machine bare id-user)"
expect_refusal "no dpkg and no apt-get" "there is no apt-get"

run "$(machine user dpkg-nothing apt-get id-user)"
expect_refusal "not root, no sudo" "not root and there is no sudo"

run "$(machine root dpkg-all-but-lintian apt-get id-root clang-19)"
((code == 0)) || fail "as root with apt-get: exit $code: $err"
expected="update -qq
install -y -qq --no-install-recommends lintian
install -y -qq --no-install-recommends libclang-rt-19-dev"
[[ "$calls" == "$expected" ]] || fail "apt-get was not asked for lintian, then clang 19's runtime, after one update: $calls"
echo "ok: as root with apt-get, only the missing packages are installed, the runtime of the clang there"
