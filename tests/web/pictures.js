// Pictures as the web tests compare them: PNG files and screenshots as raw RGB through
// ImageMagick, their peak signal-to-noise ratio, and waiting for the page to show one.
'use strict';

const {execFileSync} = require('child_process');
const path = require('path');
const {press} = require('./page_actions.js');

// The raw 8-bit RGB pixels of a PNG (a file name or its bytes), or of a part of it
// ("WxH+X+Y").
function rgbOf(png, crop) {
  const input = Buffer.isBuffer(png) ? png : null;
  const args = [input ? 'png:-' : png, ...(crop ? ['-crop', crop, '+repage'] : []), '-depth', '8', 'rgb:-'];
  return execFileSync('convert', args, {input, maxBuffer: 1 << 26, timeout: 20000});
}

// Peak signal-to-noise ratio in dB of two pictures of the same size: Infinity when they are alike,
// 0 when their sizes differ.
function psnr(a, b) {
  if (a.length !== b.length || a.length === 0) return 0;
  let squares = 0;
  for (let i = 0; i < a.length; ++i) squares += (a[i] - b[i]) ** 2;
  return squares === 0 ? Infinity : 10 * Math.log10((255 * 255 * a.length) / squares);
}

// Takes screenshots of the page until one (or its crop) reaches minimumDb against the expected
// RGB, or the seconds run out: resolves to that screenshot's PSNR, rejects naming the best seen.
async function waitForPicture(page, expected, what, {minimumDb = 44, seconds = 15, crop} = {}) {
  const deadline = Date.now() + seconds * 1000;
  let best = 0;
  for (;;) {
    const shot = await page.screenshot();
    const db = psnr(rgbOf(shot, crop), expected);
    if (db >= minimumDb) return db;
    best = Math.max(best, db);
    if (Date.now() > deadline) throw new Error(`${what} never showed: at best ${best.toFixed(1)} dB against it`);
  }
}

// Takes screenshots until one differs from the given RGB (below maximumDb), or the seconds run out.
async function waitForChange(page, from, what, {maximumDb = 30, seconds = 15, crop} = {}) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const shot = await page.screenshot();
    if (psnr(rgbOf(shot, crop), from) < maximumDb) return shot;
    if (Date.now() > deadline) throw new Error(`${what}: the picture did not change`);
  }
}

// Two screenshots (or crops) alike, 400 ms apart: a screen that waits for a key, not play, where
// enemies move (and a browser busy elsewhere may show the same frame of play twice in a row).
// Resolves to the picture's RGB.
async function waitForSettled(page, what, {seconds = 10, crop} = {}) {
  const deadline = Date.now() + seconds * 1000;
  let last = rgbOf(await page.screenshot(), crop);
  for (;;) {
    await new Promise((resolve) => setTimeout(resolve, 400));
    const now = rgbOf(await page.screenshot(), crop);
    if (psnr(now, last) === Infinity) return now;
    if (Date.now() > deadline) throw new Error(`${what}: the picture never settled`);
    last = now;
  }
}

// The Linux build's title at a size in its bin folder's game, photographed once under Xvfb into
// folder: its RGB.
const linuxTitles = new Map();
function linuxTitle(linuxBinDir, folder, width, height) {
  const size = `${width}x${height}`;
  if (!linuxTitles.has(size)) {
    execFileSync(path.join(__dirname, 'linux_screens.sh'), [linuxBinDir, folder, size], {stdio: 'inherit', timeout: 60000});
    linuxTitles.set(size, rgbOf(path.join(folder, `title-${size}.png`)));
  }
  return linuxTitles.get(size);
}

const formatDb = (db) => (db === Infinity ? 'identical' : db.toFixed(1) + ' dB');

// Presses key until the picture is no longer from, looking for the change for the seconds given
// after each press: half a second where a screen takes no key at first (the intro card, for a
// second), longer elsewhere, as a press made again before a busy engine's screenshot shows the
// change would go on past the screen wanted.
async function pressUntilChanged(page, key, from, what, {lookSeconds = 0.5} = {}) {
  const deadline = Date.now() + 10000;
  for (;;) {
    await press(page, key);
    try {
      return await waitForChange(page, from, what, {seconds: lookSeconds});
    } catch (error) {
      if (Date.now() > deadline) throw error;
    }
  }
}

module.exports = {rgbOf, psnr, waitForPicture, waitForChange, waitForSettled, pressUntilChanged, linuxTitle, formatDb};
