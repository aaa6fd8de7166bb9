#!/usr/bin/env bash
# Installs the Debian 12 or 13 packages the game needs; with "package", also what cpack -G DEB needs; with "test",
# also what the tests need (the package's among them); with "wayland", what tests/wayland/check.sh needs.
# Installs only what is missing, so a second run costs a few seconds. Where it cannot install (no apt-get,
# or neither root nor sudo) it names what is missing and stops.
set -euo pipefail

# One row per package: its Debian name, the pkg-config module it gives (or -), and a command or file it
# gives (or -). Without dpkg the last two tell what is there.
rows=(
  "g++ - g++" "cmake - cmake" "make - make" "pkg-config - pkg-config"
  "libsdl2-dev sdl2 -" "libsdl2-ttf-dev SDL2_ttf -" "libsdl2-mixer-dev SDL2_mixer -"
  "libfontconfig-dev fontconfig -" "libfreetype-dev freetype2 -" "libx11-dev x11 -"
  "fonts-wine - /usr/share/wine/fonts/tahoma.ttf"
  "fonts-dejavu-core - /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
)
if [[ "${1:-}" == "package" || "${1:-}" == "test" ]]; then
  # cpack works out the package's dependencies with dpkg-shlibdeps, and finds the binaries with file.
  rows+=("dpkg-dev - dpkg-shlibdeps" "file - file")
fi
if [[ "${1:-}" == "test" ]]; then
  rows+=(
    "libgtest-dev gtest -" "libgmock-dev gmock -" "libbenchmark-dev benchmark -"
    "xvfb - Xvfb" "xauth - xauth" "xdotool - xdotool" "x11-utils - xdpyinfo" "imagemagick - convert"
    "clang - clang" "procps - ps"
    "xfonts-base - /usr/share/fonts/X11/misc/fonts.dir"  # the X core fonts SDL draws its message box with
    # The package's checks (lintian, the desktop entry and metainfo validators), fakeroot to build one by hand.
    "fakeroot - fakeroot" "lintian - lintian"
    # The Debian 13 stage: a fresh root of that release.
    "debootstrap - debootstrap"
    "desktop-file-utils - desktop-file-validate" "appstream - appstreamcli"
    # The screen tests: Xft.dpi set as a desktop does, a window manager for full screen, SDL's renderer for
    # 30-bit colour.
    "x11-xserver-utils - xrdb" "openbox - openbox" "libgl1-mesa-dri - -"
  )
fi
if [[ "${1:-}" == "wayland" ]]; then
  # tests/wayland/check.sh: weston's headless output and its screenshooter for the picture, sway's headless
  # output with wtype's virtual keyboard for Esc and the close, ImageMagick to read the screenshots.
  rows+=(
    "weston - weston-screenshooter" "sway - swaymsg" "wtype - wtype" "imagemagick - convert"
    # tests/wayland/scales.sh: sway's desktop colour; its screenshots, at the output's own pixels, by a
    # screencopy client the check builds (output_shot.c), as grim resamples them at a fractional scale.
    "swaybg - swaybg" "libwayland-dev wayland-client -" "libwayland-bin - wayland-scanner" "gcc - cc"
    # KWin's output scale, set as Plasma's settings set it, through its X11 backend inside an Xvfb.
    "kwin-wayland - kwin_wayland" "libkscreen-bin - kscreen-doctor" "qt6-wayland - -"
    "libgl1-mesa-dri - -" "procps - ps"
    # X11 beside Wayland: the game must take X11. Weston on its X11 backend: xdotool moves its pointer
    # out of the full-screen picture.
    "xvfb - Xvfb" "x11-utils - xwininfo" "xdotool - xdotool"
  )
fi

there() { [[ "$1" == /* ]] && [[ -e "$1" ]] || command -v "$1" >/dev/null 2>&1; }

# install_rows ROW...: installs the rows' packages that are missing, or says what is missing and stops.
install_rows() {
  local row package module thing
  local missing=() modules=() commands=()
  for row in "$@"; do
    read -r package module thing <<<"$row"
    if command -v dpkg-query >/dev/null 2>&1; then
      dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" && continue
    else
      # No dpkg: what pkg-config and the commands show. A row with nothing to look at counts as there.
      if [[ "$module" != - ]]; then
        command -v pkg-config >/dev/null 2>&1 && pkg-config --exists "$module" && continue
      elif [[ "$thing" == - ]] || there "$thing"; then
        continue
      fi
    fi
    missing+=("$package")
    [[ "$module" != - ]] && modules+=("$module")
    [[ "$thing" != - ]] && commands+=("$thing")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0

  sudo=""
  why=""
  if ! command -v apt-get >/dev/null 2>&1; then
    why="there is no apt-get here"
  elif [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else why="this is not root and there is no sudo"; fi
  fi
  if [[ -n "$why" ]]; then
    {
      echo "setup: cannot install what the game needs: $why."
      echo "Missing, as Debian packages:"
      echo "  ${missing[*]}"
      if [[ ${#modules[@]} -gt 0 ]]; then
        echo "The same as pkg-config modules (their development files, under any distribution's names):"
        echo "  ${modules[*]}"
      fi
      if [[ ${#commands[@]} -gt 0 ]]; then
        echo "And these commands or files:"
        echo "  ${commands[*]}"
      fi
      echo "Install them as root, on Debian or Ubuntu with"
      echo "  apt-get install --no-install-recommends ${missing[*]}"
      echo "or with your distribution's package manager, then run this again."
    } >&2
    exit 1
  fi

  if [[ -z "$updated" ]]; then
    $sudo apt-get update -qq
    updated=1
  fi
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

export DEBIAN_FRONTEND=noninteractive
updated=""
install_rows "${rows[@]}"
if [[ "${1:-}" == "test" ]]; then
  # The fuzzers' runtime (libFuzzer, the sanitizers' libraries) must be the one of the clang the release
  # installs: clang 14 on Debian 12, 19 on Debian 13. Its major version is read from the installed clang.
  clang_version=$(clang -dumpversion)
  install_rows "libclang-rt-${clang_version%%.*}-dev - -"
fi
