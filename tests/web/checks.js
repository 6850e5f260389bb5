// What the web tests share to run their checks: a page served from 127.0.0.1 to a fresh browser,
// figures held to their goals (one off its goal fails the test at the end, the checks after it
// still run), and one line for each step and for what failed.
'use strict';

const fs = require('fs');
const path = require('path');
const {serveFolder} = require('../../scripts/serve_web.js');

function expect(condition, message) {
  if (!condition) throw new Error(message);
}

// The run of a test named name: say(line) and figure(text, met) as it goes, and run() at the end.
function checkRun(name) {
  const figures = [];
  const missedGoals = [];
  const say = (line) => console.log(`${name}: ${line}`);
  return {
    say,
    figure(text, met) {
      figures.push(text);
      console.log('figure: ' + text + (met ? '' : ': OFF ITS GOAL'));
      if (!met) missedGoals.push(text);
    },
    // Runs checks({browser, server, url}) on the site in the engine's browser (chromium.js,
    // firefox.js, webkit.js), launched as a phone where asked, its logs in outDir; writes the figures
    // to figuresFile in outDir and exits 1 naming what failed.
    async run({siteDir, outDir, figuresFile, engine, phone = false}, checks) {
      fs.mkdirSync(outDir, {recursive: true});
      const server = await serveFolder(siteDir, 0);
      const url = `http://127.0.0.1:${server.address().port}/`;
      const browser = await engine.launch({phone, logDir: outDir});
      let failed = null;
      try {
        await checks({browser, server, url});
      } catch (error) {
        failed = error;
      } finally {
        await browser.close().catch(() => {});
        server.close();
      }
      fs.writeFileSync(path.join(outDir, figuresFile), figures.join('\n') + '\n');
      if (failed) console.error(`${name}: FAILED: ${failed.message}`);
      for (const missed of missedGoals) console.error(`${name}: FAILED: off its goal: ${missed}`);
      if (failed || missedGoals.length > 0) process.exit(1);
      say('every check passed');
    },
  };
}

module.exports = {expect, checkRun};
