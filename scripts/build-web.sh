#!/usr/bin/env bash
# Builds Zampo for the browser with Debian's Emscripten and makes the site:
#   build-web/site/                 index.html and the files it loads, static, all named relative to it
#   build-web/zampo-VERSION-web.zip that folder zipped, as a static host (itch.io among them) takes it
# Sets up what it needs first (as root, or with sudo): Debian's Emscripten, a deb-src line for the archive
# the machine already uses, and the libraries built from Debian's sources (scripts/web-libs.sh, cached
# outside the clone). Nothing downloads at build time.
#   ZAMPO_WEB_BUILD   the build folder (default build-web/ of the clone)
#   ZAMPO_WEB_LIBS    the libraries' prefix (default /var/cache/zampo-libs/web-<versions>)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=${ZAMPO_WEB_BUILD:-$here/build-web}
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
sudo=""
[[ $(id -u) -eq 0 ]] || sudo=sudo
apt_get() { $sudo apt-get -o DPkg::Lock::Timeout=900 "$@"; }

# Emscripten (with clang, lld, binaryen and Node), dpkg-source for the source packages, and the face the
# page ships (Wine's metric twin of Tahoma, LGPL).
need=()
# The tests' build (scripts/test-web.sh) takes GoogleTest from Debian's source of it.
packages=(emscripten dpkg-dev fonts-wine cmake make python3)
[[ "${ZAMPO_WEB_TESTS:-OFF}" == ON ]] && packages+=(googletest)
for pkg in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed' || need+=("$pkg")
done
if (( ${#need[@]} )); then
  echo "build-web: installing ${need[*]}"
  apt_get install -y --no-install-recommends "${need[@]}" >/dev/null || { apt_get update >/dev/null; apt_get install -y --no-install-recommends "${need[@]}" >/dev/null; }
fi

# apt-get source needs a deb-src line for the archive the machine's deb lines name.
if [[ -z "$(apt-get source --print-uris libsdl2 2>/dev/null | grep '\.dsc')" ]]; then
  echo "build-web: adding deb-src lines beside the machine's deb lines"
  list=/etc/apt/sources.list.d/zampo-deb-src.sources
  {
    for f in /etc/apt/sources.list.d/*.sources; do
      [[ -f "$f" && "$f" != "$list" ]] || continue
      # Each stanza of Types: deb again as Types: deb-src.
      awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*\<deb\>/ {sub(/Types:[^\n]*/, "Types: deb-src"); print}' "$f"
    done
  } | $sudo tee "$list.new" >/dev/null
  if [[ -f /etc/apt/sources.list ]]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $sudo tee /etc/apt/sources.list.d/zampo-deb-src.list >/dev/null || true
  fi
  if [[ -s "$list.new" ]]; then $sudo mv "$list.new" "$list"; else $sudo rm -f "$list.new"; fi
  apt_get update >/dev/null
fi

# Debian 12's Emscripten runs its JavaScript tools with Node and finds Debian's acorn only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
libs=$(bash "$here/scripts/web-libs.sh" | tail -n1)

echo "build-web: the program ($out/cmake)"
emcmake cmake -S "$here" -B "$out/cmake" -DCMAKE_BUILD_TYPE=Release -DZAMPO_TESTS="${ZAMPO_WEB_TESTS:-OFF}" \
  -DZAMPO_WEB_LIBS="$libs" >"$out.configure.log" 2>&1 || { tail -n 30 "$out.configure.log" >&2; exit 1; }
rm -f "$out.configure.log"
cmake --build "$out/cmake" -j"$jobs" --target zampo zampo_icons

# The site: the page of platform/web/page, the program's three files, the icon, and the files' sizes for
# the loading bar (a host that gzips gives no length the bar could count the unpacked bytes against).
site=$out/site
rm -rf "$site"
mkdir -p "$site"
cp "$here"/platform/web/page/* "$site/"
cp "$out"/cmake/bin/zampo.js "$out"/cmake/bin/zampo.wasm "$out"/cmake/bin/zampo.data "$site/"
cp "$out"/cmake/icons/zampo-64.png "$site/icon.png"
printf 'window.zampoSizes = { wasm: %d, data: %d };\n' "$(stat -c %s "$site/zampo.wasm")" \
  "$(stat -c %s "$site/zampo.data")" > "$site/zampo-sizes.js"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/cmake/CMakeCache.txt")
zip=$out/zampo-$version-web.zip
rm -f "$zip"
(cd "$site" && python3 -c 'import sys, zipfile, os
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for name in sorted(os.listdir(".")): z.write(name)' "$zip")
echo "build-web: $site ($(du -sb "$site" | cut -f1) bytes), $zip ($(stat -c %s "$zip") bytes)"
# What each file weighs as a host that gzips serves it (the page's figure in test-web.sh counts what the
# browser was sent).
(cd "$site" && python3 -c 'import gzip, os
total = [0, 0]
for name in sorted(os.listdir(".")):
    data = open(name, "rb").read()
    packed = len(gzip.compress(data, 9, mtime=0))
    total[0] += len(data); total[1] += packed
    print("build-web: %-16s %9d bytes, %9d gzipped" % (name, len(data), packed))
print("build-web: %-16s %9d bytes, %9d gzipped" % ("all", total[0], total[1]))')
