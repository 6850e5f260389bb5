// Debian's Firefox (ESR), headless, driven through puppeteer-core over WebDriver BiDi.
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

// A browser with a fresh profile of its own, removed when it closes. Firefox starts slowly on a busy
// machine (a minute at a load of 15 on two cores).
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvalen-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: '/usr/bin/firefox-esr',
    headless: true,
    userDataDir: profile,
    timeout: 4 * protocolTimeout,
    protocolTimeout,
  });
  browser.process().once('exit', function () {
    fs.rmSync(profile, {recursive: true, force: true, maxRetries: 10});
  });
  return visitorsOf(browser, keyName);
}

module.exports = {name: 'firefox', launch};
