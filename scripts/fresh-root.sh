#!/usr/bin/env bash
# Runs the README's commands, or named parts of them, in a fresh Debian root of a given release and
# architecture, as a new user on a bare machine would meet them. Needs root, debootstrap, and for a foreign
# architecture qemu-user-static with binfmt-support (the root's programs then run emulated, about 20 times
# slower on the game's own work).
#
# Usage: fresh-root.sh [--arch amd64|arm64] RELEASE STEP...
#   RELEASE   bookworm (Debian 12) or trixie (Debian 13); 12 and 13 name them too
#   STEP, run in order, each in the same copy of the root unless it says otherwise:
#     test          the README's test command, bash scripts/test.sh, whole
#     play          the README's first command, bash scripts/play.sh, in a private Xvfb: the window shows
#     check         the test command's first stage: set-up, build, then ctest without the sanitizer and
#                   fuzz stages (unit, headless and end-to-end tests); ctest's selection in
#                   $ZAMPO_ROOT_CTEST (default: -LE 'sanitize|fuzz')
#     package       cpack -G DEB of check's build, lintian on it, and the package's own checks; the .deb is
#                   kept in the output folder
#     install [DEB] in a second fresh copy of the root: apt install ./DEB (default: the one package made),
#                   then /usr/games/zampo plays a game in a private Xvfb
#     replay        the real program (check's build) replays tests/replay/two-players.zrp, recorded on amd64,
#                   in a private Xvfb, to the end it was recorded with
#     wayland       bash scripts/setup.sh wayland, then tests/wayland/check.sh on check's build (when the
#                   checkout has it)
#     windows       bash scripts/build-windows.sh, then bash scripts/test-windows.sh: the Windows build, the
#                   libraries cross-built from the release's own source packages, tested under its Wine
#                   (amd64; when the checkout has it)
#     web           bash scripts/test-web.sh: the browser build with the release's Emscripten, its tests under
#                   Node and the page in headless Chromium (when the checkout has it)
#     shell         a shell in /src of the root, reading stdin (for looking around; the copy is removed after,
#                   unless ZAMPO_ROOT_KEEP=1)
#   e.g. fresh-root.sh trixie check install build/zampo_1.0.0_amd64.deb
#        fresh-root.sh --arch arm64 bookworm check replay package install
#
# What it takes: the committed HEAD of this checkout (git archive: uncommitted changes are left out, and it
# says so), copied to /src in the root; outside git, the folder as it is but for its build folders.
# What it keeps, under $ZAMPO_ROOT_CACHE (default /var/cache/zampo-roots):
#   RELEASE-ARCH/        the pristine debootstrap --variant=minbase root, made again when older than a week
#                        (ZAMPO_ROOT_REFRESH=1 makes it again now); each run works in a copy of it, so runs
#                        never see each other's installs
#   apt-RELEASE-ARCH/    the .deb files apt downloaded, linked into each copy's apt archive: a second run
#                        installs the same packages without downloading them (but still installs them all)
#   npm/                 npm's cache of the web tests' packages, filled here and copied into the root's (web)
#   runs/                the copies of the running runs, removed at their end (ZAMPO_ROOT_KEEP=1 keeps them)
# Output: $ZAMPO_ROOT_OUT (default build-roots/RELEASE-ARCH/ in this checkout): the log of each step, the
# package made, the screenshots of the install's game, the page's site when one was built (web/site/) and,
# when a test failed, its test-failures/ folder
# (under build/ or build-asan/).
#
# How long, on this 15-core Debian 12 machine shared with other work (README.md has the whole table): making
# a root 26-37 s for amd64, 2 min for arm64; a copy of it a few seconds; on 4 processors check 8 min (amd64)
# and 22 min (arm64: set-up 8, build 7, tests 7), replay 8 min, package 3 min (arm64), play under a
# minute, install 1 min (amd64), 3 min (arm64); the test
# command's Debian 13 stage 4 min on 2 processors.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  sed -n '/^# Usage:/,/^#  *fresh-root.sh --arch arm64/p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

arch=$(dpkg --print-architecture)
host_arch=$arch
if [[ "${1:-}" == "--arch" ]]; then
  arch=${2:-}
  shift 2 || usage
fi
case "${1:-}" in
  bookworm | 12) release=bookworm ;;
  trixie | 13) release=trixie ;;
  *) usage ;;
esac
shift
[[ $# -gt 0 ]] || usage
case "$arch" in amd64 | arm64) ;; *) usage ;; esac
[[ $(id -u) -eq 0 ]] || { echo "fresh-root: debootstrap and chroot need root" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "fresh-root: needs debootstrap (apt-get install debootstrap)" >&2; exit 1; }

cache=${ZAMPO_ROOT_CACHE:-/var/cache/zampo-roots}
name=$release-$arch
out=${ZAMPO_ROOT_OUT:-$here/build-roots/$name}
mkdir -p "$cache/runs" "$cache/apt-$name" "$out"
out=$(cd "$out" && pwd)

# A foreign architecture runs through qemu-user, which the kernel calls through binfmt_misc; the "F" flag
# that Debian's qemu-user-static registers with opens the emulator once, so it also works inside the chroot.
if [[ "$arch" != "$host_arch" ]]; then
  emulator=/proc/sys/fs/binfmt_misc/qemu-aarch64
  [[ -e /proc/sys/fs/binfmt_misc/status ]] || mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
  if ! grep -qx enabled "$emulator" 2>/dev/null; then
    command -v update-binfmts >/dev/null ||
      { echo "fresh-root: an $arch root needs qemu-user-static and binfmt-support" >&2; exit 1; }
    update-binfmts --enable qemu-aarch64
  fi
  grep -qx enabled "$emulator" || { echo "fresh-root: $emulator is not enabled" >&2; exit 1; }
fi

stamp() { echo "== $(date -u +%H:%M:%S) $*"; }
seconds_since() { echo $(($(date +%s) - $1)); }

# The pristine root: made once, and again when it is a week old, so a run meets the release as it is now.
pristine=$cache/$name
# Two runs at once (the test command's stage beside a run by hand) make it once: the second waits here.
exec 9>"$cache/$name.lock"
flock 9
if [[ -n "${ZAMPO_ROOT_REFRESH:-}" ]] || [[ ! -f "$pristine.made" ]] ||
  [[ -n "$(find "$pristine.made" -mtime +6)" ]]; then
  stamp "making a $release $arch root in $pristine"
  started=$(date +%s)
  rm -rf --one-file-system "$pristine.new"
  debootstrap --arch="$arch" --variant=minbase "$release" "$pristine.new" http://deb.debian.org/debian \
    >"$out/debootstrap.log" 2>&1 || { tail -n 20 "$out/debootstrap.log" >&2; exit 1; }
  rm -rf --one-file-system "$pristine"
  mv "$pristine.new" "$pristine"
  date -u >"$pristine.made"
  stamp "root made in $(seconds_since "$started") s"
fi
flock -u 9

# Every copy of a run is listed here, so that the exit trap finds its mounts and its folder.
roots=()
unmount_all() {
  local root mount
  for root in "${roots[@]}"; do
    # Deepest first; lazily, so that a process still holding a file does not keep the mount alive.
    for mount in $(findmnt -rno TARGET | grep -E "^$root(/|\$)" | sort -r); do umount -l "$mount" || true; done
  done
}
finish() {
  local status=$? root
  unmount_all
  for root in "${roots[@]}"; do
    find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -links 1 -exec cp -n -t "$cache/apt-$name" {} + 2>/dev/null || true
    if findmnt -rno TARGET | grep -qE "^$root(/|\$)"; then
      echo "fresh-root: $root still has mounts, left in place" >&2
    elif [[ -z "${ZAMPO_ROOT_KEEP:-}" ]]; then
      rm -rf --one-file-system "$root"
    else
      echo "fresh-root: kept $root" >&2
    fi
  done
  return "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

# new_root: a fresh copy of the pristine root with the checkout in /src, mounted and ready to chroot into.
new_root() {
  root=$(mktemp -d "$cache/runs/$name.XXXXXX")
  roots+=("$root")
  cp -a "$pristine/." "$root/"
  mkdir -p "$root/src"
  if [[ -n "$commit" ]]; then
    git -C "$here" archive HEAD | tar -x -C "$root/src"
  else
    tar -C "$here" --exclude='./build' --exclude='./build-*' -c . | tar -x -C "$root/src"
  fi
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  # No service starts inside a chroot: the host's would be met instead.
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod +x "$root/usr/sbin/policy-rc.d"
  # The packages downloaded before, linked in (not mounted: apt locks its archive, and runs side by side
  # would wait on each other's lock); what this run downloads goes back in finish. Linked
  # before the root is mounted on itself: no hard link crosses a mount.
  find "$cache/apt-$name" -maxdepth 1 -name '*.deb' -exec ln -f -t "$root/var/cache/apt/archives" {} +
  # The root a mount of its own, as a machine's is: unshare -m (a test's private mount namespace) makes the
  # mounts under "/" private, which fails where "/" is no mount.
  mount --bind "$root" "$root"
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --bind /dev "$root/dev"
  mount --bind /dev/pts "$root/dev/pts"
  # A shared-memory folder of the root's own: X servers and SDL put their segments there.
  mount -t tmpfs tmpfs "$root/dev/shm"
}

# web_npm_cache: the web tests' npm packages (tests/web's lock), fetched here into $cache/npm and handed
# to the root as its npm cache, as apt's packages are. The registry is reached over TLS, and a machine that
# reaches it through a proxy of its own certificates (this one does) trusts them in ways a fresh root has
# not: the root's npm would be refused. Without npm here, the root fetches them itself.
web_npm_cache() {
  [[ -f "$here/tests/web/package-lock.json" ]] && command -v npm >/dev/null || return 0
  local lock
  lock=$(mktemp -d)
  cp "$here/tests/web/package.json" "$here/tests/web/package-lock.json" "$lock/"
  (cd "$lock" && npm ci --prefer-offline --ignore-scripts --loglevel=error --no-audit --no-fund \
    --cache "$cache/npm" >/dev/null) || echo "fresh-root: npm here could not fetch tests/web's packages" >&2
  rm -rf "$lock"
  mkdir -p "$root/root/.npm"
  [[ -d "$cache/npm" ]] && cp -a "$cache/npm/." "$root/root/.npm/"
  return 0
}

# inside STEP COMMAND: runs COMMAND under bash in /src of the root, logged to the output folder.
inside() {
  local step=$1 command=$2 started status=0
  started=$(date +%s)
  stamp "$step ($release $arch)"
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "cd /src && $command" 2>&1 | tee "$out/$step.log" || status=$?
  # A failing test's screenshots, from the plain, sanitizer and Windows builds, go with the root else.
  local kept
  for kept in build build-asan build-windows; do
    [[ -d "$root/src/$kept/test-failures" ]] && mkdir -p "$out/$kept" &&
      cp -r "$root/src/$kept/test-failures" "$out/$kept/" 2>/dev/null
  done
  # The page the release's Emscripten built, to be served and looked at here (scripts/serve-web.sh's
  # ZAMPO_WEB_BUILD=OUT/web serves it): under a megabyte.
  [[ -f "$root/src/build-web/site/index.html" ]] && rm -rf "$out/web" && mkdir -p "$out/web" &&
    cp -r "$root/src/build-web/site" "$out/web/site" 2>/dev/null
  # A fuzzer's crash input, to replay it here (keep a small one in fuzz/crashes/ or fuzz/sound-crashes/).
  find "$root/src/build-fuzz/fuzz" -maxdepth 1 -name '*crash-*' -exec cp -t "$out/" {} + 2>/dev/null
  stamp "$step took $(seconds_since "$started") s, status $status"
  echo "$step $(seconds_since "$started") $status" >>"$out/times"
  return "$status"
}

# The committed HEAD of a git checkout; a copy without git (a tree unpacked from an archive, or this script
# run inside a root, whose /src has no .git) goes in whole but for its build folders.
commit=$(git -C "$here" rev-parse --short HEAD 2>/dev/null || true)
if [[ -z "$commit" ]]; then
  echo "fresh-root: $here is not a git checkout: its files go in as they are, without its build folders" >&2
elif [[ -n "$(git -C "$here" status --porcelain --untracked-files=no)" ]]; then
  echo "fresh-root: uncommitted changes are not in the root: it takes the committed HEAD $commit" >&2
fi
: >"$out/times"
ctest_args=${ZAMPO_ROOT_CTEST:-"-LE 'sanitize|fuzz'"}
# Emulated too, every test runs: one that measures times shorter than the machine allows measures the
# machine's speed itself and says what it leaves out (robust_quit's holds, told from screenshots).
new_root
made_deb=""
# A step that fails does not stop the next ones (a slow emulated run tells all it can); the run's status
# says whether any failed.
failed=()
while [[ $# -gt 0 ]]; do
  step=$1
  shift
  case "$step" in
    test)
      web_npm_cache  # its web stage's
      inside test "bash scripts/test.sh" || failed+=(test)
      ;;
    play)
      # play.sh ends by starting the game, which stays until it is closed: it runs in a private Xvfb, and
      # the step waits for its window, then ends it.
      inside play-setup "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        --no-install-recommends xvfb xauth xdotool >/dev/null" || failed+=(play-setup)
      # The game and play.sh's build run in a session of their own, so that ending it ends them all.
      inside play 'source tests/e2e/xvfb.sh && xvfb_start 1024x768x24 || exit 1
        SDL_AUDIODRIVER=dummy setsid bash scripts/play.sh & player=$!
        shown=1
        wid=$(timeout 1800 xdotool search --sync --onlyvisible --name "^Zampo$" | head -n 1) &&
          [[ -n "$wid" ]] && echo "play: the window shows ($wid)" && shown=0
        kill -- -$player 2>/dev/null; wait $player; xvfb_stop; exit $shown' || failed+=(play)
      ;;
    check)
      inside check "bash scripts/setup.sh test && ZAMPO_BUILD=/src/build bash scripts/build.sh -DZAMPO_TESTS=ON &&
        ctest --test-dir build --output-on-failure -j\$(( \$(nproc) < 4 ? \$(nproc) : 4 )) $ctest_args" || failed+=(check)
      ;;
    package)
      inside package "bash scripts/setup.sh test && cd build && cpack -G DEB -B /src/build/deb >/dev/null &&
        lintian --fail-on error --tag-display-limit 0 deb/zampo_*.deb && echo 'lintian: no error' &&
        bash /src/tests/package/check_package.sh /src/build" || failed+=(package)
      for deb in "$root"/src/build/deb/zampo_*.deb; do
        [[ -f "$deb" ]] || continue
        cp "$deb" "$out/"
        made_deb=$out/$(basename "$deb")
        echo "package: $made_deb"
      done
      ;;
    install)
      deb=$made_deb
      if [[ $# -gt 0 && "$1" == *.deb ]]; then deb=$(realpath "$1"); shift; fi
      if [[ ! -f "$deb" ]]; then
        echo "fresh-root: install needs a .deb (or a package step that made one before it)" >&2
        failed+=(install)
        continue
      fi
      unmount_all
      new_root
      cp "$deb" "$root/src/"
      inside install "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt install -y -q ./$(basename "$deb") &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xvfb xauth xdotool imagemagick >/dev/null &&
        bash tests/package/check_package.sh --installed /src/shots" || failed+=(install)
      cp -r "$root/src/shots" "$out/install-shots" 2>/dev/null || true
      ;;
    replay)
      # The recording kept with the tests, made on amd64, in the real window: exit 0 says it ended with the
      # records it was recorded with. It plays in real time, some minutes.
      inside replay 'source tests/e2e/xvfb.sh && xvfb_start 1024x768x24 || exit 1
        code=0; SDL_AUDIODRIVER=dummy timeout 1800 build/bin/zampo --replay tests/replay/two-players.zrp || code=$?
        xvfb_stop; echo "replay: exit $code (0: the same end as recorded, 1: another end)"; exit $code' ||
        failed+=(replay)
      ;;
    windows)
      if [[ -f "$here/scripts/test-windows.sh" ]]; then
        inside windows "ZAMPO_JOBS=2 bash scripts/build-windows.sh && ZAMPO_JOBS=2 bash scripts/test-windows.sh" ||
          failed+=(windows)
      else
        echo "fresh-root: no scripts/test-windows.sh in this checkout, windows step left out"
      fi
      ;;
    web)
      if [[ -f "$here/scripts/test-web.sh" ]]; then
        web_npm_cache
        inside web "bash scripts/test-web.sh" || failed+=(web)
      else
        echo "fresh-root: no scripts/test-web.sh in this checkout, web step left out"
      fi
      ;;
    wayland)
      if [[ -f "$here/tests/wayland/check.sh" ]]; then
        inside wayland "bash scripts/setup.sh wayland && bash tests/wayland/check.sh /src/build" || failed+=(wayland)
      else
        echo "fresh-root: no tests/wayland/check.sh in this checkout, wayland step left out"
      fi
      ;;
    shell)
      chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8 PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        bash -c 'cd /src && exec bash -l'
      ;;
    *) usage ;;
  esac
done
stamp "done ($release $arch), step seconds status: $(tr '\n' ';' <"$out/times")"
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fresh-root: failed: ${failed[*]} (logs in $out)" >&2
  exit 1
fi
