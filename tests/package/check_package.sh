#!/usr/bin/env bash
# The Debian package and the install, checked as a distribution would and as a player would use them:
#   cpack -G DEB in the build folder, desktop-file-validate and appstreamcli on the files it holds, lintian
#   with no error; then the package's files unpacked into a scratch root, and a cmake --install into a
#   prefix moved elsewhere afterwards: from each, the program starts under Xvfb with no asset beside it,
#   plays a game with its pictures and sounds, and Esc ends it with 0. A picture missing from the data
#   folder ends the program with the message that names it beside the program, as in a build folder.
# With --installed, only the play of the package that apt installed (/usr/games/zampo): the check of a fresh
# root; its screenshots are copied to KEEP_FOLDER when one is given.
# Usage: check_package.sh BUILD_FOLDER | --installed [KEEP_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/zampo-package.XXXXXX)
export SHOTS="$work/shots"
trap 'rm -rf "$work"' EXIT

# play ROOT PROGRAM: the program started from there under a private Xvfb plays a game, and Esc ends it.
play() {
  local program=$1 data=$2
  (
    ZAMPO=$program
    source "$here/../e2e/lib.sh"
    start_xvfb
    start_game
    title() { title_shows "$1" || fail "no title on the attract screen"; }
    shot_until 30 attract title
    first=$SHOT
    key i
    key 1
    # The top wall row is the level picture's, drawn before the ready sequence: nothing random or blinking
    # in it, and no actor or label on it.
    maze() { maze_shows "$1" "$data/level1.bmp" || fail "the maze is not the installed level picture"; }
    shot_until 15 ready maze
    ready=$SHOT
    echo "ok: a game started on the installed level picture"
    dot=$(convert "$data/zampopics.bmp" -format '%[pixel:p{8,328}]' info:)
    expect_at_least 100 "$ready" 16 44 416 16 "$dot" 0% "the dots from the installed sprite sheet"
    # Left held until the Zampo has eaten: the dots' sound has played (the score is text the keys set).
    score_rose() { score_changed "$first" "$1" || fail "the score did not rise with Left held"; }
    xdotool keydown Left
    shot_until 30 ate score_rose
    xdotool keyup Left
    end_with_escape
    # The start music and the dots' sound have played by now: one missing would have been named.
    if grep -i "cannot\|missing" "$SHOTS/game.out"; then fail "the program could not find a file"; fi
    echo "ok: no file missing"
  )
}

# missing_picture PROGRAM DATA: without level1.bmp in the data folder the program ends with today's message.
missing_picture() {
  local program=$1 data=$2
  mv "$data/level1.bmp" "$work/level1.bmp"
  (
    ZAMPO=$program
    source "$here/../e2e/lib.sh"
    start_xvfb
    # The C locale lets SDL's X11 message box find the X core fonts it draws with; Return dismisses it.
    start_game_with LC_ALL=C
    key i 1
    for _ in $(seq 200); do
      kill -0 "$GAME_PID" 2>/dev/null || break
      for w in $(xdotool search --onlyvisible --name '^Zampo$' 2>/dev/null); do
        [[ "$w" == "$WID" ]] || xdotool windowfocus --sync "$w" key Return 2>/dev/null || true
      done
      sleep 0.1
    done
    kill -0 "$GAME_PID" 2>/dev/null && { kill -KILL "$GAME_PID"; fail "without level1.bmp the program did not end"; }
    code=0
    wait "$GAME_PID" || code=$?
    GAME_PID=""
    ((code != 0)) || fail "without level1.bmp the program exited $code"
    grep -qF "$(dirname "$ZAMPO")/level1.bmp" "$SHOTS/game.out" ||
      fail "the message does not name level1.bmp beside the program: $(cat "$SHOTS/game.out")"
    echo "ok: without level1.bmp the program ends ($code) naming $(dirname "$ZAMPO")/level1.bmp"
  )
  mv "$work/level1.bmp" "$data/level1.bmp"
}

if [[ "${1:-}" == "--installed" ]]; then
  echo "-- the installed package"
  [[ -x /usr/games/zampo ]] || { echo "FAIL: no /usr/games/zampo: is the package installed?" >&2; exit 1; }
  status=0
  play /usr/games/zampo /usr/share/zampo || status=$?
  [[ -n "${2:-}" ]] && mkdir -p "$2" && cp -r "$SHOTS/." "$2/"
  ((status == 0)) && echo "ok: the installed package plays"
  exit "$status"
fi
build=$(cd "$1" && pwd)

echo "-- cpack -G DEB"
(cd "$build" && cpack -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$work/cpack/zampo_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || { echo "FAIL: no $deb: $(ls "$work/cpack")" >&2; exit 1; }
echo "ok: $(basename "$deb")"

dpkg-deb -x "$deb" "$work/root"
root="$work/root"
[[ -x "$root/usr/games/zampo" ]] || { echo "FAIL: no /usr/games/zampo in the package" >&2; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libfontconfig1; do
  [[ "$depends" == *"$lib"* ]] || { echo "FAIL: Depends lacks $lib: $depends" >&2; exit 1; }
done
[[ "$(dpkg-deb -f "$deb" Recommends)" == *fonts-wine* ]] || { echo "FAIL: fonts-wine is not recommended" >&2; exit 1; }
echo "ok: Depends from the binary ($depends), Recommends fonts-wine"

echo "-- desktop entry, metainfo, icons"
desktop-file-validate "$root"/usr/share/applications/*.desktop
grep -q '^Categories=.*Game;.*ArcadeGame;' "$root"/usr/share/applications/*.desktop ||
  { echo "FAIL: the desktop entry is not in Game and ArcadeGame" >&2; exit 1; }
# Zampo has no homepage yet. AppStream 1.0 (Debian 13) names a missing one a warning and fails on it, where
# 0.16 (Debian 12) does not know that check and refuses an override naming it; so it is lowered to a hint
# only where the validator has it. Once there is a homepage, the metainfo gets its <url> and this goes.
homepage=()
[[ "$(appstreamcli --version)" =~ version:\ (0\.) ]] || homepage=(--override=url-homepage-missing=info)
appstreamcli validate --no-net "${homepage[@]}" "$root"/usr/share/metainfo/*.metainfo.xml
for size in 16 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/zampo.png"
  # ImageMagick reads it with libpng, which refuses a file whose checksums or sizes are wrong.
  got=$(convert "$icon" -format '%w %h %[fx:int(255*p{w/2-w/8,h/2}.a)] %[fx:int(255*p{0,0}.a)]' info:)
  [[ "$got" == "$size $size 255 0" ]] || { echo "FAIL: $icon reads as '$got'" >&2; exit 1; }
done
echo "ok: desktop entry and metainfo valid; icons 16 to 256, opaque inside and clear in the corner"

echo "-- lintian"
lintian --fail-on error --tag-display-limit 0 "$deb"
echo "ok: lintian reports no error"

echo "-- the package's files, unpacked into a scratch root"
[[ -z "$(ls "$root/usr/games" | grep -v '^zampo$')" ]] || { echo "FAIL: more than the program in /usr/games" >&2; exit 1; }
play "$root/usr/games/zampo" "$root/usr/share/zampo"
missing_picture "$root/usr/games/zampo" "$root/usr/share/zampo"

echo "-- cmake --install into a prefix, moved elsewhere"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
mv "$work/prefix" "$work/moved"
play "$work/moved/bin/zampo" "$work/moved/share/zampo"
echo "ok: the package and the install both play"
