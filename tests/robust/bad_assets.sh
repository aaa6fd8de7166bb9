#!/usr/bin/env bash
# Every asset file spoiled in turn, against the real program built with the sanitizers, in a private Xvfb.
#
#   bad_assets.sh ZAMPO [PATTERN]     ZAMPO: the program, with its assets beside it; PATTERN: run only the
#                                     cases whose name ("file/spoiling") matches this extended regex
#
# Each case copies the program and its eleven assets into a folder of its own, spoils one file, and plays
# as far as that file is needed:
#   - a picture that cannot be loaded must end the program when a game starts (I then 1): one line on
#     stderr naming the file, SDL's message box (dismissed here with Return), exit code 1;
#   - a picture of the wrong size is drawn clipped: the game plays on and Esc ends it with 0;
#   - a picture named in upper case is found and drawn;
#   - a sound that cannot be loaded is reported once on stderr, the default sound plays in its place and the
#     game goes on (how long a "killed" holds the game after the catch is the in-process tests' to say).
#     Refused so: a FIFO (never waited on), a WAV declaring 1 Hz, more than 60 s or more than 16 MB.
# Any sanitizer report fails the case. Cases run on a few workers, each with its own X server.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# ---- The table ----------------------------------------------------------------------------------------

PICTURES=(level1 levelold zampopics zampopicsold)
SOUNDS=(startMusic startMusicold eatpill fruiteat ghosteat killed extralife)
PICTURE_SPOILINGS=(missing empty cut-header cut-pixels garbage huge-header limit-header small tiny large)
SOUND_SPOILINGS=(missing empty cut-header cut-data garbage)

# What the program must do with a spoiled file: fatal (ends when the file is needed), clipped (plays on
# with the picture cut or short), drawn (the picture loads), fallback (the default sound plays), plays (the
# sound still loads).
expected() {
  case "$2" in
    small | tiny | large) echo clipped ;;
    upper-case) echo drawn ;;
    missing | empty | cut-header | cut-pixels | garbage | huge-header | limit-header | fifo)
      [[ " ${PICTURES[*]} " == *" $1 "* ]] && echo fatal || echo fallback ;;
    1hz | 1hz-no-audio | over-60s | over-16mb) echo fallback ;;
    # A WAV cut inside its samples still loads: SDL keeps the whole sample frames that are there.
    cut-data) echo plays ;;
    intact) echo plays ;;
  esac
}

all_cases() {
  local f s
  for f in "${PICTURES[@]}"; do for s in "${PICTURE_SPOILINGS[@]}"; do echo "$f/$s"; done; done
  for f in "${SOUNDS[@]}"; do for s in "${SOUND_SPOILINGS[@]}"; do echo "$f/$s"; done; done
  # The measure of the hold after a catch, on the intact sound: it must see the full 1.6 s there.
  echo "killed/intact"
  # Odd files: a FIFO where a file should be, names in upper case, WAV headers that declare too much.
  echo "level1/fifo"
  echo "level1/upper-case"
  echo "zampopicsold/upper-case"
  echo "killed/fifo"
  echo "killed/1hz"
  echo "killed/1hz-no-audio"
  echo "startMusic/over-60s"
  echo "startMusic/over-16mb"
}

# ---- Spoiling a file --------------------------------------------------------------------------------------

le32() { printf "\\x%02x\\x%02x\\x%02x\\x%02x" $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
le16() { printf "\\x%02x\\x%02x" $(($1 & 255)) $(($1 >> 8 & 255)); }

# A 24-bit BMP header that declares width x height, followed by 246 bytes of pixels: 300 bytes in all.
declared_bmp() {
  {
    printf 'BM'; printf "$(le32 300)"; printf "$(le32 0)"; printf "$(le32 54)"
    printf "$(le32 40)"; printf "$(le32 "$1")"; printf "$(le32 "$2")"; printf "$(le16 1)"; printf "$(le16 24)"
    printf "$(le32 0)"; printf "$(le32 0)"; printf "$(le32 2835)"; printf "$(le32 2835)"
    printf "$(le32 0)"; printf "$(le32 0)"
    head -c 246 /dev/zero | tr '\0' '\125'
  } >"$3"
}

# A PCM WAV file of silence: RATE CHANNELS BITS DATA-BYTES FILE.
declared_wav() {
  local block=$(($2 * $3 / 8))
  {
    printf 'RIFF'; printf "$(le32 $((36 + $4)))"; printf 'WAVEfmt '; printf "$(le32 16)"
    printf "$(le16 1)"; printf "$(le16 "$2")"; printf "$(le32 "$1")"; printf "$(le32 $(($1 * block)))"
    printf "$(le16 "$block")"; printf "$(le16 "$3")"; printf 'data'; printf "$(le32 "$4")"
    head -c "$4" /dev/zero
  } >"$5"
}

# Random bytes, the same ones in every run of a case so that a failure can be repeated.
garbage() {
  local seed
  seed=$(printf '%s' "$2" | cksum | cut -d' ' -f1)
  LC_ALL=C awk -v n="$1" -v seed="$seed" 'BEGIN { srand(seed); for (i = 0; i < n; i++) printf "%c", int(rand() * 256) }'
}

# The colour of the part of a large picture that lies beyond its expected size: it must never show.
BEYOND='#13F7A5'

spoil() {  # FILE-PATH SPOILING CASE-NAME
  local file=$1 size
  size=$(stat -c %s "$file")
  case "$2" in
    missing) rm "$file" ;;
    empty) : >"$file" ;;
    cut-header) truncate -s "$([[ $file == *.bmp ]] && echo 30 || echo 20)" "$file" ;;
    cut-pixels | cut-data) truncate -s $((size / 2)) "$file" ;;
    garbage) garbage "$size" "$3" >"$file.new" && mv "$file.new" "$file" ;;
    huge-header) declared_bmp 100000 100000 "$file" ;;
    # The largest picture taken, in 300 bytes: room for it is made, then its pixels are missing.
    limit-header) declared_bmp 4096 4096 "$file" ;;
    small) convert "$file" -crop 100x80+0+0 +repage -type TrueColor "BMP3:$file.new" && mv "$file.new" "$file" ;;
    tiny) convert "$file" -crop 1x1+0+0 +repage -type TrueColor "BMP3:$file.new" && mv "$file.new" "$file" ;;
    large) convert "$file" -background "$BEYOND" -extent 1024x1024 -type TrueColor "BMP3:$file.new" &&
      mv "$file.new" "$file" ;;
    fifo) rm "$file" && mkfifo "$file" ;;
    upper-case) mv "$file" "$(dirname "$file")/$(basename "$file" | tr '[:lower:]' '[:upper:]')" ;;
    # 44 KB of 16-bit mono at 1 Hz: six hours.
    1hz | 1hz-no-audio) declared_wav 1 1 16 44000 "$file" ;;
    over-60s) declared_wav 22050 1 16 $((61 * 22050 * 2)) "$file" ;;
    # 20 MB of samples, 3.4 s of them.
    over-16mb) declared_wav 192000 8 32 $((20 << 20)) "$file" ;;
    intact) ;;
    *) echo "unknown spoiling $2" >&2; return 1 ;;
  esac
}

# ---- One case ---------------------------------------------------------------------------------------------

# Whatever a sanitizer said on the program's stderr.
sanitizer_report() { grep -E 'Sanitizer|runtime error|SUMMARY:' "$SHOTS/game.out" || true; }

# wait_end SECONDS: waits for the program to end by itself, dismissing SDL's message box if one shows;
# sets CODE (the exit code) and BOX (1 if a box was seen).
wait_end() {
  local end=$((SECONDS + $1)) w
  BOX=0
  while kill -0 "$GAME_PID" 2>/dev/null; do
    ((SECONDS < end)) || fail "the program did not end within $1 s"
    for w in $(xdotool search --onlyvisible --name '^Zampo$' 2>/dev/null); do
      [[ "$w" == "$WID" ]] && continue
      BOX=1
      timeout 5 import -window "$w" "$SHOTS/message-box.png" 2>/dev/null || true
      xdotool windowfocus --sync "$w" key Return 2>/dev/null || true
    done
    sleep 0.1
  done
  CODE=0
  wait "$GAME_PID" || CODE=$?
  GAME_PID=""
}

# quit: Esc ends the program with exit code 0 and no sanitizer report.
quit() {
  key Escape
  wait_end 30
  [[ -z "$(sanitizer_report)" ]] || fail "sanitizer: $(sanitizer_report)"
  ((CODE == 0)) || fail "exit code $CODE after Esc: $(cat "$SHOTS/game.out")"
}

# expect_lines N NAME: stderr holds exactly N lines, all naming the file (besides the line saying that there
# is no audio device, in a case run without one).
expect_lines() {
  local got named
  got=$(grep -v "${NO_AUDIO_LINE:-^$}" "$SHOTS/game.out" | grep -c . || true)
  named=$(grep -cF "$2" "$SHOTS/game.out" || true)
  ((got == $1 && named == $1)) || fail "stderr holds $got lines ($named naming $2), expected $1: $(cat "$SHOTS/game.out")"
}

# goes_on: the play field changes within 2.5 s, whatever the game is doing: in play the ghosts move, in a
# ready sequence "PRET !" blinks, and the hold after a catch is shorter. Every screenshot is held against the
# first: a blink back cannot hide the change from all ten.
goes_on() {
  local a b i
  a=$(shot go-on-a)
  for i in $(seq 10); do
    sleep 0.25
    b=$(shot go-on-b)
    same_place "$a" 0 28 "$b" 0 28 448 495 || return 0
  done
  fail "the play field stood still for 2.5 s"
}

# play_until_score_rises: Left held from the ready sequence on, until the Zampo has eaten (the score changed),
# however long a loaded machine takes to get there.
play_until_score_rises() {
  local before
  before=$(shot before-play)
  # The score is text the keys set: it changes only when the Zampo eats.
  score_rose() { score_changed "$before" "$1" || fail "the score did not rise with Left held"; }
  xdotool keydown Left
  shot_until 60 played score_rose >/dev/null
  xdotool keyup Left
}

run_case() {  # NAME DIR
  local name=$1 dir=$2 file=${1%/*} spoiling=${1#*/} want path
  want=$(expected "$file" "$spoiling")
  mkdir -p "$dir/shots"
  SHOTS="$dir/shots"
  cp "$BIN/zampo" "$dir/"
  for a in "${PICTURES[@]}"; do cp "$BIN/$a.bmp" "$dir/"; done
  for a in "${SOUNDS[@]}"; do cp "$BIN/$a.wav" "$dir/"; done
  [[ " ${PICTURES[*]} " == *" $file "* ]] && path="$dir/$file.bmp" || path="$dir/$file.wav"
  spoil "$path" "$spoiling" "$name" || fail "cannot spoil $path"
  ZAMPO="$dir/zampo"

  # The C locale lets SDL's X11 message box find the X core fonts it draws with.
  if [[ "$spoiling" == *-no-audio ]]; then
    NO_AUDIO_LINE='^zampo: no audio device'
    start_game_with LC_ALL=C SDL_AUDIODRIVER=zampo-none
  else
    start_game_with LC_ALL=C
  fi
  title() { title_shows "$1" || fail "no title"; }
  shot_until 60 attract title >/dev/null
  kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended on the attract screen: $(cat "$SHOTS/game.out")"
  # The original theme's files are read only when it is chosen.
  [[ "$file" == *old ]] && key p

  case "$want" in
    fatal)
      local asked
      key i
      asked=$(now_ms)
      key 1
      wait_end 60
      [[ -z "$(sanitizer_report)" ]] || fail "sanitizer: $(sanitizer_report)"
      ((CODE == 1)) || fail "exit code $CODE, expected 1: $(cat "$SHOTS/game.out")"
      expect_lines 1 "${path##*/}"
      ((BOX == 1)) || fail "no message box showed (SDL draws it with X core fonts: xfonts-base)"
      DETAIL="exit 1 within $(($(now_ms) - asked)) ms, message box, $(cat "$SHOTS/game.out")"
      ;;
    drawn)
      key i 1
      play_until_score_rises
      goes_on
      # The top wall row: the level picture's, with no actor or label on it.
      if [[ "$file" == level* ]]; then
        maze_shows "$(shot drawn)" "$BIN/$file.bmp" || fail "the top wall row is not the picture's"
      fi
      quit
      expect_lines 0 "${path##*/}"
      DETAIL="exit 0, drawn from $(cd "$dir" && ls ./*.BMP)"
      ;;
    clipped)
      key i 1
      play_until_score_rises
      # A sheet of 1 x 1 pixels has no sprite to draw: nothing moves on the field.
      [[ "$file/$spoiling" == zampopics*/tiny ]] || goes_on
      local f
      f=$(shot clipped)
      expect_none "$f" 0 0 448 553 "$BEYOND" 0% "nothing of the picture beyond its expected size" >/dev/null
      if [[ "$file" == level* && "$spoiling" == large ]]; then
        maze_shows "$f" "$BIN/$file.bmp" || fail "the top wall row is not the picture's"
      elif [[ "$file" == level* ]]; then
        # Where the picture ends the play field shows its own background colour.
        expect_at_least 20000 "$f" 100 108 348 400 '#800080' 0% "the play field's background beyond the picture" >/dev/null
      fi
      quit
      expect_lines 0 "${path##*/}"
      DETAIL="exit 0, drawn clipped"
      ;;
    fallback | plays)
      # Each sound is made to play where a short game plays it; ghosteat and extralife need a ghost eaten
      # or 10000 points, out of reach here, so for them the case shows only that the game runs with them.
      local played=1
      case "$file" in
        startMusic*) key i 1; sleep 1 ;;
        fruiteat) key i; sleep 0.5; key 1; sleep 4.5; goes_on ;;
        eatpill) key i 1; play_until_score_rises; goes_on ;;
        killed)
          # The sound is played where it is needed: at the mad speed an idle player is caught soon. How long
          # the catch then holds the game (the sound's length, the default's when it was refused) is asked
          # of the game itself by the in-process tests (tests/game/assets_test.cpp); here the catch comes
          # and the game goes on after it under the sanitizers, waited for by what the status bar shows
          # (one spare life fewer), however slowly a loaded machine plays.
          key i v v 1
          local sx sy sw sh lives
          read -r sx sy _ sh <<<"$STATUS_BOX"
          sw=224  # its left half: the spare lives; the fruits stand at its right edge
          lives_shown() {
            (($(count "$1" "$sx" "$sy" "$sw" "$sh" '#000000' 0%) < sw * sh)) || fail "no spare life shown"
          }
          shot_until 60 lives lives_shown >/dev/null
          lives=$SHOT
          life_lost() { ! same_place "$lives" "$sx" "$sy" "$1" "$sx" "$sy" "$sw" "$sh" || fail "no life lost"; }
          shot_until 120 caught life_lost >/dev/null
          goes_on
          DETAIL="caught and went on, "
          ;;
        *) key i 1; play_until_score_rises; goes_on; played=0 ;;
      esac
      kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended: $(cat "$SHOTS/game.out")"
      quit
      if ((played == 0)); then
        expect_lines 0 "${path##*/}"
        DETAIL+="exit 0 (not played in a short game)"
      elif [[ "$want" == fallback ]]; then
        expect_lines 1 "${path##*/}"
        # A file that is there is not reported missing.
        [[ "$spoiling" != fifo ]] || grep -q 'a FIFO' "$SHOTS/game.out" || fail "the line does not say it is a FIFO"
        DETAIL+="exit 0, reported: $(grep -v "${NO_AUDIO_LINE:-^$}" "$SHOTS/game.out")"
      else
        expect_lines 0 "${path##*/}"
        DETAIL+="exit 0, played"
      fi
      ;;
  esac
  [[ -z "$(sanitizer_report)" ]] || fail "sanitizer: $(sanitizer_report)"
}

# ---- A worker: its share of the cases, one after another, in its own X server ----------------------------

if [[ "${1:-}" == "--worker" ]]; then
  ZAMPO=$2
  BIN=$(dirname "$2")
  OUT=$3
  shift 3
  SHOTS="$OUT/worker-shots.$$"
  source "$here/../e2e/lib.sh"
  start_xvfb
  for name in "$@"; do
    dir="$OUT/${name//\//-}"
    started=$(now_ms)
    # A case ends its own program whatever happens; the X server stays for the next one.
    if result=$(
      trap '[[ -n "$GAME_PID" ]] && kill "$GAME_PID" 2>/dev/null; true' EXIT
      DETAIL=""
      run_case "$name" "$dir" >"$dir.log" 2>&1 && echo "$DETAIL"
    ); then
      printf 'ok    %-26s %5.1f s  %s\n' "$name" "$((($(now_ms) - started) / 100))e-1" "$result"
      [[ -n "${ZAMPO_ROBUST_KEEP:-}" ]] || rm -rf "$dir"
    else
      printf 'FAIL  %-26s %5.1f s  %s (files in %s)\n' "$name" "$((($(now_ms) - started) / 100))e-1" \
        "$(grep -h FAIL: "$dir.log" | head -n 1)" "${dir##*/}"
    fi
  done
  exit 0
fi

# ---- The whole table ------------------------------------------------------------------------------------------

ZAMPO=$(readlink -f "${1:?usage: bad_assets.sh ZAMPO [PATTERN]}")
pattern=${2:-.}
OUT=$(mktemp -d "${TMPDIR:-/tmp}/zampo-bad-assets.XXXXXX")
# The temporary folder goes whatever happens; a failing run's files are moved beside the build first.
KEPT_IN="${ZAMPO_TEST_KEEP:-$(dirname "$(dirname "$ZAMPO")")/test-failures}/bad_assets-$(date +%Y%m%d-%H%M%S)-$$"
finish() {
  local status=$?
  if ((status != 0)) || [[ -n "${ZAMPO_ROBUST_KEEP:-}" ]]; then
    mkdir -p "$(dirname "$KEPT_IN")" && cp -r "$OUT" "$KEPT_IN" && echo "files kept in $KEPT_IN"
  fi
  rm -rf "$OUT"
  return "$status"
}
trap finish EXIT
source "$here/sanitizers.sh"

mapfile -t cases < <(all_cases | grep -E -- "$pattern")
((${#cases[@]} > 0)) || { echo "no case matches $pattern" >&2; exit 1; }
workers=${ZAMPO_ROBUST_WORKERS:-3}
echo "${#cases[@]} cases on $workers workers; files in $OUT (moved to $KEPT_IN if a case fails)"
pids=()
for ((w = 0; w < workers; w++)); do
  share=()
  for ((i = w; i < ${#cases[@]}; i += workers)); do share+=("${cases[$i]}"); done
  ((${#share[@]} > 0)) || continue
  bash "$0" --worker "$ZAMPO" "$OUT" "${share[@]}" >"$OUT/worker-$w.txt" 2>&1 &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || true; done
cat "$OUT"/worker-*.txt | sort -k2
ran=$(cat "$OUT"/worker-*.txt | grep -cE '^(ok|FAIL) ' || true)
failed=$(cat "$OUT"/worker-*.txt | grep -c '^FAIL ' || true)
((ran == ${#cases[@]})) || { echo "only $ran of ${#cases[@]} cases reported"; cat "$OUT"/worker-*.txt; exit 1; }
((failed == 0)) || { echo "$failed of $ran cases failed"; exit 1; }
echo "all $ran cases passed"
