// The page around the game: loads the program's files with a bar, sizes the canvas to the viewport at the
// device's pixels, keeps the keyboard on the canvas, leaves the browser its own keys, and after Esc offers
// to play again with a fresh program. Everything the game itself draws comes from the program.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const fill = document.getElementById('fill');
  const again = document.getElementById('again');
  const failed = document.getElementById('failed');
  // What the tests and the benchmark read: the program's state and the instance that runs it.
  const page = (window.zampoPage = { state: 'loading', instance: null, starts: 0, errors: [],
                                     loadStart: performance.now(), firstFrame: 0 });

  function fail(text) {
    page.state = 'failed';
    loading.hidden = true;
    again.hidden = true;
    failed.textContent = text;
    failed.hidden = false;
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('Ce navigateur ne sait pas exécuter WebAssembly : Zampo ne peut pas y démarrer. ' +
         'Essayez une version récente de Firefox, Chromium, Edge ou Safari.');
    return;
  }

  // ---- The canvas at the device's pixels ---------------------------------------------------------------
  // The program reads the canvas's size at every present and lays the picture out on it as on a full
  // screen; its CSS size is the viewport's.
  function sizeCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const rect = canvas.getBoundingClientRect();
    const w = Math.max(1, Math.round(rect.width * ratio)), h = Math.max(1, Math.round(rect.height * ratio));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
  }
  window.addEventListener('resize', sizeCanvas);
  // A new device pixel ratio (the window dragged to another screen, the page zoomed) fires no resize
  // everywhere: the query for the present ratio does, once, and is asked anew for the next one.
  (function watchRatio() {
    const query = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', () => { sizeCanvas(); watchRatio(); }, { once: true });
  })();

  // ---- The keyboard --------------------------------------------------------------------------------------
  // The canvas takes the keyboard on load, on every click or tap, when the window or the frame comes back
  // and after a full screen: in a frame (itch.io) the keys go to whatever had the focus last, and the game
  // would stop hearing them after the first click outside.
  // A frame that lost the focus keeps the canvas as its active element: the page's own focus is asked too.
  function focusCanvas() {
    if (page.state === 'running' && (document.activeElement !== canvas || !document.hasFocus()))
      canvas.focus({ preventScroll: true });
  }
  // At once, before the key that may follow the click, and again once the program's own handlers of the
  // press (which cancel its default, the focus's move among it) have run.
  document.addEventListener('pointerdown', () => { focusCanvas(); setTimeout(focusCanvas, 0); });
  window.addEventListener('focus', focusCanvas);
  document.addEventListener('fullscreenchange', () => { sizeCanvas(); focusCanvas(); });
  // The browser keeps its own keys: reload, full screen, close, zoom, the focus's move. They never reach
  // the program (whose handlers are on the canvas, under this one), and their default is left alone.
  function browserKey(e) {
    const ctrl = e.ctrlKey || e.metaKey;
    if (e.key === 'F5' || e.key === 'F11' || e.key === 'F12' || e.key === 'Tab') return true;
    if (ctrl && /^(r|w|t|n|l|q|\+|-|=|0|_)$/i.test(e.key)) return true;
    return false;
  }
  for (const type of ['keydown', 'keyup', 'keypress']) {
    window.addEventListener(type, (e) => { if (browserKey(e)) e.stopImmediatePropagation(); }, true);
  }

  // ---- Loading ---------------------------------------------------------------------------------------------
  // Both big files are fetched here, with one bar for the two, and kept: playing again starts a fresh
  // program from them without a second download.
  const files = { wasm: 'zampo.wasm', data: 'zampo.data' };
  // Each file's size is known before any arrives, from the sizes the build wrote beside the page: the bar
  // counts against both from the start, and is not full while one of them has not yet answered.
  const got = {}, total = Object.assign({}, window.zampoSizes || {});
  function showProgress() {
    let have = 0, all = 0;
    for (const k in files) { have += got[k] || 0; all += total[k] || 0; }
    fill.style.width = all > 0 ? Math.min(100, (100 * have) / all).toFixed(1) + '%' : '0';
  }
  async function fetchWithProgress(key) {
    const response = await fetch(files[key]);
    if (!response.ok) throw new Error(files[key] + ' : ' + response.status + ' ' + response.statusText);
    // The bar counts the unpacked bytes against the sizes the build wrote beside the page: a host that
    // gzips gives the packed length, or none.
    total[key] = total[key] || Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || !response.body.getReader) return response.arrayBuffer();
    const reader = response.body.getReader();
    const parts = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      length += value.length;
      got[key] = length;
      if (total[key] < length) total[key] = length;
      showProgress();
    }
    const whole = new Uint8Array(length);
    let at = 0;
    for (const p of parts) { whole.set(p, at); at += p.length; }
    return whole.buffer;
  }
  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error(src + ' ne se charge pas'));
      document.head.appendChild(s);
    });
  }

  let wasmBinary = null, dataPackage = null;

  function start() {
    page.state = 'running';
    page.starts += 1;
    again.hidden = true;
    sizeCanvas();
    canvas.focus({ preventScroll: true });
    const options = {
      canvas,
      wasmBinary,
      // The data package is handed over whole; a copy, as the program's loader takes it apart.
      getPreloadedPackage: () => dataPackage.slice(0),
      print: (text) => console.log(text),
      printErr: (text) => { console.error(text); },
      onExit: (code) => ended(code),
      // Called by the program once SDL has made its window, which sets the canvas to the window's size.
      zampoSizeCanvas: sizeCanvas,
      onFatal: (title, text) => fail(title + ' : ' + text),
      onAbort: (what) => fail('Zampo s\u2019est arrêté : ' + what),
    };
    window.createZampo(options).then((instance) => { page.instance = instance; },
                                      (error) => fail('Zampo ne démarre pas : ' + error));
  }

  // Esc cannot close a tab: the program ends, and the page offers a new one.
  function ended(code) {
    page.instance = null;
    if (code !== 0) {
      fail('Zampo s\u2019est arrêté (code ' + code + '). Rechargez la page pour rejouer.');
      return;
    }
    page.state = 'ended';
    again.hidden = false;
    again.focus && again.setAttribute('tabindex', '0');
    again.focus();
  }
  function playAgain(e) {
    if (page.state !== 'ended') return;
    if (e.type === 'keydown' && browserKey(e)) return;
    e.preventDefault();
    // The key that asks for a new game is not the new program's first key.
    setTimeout(start, 0);
    page.state = 'starting';
  }
  window.addEventListener('keydown', playAgain);
  again.addEventListener('pointerdown', playAgain);

  Promise.all([fetchWithProgress('wasm'), fetchWithProgress('data'), loadScript('zampo.js')])
    .then(([wasm, data]) => {
      wasmBinary = wasm;
      dataPackage = data;
      loading.hidden = true;
      start();
    })
    .catch((error) => fail('Zampo ne se charge pas : ' + error.message));
})();
