// A browser driven through puppeteer-core (Chromium over the DevTools protocol, Firefox over
// WebDriver BiDi) as the tests drive any engine (page_actions.js lists the calls). Every call has a
// time limit, so a page that stops yielding fails a test instead of hanging it.
'use strict';

const {watchPage, faultScripts} = require('./page_watch.js');

const protocolTimeout = 30000;

// A page of a puppeteer browser context; keyName turns a key's DOM name into the one the engine's
// driver sends for it. The puppeteer page itself stays at hand for what only one engine can do.
function wrapPage(page, keyName) {
  return {
    puppeteer: page,
    goto: (url) => page.goto(url, {waitUntil: 'domcontentloaded'}),
    reload: () => page.reload({waitUntil: 'domcontentloaded'}),
    resize: (width, height) => page.setViewport({...page.viewport(), width, height}),
    click: (selector) => page.click(selector),
    keyDown: (key) => page.keyboard.down(keyName(key)),
    keyUp: (key) => page.keyboard.up(keyName(key)),
    screenshot: () => page.screenshot({type: 'png'}).then((shot) => Buffer.from(shot)),
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    mainThreadBusy: async () => null,
    close: () => page.close(),
  };
}

// The engine's browser as the tests use it: visitors, each with storage of its own (a browser
// context), whose pages are watched from their first script on, with a fault made in them where
// asked (page_watch.js names the faults). A phone's page has three device pixels to a CSS pixel
// and touch only.
function visitorsOf(browser, keyName, extend = (wrapped) => wrapped) {
  return {
    faults: new Set(Object.keys(faultScripts)),
    // A visitor in the browser's own profile (inProfile) is the one a page can install in: Chromium
    // takes a context of its own for an incognito window.
    async newVisitor({fault, inProfile = false} = {}) {
      const context = inProfile ? browser.defaultBrowserContext() : await browser.createBrowserContext();
      return {
        async openPage(width, height, {phone = false} = {}) {
          const page = await context.newPage();
          page.setDefaultTimeout(protocolTimeout);
          await page.setViewport(phone ? {width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true} : {width, height});
          await page.evaluateOnNewDocument(watchPage);
          if (fault) await page.evaluateOnNewDocument(faultScripts[fault]);
          return extend(wrapPage(page, keyName));
        },
        close: async () => {
          if (!inProfile) await context.close();
        },
      };
    },
    close: () => browser.close(),
  };
}

module.exports = {protocolTimeout, visitorsOf};
