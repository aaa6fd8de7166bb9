#!/usr/bin/env bash
# The browser build's tests (sets up what they need first, as root or with sudo):
#   1. the unit and in-process game tests, built with Emscripten and run under Node by ctest, the desktop's
#      recording tests/replay/two-players.zrp among them; the game tests run the page's program on SDL's
#      offscreen video, with stand-ins of the page's canvas and Web Audio (tests/game/page_host.cpp), and
#      replay that recording in it to its end (eight minutes of real time, beside the rest);
#   2. the site of scripts/build-web.sh, served on 127.0.0.1, in Debian's headless Chromium through
#      playwright-core (tests/web, its version pinned in package-lock.json): the page loads, the attract
#      screen, a coin and a game, a hidden page, 2 x 2 blocks at a 2x pixel ratio, Esc and a new program,
#      no console error; it prints the page's figures (bytes, time to the attract screen, tick rate, key to
#      screen); then the page's own promises (page.test.js): the settings kept across a reload, a spoiled
#      store, a storage that keeps nothing, another origin's frame, the loading bar, no WebAssembly, the sound
#      after the first input.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=${ZAMPO_WEB_BUILD:-$here/build-web}
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
sudo=""
[[ $(id -u) -eq 0 ]] || sudo=sudo

started=$(date +%s)
ZAMPO_WEB_TESTS=ON bash "$here/scripts/build-web.sh"
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

echo "== web: unit and in-process tests under Node"
cmake --build "$out/cmake" -j"$jobs"
built=$(date +%s)
# Left out under Node, each for what Node or Emscripten does not give, never for the program's own code:
#   SdlSound.*              SDL's sound has no audio device under Node; the page plays it (stage 2);
#   the special files and the pipe: Node's file calls wait on a FIFO, where the desktop's open does not, and
#                           the page has neither FIFOs nor pipes;
#   ScreenOptions.AScaleOutOfRangeSaysWhy, Replay.EachSpoiledRecording...: GoogleTest catches stderr by
#                           its descriptor, which Emscripten's stderr is not;
#   Generator.TwoRuns...    starts the generator with system(), which Emscripten has not;
#   ProgramFolder.*, Fonts.TahomaOrItsReplacement..., Fonts.TahomaFromWinesFonts..., WiderFace.*: hold the
#                           desktop's answers (the program's file in /proc/self/exe, Wine's fonts folder, a
#                           wider installed face), where the page has its own (the script's folder, the one
#                           face of its data);
#   SdlQuit.*               the end of a run with an audio device left open: Node has no audio device;
#   Mute.TheSoundStartsAsTheLastRunLeftIt...: a store of the settings between two runs, where Node has no
#                           localStorage, where the page keeps them.
left_out='^(SdlSound\.|PictureLoad\.RefusesSpecialFiles|SoundPlay\.RefusesSpecialFiles|'
left_out+='Replay\.AFileThatIsNoRecordingByItsKindOrSize|Replay\.ARecordingThroughAPipe|'
left_out+='ScreenOptions\.AScaleOutOfRangeSaysWhy|Replay\.EachSpoiledRecording|Generator\.TwoRuns|'
left_out+='ProgramFolder\.|Fonts\.TahomaOrItsReplacement|Fonts\.TahomaFromWinesFonts|WiderFace\.|SdlQuit\.|'
left_out+='Mute\.TheSoundStartsAsTheLastRunLeftIt)'
# The desktop's recorded two-player game, replayed to its end in the page's program, lasts the eight minutes
# it was played in and mostly waits on the game's timers: it runs beside the other tests and the browser's.
recorded_log=$out/recorded.log
ctest --test-dir "$out/cmake" --output-on-failure -L game -R '^Recorded\.' >"$recorded_log" 2>&1 &
recorded=$!
trap 'kill "$recorded" 2>/dev/null || true' EXIT
# The time limit only ends a test that hangs: the longest headless games under Node took over 120 s on a
# loaded machine (IdleCatch's table among them).
ctest --test-dir "$out/cmake" --output-on-failure -j"$jobs" -L unit -E "$left_out" --timeout 900
unit=$(date +%s)
# The game from the coin to game over, its holds, its sound, its recordings and replays and its spoiled
# files, in the page's program: none left out.
ctest --test-dir "$out/cmake" --output-on-failure -j"$jobs" -L game -E '^Recorded\.'
game=$(date +%s)

echo "== web: the page in headless Chromium"
need=()
command -v chromium >/dev/null || need+=(chromium)
command -v npm >/dev/null || need+=(npm)
if (( ${#need[@]} )); then
  $sudo apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${need[@]}" >/dev/null
fi
# npm's own cache first (a fresh root is handed the machine's, scripts/fresh-root.sh); its errors are shown,
# as a refused registry would otherwise end the stage without a word.
( cd "$here/tests/web" && { [[ -d node_modules/playwright-core ]] && npm ls --silent >/dev/null 2>&1 ||
    npm ci --prefer-offline --loglevel=error --no-audit --no-fund >/dev/null; } ) ||
  { echo "test-web: npm could not install tests/web's packages (above)" >&2; exit 1; }
log=$(mktemp)
node "$here/scripts/web/serve.js" "$out/site" 0 >"$log" 2>&1 &
server=$!
trap 'kill "$server" "$recorded" 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 100); do [[ -s "$log" ]] && break; sleep 0.05; done
url=$(head -n1 "$log")
[[ "$url" == http://127.0.0.1:* ]] || { echo "test-web: the server did not start: $(cat "$log")" >&2; exit 1; }
(cd "$here/tests/web" && ZAMPO_WEB_URL="$url" node --test e2e.test.js)
(cd "$here/tests/web" && ZAMPO_WEB_URL="$url" node --test page.test.js)
browser=$(date +%s)

echo "== web: the desktop's recorded game replayed in the page's program under Node"
wait "$recorded" && ok=1 || ok=0
cat "$recorded_log"
((ok)) || { echo "test-web: the recorded game's replay in the page's program failed (above)" >&2; exit 1; }
ended=$(date +%s)
echo "test-web: passed: build $((built - started)) s, unit tests under Node $((unit - built)) s, game tests" \
     "$((game - unit)) s, Chromium $((browser - game)) s, the recorded game's end $((ended - browser)) s later;" \
     "$((ended - started)) s in all"
