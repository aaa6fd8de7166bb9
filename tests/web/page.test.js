// The page's own promises, in headless Chromium with the autoplay policy a player's browser has (sound only
// after a key or a click): the settings the page keeps survive a reload and a spoiled store gives one line
// and the defaults; the site inside another origin's frame keeps the keyboard; the loading bar shows while
// the files arrive; a browser without WebAssembly gets the page's message; the sound starts with the first
// key or click while the game goes on silently before it.
//   ZAMPO_WEB_URL=http://127.0.0.1:PORT/ node --test page.test.js   (scripts/test-web.sh serves the site)
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const http = require('node:http');
const { chromium } = require('playwright-core');
const { BOX, look, waitFor } = require('./picture');

const URL_ = process.env.ZAMPO_WEB_URL;
const CHROMIUM = process.env.ZAMPO_CHROMIUM || '/usr/bin/chromium';
const STORE = 'zampo.settings';
const VIEWPORT = { width: 900, height: 700 };  // 553 lines fit once: pixel-perfect is scale 1, filled 1.27

let browser;
before(async () => {
  assert.ok(URL_, 'ZAMPO_WEB_URL names the served site');
  browser = await chromium.launch({ executablePath: CHROMIUM });
});
after(async () => { if (browser) await browser.close(); });

// Runs in every document before the page's scripts: counts the sample frames SDL writes into the page's
// audio and keeps the loudest of them, so a test can tell silence from sound.
function audioProbe() {
  const probe = (window.zampoAudio = { frames: 0, rate: 0, peak: 0 });
  const handler = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess');
  Object.defineProperty(ScriptProcessorNode.prototype, 'onaudioprocess', {
    configurable: true,
    get() { return handler.get.call(this); },
    set(fill) {
      handler.set.call(this, fill && function (e) {
        fill.call(this, e);
        const b = e.outputBuffer;
        for (let c = 0; c < b.numberOfChannels; c++)
          for (const v of b.getChannelData(c)) if (Math.abs(v) > probe.peak) probe.peak = Math.abs(v);
        probe.frames += b.length;
        probe.rate = b.sampleRate;
      });
    },
  });
}

// A context of its own (its own localStorage), its page's console errors and uncaught errors collected.
async function open({ storage, viewport = VIEWPORT } = {}) {
  const origin = new URL(URL_).origin;
  const context = await browser.newContext({
    viewport, deviceScaleFactor: 1,
    storageState: storage === undefined ? undefined
      : { cookies: [], origins: [{ origin, localStorage: [{ name: STORE, value: storage }] }] },
  });
  await context.addInitScript(audioProbe);
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(`uncaught: ${e.message}`));
  return { context, page, errors };
}

function started(where) {
  return where.waitForFunction(() => window.zampoPage && window.zampoPage.state === 'running' &&
                                     window.zampoPage.instance && window.zampoPage.instance.zampoFirstFrame,
                               null, { timeout: 20000 });
}

async function load(page) {
  await page.goto(URL_);
  await started(page);
}

// The loudest sample of the coin's sound: a coin inserted (I), then a third of a second of the audio that
// follows the coin's label, in sample frames the program wrote. The first key also lets the browser start
// the sound, after which the frames come.
async function coinSound(page) {
  const coins = await look(page, BOX.coins);
  await page.evaluate(() => { window.zampoAudio.peak = 0; });
  await page.keyboard.press('i');
  await waitFor(page, BOX.coins, (s) => s.hash !== coins.hash);
  const frames = await page.evaluate(() => window.zampoAudio.frames);
  await page.waitForFunction((f) => window.zampoAudio.rate > 0 && window.zampoAudio.frames > f + window.zampoAudio.rate / 3,
                             frames, { timeout: 10000 });
  return page.evaluate(() => window.zampoAudio.peak);
}

// What each setting the page keeps looks like, on and off. The page keeps two: the pixel-perfect fit (F10)
// and the sound (M). Full screen and the scale are not the page's: F11 and the zoom keys are the browser's
// and never reach the program, a page may go to full screen only from a key or a click of the player, and
// the canvas always fills the viewport at the device's pixels.
const PIXEL_PERFECT = {
  on: async (page) => {
    await waitFor(page, BOX.title, (s) => s.yellow > 200, { whole: true });
    assert.equal((await look(page, BOX.title)).yellow, 0, 'the title is not where the filled picture has it');
  },
  off: async (page) => {
    await waitFor(page, BOX.title, (s) => s.yellow > 200);
    assert.equal((await look(page, BOX.title, true)).yellow, 0, 'the title is not where scale 1 has it');
  },
};
const SOUND = {
  on: async (page) => assert.ok((await coinSound(page)) > 0.01, 'the coin is heard'),
  off: async (page) => assert.equal(await coinSound(page), 0, 'the coin is silent'),
};

for (const setting of [
  // Each with its value in the store and how the page shows it, set by its key and then unset again.
  { name: 'the pixel-perfect fit (F10)', key: 'F10', line: 'pixel-perfect', set: ['yes', PIXEL_PERFECT.on], unset: ['no', PIXEL_PERFECT.off] },
  { name: 'the sound off (M)', key: 'm', line: 'sound', set: ['off', SOUND.off], unset: ['on', SOUND.on] },
]) {
  test(`${setting.name} survives a reload, set and unset again`, async () => {
    const { context, page, errors } = await open();
    await load(page);
    await setting.unset[1](page);
    for (const [value, looks] of [setting.set, setting.unset]) {
      await page.keyboard.press(setting.key);
      // The program has written its store when the key has been handled: a reload before that would be a
      // key the program never saw.
      const line = new RegExp(`^${setting.line} = ${value}$`, 'm');
      await page.waitForFunction(([key, source]) => new RegExp(source, 'm').test(localStorage.getItem(key) || ''),
                                 [STORE, line.source]);
      await page.reload();
      await started(page);
      await looks(page);
    }
    assert.deepEqual(errors, []);
    await context.close();
  });
}

// Each spoiled store also holds the two settings changed, so that a page taking the good lines of a
// spoiled store would start pixel-perfect and silent; the defaults are filled and with sound.
const GOOD = 'pixel-perfect = yes\nsound = off\n';
for (const spoiled of [
  { name: 'junk bytes', text: GOOD + '\u0000\u0007\u00ff\u0001zampo', why: /line 3 holds bytes that are no text/ },
  { name: 'a line that is no setting', text: GOOD + 'encore\n', why: /line 3 is no "key = value"/ },
  { name: 'a value out of range', text: GOOD + 'scale = 9\n', why: /line 3: scale takes desktop or a whole number from 1 to 8, not "9"/ },
  { name: 'a value that is none of the setting\'s', text: 'pixel-perfect = yes\nsound = fort\n', why: /line 2: sound takes on or off, not "fort"/ },
  { name: 'an unknown key', text: GOOD + 'volume = 11\n', why: /line 3: unknown setting "volume"/ },
]) {
  test(`a store of ${spoiled.name} gives one console line and the defaults, and the game starts`, async () => {
    const { context, page, errors } = await open({ storage: spoiled.text });
    await load(page);
    await PIXEL_PERFECT.off(page);
    await SOUND.on(page);
    assert.equal(errors.length, 1, `one line: ${JSON.stringify(errors)}`);
    assert.match(errors[0], /^zampo: le stockage local du navigateur \(zampo\.settings\), /);
    assert.match(errors[0], spoiled.why);
    assert.match(errors[0], /starting from the default settings$/);
    await context.close();
  });
}

test('the desktop\'s scale and full screen in the store are no fault in the page, which fills the viewport', async () => {
  const { context, page, errors } = await open({ storage: 'scale = 3\nfullscreen = yes\n' });
  // A request for full screen waits for the player's first click or key: the page's asking is counted.
  await context.addInitScript(() => {
    window.fullScreenAsked = 0;
    const ask = Element.prototype.requestFullscreen;
    Element.prototype.requestFullscreen = function (...args) { window.fullScreenAsked++; return ask.apply(this, args); };
  });
  await load(page);
  await PIXEL_PERFECT.off(page);
  await page.mouse.click(450, 350);
  const coins = await look(page, BOX.coins);
  await page.keyboard.press('i');
  await waitFor(page, BOX.coins, (s) => s.hash !== coins.hash);
  assert.deepEqual(await page.evaluate(() => [window.fullScreenAsked, document.fullscreenElement,
                                              document.getElementById('canvas').width, document.getElementById('canvas').height]),
                   [0, null, VIEWPORT.width, VIEWPORT.height]);
  await PIXEL_PERFECT.off(page);
  assert.deepEqual(errors, []);
  await context.close();
});

// A browser that keeps nothing for the site: the game plays, F10 works for the run, and the page says once
// that its settings will not be kept.
for (const store of [
  { name: 'a full local storage', refuse: () => {
    Storage.prototype.setItem = function () { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
  }, why: /^zampo: cannot write le stockage local du navigateur \(zampo\.settings\): The quota has been exceeded\.; the settings will not be kept$/ },
  { name: 'site data refused', refuse: () => {
    Object.defineProperty(window, 'localStorage', { configurable: true, get() { throw new DOMException('Access is denied.', 'SecurityError'); } });
  }, why: /^zampo: the page has nowhere to keep the settings; the settings will not be kept$/ },
]) {
  test(`with ${store.name} the game plays, F10 holds for the run, and the page says once that nothing is kept`, async () => {
    const { context, page, errors } = await open();
    await context.addInitScript(store.refuse);
    await load(page);
    await PIXEL_PERFECT.off(page);
    assert.deepEqual(errors, []);
    await page.keyboard.press('F10');
    await PIXEL_PERFECT.on(page);
    await page.keyboard.press('F10');
    await PIXEL_PERFECT.off(page);
    assert.equal(errors.length, 1, `one line: ${JSON.stringify(errors)}`);
    assert.match(errors[0], store.why);
    await context.close();
  });
}

// ---- In another site's frame ----------------------------------------------------------------------------
// A host (itch.io) shows the game in a frame of a page from another origin. The keys go to whichever
// document has the focus; a click outside the frame takes it, and the game must hear the keys again once
// the player comes back.
async function serveParent() {
  const frame = `<iframe id="game" src="${URL_}" style="width:900px;height:700px;border:0" ` +
                'allow="autoplay; fullscreen; gamepad"></iframe>';
  const server = http.createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(`<!doctype html><html><body style="margin:0"><p><input id="outside"></p>${frame}</body></html>`);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// A key in the frame's game: a coin's label changes.
async function coinShows(page, frame) {
  const coins = await look(frame, BOX.coins);
  await page.keyboard.press('i');
  await waitFor(frame, BOX.coins, (s) => s.hash !== coins.hash);
}

for (const back of [
  { name: 'a click on the canvas', act: (page) => page.click('#game', { position: { x: 450, y: 400 } }) },
  // The way a host's own button or a script hands the frame the focus: the frame's document gets it, not
  // the canvas.
  { name: 'the parent page focusing the frame', act: (page) => page.focus('#game') },
]) {
  test(`in another origin's frame the canvas has the keys on load, after a click, and again after ${back.name}`, async () => {
    const { server, url } = await serveParent();
    const { context, page, errors } = await open({ viewport: { width: 1000, height: 800 } });
    try {
      await page.goto(url);
      assert.notEqual(new URL(url).origin, new URL(URL_).origin);
      const frame = page.frame({ url: URL_ });
      await started(frame);
      await coinShows(page, frame);
      await page.click('#game', { position: { x: 450, y: 400 } });
      await coinShows(page, frame);
      // Out of the frame: the keys are the parent's.
      await page.click('#outside');
      await page.keyboard.press('i');
      assert.equal(await page.inputValue('#outside'), 'i');
      await back.act(page);
      await coinShows(page, frame);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
      server.close();
    }
  });
}

// ---- Loading -------------------------------------------------------------------------------------------
test('the loading bar shows while the files arrive, counts only what arrived, and goes when the game starts', async () => {
  const { context, page, errors } = await open();
  // The data file is held until the test lets it go.
  let release;
  const released = new Promise((resolve) => { release = resolve; });
  await page.route('**/zampo.data', async (route) => { await released; await route.continue(); });
  await page.goto(URL_);
  assert.equal(await page.isVisible('#loading'), true);
  assert.match(await page.textContent('#loading'), /Chargement de Zampo/);
  // With the program's file in and the data file held, the bar stands at the program's share of the two.
  const share = await page.evaluate(() => window.zampoSizes.wasm / (window.zampoSizes.wasm + window.zampoSizes.data));
  const filled = () => page.evaluate(() => document.getElementById('fill').getBoundingClientRect().width /
                                           document.getElementById('bar').clientWidth);
  await page.waitForFunction((s) => document.getElementById('fill').getBoundingClientRect().width /
                                    document.getElementById('bar').clientWidth >= s - 0.01, share);
  assert.ok((await filled()) <= share + 0.01, `the bar at ${await filled()} with ${share} of the bytes in`);
  assert.equal(await page.evaluate(() => window.zampoPage.state), 'loading');
  assert.equal(await page.isVisible('#loading'), true);
  release();
  await started(page);
  assert.equal(await page.isVisible('#loading'), false);
  await waitFor(page, BOX.title, (s) => s.yellow > 200);
  assert.deepEqual(errors, []);
  await context.close();
});

test('without WebAssembly the page says so in French, and nothing fails uncaught', async () => {
  const { context, page, errors } = await open();
  await context.addInitScript(() => { delete window.WebAssembly; });
  const asked = [];
  page.on('request', (r) => asked.push(new URL(r.url()).pathname));
  await page.goto(URL_);
  await page.waitForSelector('#failed', { state: 'visible' });
  assert.match(await page.textContent('#failed'), /Ce navigateur ne sait pas exécuter WebAssembly : Zampo ne peut pas y démarrer/);
  assert.equal(await page.isVisible('#loading'), false);
  assert.equal(await page.evaluate(() => window.zampoPage.state), 'failed');
  assert.deepEqual(asked.filter((p) => /zampo\.(wasm|data|js)$/.test(p)), [], 'the program\'s files are not fetched');
  assert.deepEqual(errors, []);
  await context.close();
});

// ---- Sound ---------------------------------------------------------------------------------------------
// Nothing may be evaluated in the page before the first input: the driver's evaluations count as the
// player's gesture. A script of the page's own reports the sound's state on the console instead.
function reportSound() {
  const timer = setInterval(() => {
    const program = window.zampoPage && window.zampoPage.instance;
    if (!program || !(program.zampoPresents >= 10)) return;
    clearInterval(timer);
    const audio = program.SDL2 && program.SDL2.audioContext;
    console.log(`sound before any input: ${audio ? audio.state : 'none'} after ${program.zampoPresents} pictures`);
  }, 50);
}

for (const first of [
  { name: 'key', act: (page) => page.keyboard.press('i') },
  { name: 'click', act: (page) => page.mouse.click(450, 350) },
]) {
  test(`the sound starts with the first ${first.name}; until then the game goes on silently`, async () => {
    const { context, page, errors } = await open();
    await context.addInitScript(reportSound);
    const [report] = await Promise.all([
      page.waitForEvent('console', { predicate: (m) => m.text().startsWith('sound before any input'), timeout: 20000 }),
      page.goto(URL_),
    ]);
    assert.match(report.text(), /: suspended after \d+ pictures$/);
    await first.act(page);
    await page.waitForFunction(() => window.zampoPage.instance.SDL2.audioContext.state === 'running');
    await page.waitForFunction(() => window.zampoAudio.frames > 0);
    assert.deepEqual(errors, []);
    await context.close();
  });
}
