#!/usr/bin/env node
// How soon a phone shows the game's title, and what the page costs before it: Chromium emulating a
// phone (390 x 844 CSS pixels, three device pixels to one, touch only) with its processor slowed
// four times, on a phone's networks (the DevTools protocol's emulated fast and slow 4G), a first
// visit with nothing of the page kept; Start tapped as soon as the page shows it, the title waited
// for by its picture (the Linux build's at the canvas's size). Then the same phone's second visit
// offline, from what the service worker kept. The figures: the title's time on each network and
// offline, the bytes that arrived before it (the service worker's included), the site's size
// with gzip, and on slow 4G how soon the menu's theme, made on the device, is heard after Go on is
// tapped a second after the title. Times swing with the machine's load and are only printed beside their goals; the bytes
// do not, and the run fails when they are over theirs, or the title never shows.
//   node tests/web/load_test.js SITE_DIR LINUX_BIN_DIR OUT_DIR
// Writes OUT_DIR/load-figures-chromium.txt; exits 1 naming what failed.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const engine = require('./chromium.js');
const {pause, waitUntil} = require('./page_actions.js');
const {checkRun} = require('./checks.js');
const {waitForPicture, linuxTitle, formatDb} = require('./pictures.js');

const [siteDir, linuxBinDir, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: load_test.js SITE_DIR LINUX_BIN_DIR OUT_DIR');
  process.exit(2);
}

const goals = {bytesBeforeTitle: 1.2e6, siteGzip: 1.5e6, offlineTitleMs: 1500, titleDb: 38, themeHeardMs: 1000};
const cpuSlowdown = 4;
// DevTools' phone networks, throughputs in bytes a second.
const networks = [
  {name: 'fast 4G', titleGoalMs: 3000, latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 1.5e6 / 8},
  {name: 'slow 4G', themeHeard: true, titleGoalMs: 8000, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8},
];
const offline = {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1};
const checks = checkRun('load_test chromium');
const {say, figure} = checks;

const machineLoad = () => `load average ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores`;
const seconds = (ms) => (ms / 1000).toFixed(2) + ' s';
const megabytes = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';

// The bytes every response brought, as the browser received them (headers and compressed bodies):
// those of the page's own requests, its workers' and its service worker's. A worker's are counted
// from before it runs: the page's driver lets it run only after the handlers here have asked.
function countBytes(page, session) {
  const counted = {bytes: 0};
  const countOn = (client) => {
    client.on('Network.loadingFinished', (event) => {
      counted.bytes += event.encodedDataLength;
    });
    return client.send('Network.enable');
  };
  countOn(session);
  page.puppeteer.on('workercreated', (worker) => countOn(worker.client).catch(() => {}));
  const context = page.puppeteer.browserContext();
  page.puppeteer.browser().on('targetcreated', async (target) => {
    if (target.type() !== 'service_worker' || target.browserContext() !== context) return;
    await countOn(await target.createCDPSession());
  });
  return counted;
}

// A phone with its processor slowed, on the network given.
async function slowPhone(visitor, network) {
  const page = await visitor.openPage(390, 844, {phone: true});
  const session = await page.devTools();
  const counted = countBytes(page, session);
  await session.send('Emulation.setCPUThrottlingRate', {rate: cpuSlowdown});
  await session.send('Network.emulateNetworkConditions', {offline: false, ...network});
  return {page, session, counted};
}

// A finger on an element of the page (Start, a touch control), held as long as a tap is.
async function tap(page, selector) {
  const box = await page.evaluate((chosen) => {
    const r = document.querySelector(chosen).getBoundingClientRect();
    return {x: r.left + r.width / 2, y: r.top + r.height / 2};
  }, selector);
  await page.fingers.start(1, box);
  await pause(100);
  await page.fingers.end(1);
}

// A second after the title, Go on leads to the menu, whose music is the theme the page makes on the
// device: the milliseconds from the tap to the theme heard in the mix the game hands the browser. A
// slowed phone's game may miss a tap, as a player's would: tapped again after a while, the time
// still counted from the first.
async function themeHeardAfterGoOn(page, what) {
  await pause(1000);
  const tappedAt = await page.evaluate(() => {
    window.quorvalenWatch.peak = 0;
    window.quorvalenWatch.loudSince = null;
    return performance.now();
  });
  for (let tries = 1; ; ++tries) {
    await tap(page, '#touch-controls .go-on');
    try {
      const heardAt = await waitUntil(page, () => window.quorvalenWatch.loudSince, `the menu's theme, ${what}`, {seconds: 10});
      return heardAt - tappedAt;
    } catch (error) {
      if (tries === 3) throw error;
    }
  }
}

// The canvas in a screenshot's device pixels, as a crop.
async function canvasCrop(page) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return [r.width, r.height, r.left, r.top].map((value) => Math.round(value * devicePixelRatio));
  });
  return {width: box[0], height: box[1], crop: `${box[0]}x${box[1]}+${box[2]}+${box[3]}`};
}

// Goes to url (or reloads), taps Start as soon as the page shows it, and waits for the game's first
// frame, which is its title, and for the title's picture. Resolves to the milliseconds from the
// navigation's start to that frame showing, the bytes the browser counted by then, and those the
// server sent (bodies only).
async function titleTime(page, counted, server, goThere, what) {
  const serverBefore = server.bodyBytes;
  await goThere();
  await tap(page, '#start-button');
  const shownAt = await waitUntil(page, () => window.quorvalenWatch.firstShownAt, `the first frame, ${what}`, {seconds: 120});
  const bytes = counted.bytes;
  const served = server.bodyBytes - serverBefore;
  const canvas = await canvasCrop(page);
  const expected = linuxTitle(linuxBinDir, path.join(outDir, 'linux'), canvas.width, canvas.height);
  const db = await waitForPicture(page, expected, `the title, ${what}`, {minimumDb: goals.titleDb, crop: canvas.crop});
  say(`${what}: the first frame is the title (${formatDb(db)} against the Linux build's at ${canvas.width}x${canvas.height})`);
  return {ms: shownAt, bytes, served};
}

// A first visit on each network, each a visitor of its own with nothing kept; the first network's
// visitor comes back offline once the service worker has kept the page.
async function firstVisits(browser, server, url) {
  let comeBack = null;
  for (const network of networks) {
    const visitor = await browser.newVisitor();
    const {page, session, counted} = await slowPhone(visitor, network);
    const what = `a first visit on ${network.name}`;
    const title = await titleTime(page, counted, server, () => page.goto(url), what);
    figure(`title ${seconds(title.ms)} after the address was opened, ${what}, processor slowed ${cpuSlowdown}x ` +
           `(goal <= ${seconds(network.titleGoalMs)}; ${machineLoad()})`, true);
    const most = Math.max(title.bytes, title.served);
    figure(`${megabytes(title.bytes)} arrived before the title (the server sent ${megabytes(title.served)} of bodies), ${what} ` +
           `(goal <= ${megabytes(goals.bytesBeforeTitle)})`, most <= goals.bytesBeforeTitle);
    if (network.themeHeard) {
      const heardMs = await themeHeardAfterGoOn(page, what);
      figure(`the menu's theme heard ${seconds(heardMs)} after Go on, tapped a second after the title, ${what}, ` +
             `processor slowed ${cpuSlowdown}x (goal <= ${seconds(goals.themeHeardMs)}; ${machineLoad()})`, true);
    }
    if (comeBack) await visitor.close();
    else comeBack = {visitor, page, session, counted};
  }
  return comeBack;
}

// The second visit, offline: what the service worker kept, and nothing from the network.
async function offlineVisit({visitor, page, session, counted}, server) {
  await waitUntil(page, async () => !!(await navigator.serviceWorker.getRegistration())?.active,
                  'the service worker keeping the page', {seconds: 60});
  await session.send('Network.emulateNetworkConditions', offline);
  const title = await titleTime(page, counted, server, () => page.reload(), 'a second visit offline');
  figure(`title ${seconds(title.ms)} after the address was opened, a second visit offline from the service worker's copy ` +
         `(the server sent ${megabytes(title.served)}), processor slowed ${cpuSlowdown}x ` +
         `(goal <= ${seconds(goals.offlineTitleMs)}; ${machineLoad()})`, true);
  await visitor.close();
}

// Every file of the site as gzip -9 makes it, which is what a host that compresses ahead sends.
function siteGzipBytes() {
  let total = 0;
  for (const file of fs.readdirSync(siteDir)) total += zlib.gzipSync(fs.readFileSync(path.join(siteDir, file)), {level: 9}).length;
  return total;
}

checks.run({siteDir, outDir, figuresFile: 'load-figures-chromium.txt', engine, phone: true}, async ({browser, server, url}) => {
  const site = siteGzipBytes();
  figure(`the site ${megabytes(site)} with gzip -9, every file (goal <= ${megabytes(goals.siteGzip)})`, site <= goals.siteGzip);
  await offlineVisit(await firstVisits(browser, server, url), server);
});
