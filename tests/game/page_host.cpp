// The page's program under Node. Node has no document, no canvas and no Web Audio, so the tests give the
// program stand-ins of the few parts of them it uses, made before it starts:
//   - a canvas (its size, its style, a 2D context's putImageData) that keeps the pixels put on it, at the
//     window's own size, where the page's fit is the whole scale 1: it then holds the window's picture
//     pixel for pixel, as the desktop's window does;
//   - an AudioContext whose script processor asks for its samples as the browser's does, a buffer's length
//     apart, and plays them nowhere; and the document SDL's audio listens on for the key that resumes it;
//   - a navigator without the Gamepad API, as a browser without it has: SDL keeps its virtual pads;
//   - an empty localStorage for each start, as the desktop's tests give each start a settings folder of its
//     own.
// SDL's silent device (the dummy driver) needs a thread of its own, which the page's SDL, built without
// threads, has not: where a case asks for it the program gets the page's own device, SDL's Web Audio driver,
// on the stand-in context. Every other choice of the case stays as it is.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/common/toolkit.h"
#include "tests/game/driver.h"
#include "tests/game/host.h"

namespace game_driver {

namespace {

EM_JS(void, MakeStandIns, (), {
  if (typeof navigator == 'undefined') globalThis.navigator = {};
  if (typeof document == 'undefined') {
    globalThis.document = {getElementById : function() { return null; }, addEventListener : function() {},
                           removeEventListener : function() {}};
  }
  if (typeof ImageData == 'undefined') {
    globalThis.ImageData = function(data, width, height) {
      this.data = data;
      this.width = width;
      this.height = height;
    };
  }
  if (typeof AudioContext == 'undefined') {
    globalThis.AudioContext = function() {
      var context = this;
      var timers = [];
      context.sampleRate = 44100;
      context.state = 'running';
      context.destination = {};
      context.resume = function() { return Promise.resolve(); };
      context.close = function() {
        context.state = 'closed';
        timers.forEach(clearInterval);
        return Promise.resolve();
      };
      context.createScriptProcessor = function(frames, inputs, channels) {
        var data = [];
        for (var c = 0; c < channels; c++) data.push(new Float32Array(frames));
        var buffer = {numberOfChannels : channels, getChannelData : function(c) { return data[c]; }};
        var node = {onaudioprocess : null, connect : function() {}};
        var timer = setInterval(function() {
          if (node.onaudioprocess) node.onaudioprocess({outputBuffer : buffer});
        }, frames / context.sampleRate * 1000);
        timers.push(timer);
        node.disconnect = function() { clearInterval(timer); };
        return node;
      };
    };
  }
  var stored = {};
  globalThis.localStorage = {
    getItem : function(key) { return Object.prototype.hasOwnProperty.call(stored, key) ? stored[key] : null; },
    setItem : function(key, text) { stored[key] = String(text); },
    removeItem : function(key) { delete stored[key]; }
  };
  var canvas = {width : 0, height : 0, style : {removeProperty : function() {}}, shown : new Uint8Array(0)};
  var context = {
    putImageData : function(image, dx, dy, x, y, w, h) {
      var size = canvas.width * canvas.height * 4;
      if (canvas.shown.length != size) canvas.shown = new Uint8Array(size);
      for (var row = y; row < y + h; row++) {
        var from = (row * image.width + x) * 4;
        canvas.shown.set(image.data.subarray(from, from + w * 4), ((row + dy) * canvas.width + x + dx) * 4);
      }
    }
  };
  canvas.getContext = function() { return context; };
  Module['canvas'] = canvas;
});

EM_JS(void, SizeStandInCanvas, (int width, int height), {
  Module['canvas'].width = width;
  Module['canvas'].height = height;
});

// The canvas's pixels (R, G, B, A bytes) into `to`, which holds width * height; false if the size differs.
EM_JS(int, CopyStandInCanvas, (uint8_t* to, int width, int height), {
  var canvas = Module['canvas'];
  if (!canvas || canvas.width != width || canvas.height != height || canvas.shown.length != width * height * 4)
    return 0;
  HEAPU8.set(canvas.shown, to);
  return 1;
});

}  // namespace

void HostBeforeStart() {
  MakeStandIns();
  const char* audio = SDL_getenv("SDL_AUDIODRIVER");
  if (audio != nullptr && std::strcmp(audio, "dummy") == 0) SDL_setenv("SDL_AUDIODRIVER", "emscripten", 1);
}

void HostAfterStart() {
  const platform::Rect area = platform::WindowArea();
  SizeStandInCanvas(area.w, area.h);
  platform::InvalidateAll();  // the next present paints the canvas whole at its new size
}

// Emscripten's exit under Node leaves the process to end once its event loop is empty, as a page's runtime
// is kept alive after its first wait (Emscripten 3.1.69), and the stand-in audio context's timer keeps that
// loop busy for ever: Node is ended here with the result.
void HostExit(int status) {
  EM_ASM({ if (typeof process === 'object' && process.exit) process.exit($0); }, status);
  std::exit(status);
}

Picture Screen() {
  Picture p;
  const platform::Rect area = platform::WindowArea();
  if (area.w <= 0 || area.h <= 0) return p;
  std::vector<uint8_t> rgba(size_t(area.w) * size_t(area.h) * 4);
  if (!CopyStandInCanvas(rgba.data(), area.w, area.h)) return p;
  p.width = area.w;
  p.height = area.h;
  p.pixels.resize(size_t(p.width) * size_t(p.height));
  for (size_t i = 0; i < p.pixels.size(); ++i)
    p.pixels[i] = uint32_t(rgba[i * 4]) << 16 | uint32_t(rgba[i * 4 + 1]) << 8 | rgba[i * 4 + 2];
  return p;
}

}  // namespace game_driver
