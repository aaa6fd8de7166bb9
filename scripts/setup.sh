#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs; with "test", also what the tests need.
# Installs only what is missing, so a second run costs a few seconds.
set -euo pipefail

want=(g++ cmake make pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
      libfontconfig-dev libfreetype-dev libx11-dev fonts-wine fonts-dejavu-core)
if [[ "${1:-}" == "test" ]]; then
  want+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-utils imagemagick
         clang libclang-rt-14-dev procps
         xfonts-base   # the X core fonts SDL draws its message box with
         x11-xserver-utils openbox libgl1-mesa-dri)  # the screen tests: Xft.dpi, full screen, 30-bit colour
fi

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
