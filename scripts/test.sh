#!/usr/bin/env bash
# Sets up what the tests need, builds, and runs every test:
#   1. build/       the unit tests, the headless games, the real game in-process (ctest -L game) and the real
#                   program under Xvfb (end-to-end);
#   2. build-asan/  the same code with AddressSanitizer and UndefinedBehaviorSanitizer: every unit test, the
#                   real game in-process, the real program fed spoiled asset files, and a soak of a million ticks;
#   3. build-fuzz/  the picture and sound fuzzers (clang, libFuzzer), briefly;
#   4. the Debian package of build/: lintian, the desktop entry and metainfo validators, and the program run
#                   from the package's files unpacked into a scratch root and from a moved install prefix;
#   Windows.        the Windows build (scripts/build-windows.sh, scripts/test-windows.sh): MinGW-w64 with the
#                   libraries cross-built from Debian's sources (cached), the unit and in-process tests under
#                   Wine, the zip's program played in an Xvfb, the installer installed and removed. amd64 only.
#   Web.            the browser build (scripts/test-web.sh): Debian's Emscripten, the unit and in-process
#                   tests under Node, the served page in headless Chromium;
#   5. Debian 13:   a fresh trixie root (scripts/fresh-root.sh, cached under /var/cache/zampo-roots and made
#                   again weekly) builds the committed HEAD and runs the unit and headless tests there (and the
#                   Wayland check when the checkout has one; `fresh-root.sh trixie web` runs the web tests with
#                   Debian 13's Emscripten, apart);
#                   then the package of stage 4, made on this machine, installs with apt in another fresh
#                   trixie root and plays. Needs root or sudo.
#                   ZAMPO_SKIP_DEBIAN13=1 leaves it out.
# On an emulated machine (a foreign architecture run through qemu-user, as in scripts/fresh-root.sh --arch
# arm64) stages 2, 3, Web and 5 are left out, and it says so: the sanitizers, the fuzzers and the browser
# build with its Chromium would take hours there, and stage 5 makes a root of its own. ZAMPO_EMULATED=1 or 0 says so instead of the guess.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# The machine may show more processors than it gives us: a few jobs at a time is what it sustains.
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
bash "$here/scripts/setup.sh" test

# The kernel's processor is another than the one the programs are built for: qemu-user runs them. (qemu
# answers uname with the emulated machine, while /proc/cpuinfo is the kernel's.)
emulated=${ZAMPO_EMULATED:-}
if [[ -z "$emulated" ]]; then
  emulated=0
  case "$(uname -m)" in
    aarch64 | armv7l) grep -qiE '^vendor_id.*(intel|amd)' /proc/cpuinfo && emulated=1 ;;
    x86_64) grep -qi '^CPU implementer' /proc/cpuinfo && emulated=1 ;;
  esac
fi

echo "== build and test"
ZAMPO_BUILD="$here/build" bash "$here/scripts/build.sh" -DZAMPO_TESTS=ON
ctest --test-dir "$here/build" --output-on-failure -j"$jobs" -LE 'sanitize|fuzz'

if ((emulated)); then
  echo "== sanitizers, fuzzer: left out on an emulated $(uname -m) machine (hours there; amd64 runs them)"
else
  echo "== sanitizers"
  ZAMPO_BUILD="$here/build-asan" bash "$here/scripts/build.sh" -DZAMPO_TESTS=ON -DZAMPO_SANITIZE=ON
  ctest --test-dir "$here/build-asan" --output-on-failure -j"$jobs" -L 'sanitize|unit|game'

  if [[ -f "$here/scripts/fuzz.sh" ]]; then
    echo "== fuzzer"
    bash "$here/scripts/fuzz.sh" --brief
  fi
fi

echo "== package"
bash "$here/tests/package/check_package.sh" "$here/build"

if [[ -f "$here/scripts/test-windows.sh" ]]; then
  if [[ "$(dpkg --print-architecture)" == amd64 ]]; then
    echo "== Windows"
    ZAMPO_JOBS=$jobs bash "$here/scripts/test-windows.sh"
  else
    echo "== Windows: left out: Wine runs the 64-bit Windows build on amd64 only, this is $(dpkg --print-architecture)"
  fi
fi

if [[ -f "$here/scripts/test-web.sh" ]]; then
  if ((emulated)); then
    echo "== Web: left out on an emulated $(uname -m) machine (Emscripten's compilers and Chromium emulated: hours; amd64 runs it)"
  else
    echo "== Web"
    bash "$here/scripts/test-web.sh"
  fi
fi

if [[ -n "${ZAMPO_SKIP_DEBIAN13:-}" ]]; then
  echo "== Debian 13: left out (ZAMPO_SKIP_DEBIAN13 is set)"
  exit 0
fi
if ((emulated)); then
  echo "== Debian 13: left out on an emulated $(uname -m) machine (a root of its own, emulated again)"
  exit 0
fi
echo "== Debian 13"
sudo=""
[[ $(id -u) -eq 0 ]] || sudo=sudo
(cd "$here/build" && cpack -G DEB -B "$here/build/deb" >/dev/null)
# The real program's tests (end-to-end, robustness) ran here already; there the unit tests, the headless
# games and the soak.
$sudo env ZAMPO_ROOT_CTEST="-LE 'sanitize|fuzz' -E '^(e2e|robust)_'" \
  bash "$here/scripts/fresh-root.sh" trixie check wayland install "$here"/build/deb/zampo_*.deb
