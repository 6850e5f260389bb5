#!/usr/bin/env node
// Serves the web page's folder on this machine only, as a static host would, gzip and revalidation
// (ETag, 304 Not Modified) included:
//   node scripts/serve_web.js [FOLDER [PORT]]    (default build/web/site, port 8000)
// ./play.sh web runs it; the web tests start it themselves (require it for serveFolder).
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.data': 'application/octet-stream',
};

function answer(response, status, text) {
  response.writeHead(status, {'Content-Type': 'text/plain'});
  response.end(text + '\n');
}

// The file a request's path names in root, or null for a path no file could have: one that does not
// decode, or holds a NUL.
function fileFor(root, url) {
  let name;
  try {
    name = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  } catch (error) {
    return null;
  }
  if (name.includes('\0')) return null;
  return path.join(root, name === '/' ? 'index.html' : name);
}

// Starts serving folder on 127.0.0.1:port (0: any free port); resolves to the server, whose
// bodyBytes counts the bytes of the bodies it has sent.
function serveFolder(folder, port) {
  const root = path.resolve(folder);
  const gzipped = new Map();  // each file is compressed once, as a host's cache would
  const server = http.createServer(function (request, response) {
    const file = fileFor(root, request.url);
    if (file === null) return answer(response, 400, 'Bad request');
    // Nothing outside the site is looked at, let alone read.
    if (!file.startsWith(root + path.sep)) return answer(response, 404, 'Not found');
    let body;
    let stat;
    try {
      stat = fs.statSync(file);
      if (!stat.isFile()) throw new Error('not a file');
      body = fs.readFileSync(file);
    } catch (error) {
      return answer(response, 404, 'Not found');
    }
    // A browser asks again whether a file it holds is still this one, and is told so in a few bytes.
    const tag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const headers = {'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
                     'ETag': tag, 'Vary': 'Accept-Encoding'};
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, headers);
      response.end();
      return;
    }
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      const version = file + ':' + stat.mtimeMs + ':' + stat.size;
      if (!gzipped.has(version)) gzipped.set(version, zlib.gzipSync(body));
      body = gzipped.get(version);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') return response.end();
    server.bodyBytes += body.length;
    response.end(body);
  });
  server.bodyBytes = 0;
  return new Promise(function (resolve, reject) {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', function () {
      resolve(server);
    });
  });
}

module.exports = {serveFolder};

if (require.main === module) {
  const folder = process.argv[2] || 'build/web/site';
  const port = Number(process.argv[3] || 8000);
  serveFolder(folder, port).then(function () {
    console.log('Quorvalen: open http://127.0.0.1:' + port + '/ in a browser (Ctrl+C stops the server)');
  }, function (error) {
    console.error('serve_web.js: cannot serve ' + folder + ' on 127.0.0.1:' + port + ': ' + error.message);
    process.exit(1);
  });
}
