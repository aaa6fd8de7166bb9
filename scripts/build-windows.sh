#!/bin/bash
# Cross-builds Zampo for 64-bit Windows on Debian (12 or later, amd64 or arm64) and packages it:
#   build-windows/zampo-VERSION-windows-x64.zip   the program, its libraries, pictures, sounds, licences
#   build-windows/zampo-VERSION-setup.exe         the per-user installer (NSIS), silent with /S
# It installs what it needs from Debian (MinGW-w64, NSIS, Wine's fonts), cross-builds SDL2, FreeType,
# SDL2_ttf, SDL2_mixer and GoogleTest from Debian's source packages into a cache kept between runs
# (scripts/windows-libs.sh), then the game and its tests. scripts/test-windows.sh runs those under Wine.
#   ZAMPO_WINDOWS_BUILD  the build folder (build-windows)     ZAMPO_JOBS  parallel jobs (4)
#   ZAMPO_WINDOWS_LIBS   a library folder made before, taken as it is
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${ZAMPO_WINDOWS_BUILD:-$here/build-windows}
jobs=${ZAMPO_JOBS:-4}
say() { echo "build-windows: $*"; }
started=$(date +%s)

packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 nsis dpkg-dev cmake ninja-build pkg-config
          g++ googletest fonts-wine)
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

libs=$(bash "$here/scripts/windows-libs.sh" | tail -n 1)
libs_done=$(date +%s)

# The asset generator for this machine: the build runs it.
cmake -S "$here/tools/host" -B "$build/host" -G Ninja >/dev/null
cmake --build "$build/host" -j "$jobs" >/dev/null

cmake -S "$here" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" -DZAMPO_WINDOWS_LIBS="$libs" \
  -DZAMPO_HOST_ASSETGEN="$build/host/zampo_assetgen" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$here/scripts/wine-run.sh" >/dev/null
cmake --build "$build" -j "$jobs"
built=$(date +%s)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
(cd "$build" && rm -f zampo-*-windows-x64.zip zampo-*-setup.exe && cpack -C RelWithDebInfo >/dev/null) ||
  { say "cpack failed; its log: $build/_CPack_Packages/win64/NSIS/NSISOutput.log"; exit 1; }
zip=$build/zampo-$version-windows-x64.zip
setup=$build/zampo-$version-setup.exe
for f in "$zip" "$setup"; do [ -f "$f" ] || { say "$f was not made"; exit 1; }; done
zip_bytes=$(stat -c %s "$zip")
if [ "$zip_bytes" -ge $((10 * 1024 * 1024)) ]; then
  say "the zip is $zip_bytes bytes, more than 10 MB"
  exit 1
fi
say "libraries $((libs_done - started)) s, game $((built - libs_done)) s, packages $(( $(date +%s) - built )) s"
say "$zip ($zip_bytes bytes)"
say "$setup ($(stat -c %s "$setup") bytes)"
