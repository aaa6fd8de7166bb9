# xvfb_start GEOMETRY [XVFB-ARGUMENT...]: a private X server of that size and depth, for the tests and the
# benchmarks alike. Xvfb takes the first free display number itself (-displayfd) and says which once it
# accepts connections, so two runs starting at once never pick the same one. Sets XVFB_PID and DISPLAY;
# returns non-zero, with the reason on stderr, when no server came up within 30 s.
# -noreset: by default the server resets when its last client leaves, and the reset drops a client that
# connected meanwhile before its setup was answered. A game started just as the previous one ended then
# fails with "x11 not available" (seen once in the quit test, between two of its cases). The reset
# would also take away the resources that xrdb set.
xvfb_start() {
  local geometry=$1 said n=""
  shift
  said=$(mktemp "${TMPDIR:-/tmp}/zampo-display.XXXXXX")
  Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp -noreset "$@" 3>"$said" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 600); do
    n=$(head -n 1 "$said")
    [[ -n "$n" ]] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$said"
  if [[ -z "$n" ]]; then
    echo "Xvfb ($geometry) did not start" >&2
    kill "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
    return 1
  fi
  export DISPLAY=":$n"
}

# xvfb_stop: the server of the last xvfb_start ends; waited for, so that its lock and socket go too.
xvfb_stop() {
  [[ -n "${XVFB_PID:-}" ]] || return 0
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=""
}

# start_wm: a window manager on the server of the last xvfb_start (full screen needs one); sets WM_PID and
# returns once it has taken the screen, non-zero with the reason on stderr when it did not within 10 s.
WM_PID=""
start_wm() {
  openbox --sm-disable >/dev/null 2>&1 &
  WM_PID=$!
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    kill -0 "$WM_PID" 2>/dev/null || break
    sleep 0.05
  done
  echo "the window manager did not start" >&2
  stop_wm
  return 1
}

# stop_wm: the window manager of the last start_wm ends, waited for.
stop_wm() {
  [[ -n "${WM_PID:-}" ]] || return 0
  kill "$WM_PID" 2>/dev/null || true
  wait "$WM_PID" 2>/dev/null || true
  WM_PID=""
}
