#!/usr/bin/env node
// The page's releases, its storage and its sound in the background, in Chromium (headless, whose
// DevTools protocol shows the bytes of every file a page gets), the page served from 127.0.0.1 as a
// static host serves it, on one port throughout (one origin, whose storage every release shares):
// - an update: a player with release N kept opens the page once N+1 is on the host; N plays whole
//   from what its service worker kept, and so does a second tab, while N+1 installs whole beside it;
//   once every page of N has closed, the next open plays N+1 whole and N's files are gone; every
//   file a page got is held against one release's digests;
// - the network lost in the middle of an update (the host fails one file; the connection drops in
//   the middle of a file and the host stops answering): N is kept whole, nothing of N+1 is kept, N
//   plays after a reload offline, and the update installs once the host answers again;
// - a kept file spoiled on the device is fetched again and kept anew, and the page plays; offline,
//   where it cannot be fetched, the page says it did not load and never gets the spoiled bytes;
// - the best score saved under N is read back by N+1, and the game keeps it;
// - persistent storage is asked for once a game has ended, not before; a grant makes the storage
//   persistent, a refusal or a failing browser changes nothing the player sees;
// - silent while hidden: another tab in front suspends the game's audio context, no sample is
//   played and its clock stands still, and the sound comes back when the page shows again.
// Release N is the build's site. N+1 is a copy of it with its version one on where a release shows
// it (index.html's version line and the release name of its service worker), its service worker
// written anew by the build's own script (packaging/web/service_worker.cmake): two releases of one
// build process, without building the page twice. Their other files are the same bytes, so a mix
// would show in index.html and the worker; every file is held against the one release all must match.
//   node tests/web/update_test.js SITE_DIR HIGH_SCORE_FILE_TOOL OUT_DIR
// Prints one line per step and per figure; exits 1 naming what failed.
'use strict';

const {execFileSync} = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {pause, waitUntil, startShows, firstFrameMs, storedHighScore} = require('./page_actions.js');
const {waitForSettled, pressUntilChanged} = require('./pictures.js');
const {expect, checkRun} = require('./checks.js');
const {serveFolder} = require('../../scripts/serve_web.js');
const engine = require('./chromium.js');

const [siteDir, highScoreTool, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: update_test.js SITE_DIR HIGH_SCORE_FILE_TOOL OUT_DIR');
  process.exit(2);
}
const packaging = path.join(__dirname, '..', '..', 'packaging', 'web');
// The files every page of the game gets; a browser asks for the icons and the manifest as it sees fit.
const filesOfEveryPage = ['index.html', 'page_layout.js', 'touch_controls.js', 'theme_making.js', 'quorvalen_page.js',
                          'quorvalen_page.css', 'data_package_worker.js', 'quorvalen.js', 'quorvalen.wasm', 'quorvalen.data',
                          'quorvalen_theme.js', 'quorvalen_theme.wasm'];
const hiddenSeconds = 2;
const firstFrameGoalMs = 3000;
const checks = checkRun('update_test chromium');
const {say, figure} = checks;

// The machine's load beside a figure of time.
const machineLoad = () => `load average ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores`;
const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// A release as its service worker names it: its folder, version, cache and each file's digest.
function releaseIn(folder) {
  const worker = fs.readFileSync(path.join(folder, 'service_worker.js'), 'utf8');
  const digests = Object.fromEntries(Array.from(worker.matchAll(/'([^']+)': '([0-9a-f]{64})'/g), (m) => [m[1], m[2]]));
  const cacheName = /const cacheName = '([^']+)'/.exec(worker)[1];
  const version = /Quorvalen (\d+\.\d+\.\d+), under/.exec(fs.readFileSync(path.join(folder, 'index.html'), 'utf8'))[1];
  for (const [file, digest] of Object.entries(digests)) {
    expect(sha256(fs.readFileSync(path.join(folder, file))) === digest, `${folder}/${file} is not the file its service worker names`);
  }
  return {folder, version, cacheName, digests, workerDigest: sha256(worker)};
}

// Release N+1, made from release N in folder.
function nextRelease(release, folder) {
  fs.mkdirSync(folder, {recursive: true});
  const files = Object.keys(release.digests);
  for (const file of files) fs.copyFileSync(path.join(release.folder, file), path.join(folder, file));
  const version = release.version.replace(/\d+$/, (patch) => String(Number(patch) + 1));
  const index = path.join(folder, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace(`Quorvalen ${release.version},`, `Quorvalen ${version},`));
  execFileSync('cmake', [`-DSITE_DIR=${folder}`, `-DFILES=${files.join(';')}`, `-DVERSION=${version}`,
                         `-DTEMPLATE=${path.join(packaging, 'service_worker.js.in')}`, `-DOUTPUT=${path.join(folder, 'service_worker.js')}`,
                         '-P', path.join(packaging, 'service_worker.cmake')], {timeout: 60000});
  const next = releaseIn(folder);
  expect(next.version === version && next.cacheName !== release.cacheName && next.digests['index.html'] !== release.digests['index.html'],
         `release ${version} is not a new release of ${release.version}`);
  return next;
}

// The host: serves the release last published into its folder, on one port for the whole test.
// A fault (request, response) may answer a request in its own way, and returns true when it has.
async function startHost() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvalen-host-'));
  let server = null;
  let port = 0;
  let fault = null;
  const listen = async () => {
    server = await serveFolder(folder, port);
    port = server.address().port;
    const [serve] = server.listeners('request');
    server.removeAllListeners('request');
    server.on('request', (request, response) => (fault && fault(request, response)) || serve(request, response));
  };
  await listen();
  return {
    folder,
    url: () => `http://127.0.0.1:${port}/`,
    bodyBytes: () => server.bodyBytes,
    publish(release) {
      for (const file of [...Object.keys(release.digests), 'service_worker.js']) {
        fs.copyFileSync(path.join(release.folder, file), path.join(folder, file));
      }
    },
    setFault(newFault) {
      fault = newFault;
    },
    // The host stops answering: open connections cut, new ones refused, until it starts again.
    stop() {
      server.closeAllConnections();
      return new Promise((resolve) => server.close(resolve));
    },
    start: () => (server.listening ? Promise.resolve() : listen()),
    async close() {
      await this.stop();
      fs.rmSync(folder, {recursive: true, force: true});
    },
  };
}

// The file of the site a response or request is for, or null for anything else.
function fileOf(address, url) {
  if (!address.startsWith(url)) return null;
  const file = new URL(address).pathname.slice(new URL(url).pathname.length);
  return file === '' ? 'index.html' : file;
}

// Every file of the site a page gets from here on, its workers' included (the data package and the
// theme's maker arrive through them), with the SHA-256 of the bytes it got and whether its service
// worker answered, as the DevTools protocol sees them arrive (with room for the whole data package,
// which the protocol's default buffers drop); and the files whose requests failed. A worker's
// requests are watched from before it runs: the page's driver lets it run only after the handlers
// here have asked. Resolves to got(), which resolves to them once every body has been read.
async function watchFiles(page, url) {
  const files = new Map();
  const failed = new Set();
  const reading = [];
  const watchOn = (client) => {
    const responses = new Map();
    client.on('Network.responseReceived', ({requestId, response}) => {
      const file = fileOf(response.url, url);
      if (file !== null) responses.set(requestId, {file, fromWorker: response.fromServiceWorker});
    });
    client.on('Network.loadingFinished', ({requestId}) => {
      const response = responses.get(requestId);
      if (!response) return;
      reading.push(client.send('Network.getResponseBody', {requestId}).then(
        ({body, base64Encoded}) => files.set(response.file, {digest: sha256(Buffer.from(body, base64Encoded ? 'base64' : 'utf8')),
                                                            fromWorker: response.fromWorker}),
        (error) => files.set(response.file, {error: error.message})));
    });
    client.on('Network.loadingFailed', ({requestId}) => {
      const response = responses.get(requestId);
      if (response) failed.add(response.file);
    });
    client.on('Network.requestWillBeSent', ({requestId, request}) => {
      const file = fileOf(request.url, url);
      if (file !== null && !responses.has(requestId)) responses.set(requestId, {file, fromWorker: false});
    });
    return client.send('Network.enable', {maxTotalBufferSize: 200e6, maxResourceBufferSize: 100e6});
  };
  await watchOn(await page.devTools());
  page.puppeteer.on('workercreated', (worker) => watchOn(worker.client).catch(() => {}));
  return async () => {
    await Promise.all(reading);
    return {files, failed};
  };
}

// Every file the opened page got is release's own, and came from its service worker where kept is
// asked (the worker's own script, where the page's watch sees it, from the network); the page shows
// release's version. Resolves to the number of files.
async function gotWhole({page, got}, release, {kept = true} = {}) {
  const {files} = await got();
  for (const file of filesOfEveryPage) expect(files.has(file), `the page never got ${file}`);
  for (const [file, arrived] of files) {
    const isWorker = file === 'service_worker.js';
    expect(!arrived.error, `${file}: its bytes cannot be read: ${arrived.error}`);
    expect(isWorker || file in release.digests, `the page got ${file}, which release ${release.version} does not keep`);
    expect(arrived.digest === (isWorker ? release.workerDigest : release.digests[file]),
           `the page got ${file} of another release than ${release.version}`);
    if (kept && !isWorker) expect(arrived.fromWorker, `${file} came from the network, not from the files kept for release ${release.version}`);
  }
  const shown = await page.evaluate(() => document.querySelector('.version').textContent);
  expect(shown.includes(`Quorvalen ${release.version},`), `the page shows "${shown}", not release ${release.version}`);
  return files.size;
}

// A page of the visitor opened from the host, its files watched from the start. Offline, the host
// stops answering (the service worker's own fetches go past the page's network) and the page's
// network is off; it is on again, and the host answering, when the page closes.
async function openWatched(visitor, host, {offline = false} = {}) {
  const page = await visitor.openPage(1024, 768);
  const got = await watchFiles(page, host.url());
  if (offline) {
    await host.stop();
    await page.puppeteer.setOfflineMode(true);
  }
  await page.goto(host.url());
  if (offline) {
    const close = page.close;
    page.close = async () => {
      await close();
      await host.start();
    };
  }
  return {page, got};
}

// The game starts and draws.
async function plays(page) {
  await startShows(page);
  await page.click('#start-button');
  await waitUntil(page, () => window.quorvalenWatch.frames.length > 0, 'the first frame after Start');
}

// Each file a cache of the origin holds, with the SHA-256 of its bytes; null where there is no such
// cache.
const keptDigests = (page, cacheName) => page.evaluate(async (name) => {
  if (!(await caches.has(name))) return null;
  const cache = await caches.open(name);
  const hex = (bytes) => Array.from(new Uint8Array(bytes), (byte) => byte.toString(16).padStart(2, '0')).join('');
  const digests = {};
  for (const request of await cache.keys()) {
    const bytes = await (await cache.match(request)).arrayBuffer();
    digests[new URL(request.url).pathname.slice(1)] = hex(await crypto.subtle.digest('SHA-256', bytes));
  }
  return digests;
}, cacheName);
const cacheNames = (page) => page.evaluate(async () => (await caches.keys()).filter((name) => name.startsWith('quorvalen-')).sort());

async function keptWhole(page, release) {
  const digests = await keptDigests(page, release.cacheName);
  expect(digests !== null, `nothing is kept of release ${release.version}`);
  const wrong = Object.keys(release.digests).filter((file) => digests[file] !== release.digests[file]);
  expect(wrong.length === 0 && Object.keys(digests).length === Object.keys(release.digests).length,
         `release ${release.version} is not kept whole: ${wrong.join(', ') || 'files of no release'}`);
}

// The service worker's registration as the page sees it: which workers are there.
const workers = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  return registration ? {installing: !!registration.installing, waiting: !!registration.waiting, active: !!registration.active} : null;
});
const waitForWorkers = (page, wanted, what, seconds = 60) =>
  waitUntil(page, async (wanted) => {
    const registration = await navigator.serviceWorker.getRegistration();
    return !!registration && Object.entries(wanted).every(([state, present]) => !!registration[state] === present);
  }, what, {seconds}, wanted);

// A first visit, which keeps release N once the game has loaded; resolves once the worker is active.
async function firstVisit(visitor, host, release) {
  const {page, got} = await openWatched(visitor, host);
  await startShows(page);
  await waitForWorkers(page, {active: true, installing: false}, 'the service worker keeping the page');
  await keptWhole(page, release);
  await gotWhole({page, got}, release, {kept: false});
  return page;
}

// The score the game keeps for score, in the Linux build's bytes.
function scoreFile(score) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvalen-score-'));
  try {
    execFileSync(highScoreTool, ['write', folder, String(score)], {timeout: 10000});
    return Array.from(fs.readFileSync(path.join(folder, 'hiscr.dat')));
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
}
// Saved where the game saves it (the file its folder's link names), then written to IndexedDB.
const saveScore = (page, bytes) => page.evaluate((bytes) => new Promise((resolve, reject) => {
  window.Module.FS.writeFile('/scores/hiscr.dat', new Uint8Array(bytes));
  window.Module.FS.syncfs(false, (error) => (error ? reject(new Error('IndexedDB refused the score')) : resolve(true)));
}), bytes);

const reportedFaults = async (page) =>
  (await page.evaluate(() => window.quorvalenWatch.lines)).filter((line) => /page error|quorvalen:/.test(line));

// A returning player's page, every file from the kept release and checked, nothing else at work (no
// update installing, the test reading no file): the worker's answer of the game's code, the largest
// file the page asks for itself (the data package comes through a worker of the page's), from the
// page's request to its first byte (the worker reads the kept file whole and checks it before it
// answers) and to its last, the digest of as many bytes in the page alone, and the first frame.
async function returningFigures(visitor, host) {
  const page = await visitor.openPage(1024, 768);
  await page.goto(host.url());
  await plays(page);
  await waitUntil(page, () => window.quorvalenWatch.firstShownAt !== null, 'the first frame shown');
  const firstFrame = await firstFrameMs(page);
  const {firstByteMs, lastByteMs, bytes, digestMs} = await page.evaluate(async () => {
    const entry = performance.getEntriesByName(new URL('quorvalen.wasm', location.href).href)[0];
    const bytes = entry.decodedBodySize;
    const started = performance.now();
    await crypto.subtle.digest('SHA-256', new Uint8Array(bytes));
    return {firstByteMs: entry.responseStart - entry.startTime, lastByteMs: entry.responseEnd - entry.startTime, bytes,
            digestMs: performance.now() - started};
  });
  figure(`the worker answers quorvalen.wasm (${(bytes / 1e6).toFixed(1)} MB), its digest checked: first byte ${firstByteMs.toFixed(0)} ms, ` +
         `last ${lastByteMs.toFixed(0)} ms after the request; its SHA-256 alone takes ${digestMs.toFixed(0)} ms (${machineLoad()})`, true);
  // Beside a first visit's goal (page_test.js), which this machine's load alone can put it past.
  figure(`first frame of a returning player ${(firstFrame / 1000).toFixed(2)} s after the Start button showed and was pressed ` +
         `(a first visit's goal <= ${firstFrameGoalMs / 1000} s; ${machineLoad()})`, true);
  await page.close();
}

// Release N kept, N+1 on the host: N plays whole in every page of it, N+1 installs whole beside it,
// and once N's pages have closed the next open plays N+1 whole, with N's score.
async function update(browser, host, releases) {
  const [n, next] = releases;
  const visitor = await browser.newVisitor();
  host.publish(n);
  const first = await firstVisit(visitor, host, n);
  const score = scoreFile(4321);
  await saveScore(first, score);
  await first.close();
  say(`a first visit keeps release ${n.version} whole (${n.cacheName}); a score of 4321 saved`);

  host.publish(next);
  const bytesBefore = host.bodyBytes();
  const older = await openWatched(visitor, host);
  await plays(older.page);
  await waitForWorkers(older.page, {active: true, waiting: true, installing: false}, `release ${next.version} installed beside ${n.version}`);
  const files = await gotWhole(older, n);
  await keptWhole(older.page, next);
  await keptWhole(older.page, n);
  const secondTab = await openWatched(visitor, host);
  await plays(secondTab.page);
  await gotWhole(secondTab, n);
  say(`with ${next.version} on the host, ${n.version} plays whole from its kept files (${files} files, in two tabs), ` +
      `while ${next.version} installs whole beside it`);
  figure(`an update to ${next.version} fetched ${((host.bodyBytes() - bytesBefore) / 1e6).toFixed(2)} MB with gzip`, true);
  await secondTab.page.close();
  await older.page.close();

  const newer = await openWatched(visitor, host);
  await startShows(newer.page);
  expect(JSON.stringify(await storedHighScore(newer.page)) === JSON.stringify(score), `release ${next.version} lost the score saved under ${n.version}`);
  // The game reads the score before it shows its first frame, and would set it back to 1 were it not its own.
  await plays(newer.page);
  expect(JSON.stringify(await storedHighScore(newer.page)) === JSON.stringify(score), 'the game did not keep the score of the release before');
  await gotWhole(newer, next);
  await waitUntil(newer.page, async (name) => JSON.stringify(
    (await caches.keys()).filter((kept) => kept.startsWith('quorvalen-'))) === JSON.stringify([name]),
  `release ${n.version}'s files forgotten`, {seconds: 10}, next.cacheName);
  expect((await reportedFaults(newer.page)).length === 0, 'the page reported: ' + (await reportedFaults(newer.page)).join(' | '));
  say(`once ${n.version}'s pages have closed, the next open plays ${next.version} whole, ${n.version}'s files are gone, ` +
      'and the score saved under the release before is there and kept by the game');
  await newer.page.close();
  await returningFigures(visitor, host);
  return visitor;
}

// The network lost in the middle of an update: each case starts from release N kept, N+1 on a host
// that then fails.
const networkFaults = [
  {what: 'the host fails one file', fault: (host, hit) => (request, response) => {
    if (!request.url.startsWith('/quorvalen.data')) return false;
    hit();
    response.writeHead(503, {'Content-Type': 'text/plain'});
    response.end('Service unavailable\n');
    return true;
  }},
  {what: 'the connection drops in the middle of a file and the host stops answering', fault: (host, hit) => (request, response) => {
    if (!request.url.startsWith('/quorvalen.data')) return false;
    const body = fs.readFileSync(path.join(host.folder, 'quorvalen.data'));
    response.writeHead(200, {'Content-Type': 'application/octet-stream', 'Content-Length': body.length});
    response.write(body.subarray(0, body.length >> 1), () => {
      response.destroy();
      host.stop().then(hit);
    });
    return true;
  }},
];

async function updateCutOff(browser, host, releases) {
  const [n, next] = releases;
  for (const {what, fault} of networkFaults) {
    const visitor = await browser.newVisitor();
    host.publish(n);
    await (await firstVisit(visitor, host, n)).close();

    host.publish(next);
    let hit;
    const faultHit = new Promise((resolve) => (hit = resolve));
    host.setFault(fault(host, hit));
    const during = await openWatched(visitor, host);
    await plays(during.page);
    await gotWhole(during, n);
    await faultHit;
    host.setFault(null);
    await waitForWorkers(during.page, {installing: false}, `the update ending, when ${what}`);
    expect(!(await workers(during.page)).waiting, `release ${next.version} installed though ${what}`);
    expect(JSON.stringify(await cacheNames(during.page)) === JSON.stringify([n.cacheName]),
           `${what}: the caches are ${(await cacheNames(during.page)).join(', ')}`);
    await keptWhole(during.page, n);
    await during.page.close();

    const offline = await openWatched(visitor, host, {offline: true});
    await plays(offline.page);
    await gotWhole(offline, n);
    await offline.page.close();
    say(`${what}: ${n.version} is kept whole, nothing of ${next.version} is kept, and ${n.version} plays offline`);

    await host.start();
    const again = await openWatched(visitor, host);
    await plays(again.page);
    await gotWhole(again, n);
    await waitForWorkers(again.page, {waiting: true, installing: false}, `release ${next.version} installed once the host answers again`);
    await keptWhole(again.page, next);
    say(`${what}: once the host answers again, ${next.version} installs whole`);
    await visitor.close();
  }
}

// A kept file spoiled on the device: its kept bytes changed in the middle.
const spoilings = [
  {file: 'index.html', online: true},
  {file: 'quorvalen.data', online: true},
  {file: 'quorvalen.data', online: false},
];
async function spoiledFiles(visitor, host, release) {
  // A page of the site, to reach its caches.
  const page = await visitor.openPage(1024, 768);
  await page.goto(host.url());
  await startShows(page);
  for (const {file, online} of spoilings) {
    const spoilt = await page.evaluate(async (name, file) => {
      const cache = await caches.open(name);
      const kept = await cache.match(file);
      const bytes = new Uint8Array(await kept.arrayBuffer());
      bytes[bytes.length >> 1] ^= 0xff;
      await cache.put(file, new Response(bytes, {headers: kept.headers}));
      return Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)), (b) => b.toString(16).padStart(2, '0')).join('');
    }, release.cacheName, file);
    expect((await keptDigests(page, release.cacheName))[file] === spoilt, `${file} could not be spoiled in the cache`);
    const opened = await openWatched(visitor, host, {offline: !online});
    if (online) {
      await plays(opened.page);
      await gotWhole(opened, release);
      await keptWhole(opened.page, release);
      say(`a spoiled kept ${file} is fetched again: the page gets release ${release.version} whole and plays, and keeps the file anew`);
    } else {
      const sentence = await waitUntil(opened.page, () => !document.getElementById('fault').hidden &&
                                       document.getElementById('fault-sentence').textContent, 'a sentence saying what went wrong');
      const {files, failed} = await opened.got();
      expect(failed.has(file) && !files.has(file), `offline, the page got the spoiled ${file}`);
      expect(sentence.includes('did not load'), `offline with a spoiled ${file}, the page says "${sentence}"`);
      expect(await opened.page.evaluate(() => window.quorvalenWatch.frames.length === 0), 'the game drew with a spoiled file');
      say(`offline, a spoiled kept ${file} is never played: the page says "${sentence}"`);
    }
    await opened.page.close();
  }
  const mended = await openWatched(visitor, host);
  await plays(mended.page);
  await gotWhole(mended, release);
  await keptWhole(mended.page, release);
  say('back online, the page mends what it could not fetch offline');
  await mended.page.close();
  await page.close();
}

// Start, then Escape held (a player giving up at once) through the title, the menu, play, the
// game-over and the final screen to the page's end.
async function gameToItsEnd(page) {
  await page.click('#start-button');
  await waitUntil(page, () => window.quorvalenWatch.frames.length > 0, 'the first frame after Start');
  await page.keyDown('Escape');
  await waitUntil(page, () => !document.getElementById('end').hidden, 'the page saying the game has ended', {seconds: 30});
  await page.keyUp('Escape');
}

// How the browser answers the page's asking for persistent storage: a player who accepts (the
// browser's permission granted as the page asks, as Firefox's prompt or Chromium's own judgement
// would), a browser that refuses, and one whose persist() fails.
const persistAnswers = [
  {what: 'a browser that grants persistent storage', answer: 'grants', persisted: true},
  {what: 'a browser that refuses it', answer: 'refuses', persisted: false},
  {what: "a browser whose persist() fails", answer: 'fails', persisted: false},
];
async function persistentStorage(browser, host) {
  for (const {what, answer, persisted} of persistAnswers) {
    const visitor = await browser.newVisitor();
    const page = await visitor.openPage(1024, 768);
    // The permission as the browser holds it, set through the browser's own session, whose
    // settings last while it is attached.
    const browserSession = await page.puppeteer.browser().target().createCDPSession();
    const permit = (setting) => browserSession.send('Browser.setPermission', {
      permission: {name: 'persistent-storage'}, setting, origin: host.url().slice(0, -1), browserContextId: page.puppeteer.browserContext().id});
    await permit('denied');
    await page.puppeteer.exposeFunction('quorvalenTestGrant', () => permit('granted'));
    // Counts the page's asking, and answers it as the case has it.
    await page.puppeteer.evaluateOnNewDocument((answer) => {
      const persist = StorageManager.prototype.persist;
      window.persistAsked = 0;
      StorageManager.prototype.persist = async function () {
        ++window.persistAsked;
        if (answer === 'fails') throw new TypeError('no storage shelf');
        if (answer === 'grants') await window.quorvalenTestGrant();
        return persist.call(this);
      };
    }, answer);
    await page.goto(host.url());
    await startShows(page);
    const askedEarly = await page.evaluate(() => window.persistAsked);
    await gameToItsEnd(page);
    // A grant shows in persisted(); a refusal, or a failing browser, in the page's line on the console.
    if (persisted) {
      await waitUntil(page, () => navigator.storage.persisted(), 'persistent storage after the grant', {seconds: 10});
    } else {
      await waitUntil(page, () => window.quorvalenWatch.lines.some((line) => line.startsWith('quorvalen page: the browser')),
                      'the page taking the answer', {seconds: 10});
      expect(!(await page.evaluate(() => navigator.storage.persisted())), `${what}: the storage is persistent`);
    }
    expect(askedEarly === 0, 'the page asked for persistent storage before any game had ended');
    expect((await page.evaluate(() => window.persistAsked)) === 1, 'the page did not ask exactly once');
    const shown = await page.evaluate(() => ({fault: !document.getElementById('fault').hidden, note: !document.getElementById('note').hidden}));
    expect(!shown.fault && !shown.note, `${what}: the page showed ${shown.fault ? 'a fault' : 'a note'}`);
    expect((await reportedFaults(page)).length === 0, `${what}: the page reported: ${(await reportedFaults(page)).join(' | ')}`);
    say(`${what}: asked once the game has ended, the storage ${persisted ? 'persistent' : 'best-effort'}, nothing shown`);
    await browserSession.detach();
    await visitor.close();
  }
}

// The page's sound as the tests hear it: each audio context's state and clock, and the loudest
// sample since the last look.
const soundNow = (page) => page.evaluate(() => {
  const watched = window.quorvalenWatch;
  const now = {states: watched.contexts.map((context) => context.state), clocks: watched.contexts.map((context) => context.currentTime),
               peak: watched.peak, visibility: document.visibilityState};
  watched.peak = 0;
  return now;
});

// Another tab in front hides the page: its sound is suspended, no sample plays and the audio clock
// stands still; in front again, the sound comes back.
async function silentWhileHidden(browser, host) {
  const visitor = await browser.newVisitor();
  const page = await visitor.openPage(1024, 768);
  await page.goto(host.url());
  await page.click('#start-button');
  await waitUntil(page, () => window.quorvalenWatch.frames.length > 0, 'the first frame after Start');
  const title = await waitForSettled(page, 'the title');
  await pressUntilChanged(page, 'Enter', title, 'Enter on the title', {lookSeconds: 3});
  // The menu plays the theme.
  await waitUntil(page, () => window.quorvalenWatch.peak > 0.05, 'the theme on the menu', {seconds: 10});
  await soundNow(page);

  const other = await visitor.openPage(1024, 768);
  await other.puppeteer.bringToFront();
  await waitUntil(page, () => document.visibilityState === 'hidden' &&
                  window.quorvalenWatch.contexts.every((context) => context.state === 'suspended'),
                  'the sound suspended while another tab is in front', {seconds: 10});
  const hiddenFrom = await soundNow(page);
  await pause(hiddenSeconds * 1000);
  const hiddenTo = await soundNow(page);
  expect(hiddenTo.visibility === 'hidden', 'the page showed again by itself');
  const clockRan = Math.max(...hiddenTo.clocks.map((clock, i) => clock - hiddenFrom.clocks[i]));
  figure(`hidden for ${hiddenSeconds} s behind another tab: loudest sample ${hiddenTo.peak}, audio clock advanced ${clockRan.toFixed(3)} s`,
         hiddenTo.peak === 0 && clockRan === 0);

  await page.puppeteer.bringToFront();
  await waitUntil(page, () => document.visibilityState === 'visible' && window.quorvalenWatch.contexts.every((c) => c.state === 'running') &&
                  window.quorvalenWatch.peak > 0.05, 'the theme again once the page is in front', {seconds: 10});
  say('another tab in front suspends the sound, and it comes back with the page');
  await other.close();
  await visitor.close();
}

checks.run({siteDir, outDir, figuresFile: 'update-figures-chromium.txt', engine}, async ({browser}) => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvalen-releases-'));
  const host = await startHost();
  try {
    const n = releaseIn(siteDir);
    const releases = [n, nextRelease(n, path.join(work, 'next'))];
    say(`release ${releases[1].version} made from ${n.version}: ${releases[1].cacheName} beside ${n.cacheName}`);
    host.publish(n);
    await silentWhileHidden(browser, host);
    await persistentStorage(browser, host);
    const visitor = await update(browser, host, releases);
    await spoiledFiles(visitor, host, releases[1]);
    await visitor.close();
    await updateCutOff(browser, host, releases);
  } finally {
    await host.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
});
