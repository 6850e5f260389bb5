// Debian's Chromium, headless, driven through puppeteer-core over the DevTools protocol, which also
// tells how long the page's main thread has worked.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {protocolTimeout, visitorsOf} = require('./puppeteer_page.js');

// A graphics processor drawn by the processor (SwiftShader), for WebGL and for putting the page
// together, as a phone's graphics processor does both; asked for by name, for Chromium no longer
// falls back to it by itself.
const flags = ['--headless', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic',
               '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// Fingers on the screen through the DevTools protocol, whose every touch event lists the points
// still down.
function devToolsFingers(page) {
  const down = new Map();
  const send = async (type) => {
    await (await page.devTools()).send('Input.dispatchTouchEvent', {type, touchPoints: Array.from(down.values())});
  };
  return {
    start(id, point) {
      down.set(id, {id, ...point});
      return send('touchStart');
    },
    move(id, point) {
      down.set(id, {id, ...point});
      return send('touchMove');
    },
    end(id) {
      down.delete(id);
      return send('touchEnd');
    },
    cancel() {
      down.clear();
      return send('touchCancel');
    },
  };
}

// What the DevTools protocol adds: the seconds the page's main thread has worked (its task
// duration, in the thread's processor time on a session of the test's own, and in the wall clock's
// on puppeteer's), touches, and the protocol itself for what only it can do (pinch, safe areas, install).
function withDevTools(page) {
  let session = null;
  const open = async () => {
    const opened = await page.puppeteer.target().createCDPSession();
    await opened.send('Performance.enable', {timeDomain: 'threadTicks'});
    return opened;
  };
  page.devTools = () => (session = session || open());
  page.mainThreadBusy = async () => {
    const {metrics} = await (await page.devTools()).send('Performance.getMetrics');
    return {processor: metrics.find((m) => m.name === 'TaskDuration').value, wall: (await page.puppeteer.metrics()).TaskDuration};
  };
  page.fingers = devToolsFingers(page);
  return page;
}

// A browser with a fresh profile of its own, removed when it closes.
async function launch() {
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
  return visitorsOf(browser, (key) => key, withDevTools);
}

module.exports = {name: 'chromium', launch};
