#!/bin/bash
# Cross-builds for 64-bit Windows the libraries Zampo links (SDL2, FreeType, SDL2_ttf, SDL2_mixer) and the
# test framework (GoogleTest), from Debian's own source packages, into a cache folder kept between runs:
#   /var/cache/zampo-libs/windows-<the versions>/   (or $ZAMPO_WINDOWS_LIBS, taken as it is)
# A folder named by the versions is built once; a new version of any of them gets a folder of its own.
# Prints the folder on its last line. Called by scripts/build-windows.sh.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ZAMPO_JOBS:-4}
cache_root=${ZAMPO_LIBS_CACHE:-/var/cache/zampo-libs}
mingw=x86_64-w64-mingw32
say() { echo "windows-libs: $*" >&2; }

# Debian's source packages through an apt of our own: the machine's sources with deb-src beside deb, its
# lists in the cache, so that nothing of the machine's apt changes. The lists are fetched again once a week.
apt_dir=$cache_root/apt
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
          -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" -o Debug::NoLocking=1
          -o APT::Sandbox::User=root)
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
if [ -z "${ZAMPO_WINDOWS_LIBS:-}" ]; then
  {
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -e "$f" ] && grep -Eq '^Types:(.* )?deb( |$)' "$f" && sed 's/^Types:.*/Types: deb-src/' "$f" && echo
    done
  } > "$apt_dir/sources.list.d/zampo-src.sources.new"
  { [ -f /etc/apt/sources.list ] && sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list; true; } \
    > "$apt_dir/sources.list.d/zampo-src.list.new"
  for f in zampo-src.sources zampo-src.list; do
    if ! cmp -s "$apt_dir/sources.list.d/$f.new" "$apt_dir/sources.list.d/$f"; then
      mv "$apt_dir/sources.list.d/$f.new" "$apt_dir/sources.list.d/$f"
      rm -f "$apt_dir/lists/stamp"
    else
      rm "$apt_dir/sources.list.d/$f.new"
    fi
  done
  if [ -z "$(find "$apt_dir/lists/stamp" -mtime -7 2>/dev/null)" ]; then
    say "reading Debian's list of source packages"
    apt-get "${apt_opts[@]}" -qq update >&2
    touch "$apt_dir/lists/stamp"
  fi
fi

# The newest version of a source package in those lists.
source_version() {
  apt-cache "${apt_opts[@]}" showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n 1
}

packages=(libsdl2 freetype libsdl2-ttf libsdl2-mixer)
if [ -n "${ZAMPO_WINDOWS_LIBS:-}" ]; then
  prefix=$ZAMPO_WINDOWS_LIBS
else
  key=""
  for p in "${packages[@]}"; do
    v=$(source_version "$p")
    [ -n "$v" ] || { say "Debian has no source package $p here"; exit 1; }
    key+="${key:+_}$p-$v"
    declare "version_${p//-/_}=$v"
  done
  gtest=$(dpkg-query -W -f '${Version}' googletest)
  gcc=$($mingw-gcc-posix -dumpversion)
  key+="_googletest-${gtest}_gcc-$gcc"
  prefix=$cache_root/windows-$(echo "$key" | tr -c 'A-Za-z0-9._+\n-' '_')
fi

if [ -f "$prefix/.complete" ]; then
  say "cached: $prefix"
  echo "$prefix"
  exit 0
fi
[ -z "${ZAMPO_WINDOWS_LIBS:-}" ] || { say "$prefix is not a finished library folder"; exit 1; }

started=$(date +%s)
work=$(mktemp -d "$cache_root/.work.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Installed straight into its folder, whose path the libraries' pkg-config files name; the mark of a whole
# build comes last.
rm -rf "$prefix"
mkdir -p "$prefix"
cd "$work"
for p in "${packages[@]}"; do
  v=version_${p//-/_}
  say "fetching and unpacking $p ${!v}"
  apt-get "${apt_opts[@]}" -qq source --download-only "$p=${!v}" >&2
  dpkg-source --no-check -x "$p"_*.dsc "src-$p" >/dev/null
done

cmake_lib() {  # cmake_lib name source-folder options...
  local name=$1 src=$2
  shift 2
  say "building $name"
  cmake -S "$src" -B "build-$name" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" -DZAMPO_WINDOWS_LIBS="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=ON "$@" \
    > "log-$name.txt" 2>&1 || { tail -n 30 "log-$name.txt" >&2; exit 1; }
  cmake --build "build-$name" -j "$jobs" >> "log-$name.txt" 2>&1 &&
    cmake --install "build-$name" >> "log-$name.txt" 2>&1 || { tail -n 30 "log-$name.txt" >&2; exit 1; }
}

# SDL's video, events, audio, joystick and timers; nothing the game does not use. Its configure checks take
# 50 s; for the version and compiler they were recorded with (cmake/), their results seed the build.
sdl_upstream=${version_libsdl2%%+*}
seed=$here/cmake/sdl2-$sdl_upstream-mingw-gcc${gcc%%[.-]*}-checks.cmake
seeded=()
[ -f "$seed" ] && seeded=(-C "$seed")
cmake_lib sdl2 src-libsdl2 "${seeded[@]}" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
  -DSDL_RENDER_D3D=ON -DSDL_VULKAN=OFF -DSDL_OPENGLES=OFF -DSDL_HIDAPI=ON
# FreeType alone: no compressed faces, no PNG glyphs, no HarfBuzz.
cmake_lib freetype src-freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib sdl2_ttf src-libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# The game plays WAV files only. WavPack and GME are Debian 13's SDL_mixer's (2.8): WavPack is on unless
# switched off, and Debian has no Windows build of its library.
cmake_lib sdl2_mixer src-libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_GME=OFF -DSDL2MIXER_WAVE=ON
# GoogleTest from Debian's googletest package, static, as the test programs link it.
cmake_lib googletest /usr/src/googletest -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF

say "stripping"
find "$prefix/bin" -name '*.dll' -exec $mingw-strip --strip-unneeded {} +
touch "$prefix/.complete"
say "built in $(( $(date +%s) - started )) s: $prefix"
echo "$prefix"
