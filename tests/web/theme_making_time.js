#!/usr/bin/env node
// How long the page takes to make its theme in Chromium (headless), as the maker's worker times it:
// the making itself, and from the worker's start to its post (the maker's download and compiling
// included). Each run is a fresh browser; with a throttling rate past 1, the DevTools protocol
// slows the processor for the page, and is asked to for the theme's worker too, on the worker's own
// session before it runs (a rate holds for one target only). Chromium 156 refuses a worker ("only
// supported for pages"): there the worker runs at full speed, and the line says so.
//   node tests/web/theme_making_time.js SITE_DIR [RUNS]
// Prints one line per run and the median of each rate.
'use strict';

const os = require('os');
const {serveFolder} = require('../../scripts/serve_web.js');
const puppeteer = require('puppeteer-core');
const {waitUntil} = require('./page_actions.js');

const [siteDir, runsText = '3'] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: theme_making_time.js SITE_DIR [RUNS]');
  process.exit(2);
}

// Throttles the page's target and every worker it starts, each before its first script runs where
// the browser can; resolves to what was throttled.
async function throttle(page, rate) {
  const session = await page.target().createCDPSession();
  const throttled = {page: true, worker: null};
  session.on('Target.attachedToTarget', async ({sessionId, targetInfo}) => {
    const worker = session.connection().session(sessionId);
    if (targetInfo.type === 'worker') {
      throttled.worker = await worker.send('Emulation.setCPUThrottlingRate', {rate}).then(() => true, (error) => error.message);
    }
    await worker.send('Runtime.runIfWaitingForDebugger');
  });
  await session.send('Target.setAutoAttach', {autoAttach: true, waitForDebuggerOnStart: true, flatten: true});
  await session.send('Emulation.setCPUThrottlingRate', {rate});
  return throttled;
}

async function oneRun(url, rate) {
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true,
                                          args: ['--headless', '--no-sandbox', '--no-first-run']});
  try {
    const page = await browser.newPage();
    const throttled = rate > 1 ? await throttle(page, rate) : {};
    await page.goto(url);
    const figures = await waitUntil(page, () => window.quorvalenTheme.figures.makingMs !== undefined && window.quorvalenTheme.figures,
                                    'the theme', {seconds: 120});
    return {...figures, workerThrottled: throttled.worker};
  } finally {
    await browser.close();
  }
}

(async () => {
  const server = await serveFolder(siteDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
  for (const rate of [1, 4]) {
    const runs = [];
    for (let run = 0; run < Number(runsText); ++run) {
      const figures = await oneRun(url, rate);
      runs.push(figures);
      const worker = figures.workerThrottled === true || rate === 1 ? '' : ` (the page alone: the worker was not: ${figures.workerThrottled})`;
      console.log(`processor throttled ${rate}x${worker}: made in ${Math.round(figures.makingMs)} ms, posted ` +
                  `${Math.round(figures.sinceStartMs)} ms after the worker started (load average ${os.loadavg()[0].toFixed(1)})`);
    }
    console.log(`processor throttled ${rate}x, median of ${runs.length}: made in ` +
                `${Math.round(median(runs.map((r) => r.makingMs)))} ms, posted ${Math.round(median(runs.map((r) => r.sinceStartMs)))} ms ` +
                'after the worker started');
  }
  server.close();
})().catch((error) => {
  console.error('theme_making_time: ' + error.message);
  process.exit(1);
});
