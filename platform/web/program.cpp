// The browser half's program: its folder, its clock, its waits and its fatal message.
//
// The program keeps its blocking message loop, as on the desktop; under asyncify a wait hands the browser
// its turn (its events, the canvas's paint, the sound's callbacks) and the loop goes on where it stood. A
// wait ends at its time or at the next input the page sees, so a key is taken at once. The browser's
// timeouts come up to 4 ms late once nested (every wait here resumes from a timeout's callback), a third
// of the 10 ms tick: the last few milliseconds of a wait yield through a message port instead, which comes
// back within a small fraction of a millisecond.
#include <SDL.h>
#include <emscripten.h>

#include "platform/common/system.h"

namespace {

EM_ASYNC_JS(void, PageWait, (double ms), {
  await new Promise(function(resolve) {
    var done = false;
    function wake() {
      if (done) return;
      done = true;
      Module['zampoWake'] = null;
      resolve();
    }
    Module['zampoWake'] = wake;
    if (ms > 5) {
      setTimeout(wake, ms - 4);
    } else {
      var channel = Module['zampoChannel'];
      if (!channel) {
        channel = Module['zampoChannel'] = new MessageChannel();
        channel.port1.onmessage = function() { if (Module['zampoWake']) Module['zampoWake'](); };
      }
      channel.port2.postMessage(0);
    }
  });
});

// Every input the page takes ends the wait. The listeners are the window's, which sees an event after
// SDL's own listener on the canvas: the event is in SDL's queue when the loop goes on.
EM_JS(void, WakeOnInput, (), {
  if (Module['zampoWakeListening'] || typeof window == 'undefined') return;
  Module['zampoWakeListening'] = true;
  var wake = function() { if (Module['zampoWake']) Module['zampoWake'](); };
  ['keydown', 'keyup', 'pointerdown', 'pointerup', 'focus', 'blur', 'gamepadconnected', 'gamepaddisconnected']
      .forEach(function(type) { window.addEventListener(type, wake); });
  document.addEventListener('visibilitychange', wake);
});

// The page: the root of the data file's files. Under Node (the tests): the folder of the program's script,
// where the build leaves the pictures and sounds as on the desktop.
EM_JS(char*, ProgramFolderOfHost, (), {
  var folder = '/';
  if (typeof process == 'object' && process.argv && process.argv[1])
    folder = require('path').dirname(require('path').resolve(process.argv[1]));
  var bytes = lengthBytesUTF8(folder) + 1;
  var text = _malloc(bytes);
  stringToUTF8(folder, text, bytes);
  return text;
});

// The page shows the message in place of the game (zampo-page.js); under Node stderr has it already.
EM_JS(void, ShowFatal, (const char* title, const char* text), {
  if (Module['onFatal']) Module['onFatal'](UTF8ToString(title), UTF8ToString(text));
});

EM_JS(void, EndInPage, (int code), {
  var sdl = Module['SDL2'];
  if (sdl && sdl.audioContext && sdl.audioContext.state != 'closed') sdl.audioContext.close();
  if (Module['onExit']) setTimeout(function() { Module['onExit'](code); }, 0);
});

}  // namespace

namespace platform {

std::string ExecutableFolder() {
  char* folder = ProgramFolderOfHost();
  std::string result = folder;
  free(folder);
  return result;
}

int64_t MonotonicUs() { return int64_t(emscripten_get_now() * 1000.0); }

void SleepUntilUs(int64_t untilUs) {
  WakeOnInput();
  const int64_t now = MonotonicUs();
  if (now < untilUs) PageWait(double(untilUs - now) / 1000.0);
}

bool WaitForEvent(SDL_Event* event, int ms) {
  WakeOnInput();
  if (SDL_PollEvent(event)) return true;
  PageWait(ms);
  return SDL_PollEvent(event) != 0;
}

// Under asyncify main returns to no one, so the page hears of the end here and offers a new game. The
// sound device, which the desktop leaves to the end of the process, goes with the program: the next
// program makes a context of its own, and a page may hold only a few.
void ProgramEnding(int code) { EndInPage(code); }

void FatalMessageBox(const std::string& title, const std::string& text, SDL_Window*) {
  ShowFatal(title.c_str(), text.c_str());
}

}  // namespace platform
