#!/usr/bin/env bash
# The real program under random keys for minutes: arrows held, tapped and held together, and the command
# keys I, 1, 2, P, V at any moment; Esc only at the end. Meanwhile the window is watched:
#   - it keeps running: the process lives and its window stays on the screen;
#   - it never stalls: the window is never seen to stand still for 2.5 s (on the attract screen the credit line
#     recolours every 100 ms, in a ready sequence "PRET !" blinks, in play the ghosts move; the longest
#     stillness the game has is the 1.6 s hold after a catch);
#   - it keeps its pace: every time the play field outside the ready labels stands still for more than a
#     second, it is one of the game's own pauses and lasts what that pause lasts: the ready sequence of a
#     new game or level (4.5 s), the one after a lost life (3 s), the hold after a catch (1.6 s);
#   - it never spins: a busy loop or a runaway redraw would take a whole core (a loaded machine only gives it
#     less), and its memory does not keep growing;
# and at the end Esc ends it with exit code 0.
#
#   mash.sh [--minutes N] [--seed S] ZAMPO      (defaults: 2 minutes, the seed in ZAMPO_MASH_SEED or else one
#                                               from the clock; printed, so that a failing run can be run again)
set -uo pipefail
minutes=2
seed=${ZAMPO_MASH_SEED:-$(( $(date +%s) % 32768 ))}
while [[ $# -gt 1 ]]; do
  case "$1" in
    --minutes) minutes=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    *) break ;;
  esac
done
ZAMPO=${1:?usage: mash.sh [--minutes N] [--seed S] ZAMPO}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
source "$here/sanitizers.sh"
set +e  # a key that xdotool could not send is no failure; the checks below say what is

# The figures a run must keep. CPU: the game ticks 100 times a second and draws a few sprites, a few percent
# of a core; the bound is far above that, where only a spinning program gets, however busy the machine (its
# speed is the benchmarks' business). Stillness and pauses are judged against the bounds the screenshots give
# (see still_stretches in tests/e2e/lib.sh), with PAUSE_LAG_MS for the program's own timers.
readonly MAX_CPU_PERCENT=50 MAX_WORST_CPU_PERCENT=80
readonly MAX_STILL_MS=2500
readonly PAUSES_MS=(1600 3000 4500)
readonly PAUSE_LAG_MS=150
# Memory: what the program takes while its first games load pictures, fonts and sounds is its own; the
# second half of the run must not add more than this. A theme first chosen late loads its pictures and tune
# then (about 1.5 MB with SDL_mixer's converted copy of the tune), and the allocator keeps what it took, so a
# few megabytes are no leak; a leak on a path taken every tick or every dot would be far more.
readonly MAX_LATE_GROWTH_KB=$((8 * 1024))

start_xvfb
start_game
title() { title_shows "$1" || fail "no title"; }
shot_until 30 attract title
[[ "$seed" =~ ^[0-9]+$ ]] || fail "the seed must be a whole number, not '$seed'"
echo "seed $seed (again: ZAMPO_MASH_SEED=$seed), $minutes minutes, files in $SHOTS (kept in $KEPT_IN if it fails)"
RANDOM=$seed
duration=$((minutes * 60))

# ---- The keys -----------------------------------------------------------------------------------------

ARROWS=(Left Right Up Down)
COMMANDS=(i 1 2 p v)

# pick LIST: one of the list's words in PICKED, drawn from this shell's RANDOM so that a seed repeats a run.
pick() { local -n list=$1; PICKED=${list[RANDOM % ${#list[@]}]}; }
pause() { sleep "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"; }
log_key() { echo "$(now_ms) $*" >>"$SHOTS/keys.log"; }

mash() {
  local end=$((SECONDS + duration)) roll a b c
  # A game first, whatever the seed: the run must see the game's pauses to judge them.
  log_key key i 1
  key i 1
  while ((SECONDS < end)); do
    roll=$((RANDOM % 100))
    if ((roll < 35)); then  # one arrow held
      pick ARROWS; a=$PICKED
      log_key hold "$a"
      xdotool keydown "$a"; pause $((100 + RANDOM % 1400)); xdotool keyup "$a"
    elif ((roll < 55)); then  # one arrow tapped
      pick ARROWS; a=$PICKED
      log_key tap "$a"
      xdotool key "$a"
    elif ((roll < 63)); then  # two arrows held together, released in either order
      pick ARROWS; a=$PICKED; pick ARROWS; b=$PICKED
      log_key chord "$a" "$b"
      xdotool keydown "$a" keydown "$b"; pause $((200 + RANDOM % 800))
      if ((RANDOM % 2)); then xdotool keyup "$a" keyup "$b"; else xdotool keyup "$b" keyup "$a"; fi
    elif ((roll < 70)); then  # a command key while an arrow is held
      pick ARROWS; a=$PICKED; pick COMMANDS; c=$PICKED
      log_key hold "$a" with "$c"
      xdotool keydown "$a"; pause $((RANDOM % 300)); xdotool key "$c"; pause $((RANDOM % 300)); xdotool keyup "$a"
    elif ((roll < 94)); then  # a command key: coins and starts more often than the theme and speed
      pick COMMANDS; c=$PICKED
      ((RANDOM % 3 == 0)) && c=i
      log_key key "$c"
      xdotool key "$c"
    else  # nothing for a while
      log_key idle
      pause $((200 + RANDOM % 1800))
    fi
    pause $((RANDOM % 250))
  done
}

# tenths_of_core TICKS MS: the CPU time in clock ticks over a wall time, in tenths of a percent of a core.
CLK_TCK=$(getconf CLK_TCK)
tenths_of_core() { echo $(($1 * 1000000 / (CLK_TCK * $2))); }

# ---- The watch: process, window, CPU and memory every 10 s; a screenshot kept every 30 s ---------------

watch_process() {
  local end=$((SECONDS + duration)) last_cpu last_t cpu t n=0
  last_cpu=$(cpu_ticks "$GAME_PID"); last_t=$(now_ms)
  while ((SECONDS < end)); do
    sleep 10
    kill -0 "$GAME_PID" 2>/dev/null || { echo "gone $(now_ms)" >>"$SHOTS/watch.log"; return; }
    window_mapped || echo "unmapped $(now_ms)" >>"$SHOTS/watch.log"
    cpu=$(cpu_ticks "$GAME_PID"); t=$(now_ms)
    echo "cpu $t $(tenths_of_core $((cpu - last_cpu)) $((t - last_t))) \
rss $(awk '/^VmRSS/ { print $2 }' "/proc/$GAME_PID/status")" >>"$SHOTS/watch.log"
    last_cpu=$cpu; last_t=$t
    n=$((n + 1))
    ((n % 3 == 0)) && timeout 5 import -window "$WID" "$SHOTS/mash-$(printf %03d $((n / 3))).png" 2>/dev/null
  done
}

rss_start=$(awk '/^VmRSS/ { print $2 }' "/proc/$GAME_PID/status")
cpu_start=$(cpu_ticks "$GAME_PID"); x_start=$(cpu_ticks "$XVFB_PID"); t_start=$(now_ms)
sample_frames "$duration" "$SHOTS/frames.txt" 100 &
sampler=$!
watch_process &
watcher=$!
mash
for a in "${ARROWS[@]}"; do xdotool keyup "$a"; done
wait "$sampler" "$watcher"
cpu_end=$(cpu_ticks "$GAME_PID"); x_end=$(cpu_ticks "$XVFB_PID"); t_end=$(now_ms)
rss_end=$(awk '/^VmRSS/ { print $2 }' "/proc/$GAME_PID/status" 2>/dev/null)
set -e

# ---- The verdict ------------------------------------------------------------------------------------------

! grep -q '^gone' "$SHOTS/watch.log" || fail "the program ended during the run: $(cat "$SHOTS/game.out")"
! grep -q '^unmapped' "$SHOTS/watch.log" || fail "the window left the screen at $(grep -m1 unmapped "$SHOTS/watch.log")"
samples=$(wc -l <"$SHOTS/frames.txt")
# However slow a busy machine makes them, screenshots come; none at all means the window went away.
((samples >= 10)) || fail "only $samples screenshots in $duration s: the window went away or the X server choked"

wall=$((t_end - t_start))
cpu=$(tenths_of_core $((cpu_end - cpu_start)) "$wall")
xcpu=$(tenths_of_core $((x_end - x_start)) "$wall")
worst=$(awk '$1 == "cpu" { if ($3 > m) m = $3 } END { print m + 0 }' "$SHOTS/watch.log")
rss_max=$(awk '$1 == "cpu" { if ($5 > m) m = $5 } END { print m + 0 }' "$SHOTS/watch.log")
rss_mid=$(awk '$1 == "cpu" { rss[++n] = $5 } END { print rss[int((n + 1) / 2)] + 0 }' "$SHOTS/watch.log")
games=$(grep -c ' key [12]$' "$SHOTS/keys.log" || true)
keys=$(wc -l <"$SHOTS/keys.log")

# The stillness that surely lasted longest (its shortest bound), and every one that surely lasted over a second.
# Chance does not enter: whatever the keys did, something of the window changes within 2.5 s unless the game
# holds it, and every hold of the play field is one of the three pauses, judged within the bounds the
# screenshots give (the ready labels' blink and the status bar are left out of column 2).
pauses=$(still_stretches "$SHOTS/frames.txt" 2 | awk '$4 > 1000')
# Each stillness of the play field over a second is one of the game's pauses ("known START-ms END-ms") or odd.
report=$(awk -v tol="$PAUSE_LAG_MS" -v list="${PAUSES_MS[*]}" -v t0="$t_start" '
  BEGIN { n = split(list, want, " ") }
  NF == 5 {
    best = 0
    for (i = 1; i <= n; i++) if (want[i] + tol >= $4 && want[i] - tol <= $5) best = i
    if (best == 0) { printf "odd %d ms (%d..%d), %.1f s into the run\n", $2, $4, $5, ($1 - t0) / 1000; next }
    printf "known %.0f %.0f\n", $1, $1 + $2
    count[best]++; sum[best] += $2
    if (!(best in lo) || $2 < lo[best]) lo[best] = $2
    if ($2 > hi[best]) hi[best] = $2
  }
  END {
    for (i = 1; i <= n; i++)
      if (count[i]) printf "pause %d: %d times, mean %d ms, %d..%d\n", want[i], count[i], sum[i] / count[i], lo[i], hi[i]
      else printf "pause %d: not seen\n", want[i]
  }' <<<"$pauses")
# Inside one of the game's pauses only "PRET !" may change the window, on for half a second and off for half a
# second: screenshots that come less than half a second apart see it change, while screenshots further apart
# (an emulated machine's come about a second apart) can see it in the same phase every time. So a stillness
# of the whole window inside a pause is a stall only where each of its screenshots came within half a second
# of the one before; outside the pauses any stillness is one.
# (A line more, empty, so that the file is read as the first even when no pause was seen.)
{ sed -n 's/^known //p' <<<"$report"; echo; } >"$SHOTS/game-pauses.txt"
still=$(still_stretches "$SHOTS/frames.txt" 3 | awk '
  FNR == 1 { file++ }
  file == 1 { if (NF == 2) { ps[++n] = $1; pe[n] = $2 } next }
  file == 2 { ft[++m] = $1; fa[m] = $4; next }
  {
    for (i = 1; i <= n; i++) if (ps[i] <= $1 && $1 + $2 <= pe[i]) break
    if (i <= n) {
      for (j = 2; j <= m; j++) if (ft[j] > $1 && ft[j] <= $1 + $2 && fa[j] - ft[j - 1] >= 500) next
    }
    print
  }' "$SHOTS/game-pauses.txt" "$SHOTS/frames.txt" - | sort -k4 -n | tail -n 1)

echo "keys: $keys actions ($games presses of 1 or 2); screenshots: $samples"
echo "$report" | grep '^pause'
printf 'CPU: program %d.%d %% of one core (worst 10 s: %d.%d %%), X server %d.%d %% (with our screenshots)\n' \
  $((cpu / 10)) $((cpu % 10)) $((worst / 10)) $((worst % 10)) $((xcpu / 10)) $((xcpu % 10))
echo "memory: $rss_start kB at the start, $rss_mid kB half-way, $rss_end kB at the end, at most $rss_max kB"
echo "longest stillness of the whole window: ${still#* } (ms, screenshots, shortest, longest)"

odd=$(grep '^odd' <<<"$report" || true)
[[ -z "$odd" ]] || fail "the play field stood still for a time that is none of the game's pauses: $odd"
read -r _ still_ms _ still_lo _ <<<"${still:-0 0 0 0 0}"
((still_lo < MAX_STILL_MS)) || fail "the window stood still for $still_ms ms (at least $still_lo)"
((cpu <= MAX_CPU_PERCENT * 10)) || fail "the program used $((cpu / 10)).$((cpu % 10)) % of a core"
((worst <= MAX_WORST_CPU_PERCENT * 10)) || fail "the program used $((worst / 10)).$((worst % 10)) % of a core in 10 s"
# AddressSanitizer keeps freed memory in quarantine for a while, so a sanitized program's size says nothing.
if ! ldd "$ZAMPO" | grep -q libasan; then
  ((rss_end - rss_mid <= MAX_LATE_GROWTH_KB)) ||
    fail "the program grew from $rss_mid kB half-way to $rss_end kB at the end"
fi
grep -q '^pause 3000: [0-9]' <<<"$report" || grep -q '^pause 4500: [0-9]' <<<"$report" ||
  fail "no ready sequence was seen: the keys never started a game"
end_with_escape
[[ -z "$(grep -E 'Sanitizer|runtime error' "$SHOTS/game.out")" ]] || fail "sanitizer: $(cat "$SHOTS/game.out")"
