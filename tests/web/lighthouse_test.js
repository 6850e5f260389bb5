#!/usr/bin/env node
// Lighthouse's performance audit of the page (the version tests/web/package.json pins), as a phone
// and as a desktop, on Debian's Chromium (CHROME_PATH, else /usr/bin/chromium), headless, the page
// served from 127.0.0.1 with gzip. Its figures (the score, total blocking time, cumulative layout
// shift, time to interactive) are added to OUT_DIR/load-figures-chromium.txt, its reports kept as
// OUT_DIR/lighthouse-PRESET.json. The score and the times swing with the machine's load and are
// only printed beside their goals; the run fails when Lighthouse does not run, or when the layout
// shifts more than its goal allows, which does not swing.
//   node tests/web/lighthouse_test.js SITE_DIR OUT_DIR
'use strict';

const {execFile} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serveFolder} = require('../../scripts/serve_web.js');

const [siteDir, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: lighthouse_test.js SITE_DIR OUT_DIR');
  process.exit(2);
}

const goals = {mobileScore: 90, blockingMs: 200, layoutShift: 0.02};
const chromeFlags = ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                     '--disable-component-update', '--disable-sync'];
const lighthouse = path.join(__dirname, 'node_modules', '.bin', 'lighthouse');
const figuresFile = path.join(outDir, 'load-figures-chromium.txt');
const presets = [{name: 'mobile', flags: []}, {name: 'desktop', flags: ['--preset=desktop']}];

function say(line) {
  console.log('lighthouse_test: ' + line);
}

// Lighthouse's report of the page with a preset, run by its own command line.
function audit(url, preset) {
  const report = path.join(outDir, `lighthouse-${preset.name}.json`);
  const args = [url, '--only-categories=performance', '--output=json', `--output-path=${report}`, '--quiet',
                `--chrome-flags=${chromeFlags.join(' ')}`, ...preset.flags];
  const env = {...process.env, CHROME_PATH: process.env.CHROME_PATH || '/usr/bin/chromium'};
  return new Promise((resolve, reject) => {
    execFile(lighthouse, args, {env, timeout: 300000}, (error, stdout, stderr) => {
      if (error) reject(new Error(`Lighthouse did not run as ${preset.name}: ${error.message}\n${stderr}`));
      else resolve(JSON.parse(fs.readFileSync(report, 'utf8')));
    });
  });
}

async function main() {
  fs.mkdirSync(outDir, {recursive: true});
  const server = await serveFolder(siteDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const figures = [];
  const faults = [];
  try {
    for (const preset of presets) {
      const report = await audit(url, preset);
      const runtimeError = report.runtimeError || report.audits['total-blocking-time'].errorMessage;
      if (runtimeError) throw new Error(`Lighthouse as ${preset.name} found no figures: ${JSON.stringify(runtimeError)}`);
      const score = Math.round(100 * report.categories.performance.score);
      const blocking = report.audits['total-blocking-time'].numericValue;
      const shift = report.audits['cumulative-layout-shift'].numericValue;
      const interactive = report.audits['interactive'].numericValue;
      const mobile = preset.name === 'mobile';
      figures.push(`Lighthouse ${report.lighthouseVersion} as ${preset.name}: performance ${score}` +
                   (mobile ? ` (goal >= ${goals.mobileScore})` : '') +
                   `, total blocking time ${Math.round(blocking)} ms` + (mobile ? ` (goal <= ${goals.blockingMs} ms)` : '') +
                   `, layout shift ${shift.toFixed(3)} (goal <= ${goals.layoutShift})` +
                   `, interactive at ${(interactive / 1000).toFixed(1)} s` +
                   ` (load average ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores)`);
      if (shift > goals.layoutShift) faults.push(`the page's layout shifts ${shift.toFixed(3)} as ${preset.name}`);
    }
  } finally {
    server.close();
  }
  for (const line of figures) console.log('figure: ' + line);
  fs.appendFileSync(figuresFile, figures.map((line) => line + '\n').join(''));
  for (const fault of faults) console.error('lighthouse_test: FAILED: ' + fault);
  if (faults.length > 0) process.exit(1);
  say('Lighthouse ran as a phone and as a desktop');
}

main().catch((error) => {
  console.error('lighthouse_test: FAILED: ' + error.message);
  process.exit(1);
});
