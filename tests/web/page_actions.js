// What the tests do with a page and read from it, in any engine: through the few calls every
// engine's driver gives (chromium.js and firefox.js through puppeteer_page.js, webkit.js):
//   goto(url), reload(), resize(width, height), click(selector), keyDown(key), keyUp(key) (keys by
//   their DOM names: Enter, Escape, Space, ArrowLeft, Alt...), screenshot() (a PNG of the viewport),
//   evaluate(fn, ...args), mainThreadBusy() (the seconds the page's main thread has worked,
//   {processor, wall}, or null where the engine cannot tell), close().
'use strict';

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Presses a key as a player does, held for 100 ms: a game that polls its keys sees it.
async function press(page, key) {
  await page.keyDown(key);
  await pause(100);
  await page.keyUp(key);
}

// Presses a button of the test's controller for 100 ms (9 is Start on a standard mapping).
async function pressPad(page, button) {
  await page.evaluate((b) => window.quorvalenWatch.setPadButton(b, true), button);
  await pause(100);
  await page.evaluate((b) => window.quorvalenWatch.setPadButton(b, false), button);
}

// Asks the page fn(...args) until it answers something true, which it resolves to; fails naming
// what never came once the seconds have run out.
async function waitUntil(page, fn, what, {seconds = 20} = {}, ...args) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const value = await page.evaluate(fn, ...args);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`${what} never came in ${seconds} s`);
    await pause(50);
  }
}

const startShows = (page) => waitUntil(page, () => document.getElementById('start-button').textContent === 'Start',
                                       'the Start button');

// Over seconds of play: the frames the game put on its canvas per second of the page's clock, and
// the share of the page's main thread its tasks took, in the thread's processor time, which is what
// the page costs a device, and in the wall clock's, which also counts the time a task waited for a
// processor that other programs held; null where the engine cannot tell. The rate is the median of
// the rates of windows of two seconds each, so that one busy moment of the machine, which delays a few
// frames, cannot move it: the page's own fault slows every window. The slowest and fastest windows
// go beside it.
const pacingWindowMs = 2000;
async function measurePlay(page, seconds) {
  const look = async () => ({busy: await page.mainThreadBusy(), at: await page.evaluate(() => performance.now())});
  const before = await look();
  await pause(seconds * 1000);
  const after = await look();
  const frames = await page.evaluate((from, to) => window.quorvalenWatch.frames.filter((at) => at >= from && at < to),
                                     before.at, after.at);
  const rates = [];
  for (let start = before.at; start + pacingWindowMs <= after.at; start += pacingWindowMs) {
    rates.push(frames.filter((at) => at >= start && at < start + pacingWindowMs).length * 1000 / pacingWindowMs);
  }
  rates.sort((a, b) => a - b);
  const wall = (after.at - before.at) / 1000;
  const share = (clock) => (before.busy === null ? null : (after.busy[clock] - before.busy[clock]) / wall);
  return {framesPerSecond: rates[Math.floor(rates.length / 2)], slowestWindow: rates[0], fastestWindow: rates[rates.length - 1],
          mainThread: share('processor'), mainThreadWall: share('wall')};
}

// The main thread's share of a measured play as a figure says it: processor time, the wall clock's beside.
const mainThreadShare = (play) => `${(100 * play.mainThread).toFixed(1)}% (${(100 * play.mainThreadWall).toFixed(1)}% of the wall clock)`;

// Milliseconds from the page's Start button showing (the document parsed) to the game's first frame
// showing.
const firstFrameMs = (page) => page.evaluate(() =>
  window.quorvalenWatch.firstShownAt - performance.getEntriesByType('navigation')[0].domContentLoadedEventStart);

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

module.exports = {pause, press, pressPad, waitUntil, startShows, measurePlay, mainThreadShare, firstFrameMs, keysDown, storedHighScore};
