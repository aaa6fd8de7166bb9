// The served site in headless Chromium: the page loads and shows the attract screen where the window
// layout puts its labels, a coin and a game raise the score, a hidden page holds the game, a 2x device
// pixel ratio gives 2 x 2 blocks, Esc gives the play-again screen from which a key starts a new program,
// and nothing is written to the console as an error. It also prints the page's figures: bytes
// transferred, the time to the attract screen, the tick rate and a key's way to the screen.
//   ZAMPO_WEB_URL=http://127.0.0.1:PORT/ node --test e2e.test.js   (scripts/test-web.sh serves the site)
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { chromium } = require('playwright-core');

const URL_ = process.env.ZAMPO_WEB_URL;
const CHROMIUM = process.env.ZAMPO_CHROMIUM || '/usr/bin/chromium';
const { PICTURE, BOX, look, waitFor } = require('./picture');

let browser;
const problems = [];  // console errors and page errors, of every page
const figures = [];

function watch(page, what) {
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`${what}: console: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`${what}: page error: ${e.message}`));
}

async function open(options, what) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  watch(page, what);
  const responses = [];
  page.on('requestfinished', async (request) => {
    const sizes = await request.sizes().catch(() => null);
    const response = await request.response();
    if (sizes && response) responses.push({ url: request.url(), bytes: sizes.responseBodySize,
                                            encoding: (await response.allHeaders())['content-encoding'] || '' });
  });
  await page.goto(URL_);
  await page.waitForFunction(() => window.zampoPage && window.zampoPage.instance &&
                                   window.zampoPage.instance.zampoFirstFrame, null, { timeout: 20000 });
  return { context, page, responses };
}

function state(page) { return page.evaluate(() => window.zampoPage.state); }

before(async () => {
  assert.ok(URL_, 'ZAMPO_WEB_URL names the served site');
  browser = await chromium.launch({ executablePath: CHROMIUM, args: ['--autoplay-policy=no-user-gesture-required'] });
});
after(async () => {
  if (browser) await browser.close();
  for (const f of figures) console.log('# ' + f);
});

let main;  // the page at 1x that the game tests share, in order

test('the page loads and shows the attract screen at the window layout\'s places', async () => {
  main = await open({ viewport: { width: 900, height: 700 }, deviceScaleFactor: 1 }, '1x');
  const { page, responses } = main;
  const firstFrame = await page.evaluate(() => window.zampoPage.instance.zampoFirstFrame);
  figures.push(`attract screen's first picture ${firstFrame.toFixed(0)} ms after the page's start`);
  const title = await waitFor(page, BOX.title, (s) => s.yellow > 200);
  assert.equal(title.blue, 0);
  const speed = await look(page, BOX.speed);
  assert.ok(speed.blue > 200, `"VITESSE NORMALE" is blue in its box: ${JSON.stringify(speed)}`);
  const between = await look(page, BOX.betweenTitleAndSpeed);
  assert.equal(between.lit, 0, 'nothing between the title and the speed');
  const coins = await look(page, BOX.coins);
  assert.ok(coins.white > 100, `"0 EURO" is white in its box: ${JSON.stringify(coins)}`);
  const score = await look(page, BOX.score);
  assert.ok(score.green > 20 && score.red === 0, `the score "0" is green: ${JSON.stringify(score)}`);
  let plain = 0, packed = 0;
  for (const r of responses) { packed += r.bytes; }
  for (const name of ['index.html', 'zampo-page.js', 'zampo-sizes.js', 'zampo.js', 'zampo.wasm', 'zampo.data']) {
    plain += await page.evaluate(async (n) => (await (await fetch(n, { headers: { 'Accept-Encoding': 'identity' } })).arrayBuffer()).byteLength, name);
  }
  figures.push(`transferred ${packed} bytes as served (gzip: ${responses.filter((r) => r.encoding === 'gzip').length} of ${responses.length} files); the site's files unpacked ${plain} bytes`);
});

test('a gamepad of the Gamepad API steers as on the desktop: Back inserts a coin', async () => {
  const { page } = main;
  const before = await look(page, BOX.coins);
  // A pad of the standard mapping, as the browser hands it over: its Back button is button 8.
  await page.evaluate(() => {
    const pad = { id: 'Test Pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard', timestamp: 1,
                  axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
    window.testPad = pad;
    navigator.getGamepads = () => [pad];
    const e = new Event('gamepadconnected');
    e.gamepad = pad;
    window.dispatchEvent(e);
  });
  // Held until the coin shows: SDL reads the pads as its loop turns.
  await page.evaluate(() => { const p = window.testPad; p.buttons[8] = { pressed: true, value: 1 }; p.timestamp++; });
  await waitFor(page, BOX.coins, (s) => s.hash !== before.hash);
  await page.evaluate(() => { const p = window.testPad; p.buttons[8] = { pressed: false, value: 0 }; p.timestamp++; });
});

test('a coin and a game raise the score', async () => {
  const { page } = main;
  // A key's way to the screen: from the key-down the page sees to the first picture that shows the coin.
  // Three coins: the page's first key also wakes its sound, which takes the browser a moment.
  const latencies = [];
  for (let coin = 1; coin <= 3; coin++) {
    const before = await look(page, BOX.coins);
    await page.evaluate(([box, picture]) => {
      const instance = window.zampoPage.instance;
      window.keyToScreen = null;
      window.keyDownAt = undefined;
      window.addEventListener('keydown', () => { window.keyDownAt = performance.now(); }, { capture: true, once: true });
      const canvas = document.getElementById('canvas');
      const s = Math.min(canvas.width / picture.w, canvas.height / picture.h);
      const left = Math.round((canvas.width - picture.w * s) / 2), top = Math.round((canvas.height - picture.h * s) / 2);
      const rect = [Math.ceil(left + box[0] * s), Math.ceil(top + box[1] * s), Math.floor(box[2] * s), Math.floor(box[3] * s)];
      const sum = () => {
        const d = new Uint32Array(canvas.getContext('2d').getImageData(...rect).data.buffer);
        let h = 0;
        for (let i = 0; i < d.length; i++) h = (Math.imul(h, 31) + d[i]) | 0;
        return h;
      };
      const first = sum();
      instance.zampoOnPresent = () => {
        if (window.keyDownAt === undefined || window.keyToScreen !== null) return;
        if (sum() !== first) {
          window.keyToScreen = performance.now() - window.keyDownAt;
          instance.zampoOnPresent = null;
        }
      };
    }, [BOX.coins, PICTURE]);
    await page.keyboard.press('i');
    await waitFor(page, BOX.coins, (s) => s.hash !== before.hash);
    await page.waitForFunction(() => window.keyToScreen !== null);
    latencies.push((await page.evaluate(() => window.keyToScreen)).toFixed(1));
  }
  figures.push(`key to screen (I, the coin's label), three coins: ${latencies.join(', ')} ms`);

  const score = await look(page, BOX.score);
  await page.keyboard.press('1');
  // The maze shows: the play field lit.
  await waitFor(page, BOX.field, (s) => s.lit > 20000);
  await page.keyboard.down('ArrowLeft');
  const firings = await page.evaluate(() => window.zampoPage.instance._zampo_timer_firings(10));
  const t0 = Date.now();
  const later = await waitFor(page, BOX.score, (s) => s.green > score.green * 1.5, { timeout: 15000 });
  await page.keyboard.up('ArrowLeft');
  assert.equal(later.red, 0);
  // The tick rate: the 10 ms timer's firings over two seconds of play, counted in the program.
  const start = await page.evaluate(() => [performance.now(), window.zampoPage.instance._zampo_timer_firings(10)]);
  await page.waitForFunction((t) => performance.now() - t > 2000, start[0]);
  const end = await page.evaluate(() => [performance.now(), window.zampoPage.instance._zampo_timer_firings(10)]);
  assert.ok(firings >= 0 && end[1] > start[1], 'the tick runs');
  figures.push(`tick rate in the page: ${((end[1] - start[1]) * 1000 / (end[0] - start[0])).toFixed(1)} firings/s of the 10 ms timer (score raised within ${Date.now() - t0} ms)`);
});

test('a hidden page holds the game, and it goes on when the page shows again', async () => {
  const { page } = main;
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await waitFor(page, BOX.pause, (s) => s.yellow > 100);
  const held = await look(page, BOX.field);
  // Half a second is fifty ticks: a game that went on would have moved its ghosts.
  const t = await page.evaluate(() => performance.now());
  await page.waitForFunction((t0) => performance.now() - t0 > 500, t);
  assert.equal((await look(page, BOX.field)).hash, held.hash, 'nothing moved while the page was hidden');
  await setHidden(false);
  await waitFor(page, BOX.field, (s) => s.hash !== held.hash);
});

test('Esc gives the play-again screen, and a key starts a new program at the attract screen', async () => {
  const { page } = main;
  const fresh = await open({ viewport: { width: 900, height: 700 } }, 'score of a fresh page');
  const zero = await look(fresh.page, BOX.score);
  await fresh.context.close();
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.zampoPage.state === 'ended');
  assert.equal(await page.isVisible('#again'), true);
  assert.match(await page.textContent('#again'), /Appuyez sur une touche pour rejouer/);
  await page.keyboard.press('x');
  await page.waitForFunction(() => window.zampoPage.state === 'running' && window.zampoPage.starts === 2 &&
                                   window.zampoPage.instance && window.zampoPage.instance.zampoFirstFrame);
  assert.equal(await page.isVisible('#again'), false);
  await waitFor(page, BOX.title, (s) => s.yellow > 200);
  // A new program: the score is 0 again (the high score is what a program keeps).
  assert.equal((await look(page, BOX.score)).hash, zero.hash);
  // And it takes the keyboard: a coin shows.
  const coins = await look(page, BOX.coins);
  await page.keyboard.press('i');
  await waitFor(page, BOX.coins, (s) => s.hash !== coins.hash);
  await main.context.close();
});

test('a 2x device pixel ratio gives 2 x 2 blocks', async () => {
  const { page, context } = await open({ viewport: { width: 448, height: 553 }, deviceScaleFactor: 2 }, '2x');
  await waitFor(page, BOX.title, (s) => s.yellow > 800);
  const result = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const d = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let odd = 0, lit = 0;
    const at = (x, y) => ((y * canvas.width + x) * 4);
    for (let y = 0; y + 1 < canvas.height; y += 2)
      for (let x = 0; x + 1 < canvas.width; x += 2) {
        const p = at(x, y);
        for (const q of [at(x + 1, y), at(x, y + 1), at(x + 1, y + 1)])
          if (d[p] !== d[q] || d[p + 1] !== d[q + 1] || d[p + 2] !== d[q + 2]) odd++;
        if (d[p] + d[p + 1] + d[p + 2] > 90) lit++;
      }
    return { width: canvas.width, height: canvas.height, odd, lit };
  });
  assert.deepEqual([result.width, result.height], [896, 1106]);
  assert.ok(result.lit > 1000, 'the picture is there');
  assert.equal(result.odd, 0, 'every picture pixel is a 2 x 2 block of one colour');
  await context.close();
});

test('F10 shows the picture pixel-perfect, at the largest whole scale, and F10 again fills the page', async () => {
  const { page, context } = await open({ viewport: { width: 900, height: 700 }, deviceScaleFactor: 1 }, 'F10');
  await waitFor(page, BOX.title, (s) => s.yellow > 200);
  await page.keyboard.press('F10');
  // 553 lines fit 700 once: the picture at scale 1, centred, its title where scale 1 puts it.
  const title = await waitFor(page, BOX.title, (s) => s.yellow > 200, { whole: true });
  assert.equal(title.blue, 0);
  assert.ok((await look(page, BOX.speed, true)).blue > 200);
  assert.equal((await look(page, BOX.title)).yellow, 0, 'the title is no longer where the filled picture has it');
  await page.keyboard.press('F10');
  await waitFor(page, BOX.title, (s) => s.yellow > 200);
  assert.equal((await look(page, BOX.title, true)).yellow, 0, 'the title is no longer where scale 1 has it');
  await context.close();
});

test('no page wrote an error to the console', () => {
  assert.deepEqual(problems, []);
});
