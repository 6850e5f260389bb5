#!/usr/bin/env node
// The page's local server (scripts/serve_web.js, which ./play.sh web runs) answers a request it
// cannot decode with 400 and serves on, and never looks at a file outside its site: a page the
// player has open must not be able to stop it or read beside it.
//   node tests/scripts/serve_web_test.js
'use strict';

const assert = require('node:assert/strict');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const test = require('node:test');
const {serveFolder} = require('../../scripts/serve_web.js');

// A site with a page and a folder, beside a secret and a folder whose name starts like the site's.
function makeSite() {
  const place = fs.mkdtempSync(path.join(os.tmpdir(), 'serve_web_test-'));
  const site = path.join(place, 'site');
  fs.mkdirSync(path.join(site, 'sounds'), {recursive: true});
  fs.writeFileSync(path.join(site, 'index.html'), '<p>page</p>');
  fs.writeFileSync(path.join(site, 'sounds', 'theme.sgt.packed'), 'packed');
  fs.writeFileSync(path.join(place, 'secret.txt'), 'secret');
  fs.mkdirSync(path.join(place, 'site-secret'));
  fs.writeFileSync(path.join(place, 'site-secret', 'key'), 'key');
  return {place, site};
}

// The site served for a test, removed when it ends.
async function serveSite(t) {
  const {place, site} = makeSite();
  const server = await serveFolder(site, 0);
  t.after(() => {
    server.close();
    fs.rmSync(place, {recursive: true, force: true});
  });
  return {site, server, port: server.address().port};
}

// The paths the server asks the file system about, while it serves.
function watchFileSystem(t) {
  const touched = [];
  for (const call of ['statSync', 'readFileSync', 'lstatSync', 'openSync', 'existsSync', 'accessSync']) {
    const original = fs[call];
    t.mock.method(fs, call, function (file, ...rest) {
      touched.push(String(file));
      return original.call(fs, file, ...rest);
    });
  }
  return touched;
}

// Sends path as it is, without the client's own clean-up.
function get(port, requestPath, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get({host: '127.0.0.1', port, path: requestPath, headers}, (response) => {
      let body = '';
      response.setEncoding('utf8');
      response.on('data', (chunk) => (body += chunk));
      response.on('end', () => resolve({status: response.statusCode, body, tag: response.headers.etag}));
    }).on('error', reject);
  });
}

test('a malformed request gets 400, nothing outside the site is looked at, and the server serves on', async (t) => {
  const {site, server, port} = await serveSite(t);
  const touched = watchFileSystem(t);
  const cases = [
    {what: 'the page', path: '/', status: 200, body: '<p>page</p>'},
    {what: 'a file in a folder', path: '/sounds/theme.sgt.packed', status: 200, body: 'packed'},
    {what: 'a lone percent sign', path: '/%', status: 400},
    {what: 'a percent sign cut short', path: '/sounds/%E0%A4%A', status: 400},
    {what: 'an encoded NUL', path: '/index.html%00.png', status: 400},
    {what: 'a file beside the site', path: '/..%2fsecret.txt', status: 404},
    {what: 'a folder that starts like the site', path: '/..%2fsite-secret%2fkey', status: 404},
    {what: 'an absolute path encoded', path: '/%2Fetc%2Fpasswd', status: 404},
    {what: 'a folder', path: '/sounds', status: 404},
    {what: 'nothing', path: '/absent.js', status: 404},
    {what: 'the page again, after all that', path: '/index.html', status: 200, body: '<p>page</p>'},
  ];
  for (const c of cases) {
    const answer = await get(port, c.path);
    assert.equal(answer.status, c.status, c.what + ' (' + c.path + ')');
    if (c.body !== undefined) assert.equal(answer.body, c.body, c.what);
  }
  const outside = touched.filter((file) => !path.resolve(file).startsWith(site + path.sep));
  assert.deepEqual(outside, [], 'the file system was asked about paths outside the site');
  assert.ok(touched.length > 0, 'the watch saw the files that were served');
});

test('a file asked for again with its tag is answered 304 without a body, until the file changes', async (t) => {
  const {site, server, port} = await serveSite(t);
  const first = await get(port, '/index.html');
  assert.equal(first.status, 200);
  assert.ok(first.tag, 'no ETag');
  const sent = server.bodyBytes;
  const again = await get(port, '/index.html', {'If-None-Match': first.tag});
  assert.deepEqual([again.status, again.body, server.bodyBytes], [304, '', sent]);
  fs.writeFileSync(path.join(site, 'index.html'), '<p>a new page, longer</p>');
  const changed = await get(port, '/index.html', {'If-None-Match': first.tag});
  assert.deepEqual([changed.status, changed.body], [200, '<p>a new page, longer</p>']);
  assert.notEqual(changed.tag, first.tag);
});
