#!/usr/bin/env bash
# The libraries of the browser build, made from Debian's own source packages with Debian's Emscripten:
# SDL2, FreeType, SDL2_ttf and SDL2_mixer, static, installed into one prefix. Emscripten's own "ports" of
# these libraries download at build time, which nothing here may do.
#
# The prefix is kept outside the clone, named after the versions it was made from and this script, so a new
# Emscripten, a new source package or a new recipe makes a new prefix and an unchanged one is taken as it is:
#   $ZAMPO_WEB_LIBS, else /var/cache/zampo-libs/web-<versions> (~/.cache/zampo-libs/... where /var/cache is
#   not ours to write).
# Prints the prefix on its last line.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))

# The version apt would fetch of a source package, from the name of its .dsc file.
source_version() {
  apt-get source --print-uris "$1" 2>/dev/null | grep -o "_[^_']*\.dsc'" | head -n1 | sed "s/^_//; s/\.dsc'$//; s/%2b/+/g; s/%7e/~/g"
}

emver=$(emcc --version | head -n1 | grep -o '[0-9][0-9.]*' | head -n1)
declare -A version
for p in libsdl2 freetype libsdl2-ttf libsdl2-mixer; do
  version[$p]=$(source_version "$p")
  [[ -n "${version[$p]}" ]] || { echo "build-web: apt cannot fetch the source of $p (no deb-src line?)" >&2; exit 1; }
done
tag="web-em$emver-sdl2_${version[libsdl2]}-ft_${version[freetype]}-ttf_${version[libsdl2-ttf]}-mix_${version[libsdl2-mixer]}"
# The name ends in a digest of this script: a change to how the libraries are made makes them again.
tag+="-recipe_$(sha256sum "$0" | cut -c1-10)"
tag=${tag//+/_}; tag=${tag//\~/_}
if [[ -n "${ZAMPO_WEB_LIBS:-}" ]]; then
  prefix=$ZAMPO_WEB_LIBS
elif mkdir -p /var/cache/zampo-libs 2>/dev/null && [[ -w /var/cache/zampo-libs ]]; then
  prefix=/var/cache/zampo-libs/$tag
else
  prefix=${XDG_CACHE_HOME:-$HOME/.cache}/zampo-libs/$tag
fi
if [[ -f "$prefix/.complete" ]]; then
  echo "$prefix"
  exit 0
fi

work="$prefix.work"
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
cd "$work/src"
for p in libsdl2 freetype libsdl2-ttf libsdl2-mixer; do
  apt-get source --download-only "$p=${version[$p]}" >/dev/null 2>&1
done
# apt checked the files against the archive's signed index; dpkg-source has no keyring to check the .dsc's.
for dsc in *.dsc; do dpkg-source -x "$dsc" >/dev/null 2>&1; done
src() { ls -d "$work/src/$1-"*/ | head -n1; }

# Every library static, for the one program; -O2 and no debug names, as the program itself.
common=(-G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
        -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG")
build() {  # name source-folder cmake-options...
  local name=$1 source=$2
  shift 2
  echo "build-web: $name" >&2
  emcmake cmake -S "$source" -B "$work/build-$name" "${common[@]}" "$@" >"$work/$name.log" 2>&1 \
    && cmake --build "$work/build-$name" -j"$jobs" >>"$work/$name.log" 2>&1 \
    && cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 \
    || { tail -n 40 "$work/$name.log" >&2; echo "build-web: $name failed, see $work/$name.log" >&2; exit 1; }
}

# SDL's configure runs some two hundred checks, each an emcc call of about a second; their answers for
# Emscripten are the same on every run, so a first run's are kept beside this script and seed the next.
seed=()
seedfile=$here/scripts/web/sdl2-checks-em$emver.cmake
[[ -f "$seedfile" ]] && seed=(-C "$seedfile")
build sdl2 "$(src libsdl2)" "${seed[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
# FreeType with the modules a TrueType face needs and no more: its TrueType driver and tables, the
# auto-hinter (taken for a face without hinting instructions), and its two rasterisers. The others (CFF,
# Type 1, CID, PFR, the bitmap formats and their gzip) are still compiled, but as no module list names
# them any longer, the link leaves them out of the program: a quarter of its WebAssembly.
ft=$(src freetype)
cat > "$ft/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
MODULES
# Its own zlib is for gzipped bitmap fonts and WOFF, neither of which the page has.
sed -i 's|^#define FT_CONFIG_OPTION_USE_ZLIB$|/* no FT_CONFIG_OPTION_USE_ZLIB */|' "$ft/include/freetype/config/ftoption.h"
grep -q '^/\* no FT_CONFIG_OPTION_USE_ZLIB \*/$' "$ft/include/freetype/config/ftoption.h" \
  || { echo "build-web: FreeType's ftoption.h has no FT_CONFIG_OPTION_USE_ZLIB line to take out" >&2; exit 1; }
build freetype "$ft" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2_ttf "$(src libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_INSTALL=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2" -Dfreetype_DIR="$prefix/lib/cmake/freetype"
# The game's sounds are WAV files, which SDL_mixer reads itself: every decoder library is left out (2.8, on
# Debian 13, adds WavPack).
build sdl2_mixer "$(src libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_INSTALL=ON \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"

# The checks' answers of this run, for a seed where there is none yet (copy it to scripts/web/).
if [[ ! -f "$seedfile" ]]; then
  echo "# SDL2's configure checks as Emscripten answers them (made by scripts/web-libs.sh from a first run)." \
    > "$prefix/sdl2-checks.cmake"
  grep -E '^(HAVE_|LIBC_|COMPILER_|HAS_|SDL_HAVE|ICONV|C_HAS|CXX_HAS|CHECK_)[A-Za-z0-9_]*:INTERNAL=' \
    "$work/build-sdl2/CMakeCache.txt" | sed -E 's/^([^:]*):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/' \
    >> "$prefix/sdl2-checks.cmake"
  echo "build-web: SDL2's checks are in $prefix/sdl2-checks.cmake" >&2
fi
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
