// Debian's Firefox (ESR), driven through puppeteer-core over WebDriver BiDi, in a window on the X
// display the test runs under (Xvfb): headless, it has no WebGL where the machine has no graphics
// processor, and would play on the processor path, which no player's Firefox does.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {protocolTimeout, visitorsOf} = require('./puppeteer_page.js');

// Puppeteer sends its Enter as WebDriver's Enter key, which Firefox takes for the keypad's
// (NumpadEnter); a player's Enter is WebDriver's Return. Space it does not know by that name.
const webDriverKeys = {Enter: '\uE006', Space: '\uE00D'};
const keyName = (key) => webDriverKeys[key] || key;

// Fingers on the screen through WebDriver BiDi's touch actions, a pointer each. BiDi has no
// touch cancel.
function bidiFingers(page) {
  const down = new Map();
  return {
    async start(id, {x, y}) {
      down.set(id, await page.touchscreen.touchStart(x, y));
    },
    move: (id, {x, y}) => down.get(id).move(x, y),
    async end(id) {
      await down.get(id).end();
      down.delete(id);
    },
    cancel: null,
  };
}
function withFingers(page) {
  page.fingers = bidiFingers(page.puppeteer);
  return page;
}

// Firefox's driver emulates no phone's pointer; the browser's own settings say its one pointer is
// a finger: coarse, and it does not hover.
const phonePointer = {'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1};

// A browser with a fresh profile of its own, removed when it closes; a phone's pointer where asked.
// Firefox starts slowly on a busy machine (a minute at a load of 15 on two cores).
async function launch({phone = false} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvalen-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: '/usr/bin/firefox-esr',
    headless: false,
    userDataDir: profile,
    extraPrefsFirefox: phone ? phonePointer : {},
    timeout: 4 * protocolTimeout,
    protocolTimeout,
  });
  browser.process().once('exit', function () {
    fs.rmSync(profile, {recursive: true, force: true, maxRetries: 10});
  });
  return visitorsOf(browser, keyName, withFingers);
}

module.exports = {name: 'firefox', launch};
