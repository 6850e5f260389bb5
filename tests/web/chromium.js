// Debian's Chromium, headless, driven through puppeteer-core, and what the tests watch in a page.
// Every call to the browser has a time limit (protocolTimeout), so a page that stops yielding fails
// a test instead of hanging it.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const protocolTimeout = 30000;
// A graphics processor drawn by the processor (SwiftShader), for WebGL and for putting the page
// together, as a phone's graphics processor does both; asked for by name, for Chromium no longer
// falls back to it by itself.
const flags = ['--headless', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic',
               '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// A browser with a fresh profile of its own, removed when it closes.
async function launchChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvalen-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: [...flags, '--user-data-dir=' + profile],
    timeout: protocolTimeout,
    protocolTimeout,
  });
  // Once the browser's own process has ended; its helpers may still be finishing their writes.
  browser.process().once('exit', function () {
    fs.rmSync(profile, {recursive: true, force: true, maxRetries: 10});
  });
  return browser;
}

// What the page does, seen from inside it before any of its own scripts run: when its Start button
// showed, every frame the game put on its canvas (drawn by the processor, or handed to the worker
// that draws it with WebGL) and when the first of them showed, the keys down as the game hears
// them, every audio context and the loudest sample of the mix since the last reset, and a game
// controller the test holds.
function watchPage() {
  const watched = {startShownAt: null, frames: [], firstShownAt: null, keysDown: new Set(), contexts: [], peak: 0};
  window.quorvalenWatch = watched;
  document.addEventListener('DOMContentLoaded', function () {
    watched.startShownAt = performance.now();
  });
  // A frame put on the canvas shows at the browser's next picture; one handed to the worker, once the
  // worker has drawn it and handed its buffer back.
  const putImageData = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function () {
    watched.frames.push(performance.now());
    watched.firstShownAt = watched.firstShownAt || performance.now();
    return putImageData.apply(this, arguments);
  };
  const postMessage = Worker.prototype.postMessage;
  const drawingWorkers = new WeakSet();
  Worker.prototype.postMessage = function (message) {
    if (message && message.frame) {
      watched.frames.push(performance.now());
      if (!drawingWorkers.has(this)) {
        drawingWorkers.add(this);
        this.addEventListener('message', function (event) {
          if (event.data && event.data.drawn) watched.firstShownAt = watched.firstShownAt || performance.now();
        });
      }
    }
    return postMessage.apply(this, arguments);
  };
  // Where the game listens, after the page's own listeners have kept what is the page's.
  window.addEventListener('keydown', (event) => watched.keysDown.add(event.code));
  window.addEventListener('keyup', (event) => watched.keysDown.delete(event.code));
  // The mix as it leaves the game: measured after the game's own handler has filled the buffer.
  const createScriptProcessor = AudioContext.prototype.createScriptProcessor;
  const handler = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess');
  function measure(event) {
    for (let channel = 0; channel < event.outputBuffer.numberOfChannels; ++channel) {
      for (const sample of event.outputBuffer.getChannelData(channel)) watched.peak = Math.max(watched.peak, Math.abs(sample));
    }
  }
  AudioContext.prototype.createScriptProcessor = function () {
    watched.contexts.push(this);
    const node = createScriptProcessor.apply(this, arguments);
    Object.defineProperty(node, 'onaudioprocess', {
      get() {
        return handler.get.call(node);
      },
      set(callback) {
        handler.set.call(node, callback);
        node.addEventListener('audioprocess', measure);
      },
    });
    return node;
  };
  // A standard-mapping controller, connected from the start; the browser reports a change by its
  // timestamp.
  const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
  const pad = {id: 'Quorvalen test pad', index: 0, connected: true, mapping: 'standard', timestamp: 1,
               axes: [0, 0, 0, 0], buttons};
  navigator.getGamepads = () => [pad, null, null, null];
  watched.setPadButton = function (button, down) {
    buttons[button] = {pressed: down, touched: down, value: down ? 1 : 0};
    pad.timestamp = performance.now();
  };
}

// A new page of the browser (or of one of its contexts) at the size given, watched from its first
// script on; a phone's (three device pixels to a CSS pixel, touch only) with phone set.
async function openPage(browser, width, height, {phone = false} = {}) {
  const page = await browser.newPage();
  page.setDefaultTimeout(protocolTimeout);
  await page.setViewport(phone ? {width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true} : {width, height});
  await page.evaluateOnNewDocument(watchPage);
  const console = [];
  page.on('console', (message) => console.push(message.text()));
  page.on('pageerror', (error) => console.push('page error: ' + error.message));
  page.consoleLines = console;
  return page;
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Presses a key as a player does, held for 100 ms: a game that polls its keys sees it.
async function press(page, key) {
  await page.keyboard.down(key);
  await pause(100);
  await page.keyboard.up(key);
}

// Presses a button of the test's controller for 100 ms (9 is Start on a standard mapping).
async function pressPad(page, button) {
  await page.evaluate((b) => window.quorvalenWatch.setPadButton(b, true), button);
  await pause(100);
  await page.evaluate((b) => window.quorvalenWatch.setPadButton(b, false), button);
}

// Over seconds of play: the frames the game put on its canvas per second of the page's clock, and
// the share of the page's main thread its tasks took (the DevTools protocol's task duration), twice:
// in the thread's processor time, which is what the page costs a device, and in the wall clock's,
// which also counts the time a task waited for a processor that other programs held.
async function measurePlay(page, seconds) {
  const threadTime = await page.createCDPSession();
  await threadTime.send('Performance.enable', {timeDomain: 'threadTicks'});
  const metricsOf = async (session) => Object.fromEntries((await session.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const look = async () => ({
    wall: await page.metrics(),
    thread: await metricsOf(threadTime),
    ...(await page.evaluate(() => ({at: performance.now(), frames: window.quorvalenWatch.frames.length}))),
  });
  const before = await look();
  await pause(seconds * 1000);
  const after = await look();
  await threadTime.detach();
  const share = (clock) => (after[clock].TaskDuration - before[clock].TaskDuration) / (after[clock].Timestamp - before[clock].Timestamp);
  return {
    framesPerSecond: (after.frames - before.frames) / ((after.at - before.at) / 1000),
    mainThread: share('thread'),
    mainThreadWall: share('wall'),
  };
}

// The main thread's share of a measured play as a figure says it: processor time, the wall clock's beside.
const mainThreadShare = (play) => `${(100 * play.mainThread).toFixed(1)}% (${(100 * play.mainThreadWall).toFixed(1)}% of the wall clock)`;

// The keys down as the game hears them.
const keysDown = (page) => page.evaluate(() => Array.from(window.quorvalenWatch.keysDown).sort());

// The best score as the game keeps it: hiscr.dat, read through the page's own file system, which a
// reload fills from the browser's storage before the game starts; null where there is none.
function storedHighScore(page) {
  return page.evaluate(() => {
    try {
      return Array.from(window.Module.FS.readFile('/quorvalen/hiscr.dat'));
    } catch (missing) {
      return null;
    }
  });
}

module.exports = {launchChromium, openPage, press, pressPad, pause, measurePlay, mainThreadShare, keysDown, storedHighScore};
