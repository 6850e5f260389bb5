// WebKit, the engine of Safari, as WebKitGTK gives it: Debian's WebKitWebDriver starts its small
// browser (MiniBrowser) in a window, on the X display the test runs under (Xvfb), and is driven
// over the plain WebDriver protocol with Node's fetch. That protocol runs no script before a page's
// own, so the page is watched from just after it has loaded (page_watch.js), and the faults are made
// as a browser would have them: settings of the browser.
'use strict';

const {spawn} = require('child_process');
const fs = require('fs');
const net = require('net');
const path = require('path');
const {watchPage} = require('./page_watch.js');

const callTimeout = 30000;
// MiniBrowser takes half a minute to start on a busy machine (a load of 15 on two cores).
const startTimeout = 150000;

// WebDriver's codes for the keys the tests press.
const keyCodes = {Enter: '\uE006', Escape: '\uE00C', Space: '\uE00D', ArrowLeft: '\uE012', ArrowRight: '\uE014',
                  Alt: '\uE00A', Shift: '\uE008'};

// Each fault as the browser is started with it: IndexedDB turned off, or none. WebKitGTK's workers
// draw no WebGL unless a setting asks them to (Safari's do since 17), so the browser as Debian ships
// it is also one whose workers cannot draw WebGL. No setting takes WebAssembly away.
const startedWith = {
  'none': [],
  'no-storage': ['--features=-IndexedDBAPI'],
  'no-worker-webgl': [],
};

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer().listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    }).on('error', reject);
  });
}

// One WebDriver command; resolves to its value, rejects with the driver's error.
async function command(base, method, route, body, timeout = callTimeout) {
  let response;
  try {
    response = await fetch(base + route, {method, headers: {'Content-Type': 'application/json'},
                                          body: body === undefined ? undefined : JSON.stringify(body),
                                          signal: AbortSignal.timeout(timeout)});
  } catch (error) {
    throw new Error(`WebKitWebDriver ${method} ${route}: ${error.message}`);
  }
  const {value} = await response.json();
  if (!response.ok) throw new Error(`WebKitWebDriver ${method} ${route}: ${value.error}: ${value.message}`);
  return value;
}

// A driver of its own and its browser, started with the fault asked for; what they print goes to
// the log file given (open for appending), which tells why a session ended.
async function startSession(fault, log) {
  const options = startedWith[fault || 'none'];
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', ['--port=' + port], {stdio: ['ignore', log, log]});
  const base = `http://127.0.0.1:${port}`;
  const deadline = Date.now() + callTimeout;
  for (;;) {
    try {
      if ((await command(base, 'GET', '/status', undefined, 1000)).ready) break;
    } catch (notYet) {
      if (Date.now() > deadline) {
        driver.kill();
        throw new Error('WebKitWebDriver did not start: ' + notYet.message);
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  const session = await command(base, 'POST', '/session', {capabilities: {alwaysMatch: {
    'webkitgtk:browserOptions': {args: ['--automation', ...options]}}}}, startTimeout);
  const call = (method, route, body) => command(base, method, `/session/${session.sessionId}${route}`, body);
  const end = async () => {
    await call('DELETE', '').catch(() => {});
    driver.kill();
  };
  return {call, end};
}

// The page in the session's one window, its viewport sized as asked: the window is that much larger
// than its viewport (MiniBrowser's tool bar).
async function pageOf({call}, width, height) {
  const evaluate = async (fn, ...args) => {
    const script = 'const args = Array.prototype.slice.call(arguments, 0, -1);\n' +
                   'const done = arguments[arguments.length - 1];\n' +
                   `Promise.resolve().then(() => (${fn}).apply(null, args)).then((value) => done({value}),\n` +
                   '  (error) => done({error: String((error && error.message) || error)}));';
    const answer = await call('POST', '/execute/async', {script, args});
    if (answer.error) throw new Error('in the page: ' + answer.error);
    return answer.value;
  };
  const resize = async (wantedWidth, wantedHeight) => {
    const [innerWidth, innerHeight] = await evaluate(() => [window.innerWidth, window.innerHeight]);
    const rect = await call('GET', '/window/rect');
    await call('POST', '/window/rect', {width: wantedWidth + rect.width - innerWidth, height: wantedHeight + rect.height - innerHeight});
    const now = await evaluate(() => [window.innerWidth, window.innerHeight]);
    if (now[0] !== wantedWidth || now[1] !== wantedHeight) throw new Error(`the viewport is ${now.join('x')}, not ${wantedWidth}x${wantedHeight}`);
  };
  const watched = async () => evaluate(watchPage);
  const keys = (type, key) => call('POST', '/actions', {actions: [{type: 'key', id: 'keyboard', actions: [{type, value: keyCodes[key]}]}]});
  await resize(width, height);
  return {
    goto: (url) => call('POST', '/url', {url}).then(watched),
    reload: () => call('POST', '/refresh', {}).then(watched),
    resize,
    async click(selector) {
      const element = await call('POST', '/element', {using: 'css selector', value: selector});
      await call('POST', `/element/${Object.values(element)[0]}/click`, {});
    },
    keyDown: (key) => keys('keyDown', key),
    keyUp: (key) => keys('keyUp', key),
    screenshot: async () => Buffer.from(await call('GET', '/screenshot'), 'base64'),
    evaluate,
    mainThreadBusy: async () => null,
    close: () => call('POST', '/url', {url: 'about:blank'}),
  };
}

// Each visitor is a browser of its own, its data kept apart; it shows one page at a time. Closing
// the browser ends the sessions of the visitors still open, as after a failed check. The drivers
// and browsers print to webkit.log in logDir.
async function launch({logDir}) {
  const open = new Set();
  const log = fs.openSync(path.join(logDir, 'webkit.log'), 'a');
  return {
    faults: new Set(Object.keys(startedWith).filter((fault) => fault !== 'none')),
    async newVisitor({fault} = {}) {
      const session = await startSession(fault, log);
      open.add(session);
      const close = () => {
        open.delete(session);
        return session.end();
      };
      // Its data is the session's alone, kept in memory: nothing answers a service worker's
      // revalidation, which takes each file again.
      return {openPage: (width, height) => pageOf(session, width, height), close, keepsNoHttpCache: true};
    },
    close: () => Promise.all(Array.from(open, (session) => session.end())).finally(() => fs.closeSync(log)),
  };
}

module.exports = {name: 'webkit', launch};
