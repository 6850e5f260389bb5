#!/usr/bin/env node
// The web page in one browser engine (Chromium, Firefox or WebKit: chromium.js, firefox.js,
// webkit.js), served from 127.0.0.1 with gzip as a static host serves it:
// - a browser without WebAssembly, a data package that does not arrive, a damaged image archive,
//   damaged sounds, a theme maker that does not arrive or a theme that arrives damaged each give one
//   sentence in the page; a browser that keeps no data for the page says so in a note while the
//   game plays;
// - a whole game at 1024x768: the title as the Linux build's processor path shows it, at 960x540
//   too after a resize; Alt+Enter switches full screen and the game never sees its Enter; the title
//   left with a controller's Start; the menu, the first intro card, a shot that scores, 10 s of play
//   paced at 60 frames a second with the sound running and not silent, Escape, the game-over and
//   the final screen (each screen waited for by its picture);
// - the menu's theme is heard; the theme the page made is the Linux build's theme.sgt; the score
//   saved in IndexedDB is the Linux build's file for it, a reload keeps it, and the game reads it
//   back as it is; the full-screen button; a key starts the game;
// - a theme made after the game has started (held back until the menu shows): the menu is silent
//   until it arrives, and then plays it;
// - a browser whose workers cannot draw WebGL shows the title on the processor path;
// - the figures: the bytes a first visit weighs with gzip (the service worker's copy included), the
//   first frame shown after Start, the theme's making in its worker, the pacing in play, and where
//   the engine can tell, the main thread's share in play at 1920x1080 in a game of its own.
//   node tests/web/page_test.js ENGINE SITE_DIR LINUX_SCREENS_DIR HIGH_SCORE_FILE_TOOL OUT_DIR LINUX_BIN_DIR
// Prints one line per step and per figure; exits 1 naming what failed.
'use strict';

const {execFileSync} = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {pause, press, pressPad, waitUntil, startShows, measurePlay, mainThreadShare, firstFrameMs, storedHighScore} = require('./page_actions.js');
const {expect, checkRun} = require('./checks.js');
const {serveFaultySite} = require('./faulty_site.js');
const {rgbOf, psnr, waitForPicture, waitForChange, waitForSettled, pressUntilChanged, formatDb} = require('./pictures.js');

const engines = ['chromium', 'firefox', 'webkit'];
const [engineName, siteDir, screensDir, highScoreTool, outDir, linuxBin] = process.argv.slice(2);
if (!linuxBin || !engines.includes(engineName)) {
  console.error(`usage: page_test.js ${engines.join('|')} SITE_DIR LINUX_SCREENS_DIR HIGH_SCORE_FILE_TOOL OUT_DIR LINUX_BIN_DIR`);
  process.exit(2);
}
const engine = require(`./${engineName}.js`);
// The web build the site lies in, whose data files the fault cases damage.
const webBuild = path.dirname(path.resolve(siteDir));

const goals = {weightBytes: 8e6, firstFrameMs: 3000, framesPerSecond: 60, pacingTolerance: 0.01, titleDb: 44, mainThread: 0.10};
// Pacing this far off is the game's fault, whatever the machine's load: frames doubled or halved, a
// clock gone wrong. Nearer, it is a figure beside its goal: a busy machine (Firefox and WebKit draw
// on the processor) slows whole windows of play.
const pacingFault = 0.1;
const padStart = 9;
// The score's digits in the HUD at 1024x768, and the word SCORE before them, which stays while
// there is play.
const scoreDigits = '170x26+100+740';
const scoreWord = '80x26+15+740';
const linux = (name) => rgbOf(path.join(screensDir, name + '.png'));
const checks = checkRun(`page_test ${engineName}`);
const {say, figure} = checks;


const faultSentence = (page) =>
  waitUntil(page, () => !document.getElementById('fault').hidden && document.getElementById('fault-sentence').textContent,
            'a sentence saying what went wrong');
const noteSentence = (page) =>
  waitUntil(page, () => !document.getElementById('note').hidden && document.getElementById('note').textContent,
            'a note saying what the player would otherwise not learn');

// Each fault a player would otherwise miss is said in the page, in one sentence: faults of the site
// (a file that does not arrive or arrives damaged), and of the browser (page_watch.js, webkit.js).
async function faultsAreSaid(browser, url) {
  const cases = [
    {what: 'a browser without WebAssembly', words: ['WebAssembly'], fault: 'no-webassembly'},
    {what: 'a data package that does not arrive', words: ['did not load', 'quorvalen.data'], spoil: null},
    {what: 'a damaged image archive', words: ['could not start', 'quorvalen.egf'], start: true, spoil: withDamagedArchive},
    {what: 'damaged sounds', words: ['did not load', 'gong.sgt.packed'], spoil: withDamagedSound},
    {what: 'a theme maker that does not arrive', words: ['did not load', 'theme'], file: 'quorvalen_theme.wasm', spoil: null},
    // Made after the game has started, and not a sound file: the game stops.
    {what: 'a theme that arrives damaged', words: ['stopped', 'theme.sgt'], start: true, held: 'damaged'},
    // The game plays on, and the note says what the player would otherwise not learn.
    {what: 'a browser that keeps no data for the page', words: ['score is not kept'], playsOn: true, fault: 'no-storage'},
  ];
  // The faults of the site, each on a server of its own, share a visitor; each fault of the browser
  // is a visitor of its own.
  const siteVisitor = await browser.newVisitor();
  for (const fault of cases) {
    if (fault.fault && !browser.faults.has(fault.fault)) {
      say(`${fault.what}: ${engineName} cannot be made to be one`);
      continue;
    }
    const visitor = fault.fault ? await browser.newVisitor({fault: fault.fault}) : siteVisitor;
    const site = fault.fault ? null : fault.held ? await serveHeldThemeSite() : await serveFaultySite(siteDir, fault.file || 'quorvalen.data', fault.spoil);
    const page = await visitor.openPage(1024, 768);
    await page.goto(site ? site.url : url);
    if (fault.start || fault.playsOn) await page.click('#start-button');
    if (fault.held) {
      await waitUntil(page, () => window.quorvalenWatch.frames.length > 0, `the first frame, in ${fault.what}`);
      await releaseTheme(page, fault.held);
    }
    const sentence = fault.playsOn ? await noteSentence(page) : await faultSentence(page);
    if (fault.playsOn) {
      // Above the note, which shows for 10 s.
      const crop = '1024x690+0+0';
      await waitForPicture(page, rgbOf(path.join(screensDir, 'title-1024x768.png'), crop), `the title, in ${fault.what}`, {crop});
    }
    for (const word of fault.words) expect(sentence.includes(word), `${fault.what}: the page says "${sentence}"`);
    expect(!/[.!?]\s/.test(sentence.slice(0, -1)), `${fault.what}: more than one sentence: "${sentence}"`);
    say(`${fault.what}: "${sentence}"`);
    await page.close();
    if (site) site.close();
    if (visitor !== siteVisitor) await visitor.close();
  }
  await siteVisitor.close();
}

// A browser whose workers cannot draw WebGL: the game draws on the processor, and the title is the
// Linux build's.
async function withoutWorkerWebGl(browser, url) {
  const visitor = await browser.newVisitor({fault: 'no-worker-webgl'});
  const page = await visitor.openPage(1024, 768);
  await page.goto(url);
  await page.click('#start-button');
  const db = await waitForPicture(page, linux('title-1024x768'), 'the title drawn on the processor');
  expect(await page.evaluate(() => window.quorvalenWatch.frames.length > 0), 'no frame was put on the canvas');
  say(`without WebGL in a worker the processor draws the title as Linux does (${formatDb(db)})`);
  await visitor.close();
}

// The site with a theme maker held back until the test lets it go (as on a slow device): releaseTheme
// then runs the real maker ('make'), or posts the page a theme that is no sound file ('damaged').
const heldThemeMaker = `
const channel = new BroadcastChannel('quorvalen-test-theme');
channel.onmessage = function (event) {
  channel.close();
  if (event.data === 'make') importScripts('quorvalen_theme_held.js');
  else postMessage({theme: new Uint8Array(64).buffer, makingMs: 0, sinceStartMs: 0});
};`;
const serveHeldThemeSite = () => serveFaultySite(siteDir, 'quorvalen_theme.js', () => heldThemeMaker,
                                                 {'quorvalen_theme_held.js': fs.readFileSync(path.join(siteDir, 'quorvalen_theme.js'))});
const releaseTheme = (page, how) => page.evaluate((message) => {
  window.quorvalenTestChannel = new BroadcastChannel('quorvalen-test-theme');
  window.quorvalenTestChannel.postMessage(message);
}, how);

// The theme the page made, as the game reads it: the SHA-256 of /quorvalen/theme.sgt, null until
// it is there.
const pageThemeDigest = (page) => page.evaluate(async () => {
  try {
    const digest = await crypto.subtle.digest('SHA-256', window.Module.FS.readFile('/quorvalen/theme.sgt'));
    return Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, '0')).join('');
  } catch (missing) {
    return null;
  }
});
function checkThemeAgainstLinux(digest, when) {
  const linuxDigest = crypto.createHash('sha256').update(fs.readFileSync(path.join(linuxBin, 'theme.sgt'))).digest('hex');
  expect(digest === linuxDigest, `${when}: the page's theme.sgt (SHA-256 ${digest}) is not the Linux build's (${linuxDigest})`);
}

// The mix stays silent over buffers of it; and then, within the seconds given, sounds (its loudest
// sample past a twentieth of full scale).
async function expectSilence(page, buffers, what) {
  const from = await page.evaluate(() => {
    window.quorvalenWatch.peak = 0;
    return window.quorvalenWatch.audioBlocks;
  });
  await waitUntil(page, (until) => window.quorvalenWatch.audioBlocks >= until, `${buffers} buffers of sound, ${what}`,
                  {seconds: 20}, from + buffers);
  const peak = await page.evaluate(() => window.quorvalenWatch.peak);
  expect(peak === 0, `${what}: the mix is not silent: its loudest sample is ${peak}`);
}
const heard = (page, what, seconds) => waitUntil(page, () => window.quorvalenWatch.peak > 0.05, what, {seconds});

// A theme made after the game has started: the menu's music is silent meanwhile, the game goes on,
// and once the theme has arrived the menu plays it, the Linux build's theme.sgt.
async function themeArrivesLate(browser) {
  const visitor = await browser.newVisitor();
  const site = await serveHeldThemeSite();
  const page = await visitor.openPage(1024, 768);
  await startAtOnce(page, site.url);
  await waitForPicture(page, linux('title-1024x768'), 'the title, the theme still being made');
  // Again if a busy machine's game missed the press, but never twice on the title.
  await pressUntilChanged(page, 'Enter', linux('title-1024x768'), 'Enter on the title, the theme still being made', {lookSeconds: 3});
  await waitForPicture(page, linux('menu-1024x768'), 'the menu, the theme still being made');
  await expectSilence(page, 20, 'the menu while the theme is being made');
  await releaseTheme(page, 'make');
  await heard(page, "the menu's theme, once made", 60);
  checkThemeAgainstLinux(await pageThemeDigest(page), 'made after the game started');
  const reported = (await page.evaluate(() => window.quorvalenWatch.lines)).filter((line) => /page error|quorvalen:/.test(line));
  expect(reported.length === 0, 'the page reported: ' + reported.join(' | '));
  say("a theme made after the game started: the menu is silent, and plays the theme once it arrives, the Linux build's bytes");
  await page.close();
  site.close();
  await visitor.close();
}

// The data package with bytes of one of its files, from offset on, set to 0xFF. The file is found in
// the package by its bytes, as the build made them.
function withDamagedFile(data, file, offset, count) {
  const start = data.indexOf(fs.readFileSync(file));
  expect(start >= 0, `${file} is not in the data package`);
  const damaged = Buffer.from(data);
  damaged.fill(0xff, start + offset, start + offset + count);
  return damaged;
}
// An image count that the archive could never hold.
const withDamagedArchive = (data) => withDamagedFile(data, path.join(webBuild, 'bin', 'quorvalen.egf'), 0, 4);
// The gong's coded samples, well past its kept header, all ones: no residual reads so.
const withDamagedSound = (data) => withDamagedFile(data, path.join(webBuild, 'packed', 'gong.sgt.packed'), 1000, 64);

// What the Linux build makes of the page's file: its score, kept as it is, and the very bytes the
// Linux build writes for that score.
function checkAgainstLinux(bytes) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvalen-score-'));
  try {
    fs.writeFileSync(path.join(folder, 'hiscr.dat'), Buffer.from(bytes));
    const [outcome, score] = execFileSync(highScoreTool, ['read', folder], {encoding: 'utf8', timeout: 10000}).trim().split(' ');
    expect(outcome === 'kept', `the Linux build does not keep the page's hiscr.dat: ${outcome} ${score}`);
    fs.rmSync(path.join(folder, 'hiscr.dat'));
    execFileSync(highScoreTool, ['write', folder, score], {timeout: 10000});
    const linuxBytes = fs.readFileSync(path.join(folder, 'hiscr.dat'));
    expect(linuxBytes.equals(Buffer.from(bytes)),
           `hiscr.dat for score ${score}: the page stored ${Buffer.from(bytes).toString('hex')}, Linux writes ${linuxBytes.toString('hex')}`);
    return Number(score);
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

const isFullscreen = (page) => page.evaluate(() => document.fullscreenElement !== null);
const waitForFullscreen = (page, wanted, what) =>
  waitUntil(page, (on) => (document.fullscreenElement !== null) === on, `${what} ${wanted ? 'entering' : 'leaving'} full screen`,
            {seconds: 10}, wanted);

// The machine's load beside a figure of time: other work on a small machine takes the time frames
// need.
const machineLoad = () => `load average ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores`;

// Start pressed as soon as the page shows it, as an eager player would: the game starts when it has
// loaded. Resolves once the game has drawn its first frame.
async function startAtOnce(page, url) {
  await page.goto(url);
  await page.click('#start-button');
  await waitUntil(page, () => window.quorvalenWatch.frames.length > 0, 'the first frame');
}

// The main thread's share in 10 s of play at 1920x1080, where the most pixels are drawn, where the
// engine can tell.
async function mainThreadAt1080p(browser, url) {
  const visitor = await browser.newVisitor();
  const page = await visitor.openPage(1920, 1080);
  if ((await page.mainThreadBusy()) === null) {
    figure(`main thread's share in play: ${engineName}'s driver cannot measure it`, true);
    await visitor.close();
    return;
  }
  await startAtOnce(page, url);
  // From the title, which holds still, through the menu and the intro card.
  let screen = await waitForSettled(page, 'the title at 1920x1080');
  for (const what of ['the title', 'the menu', 'the intro card']) {
    await pressUntilChanged(page, 'Enter', screen, `Enter on ${what} at 1920x1080`);
    screen = rgbOf(await page.screenshot());
  }
  // Play never holds still.
  await waitForChange(page, screen, 'play at 1920x1080');
  const play = await measurePlay(page, 10);
  figure(`main thread busy ${mainThreadShare(play)} of 10 s of play at 1920x1080 (goal <= ${100 * goals.mainThread}%; ` +
         `${machineLoad()})`, play.mainThread <= goals.mainThread);
  await visitor.close();
}

// A whole game, keys and a controller, from Start to the page's end; returns the stored score.
async function wholeGame(visitor, server, url) {
  const page = await visitor.openPage(1024, 768);
  try {
    return await playWholeGame(visitor, page, server, url);
  } catch (error) {
    // What the page showed when it failed.
    fs.writeFileSync(path.join(outDir, `web-${engineName}-failed.png`), await page.screenshot());
    throw error;
  }
}
async function playWholeGame(visitor, page, server, url) {
  const bytesBefore = server.bodyBytes;

  await startAtOnce(page, url);
  const titleDb = await waitForPicture(page, linux('title-1024x768'), 'the title at 1024x768');
  fs.writeFileSync(path.join(outDir, `web-title-${engineName}.png`), await page.screenshot());
  // A page busy loading may take the click late, so the time counts from when the button showed.
  const firstFrame = await firstFrameMs(page);
  figure(`first frame ${(firstFrame / 1000).toFixed(2)} s after the Start button showed and was pressed, loading included ` +
         `(goal <= ${goals.firstFrameMs / 1000} s; ${machineLoad()})`, firstFrame <= goals.firstFrameMs);
  // Everything the first visit takes from the server, the service worker's keeping of the files
  // for offline play included (it asks again for what the browser holds, and is told it is the same).
  await waitUntil(page, async () => !!(await navigator.serviceWorker.getRegistration())?.active,
                  'the service worker keeping the page', {seconds: 30});
  const bytes = server.bodyBytes - bytesBefore;
  const weight = `weight ${(bytes / 1e6).toFixed(2)} MB transferred with gzip, kept for offline play too`;
  if (visitor.keepsNoHttpCache) figure(`${weight} (the service worker takes every file again: ${engineName}'s driver keeps no HTTP cache)`, true);
  else figure(`${weight} (goal <= ${goals.weightBytes / 1e6} MB)`, bytes <= goals.weightBytes);
  figure(`title against the Linux processor path at 1024x768: ${formatDb(titleDb)} (goal >= ${goals.titleDb} dB)`,
         titleDb >= goals.titleDb);
  await waitUntil(page, () => window.quorvalenWatch.contexts.some((context) => context.state === 'running'),
                  'an audio context running after Start', {seconds: 10});
  say('the audio context runs after Start');

  await page.resize(960, 540);
  const smallDb = await waitForPicture(page, linux('title-960x540'), 'the title at 960x540, after a resize');
  await page.resize(1024, 768);
  await waitForPicture(page, linux('title-1024x768'), 'the title at 1024x768 again');
  say(`a resize to 960x540 shows the title as Linux does there (${formatDb(smallDb)}), and back`);

  for (const wanted of [true, false]) {
    await page.keyDown('Alt');
    await press(page, 'Enter');
    await page.keyUp('Alt');
    await waitForFullscreen(page, wanted, 'Alt+Enter');
  }
  await page.resize(1024, 768);
  await waitForPicture(page, linux('title-1024x768'), 'the title after Alt+Enter twice (the game saw an Enter)');
  say('Alt+Enter switches full screen on and off; the game never sees its Enter');

  await page.evaluate(() => { window.quorvalenWatch.peak = 0; });
  await pressPad(page, padStart);
  await waitForPicture(page, linux('menu-1024x768'), "the menu, after a controller's Start");
  say("a controller's Start leaves the title");
  await heard(page, "the menu's theme", 30);
  say("the menu's theme is heard");
  await press(page, 'Enter');
  await waitForPicture(page, linux('card-1024x768'), 'the first intro card');
  await pressUntilChanged(page, 'Enter', linux('card-1024x768'), 'Enter on the intro card');
  say('Enter leads from the menu to the intro card and into play');

  // The level's time runs while the checks look: scoring first, while it is young, firing as the
  // ship sweeps from side to side under the enemies' rows.
  await page.evaluate(() => { window.quorvalenWatch.peak = 0; });
  const atStart = await page.screenshot();
  const deadline = Date.now() + 30000;
  for (let sweep = 0; ; ++sweep) {
    const steer = sweep % 2 ? 'ArrowRight' : 'ArrowLeft';
    await page.keyDown(steer);
    await page.keyDown('Space');
    await pause(700);
    await page.keyUp('Space');
    await page.keyUp(steer);
    const shot = await page.screenshot();
    if (psnr(rgbOf(shot, scoreDigits), rgbOf(atStart, scoreDigits)) < 30) {
      expect(psnr(rgbOf(shot, scoreWord), rgbOf(atStart, scoreWord)) >= 30, "the score's digits changed as play ended, not by a shot");
      break;
    }
    expect(Date.now() < deadline, 'Space in play never scored');
  }
  say('a shot scores');

  const play = await measurePlay(page, 10);
  const pacingOff = Math.abs(play.framesPerSecond / goals.framesPerSecond - 1);
  const pacing = `pacing ${play.framesPerSecond.toFixed(2)} frames/s, the median of 2-s windows over 10 s of play ` +
                 `(${play.slowestWindow.toFixed(1)} to ${play.fastestWindow.toFixed(1)})`;
  figure(`${pacing} (goal ${goals.framesPerSecond} +- ${goals.pacingTolerance * 100}%; ${machineLoad()})` +
         (pacingOff <= goals.pacingTolerance ? '' : ': off its goal, as the machine\'s load can put it'), true);
  expect(pacingOff <= pacingFault, `${pacing}: more than ${pacingFault * 100}% off ${goals.framesPerSecond}, which is no load's doing`);
  fs.writeFileSync(path.join(outDir, `web-play-${engineName}.png`), await page.screenshot());
  const peak = await page.evaluate(() => window.quorvalenWatch.peak);
  expect(peak > 0.05, `the mix in play is silent: its loudest sample is ${peak}`);
  say(`the mix in play is not silent: loudest sample ${peak.toFixed(3)} of full scale`);

  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  expect(await page.evaluate(() => !document.getElementById('focus-note').hidden), 'losing the focus in play shows no note');
  await page.evaluate(() => window.dispatchEvent(new Event('focus')));
  expect(await page.evaluate(() => document.getElementById('focus-note').hidden), 'the focus note stays once the focus is back');
  say('the page says that keys count only while it has the focus, when it loses it');

  // Play never holds still: a picture that does is the game-over screen.
  await press(page, 'Escape');
  const over = await waitForSettled(page, 'Escape in play');
  await pressUntilChanged(page, 'Enter', over, 'Enter on the game-over screen', {lookSeconds: 3});
  await waitForPicture(page, linux('final-1024x768'), 'the final screen');
  await press(page, 'Enter');
  await waitUntil(page, () => !document.getElementById('end').hidden, "the page saying the game has ended", {seconds: 10});
  say('Escape, the game-over screen and the final screen end the game, and the page says so');

  const stored = await storedHighScore(page);
  expect(stored, 'no hiscr.dat in IndexedDB after a game that scored');
  const score = checkAgainstLinux(stored);
  expect(score > 1, `the stored score is ${score}, not the game's`);
  say(`hiscr.dat in IndexedDB holds score ${score} in the Linux build's bytes: ${Buffer.from(stored).toString('hex')}`);
  checkThemeAgainstLinux(await pageThemeDigest(page), 'a first visit');
  const making = await page.evaluate(() => window.quorvalenTheme.figures);
  figure(`the theme the page made is byte for byte the Linux build's theme.sgt; made in ${Math.round(making.makingMs)} ms in its ` +
         `worker, posted ${Math.round(making.sinceStartMs)} ms after the worker started, its files' download included ` +
         `(${machineLoad()})`, true);
  const reported = (await page.evaluate(() => window.quorvalenWatch.lines)).filter((line) => /page error|quorvalen:/.test(line));
  expect(reported.length === 0, 'the page reported: ' + reported.join(' | '));
  await page.close();
  return stored;
}

// The score is kept over a reload and read back by the game as it is; the full-screen button; a
// key starts the game and stays the page's.
async function reloadKeepsScore(visitor, url, stored) {
  const page = await visitor.openPage(1024, 768);
  await page.goto(url);
  await startShows(page);
  expect(JSON.stringify(await storedHighScore(page)) === JSON.stringify(stored), 'a reload lost the stored score');

  for (const wanted of [true, false]) {
    await page.click('#fullscreen');
    await waitForFullscreen(page, wanted, 'the full-screen button');
  }
  expect(!(await isFullscreen(page)), 'still in full screen');
  say('the full-screen button switches full screen on and off');

  await press(page, 'Enter');
  await waitForPicture(page, linux('title-1024x768'), 'the title, after Enter started the game');
  expect(JSON.stringify(await storedHighScore(page)) === JSON.stringify(stored),
         'the game did not keep the stored score: ' + JSON.stringify(await storedHighScore(page)));
  say('after a reload the stored score is there, a key starts the game without reaching it, and the game keeps the score');
  await page.close();
}

checks.run({siteDir, outDir, figuresFile: `figures-${engineName}.txt`, engine}, async ({browser, server, url}) => {
  await faultsAreSaid(browser, url);
  await withoutWorkerWebGl(browser, url);
  // A first visit: nothing of the page in the browser yet.
  const visitor = await browser.newVisitor();
  const stored = await wholeGame(visitor, server, url);
  await reloadKeepsScore(visitor, url, stored);
  await visitor.close();
  await themeArrivesLate(browser);
  await mainThreadAt1080p(browser, url);
});
