// What the page's tests read of the canvas: the picture's label boxes mapped through the fit the program
// lays the picture out by, and the pixels of each colour class in such a box.
'use strict';
const assert = require('node:assert/strict');

const PICTURE = { w: 448, h: 553 };
// Label boxes of the window (frontend/frm_zampo.cpp), in the picture's pixels: x, y, w, h.
// The play field's labels lie on the surface at y = 28.
const BOX = {
  title: [4, 68, 441, 29], speed: [4, 152, 441, 29], coins: [4, 468, 441, 25],
  score: [80, 0, 97, 25], pause: [140, 28 + 231, 169, 33], field: [0, 28, 448, 495],
  betweenTitleAndSpeed: [4, 100, 441, 48],
};

// The box as the canvas shows it: filling the canvas with the picture's shape kept, centred, or with whole
// at the largest whole scale that fits (F10, pixel-perfect). A margin of one canvas pixel keeps the
// filtered edges out. Counts the pixels of each colour class and gives a signature of the box. `where` is
// a page or a frame.
async function look(where, box, whole = false) {
  return where.evaluate(([box, picture, whole]) => {
    const canvas = document.getElementById('canvas');
    const fit = Math.min(canvas.width / picture.w, canvas.height / picture.h);
    const s = whole ? Math.max(1, Math.floor(fit)) : fit;
    const left = Math.round((canvas.width - picture.w * s) / 2), top = Math.round((canvas.height - picture.h * s) / 2);
    const x = Math.ceil(left + box[0] * s) + 1, y = Math.ceil(top + box[1] * s) + 1;
    const w = Math.floor(box[2] * s) - 2, h = Math.floor(box[3] * s) - 2;
    const d = canvas.getContext('2d').getImageData(x, y, w, h).data;
    const n = { yellow: 0, blue: 0, white: 0, green: 0, red: 0, lit: 0, hash: 0 };
    for (let i = 0; i < d.length; i += 4) {
      const r = d[i], g = d[i + 1], b = d[i + 2];
      n.hash = (Math.imul(n.hash, 31) + (r << 16 | g << 8 | b)) | 0;
      if (r + g + b > 90) n.lit++;
      if (r > 180 && g > 180 && b < 100) n.yellow++;
      else if (b > 180 && r < 90 && g < 90) n.blue++;
      else if (r > 180 && g > 180 && b > 180) n.white++;
      else if (g > 150 && r < 100 && b < 100) n.green++;
      else if (r > 180 && g < 90 && b < 90) n.red++;
    }
    return n;
  }, [box, PICTURE, whole]);
}

// Looks at every frame the browser paints until the predicate holds.
async function waitFor(where, box, predicate, { timeout = 10000, whole = false } = {}) {
  const start = Date.now();
  for (;;) {
    const seen = await look(where, box, whole);
    if (predicate(seen)) return seen;
    if (Date.now() - start > timeout) assert.fail(`not seen within ${timeout} ms: ${JSON.stringify(seen)}`);
    await where.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
  }
}

module.exports = { PICTURE, BOX, look, waitFor };
