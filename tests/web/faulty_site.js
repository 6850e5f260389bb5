// The page's site served with one file changed, as a server or a network can spoil it: a file that
// does not arrive, or one that arrives damaged. The same for every engine, for nothing in the browser
// has to play along.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const {serveFolder} = require('../../scripts/serve_web.js');

// Serves siteDir with file left out (change null) or given the bytes change(original) returns, and
// the files of added (name: bytes) beside; resolves to {url, close()}. Every other file is the
// site's own, linked.
async function serveFaultySite(siteDir, file, change, added = {}) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvalen-faulty-site-'));
  for (const name of fs.readdirSync(siteDir)) {
    if (name !== file) fs.symlinkSync(path.resolve(siteDir, name), path.join(folder, name));
  }
  if (change) fs.writeFileSync(path.join(folder, file), change(fs.readFileSync(path.join(siteDir, file))));
  for (const [name, bytes] of Object.entries(added)) fs.writeFileSync(path.join(folder, name), bytes);
  const server = await serveFolder(folder, 0);
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close() {
      server.close();
      fs.rmSync(folder, {recursive: true, force: true});
    },
  };
}

module.exports = {serveFaultySite};
