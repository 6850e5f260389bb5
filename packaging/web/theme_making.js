// The theme is made on the device, not downloaded: its file would be most of the page's weight, and
// its maker (quorvalen_theme.js and .wasm, the asset builder's own code) is a small part of it. The
// maker runs in a worker of its own, off the page's thread, from the moment this script runs, while
// the game's files download; it posts the file's bytes, handed over whole. The game takes them
// (platform/web/game_start.js): before it starts, as one of its files, or after, while it plays.
'use strict';

window.quorvalenTheme = (function () {
  let bytes = null;
  let taker = null;
  // What the page's figures show: the making in the worker, and from the worker's start to the post.
  const figures = {};

  // A fault surfaces as an error nobody catches, which the page (quorvalen_page.js) puts in its one
  // sentence.
  function fault(what) {
    setTimeout(function () {
      throw new Error('the theme could not be made: ' + what);
    });
  }

  const worker = new Worker('quorvalen_theme.js');
  worker.onmessage = function (event) {
    worker.terminate();
    if (event.data.fault) {
      fault(event.data.fault);
      return;
    }
    bytes = new Uint8Array(event.data.theme);
    figures.makingMs = event.data.makingMs;
    figures.sinceStartMs = event.data.sinceStartMs;
    if (taker) taker(bytes);
  };
  worker.onerror = function (event) {
    event.preventDefault();
    fault(event.message || 'quorvalen_theme.js did not arrive');
  };

  return {
    figures: figures,
    // Hands the theme's bytes to take, at once if they are here, else once they arrive.
    take: function (take) {
      taker = take;
      if (bytes) take(bytes);
    },
  };
})();
