#!/usr/bin/env node
// Key to picture in the web page, in one browser engine (chromium.js, firefox.js, webkit.js), at
// 1024x768: in play, Right and Left in turn at random moments, each held 100 ms, and for each the
// time from the keydown's time stamp to the worker's answer for the first frame that shows the ship
// moved (the worker answers once it has drawn a frame), and to that frame handed to the worker.
// The ship is found in each frame as the page hands it over, in the rows above the panel it
// stands on. Prints the figures as ./bench.sh gathers them, with the machine's load.
//   node tests/web/key_latency.js ENGINE SITE_DIR [PRESSES]
'use strict';

const os = require('os');
const {pause, press, waitUntil, startShows} = require('./page_actions.js');
const {serveFolder} = require('../../scripts/serve_web.js');

const [engineName, siteDir, pressesText] = process.argv.slice(2);
if (!siteDir || !['chromium', 'firefox', 'webkit'].includes(engineName)) {
  console.error('usage: key_latency.js chromium|firefox|webkit SITE_DIR [PRESSES]');
  process.exit(2);
}
const presses = Number(pressesText || 40);
const goals = {medianMs: 22, p95Ms: 34};

// Runs in the page before the game starts: every frame handed to the worker, with where its ship
// stands, every answer of the worker, and every key.
function watchShip() {
  const watched = {frames: [], answers: [], keys: []};
  window.keyLatency = watched;
  const frameWidth = 800;
  // The widest run of lit columns in the rows just above the panel (its top is row 574), which a
  // falling bullet never is.
  function shipLeft(frame) {
    const lit = new Uint8Array(frameWidth);
    for (let y = 560; y < 574; ++y) {
      for (let x = 0; x < frameWidth; ++x) if (frame[y * frameWidth + x] !== 0) lit[x] = 1;
    }
    let best = -1;
    let widest = 0;
    for (let x = 0; x < frameWidth;) {
      if (!lit[x]) { ++x; continue; }
      const start = x;
      while (x < frameWidth && lit[x]) ++x;
      if (x - start > widest) { widest = x - start; best = start; }
    }
    return best;
  }
  const postMessage = Worker.prototype.postMessage;
  const heard = new WeakSet();
  Worker.prototype.postMessage = function (message) {
    if (message && message.frame) {
      // Before it goes: the frame's buffer moves to the worker.
      watched.frames.push({sentAt: performance.now(), ship: shipLeft(message.frame)});
      if (!heard.has(this)) {
        heard.add(this);
        // The worker answers every frame, in order: drawn, or replaced by a newer one undrawn.
        this.addEventListener('message', (event) => {
          if (event.data && event.data.drawn) watched.answers.push(performance.now());
        });
      }
    }
    return postMessage.apply(this, arguments);
  };
  window.addEventListener('keydown', (event) => watched.keys.push(event.timeStamp), true);
}

// For each key, the first frame handed over after it whose ship stands elsewhere than before it.
function latencies(watched) {
  const toPicture = [];
  const toWorker = [];
  for (const keyAt of watched.keys) {
    const before = watched.frames.findLastIndex((frame) => frame.sentAt <= keyAt);
    if (before < 0) continue;
    const moved = watched.frames.findIndex((frame, i) => i > before && frame.ship !== watched.frames[before].ship);
    if (moved < 0 || moved >= watched.answers.length) continue;
    toPicture.push(watched.answers[moved] - keyAt);
    toWorker.push(watched.frames[moved].sentAt - keyAt);
  }
  return {toPicture, toWorker};
}

const sorted = (values) => [...values].sort((a, b) => a - b);
const median = (values) => {
  const v = sorted(values);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};
const percentile95 = (values) => sorted(values)[Math.ceil(0.95 * values.length) - 1];

async function main() {
  const engine = require(`./${engineName}.js`);
  const server = await serveFolder(siteDir, 0);
  const browser = await engine.launch({});
  try {
    const visitor = await browser.newVisitor();
    const page = await visitor.openPage(1024, 768);
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await startShows(page);
    await page.evaluate(watchShip);
    await page.click('#start-button');
    // Title, menu, intro card (which takes no key for a second), then play, where the ship shows.
    await waitUntil(page, () => window.keyLatency.frames.length > 0, 'the title');
    for (const wait of [500, 500, 1300]) {
      await pause(wait);
      await press(page, 'Enter');
    }
    await waitUntil(page, () => window.keyLatency.frames.slice(-1)[0].ship >= 0, 'the ship in play');
    const load = os.loadavg()[0];
    await page.evaluate(() => { window.keyLatency.keys.length = 0; });
    for (let i = 0; i < presses; ++i) {
      await pause(150 + Math.random() * 250);
      await press(page, i % 2 ? 'ArrowLeft' : 'ArrowRight');
    }
    await pause(200);
    const {toPicture, toWorker} = latencies(await page.evaluate(() => window.keyLatency));
    const loadText = `load average ${load.toFixed(1)} on ${os.cpus().length} cores`;
    console.log(`${engineName}: key to picture over ${toPicture.length} of ${presses} presses: median ` +
                `${median(toPicture).toFixed(1)} ms (goal <= ${goals.medianMs}), 95th percentile ` +
                `${percentile95(toPicture).toFixed(1)} ms (goal <= ${goals.p95Ms}); the frame handed to the worker after ` +
                `${median(toWorker).toFixed(1)} ms (median); ${loadText}`);
    const figure = (name, value, goal) => console.log(`figure\t${engineName}: ${name}\t${value.toFixed(1)}\tms\t${goal}`);
    figure('key to picture, median', median(toPicture), engineName === 'chromium' ? `<= ${goals.medianMs}` : '-');
    figure('key to picture, 95th percentile', percentile95(toPicture), engineName === 'chromium' ? `<= ${goals.p95Ms}` : '-');
    figure('key to the frame handed to the worker, median', median(toWorker), '-');
    if (toPicture.length < presses / 2) throw new Error(`only ${toPicture.length} of ${presses} presses moved the ship`);
  } finally {
    await browser.close().catch(() => {});
    server.close();
  }
}

main().catch((error) => {
  console.error(`key_latency ${engineName}: ${error.message}`);
  process.exit(1);
});
