#!/usr/bin/env bash
# The drag test (drag_test.cpp) in a private X server of 3840 x 2160: it puts the pointer where it wants on
# the X screen, which only a display of its own allows.
#
#   drag.sh GAME_DRAG_TESTS
set -uo pipefail
source "$(dirname "$0")/xvfb.sh"
xvfb_start 3840x2160x24 || exit 1
trap xvfb_stop EXIT
"$1"
