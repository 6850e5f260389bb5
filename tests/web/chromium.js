// Debian's Chromium, headless, driven through puppeteer-core, and what the tests watch in a page.
// Every call to the browser has a time limit (protocolTimeout), so a page that stops yielding fails
// a test instead of hanging it.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const protocolTimeout = 30000;
const flags = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync'];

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
// showed, every frame the game put on its canvas, every audio context and the loudest sample of the
// mix since the last reset, and a game controller the test holds.
function watchPage() {
  const watched = {startShownAt: null, frames: [], contexts: [], peak: 0};
  window.quorvalenWatch = watched;
  document.addEventListener('DOMContentLoaded', function () {
    watched.startShownAt = performance.now();
  });
  const putImageData = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function () {
    watched.frames.push(performance.now());
    return putImageData.apply(this, arguments);
  };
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

// A new page of the browser at the size given, watched from its first script on.
async function openPage(browser, width, height) {
  const page = await browser.newPage();
  page.setDefaultTimeout(protocolTimeout);
  await page.setViewport({width, height});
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

module.exports = {launchChromium, openPage, press, pressPad, pause};
