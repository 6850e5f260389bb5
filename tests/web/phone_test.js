#!/usr/bin/env node
// The web page on a phone: Chromium (headless) or Firefox (in a window under Xvfb) emulating one (390 x 844 CSS pixels in
// portrait, 844 x 390 in landscape, three device pixels to a CSS pixel, touch only; chromium.js,
// firefox.js), the page served from 127.0.0.1. In each orientation:
// - the touch controls show before any touch, none overlaps the picture, another control or the
//   window's edge, and the words speak of them, not of keys;
// - the title is drawn at the device pixels, as the Linux build shows it at the canvas's size, and
//   again after the phone turns;
// - a whole game by touch alone: Start, Go on through the screens, Left and Right move the ship, two
//   fingers steer and fire at once, a finger sliding from Left to Right switches, a lifted finger, a
//   cancelled touch and a page losing the focus leave no key down, a shot scores, Give up ends the
//   game at once, the final screen and the page's end; then a key or a controller hides the controls
//   and a touch shows them again.
// Turned with a notch and a home indicator, the picture and the controls leave them clear.
// In portrait also: the page takes no pinch zoom, the figures of play (the main thread's share, the
// frames handed on), and then the page installs (manifest, service worker) and plays after a reload offline,
// with the score where it was.
// The notch, the pinch, a cancelled touch, the main thread's share and the page's installing only
// Chromium's driver (the DevTools protocol) can make or tell; in Firefox the test says so instead.
//   node tests/web/phone_test.js chromium|firefox SITE_DIR LINUX_BIN_DIR OUT_DIR
// Prints one line per step and per figure; exits 1 naming what failed.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const {pause, waitUntil, startShows, measurePlay, mainThreadShare, keysDown, storedHighScore} = require('./page_actions.js');
const {expect, checkRun} = require('./checks.js');
const {rgbOf, psnr, waitForPicture, waitForChange, linuxTitle, formatDb} = require('./pictures.js');

const engines = ['chromium', 'firefox'];
const [engineName, siteDir, linuxBinDir, outDir] = process.argv.slice(2);
if (!outDir || !engines.includes(engineName)) {
  console.error(`usage: phone_test.js ${engines.join('|')} SITE_DIR LINUX_BIN_DIR OUT_DIR`);
  process.exit(2);
}
const engine = require(`./${engineName}.js`);

const goals = {sharpDb: 38, mainThread: 0.10};
const orientations = [{name: 'portrait', width: 390, height: 844}, {name: 'landscape', width: 844, height: 390}];
const controlNames = ['Left', 'Right', 'Fire', 'Go on', 'Give up'];
// Where the game draws, in its 800 x 600 frame: the band the ship flies in, and the score's digits.
const shipBand = {x: 0, y: 548, width: 800, height: 24};
const scoreDigits = {x: 78, y: 578, width: 133, height: 20};
const checks = checkRun(`phone_test ${engineName}`);
const {say, figure} = checks;
const cannot = (what) => say(`${what}: ${engineName}'s driver cannot`);


// The canvas's box and each control's, in CSS pixels, with the viewport's size.
function layoutOf(page) {
  return page.evaluate(() => {
    const box = (element) => {
      const r = element.getBoundingClientRect();
      return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};
    };
    const controls = Array.from(document.querySelectorAll('#touch-controls button'))
      .filter((button) => !button.hidden && !document.getElementById('touch-controls').hidden)
      .map((button) => ({name: button.getAttribute('aria-label') || button.textContent.trim(), ...box(button)}));
    return {picture: box(document.getElementById('canvas')), controls, width: innerWidth, height: innerHeight};
  });
}

// Every control shows, inside the window and clear of the picture and of each other, once the page
// has laid itself out for the window it has now.
function faultsOf(layout) {
  const faults = [];
  const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  for (const name of controlNames) if (!layout.controls.some((c) => c.name === name)) faults.push(`no ${name} control shows`);
  for (const [i, control] of layout.controls.entries()) {
    if (overlap(control, layout.picture)) faults.push(`${control.name} covers the picture`);
    if (control.left < 0 || control.top < 0 || control.right > layout.width || control.bottom > layout.height)
      faults.push(`${control.name} reaches past the window`);
    for (const other of layout.controls.slice(i + 1)) if (overlap(control, other)) faults.push(`${control.name} covers ${other.name}`);
  }
  return faults;
}
async function controlsClear(page, what) {
  const deadline = Date.now() + 5000;
  for (;;) {
    const faults = faultsOf(await layoutOf(page));
    if (faults.length === 0) return;
    expect(Date.now() < deadline, `${what}: ${faults.join('; ')}`);
    await pause(50);
  }
}

// The canvas's box in the device pixels of a screenshot, and a part of the frame there.
async function canvasPixels(page) {
  const box = (await layoutOf(page)).picture;
  const ratio = await page.evaluate(() => devicePixelRatio);
  return {x: Math.round(box.left * ratio), y: Math.round(box.top * ratio),
          width: Math.round((box.right - box.left) * ratio), height: Math.round((box.bottom - box.top) * ratio)};
}
function cropOf(canvas, part = {x: 0, y: 0, width: 800, height: 600}) {
  const scale = canvas.width / 800;
  const at = (value) => Math.round(value * scale);
  return `${at(part.width)}x${at(part.height)}+${canvas.x + at(part.x)}+${canvas.y + at(part.y)}`;
}

// A part of the frame as the screen shows it: its RGB, and its width in device pixels. Only that part
// is photographed, which on a phone's many pixels is far quicker than the whole screen.
async function framePart(page, part) {
  const box = (await layoutOf(page)).picture;
  const scale = (box.right - box.left) / 800;
  const clip = {x: box.left + part.x * scale, y: box.top + part.y * scale, width: part.width * scale, height: part.height * scale};
  const shot = Buffer.from(await page.puppeteer.screenshot({type: 'png', clip}));
  return {rgb: rgbOf(shot), width: shot.readUInt32BE(16)};  // the PNG header's width
}

// The title is the Linux build's at the canvas's size in device pixels.
async function titleIsSharp(page, what) {
  const canvas = await canvasPixels(page);
  const expected = linuxTitle(linuxBinDir, path.join(outDir, 'linux'), canvas.width, canvas.height);
  const db = await waitForPicture(page, expected, `the title ${what}`, {minimumDb: goals.sharpDb, crop: cropOf(canvas)});
  figure(`title ${what}, ${canvas.width}x${canvas.height} device pixels, against the Linux processor path: ${formatDb(db)} ` +
         `(goal >= ${goals.sharpDb} dB)`, db >= goals.sharpDb);
}

// Fingers on the controls, numbered, through the engine's driver (page.fingers); cancel is null
// where the driver cannot cancel a touch.
class Fingers {
  constructor(page) {
    this.page = page;
    this.cancel = page.fingers.cancel;
  }
  async centreOf(name) {
    const element = await this.page.puppeteer.$(`aria/${name}[role="button"]`);
    expect(element, `no button named ${name}`);
    const box = await element.boundingBox();
    return {x: box.x + box.width / 2, y: box.y + box.height / 2};
  }
  async place(id, name) {
    await this.placeAt(id, await this.centreOf(name));
  }
  placeAt(id, point) {
    return this.page.fingers.start(id, point);
  }
  async slide(id, name) {
    await this.page.fingers.move(id, await this.centreOf(name));
  }
  lift(id) {
    return this.page.fingers.end(id);
  }
  // A tap held long enough for a game that polls its keys.
  async tap(name) {
    await this.place(1, name);
    await pause(100);
    await this.lift(1);
  }
}

// The ship's place across the frame: the middle of the lit pixels of the band it flies in.
async function shipPlace(page) {
  const {rgb, width} = await framePart(page, shipBand);
  let sum = 0;
  let count = 0;
  for (let i = 0; i < rgb.length; i += 3) {
    if (Math.max(rgb[i], rgb[i + 1], rgb[i + 2]) < 120) continue;
    sum += (i / 3) % width;
    ++count;
  }
  expect(count > 0, 'the ship is nowhere to be seen');
  return sum / count / (width / 800);
}
// Where the ship has come to rest, once no key moves it: two looks in a row alike.
async function shipX(page) {
  const deadline = Date.now() + 5000;
  for (let last = await shipPlace(page); ;) {
    await pause(100);
    const now = await shipPlace(page);
    if (Math.abs(now - last) < 1) return now;
    expect(Date.now() < deadline, 'the ship never came to rest');
    last = now;
  }
}

// The keys the game hears down come to be those wanted within a second: a touch the browser cancels
// is one the page cannot refuse, which the browser may hand on without waiting for the page, so the
// protocol's call can return before the page has heard it (a run once read both keys still down).
async function expectKeys(page, wanted, what) {
  const deadline = Date.now() + 1000;
  for (;;) {
    const down = await keysDown(page);
    if (JSON.stringify(down) === JSON.stringify(wanted.sort())) return;
    expect(Date.now() < deadline, `${what}: the game hears ${JSON.stringify(down)} down`);
    await pause(50);
  }
}

// Go on until the picture changes (an intro card takes no key for its first second).
async function goOnUntilChanged(page, fingers, what) {
  const canvas = await canvasPixels(page);
  const from = rgbOf(await page.screenshot(), cropOf(canvas));
  const deadline = Date.now() + 10000;
  for (;;) {
    await fingers.tap('Go on');
    try {
      return await waitForChange(page, from, what, {seconds: 0.5, crop: cropOf(canvas)});
    } catch (error) {
      if (Date.now() > deadline) throw error;
    }
  }
}

// Steering and firing by touch, and nothing left held however the fingers leave.
async function steerAndFire(page, fingers) {
  const codes = {Left: 'ArrowLeft', Right: 'ArrowRight'};
  // Holds a steering control (and Fire, with a second finger) for a while; where the ship came to.
  async function steer(name, withFire) {
    await fingers.place(1, name);
    if (withFire) await fingers.place(2, 'Fire');
    await pause(400);
    await expectKeys(page, withFire ? [codes[name], 'Space'] : [codes[name]], `fingers on ${name}${withFire ? ' and Fire' : ''}`);
    if (withFire) await fingers.lift(2);
    await fingers.lift(1);
    await expectKeys(page, [], `the fingers lifted from ${name}`);
    return shipX(page);
  }
  // First away from the nearer edge, then back with Fire held too.
  const start = await shipX(page);
  const [away, back] = start < 400 ? ['Right', 'Left'] : ['Left', 'Right'];
  const sign = away === 'Right' ? 1 : -1;
  const there = await steer(away, false);
  expect(sign * (there - start) > 20, `${away} moved the ship from ${start.toFixed(0)} to ${there.toFixed(0)}`);
  const again = await steer(back, true);
  expect(sign * (there - again) > 20, `${back}, with Fire held, moved the ship from ${there.toFixed(0)} to ${again.toFixed(0)}`);
  say('Left and Right move the ship; two fingers steer and fire at once');

  await fingers.place(1, 'Left');
  await fingers.slide(1, 'Right');
  await expectKeys(page, ['ArrowRight'], 'a finger slid from Left to Right');
  await fingers.lift(1);

  if (fingers.cancel) {
    // Steering away from the nearer edge, where a key left down would show.
    await fingers.place(1, (await shipX(page)) < 400 ? 'Right' : 'Left');
    await fingers.place(2, 'Fire');
    await fingers.cancel();
    await expectKeys(page, [], 'a cancelled touch');
    const rest = await shipX(page);
    await pause(300);
    expect(Math.abs((await shipPlace(page)) - rest) < 2, 'the ship moves on after the touch was cancelled');
    say('a cancelled touch leaves no key down');
  } else {
    cannot('a cancelled touch');
  }

  await fingers.place(1, 'Right');
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  await expectKeys(page, [], 'the page losing the focus');
  await fingers.lift(1);
  say('a finger sliding from Left to Right switches; a lost focus leaves no key down');
}

// Fire, sweeping the ship from side to side, until the score's digits change.
async function scoreByTouch(page, fingers) {
  const digits = async () => (await framePart(page, scoreDigits)).rgb;
  const atStart = await digits();
  const deadline = Date.now() + 30000;
  for (let sweep = 0; ; ++sweep) {
    await fingers.place(1, sweep % 2 ? 'Right' : 'Left');
    await fingers.place(2, 'Fire');
    await pause(700);
    await fingers.lift(2);
    await fingers.lift(1);
    if (psnr(await digits(), atStart) < 30) break;
    expect(Date.now() < deadline, 'Fire in play never scored');
  }
  say('a shot fired by touch scores');
}

// A whole game by touch alone, from Start to the page's end; returns the stored score.
async function wholeGame(page, fingers, orientation) {
  await startShows(page);
  await fingers.tap('Start');
  await titleIsSharp(page, `in ${orientation.name}`);
  await goOnUntilChanged(page, fingers, 'Go on on the title');
  await goOnUntilChanged(page, fingers, 'Go on on the menu');
  await goOnUntilChanged(page, fingers, 'Go on on the intro card');
  await pause(500);
  // The level's time runs while the checks look: scoring first, while it is young.
  await scoreByTouch(page, fingers);
  await steerAndFire(page, fingers);
  fs.writeFileSync(path.join(outDir, `phone-${engineName}-${orientation.name}-play.png`), await page.screenshot());

  // Give up while the game draws its play, Go on while it waits on the game-over and final screens,
  // until the page says the game has ended. A press can fall between two looks of a game held up
  // by a busy machine, and is then made again.
  const deadline = Date.now() + 30000;
  const ended = () => !document.getElementById('end').hidden;
  while (!(await page.evaluate(ended))) {
    expect(Date.now() < deadline, 'Give up and Go on did not lead through the closing screens to the page\'s end');
    const playing = await page.evaluate(() => performance.now() - (window.quorvalenWatch.frames.at(-1) || 0) < 500);
    await fingers.tap(playing ? 'Give up' : 'Go on');
    await waitUntil(page, ended, 'the page\'s end', {seconds: 1}).catch(() => {});
  }
  say('Give up ends the game; Go on leads through the game-over and final screens to the page\'s end');
  const stored = await storedHighScore(page);
  expect(stored && stored.some((byte) => byte !== 0), 'no score kept after a game that scored');
  return stored;
}

// A key hides the controls, and the picture is the largest in the middle of the window; the next
// touch shows them again, and a controller hides them too.
async function keysHideControls(page, fingers) {
  const withControls = (await layoutOf(page)).picture;
  await page.keyDown('Shift');
  await page.keyUp('Shift');
  const hidden = await layoutOf(page);
  expect(hidden.controls.length === 0, 'a key left the touch controls on the screen');
  const picture = hidden.picture;
  const centred = Math.abs(picture.left + picture.right - hidden.width) <= 2 && Math.abs(picture.top + picture.bottom - hidden.height) <= 2;
  const fills = picture.right - picture.left >= hidden.width - 4 || picture.bottom - picture.top >= hidden.height - 4;
  expect(centred && fills && picture.right - picture.left >= withControls.right - withControls.left,
         'the picture is not the largest in the middle of the window once the controls went away: ' + JSON.stringify(hidden));
  const touchShows = async () => {
    await fingers.placeAt(1, {x: 5, y: 5});
    await fingers.lift(1);
    expect((await layoutOf(page)).controls.length > 0, 'a touch did not show the touch controls again');
  };
  await touchShows();
  // A controller's button held (0 is A on a standard mapping) until the page has looked at it.
  await page.evaluate(() => window.quorvalenWatch.setPadButton(0, true));
  await waitUntil(page, () => document.getElementById('touch-controls').hidden, 'the touch controls hidden by a controller in use',
                  {seconds: 5});
  await page.evaluate(() => window.quorvalenWatch.setPadButton(0, false));
  await touchShows();
  say('a key or a controller hides the touch controls and the picture takes the window; a touch shows them again');
}

async function onePhone(visitor, url, orientation) {
  const page = await visitor.openPage(orientation.width, orientation.height, {phone: true});
  const fingers = new Fingers(page);
  await page.goto(url);
  await controlsClear(page, `${orientation.name}, before any touch`);
  const words = await page.evaluate(() => ({
    touch: Array.from(document.querySelectorAll('.touch-only')).every((e) => e.offsetParent !== null),
    keys: Array.from(document.querySelectorAll('.keyboard-only')).some((e) => e.offsetParent !== null),
  }));
  expect(words.touch && !words.keys, `${orientation.name}: the start panel speaks of keys, not of the touch controls`);
  say(`${orientation.name}: the touch controls show clear of the picture, and the words speak of them`);
  try {
    const stored = await wholeGame(page, fingers, orientation);
    await keysHideControls(page, fingers);
    return {page, fingers, stored};
  } catch (error) {
    // What the phone showed when it failed, and what the page said.
    const failed = path.join(outDir, `phone-${engineName}-${orientation.name}-failed`);
    fs.writeFileSync(failed + '.png', await page.screenshot());
    fs.writeFileSync(failed + '.log', (await page.evaluate(() => window.quorvalenWatch.lines)).join('\n') + '\n');
    throw error;
  }
}

// The phone turned on the title: the controls move, the picture is drawn again at its new size.
async function turning(visitor, url) {
  const [portrait, landscape] = orientations;
  const page = await visitor.openPage(portrait.width, portrait.height, {phone: true});
  const fingers = new Fingers(page);
  await page.goto(url);
  await startShows(page);
  await fingers.tap('Start');
  await titleIsSharp(page, 'in portrait, before the phone turns');
  for (const orientation of [landscape, portrait]) {
    await page.resize(orientation.width, orientation.height);
    await controlsClear(page, `turned to ${orientation.name}`);
    await titleIsSharp(page, `after the phone turned to ${orientation.name}`);
  }
  say('turning the phone moves the controls and draws the picture again, sharp');
  if (page.devTools) {
    const before = await page.evaluate(() => visualViewport.scale);
    await (await page.devTools()).send('Input.synthesizePinchGesture', {x: 195, y: 300, scaleFactor: 2, gestureSourceType: 'touch'});
    expect(await page.evaluate(() => visualViewport.scale) === before, 'a pinch zoomed the page');
    say('a pinch zooms nothing');
  } else {
    cannot('a pinch');
  }
  await page.close();
}

// A phone with a notch at the side and a home indicator below, turned: the picture and the controls
// stay clear of both.
async function safeAreaClear(visitor, url) {
  const landscape = orientations[1];
  const page = await visitor.openPage(landscape.width, landscape.height, {phone: true});
  if (!page.devTools) {
    cannot('a notch and a home indicator');
    await page.close();
    return;
  }
  const inset = {left: 47, right: 47, bottom: 21};
  await (await page.devTools()).send('Emulation.setSafeAreaInsetsOverride', {insets: inset});
  await page.goto(url);
  await controlsClear(page, 'with a notch and a home indicator');
  const layout = await layoutOf(page);
  for (const box of [{name: 'the picture', ...layout.picture}, ...layout.controls]) {
    expect(box.left >= inset.left && box.right <= layout.width - inset.right && box.bottom <= layout.height - inset.bottom,
           `${box.name} lies under the notch or the home indicator: ${JSON.stringify(box)}`);
  }
  say('the picture and the controls leave the notch and the home indicator clear');
  await page.close();
}

// In play in portrait: the main thread's share, and the frames handed to the worker that draws them.
async function playFigures(visitor, url) {
  const page = await visitor.openPage(orientations[0].width, orientations[0].height, {phone: true});
  const fingers = new Fingers(page);
  await page.goto(url);
  await startShows(page);
  await fingers.tap('Start');
  await waitUntil(page, () => window.quorvalenWatch.frames.length > 0, 'the first frame');
  await pause(1000);
  for (let i = 0; i < 3; ++i) await goOnUntilChanged(page, fingers, 'Go on to play');
  const play = await measurePlay(page, 10);
  const load = `load average ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores`;
  if (play.mainThread === null) {
    figure(`main thread's share in play on the phone: ${engineName}'s driver cannot measure it`, true);
  } else {
    figure(`main thread busy ${mainThreadShare(play)} of 10 s of play on the phone (goal <= ${100 * goals.mainThread}%; ${load})`,
           play.mainThread <= goals.mainThread);
  }
  // The desktop test holds the pacing to its goal; here the graphics processor drawn by this
  // machine's processor draws three times the pixels, and a busy machine shows in the figure.
  figure(`frames handed to the worker on the phone: ${play.framesPerSecond.toFixed(2)} a second (${load})`, true);
  await page.close();
}

// The page installs, and its service worker plays it after a reload offline; the score stays.
async function offline(page, fingers, stored) {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  if (page.devTools) {
    const session = await page.devTools();
    const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
    expect(installabilityErrors.length === 0, 'the page does not install: ' + JSON.stringify(installabilityErrors));
    const manifest = await session.send('Page.getAppManifest');
    expect(manifest.errors.length === 0, 'the manifest has errors: ' + JSON.stringify(manifest.errors));
    say('the page installs: no installability errors, a manifest without errors');
  } else {
    cannot('whether the page installs');
  }

  await page.puppeteer.setOfflineMode(true);
  await page.reload();
  await startShows(page);
  await fingers.tap('Start');
  await titleIsSharp(page, 'offline');
  await goOnUntilChanged(page, fingers, 'Go on on the title, offline');
  expect(JSON.stringify(await storedHighScore(page)) === JSON.stringify(stored), 'the score changed over the offline reload');
  await page.puppeteer.setOfflineMode(false);
  say('reloaded offline, the page plays from what its service worker kept, and the score is where it was');
}

// One visitor for every phone, in the browser's profile, where the page installs: the offline reload
// needs the service worker the first visit kept.
checks.run({siteDir, outDir, figuresFile: `phone-figures-${engineName}.txt`, engine, phone: true}, async ({browser, url}) => {
  const visitor = await browser.newVisitor({inProfile: true});
  await turning(visitor, url);
  await safeAreaClear(visitor, url);
  await playFigures(visitor, url);
  for (const orientation of orientations) {
    const {page, fingers, stored} = await onePhone(visitor, url, orientation);
    if (orientation === orientations[0]) await offline(page, fingers, stored);
    await page.close();
  }
});
