// The page around the game: it loads the game (quorvalen.js, quorvalen.wasm and the data package,
// below), starts it when the player presses Start or any key (a browser lets sound start only
// after such a gesture, and that press is the page's, not the game's), switches full screen on
// Alt+Enter or its buttons, keeps the page's files for playing offline, and says in one sentence
// what went wrong when the game cannot load or start. The game itself draws on the canvas and reads
// the keys and controllers through SDL; page_layout.js places the canvas, touch_controls.js turns
// fingers into keys.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const startPanel = document.getElementById('start');
  const startButton = document.getElementById('start-button');
  const fullscreenButton = document.getElementById('fullscreen');
  const fullscreenControl = document.querySelector('#touch-controls .fullscreen');
  const focusNote = document.getElementById('focus-note');
  const note = document.getElementById('note');
  const endPanel = document.getElementById('end');
  const faultPanel = document.getElementById('fault');

  // The page's state: loading, ready (loaded, waiting for the player), playing, ended, failed.
  let state = 'loading';
  let startAsked = false;
  // The game's last line on standard error ("quorvalen: ..."), which names what stopped it.
  let lastGameLine = '';
  // Keys whose presses belong to the page (the one that started the game, the Enter of
  // Alt+Enter): the game sees neither them, nor their repeats, nor their release.
  const pageKeys = new Set();

  function show(element, visible) {
    element.hidden = !visible;
  }

  // The one sentence a player reads when the game cannot go on; everything else goes away.
  function fail(sentence) {
    if (state === 'failed') return;
    state = 'failed';
    document.getElementById('fault-sentence').textContent = sentence;
    for (const element of [startPanel, endPanel, focusNote, note, fullscreenButton]) show(element, false);
    show(faultPanel, true);
    console.error('quorvalen page: ' + sentence);
  }

  // What the game wrote, without its name and without advice meant for a terminal.
  function gameFault(line) {
    return line.replace(/^quorvalen: /, '').split('; ')[0];
  }
  // A sentence of its own: a word (not a file name) begins with a capital.
  function sentenceOf(text) {
    return (/^[a-z]+ /.test(text) ? text[0].toUpperCase() + text.slice(1) : text) + '.';
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser cannot run WebAssembly, which Quorvalen needs: please open the page in a current ' +
         'Firefox, Chrome, Edge or Safari.');
    return;
  }

  function toggleFullscreen() {
    const page = document.documentElement;
    if (document.fullscreenElement || document.webkitFullscreenElement) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    } else if (page.requestFullscreen) {
      page.requestFullscreen().catch(function () {});
    } else if (page.webkitRequestFullscreen) {
      page.webkitRequestFullscreen();
    }
  }

  function startGame() {
    state = 'playing';
    show(startPanel, false);
    show(fullscreenButton, false);
    Module.startGame().then(function (status) {
      if (state === 'failed') return;
      if (status !== 0) {
        fail('Quorvalen could not start: ' + (lastGameLine ? gameFault(lastGameLine) : 'it ended with status ' + status) + '.');
        return;
      }
      state = 'ended';
      show(focusNote, false);
      show(endPanel, true);
      document.getElementById('again').focus();
      askToKeepStorage();
    });
  }

  // Once a game has ended, when the game has kept its best score, the page asks the browser to keep
  // its storage (the score, and the files kept for offline play) when space runs short, rather than
  // clear it with the least recently used sites'. Chromium decides without asking; Firefox asks the
  // player, here between games rather than in play. A refusal changes nothing: the page plays on.
  function askToKeepStorage() {
    if (!navigator.storage || !navigator.storage.persist || !navigator.storage.persisted) return;
    navigator.storage.persisted().then(function (kept) {
      return kept || navigator.storage.persist();
    }).then(function (kept) {
      if (!kept) console.log('quorvalen page: the browser may clear the best score when space runs short');
    }, function (error) {
      console.log('quorvalen page: the browser keeps the page\'s storage as it will: ' + error.message);
    });
  }

  // Silent while hidden (a background tab, another app in front on a phone): the game's sound, the
  // Web Audio context SDL made, is suspended, and resumed when the page shows again. The game itself
  // runs on as the browser lets a hidden page run.
  document.addEventListener('visibilitychange', function () {
    const sound = window.Module.SDL2 && window.Module.SDL2.audioContext;
    if (!sound) return;
    (document.hidden ? sound.suspend() : sound.resume()).catch(function () {});
  });

  // The button's own text changed in place: WebKit drops a click whose press was on a text node
  // that has since been replaced, and the loading figure changes under a player's finger.
  function labelStart(text) {
    startButton.firstChild.data = text;
  }

  function askToStart() {
    if (state === 'ready') startGame();
    else if (state === 'loading') startAsked = true;
  }

  startButton.addEventListener('click', function () {
    startButton.blur();
    askToStart();
  });
  document.getElementById('again').addEventListener('click', function () {
    location.reload();
  });
  for (const button of [fullscreenButton, fullscreenControl]) {
    button.addEventListener('click', function () {
      button.blur();
      toggleFullscreen();
    });
  }
  let noteTimer = 0;
  note.addEventListener('click', function () {
    show(note, false);
  });
  focusNote.addEventListener('click', function () {
    window.focus();
    show(focusNote, false);
  });

  // Ahead of the game's own listeners (capture on the window, where SDL listens), so the page can
  // keep a key from the game. The keys of the touch controls are the page's own events, meant for
  // the game.
  window.addEventListener('keydown', function (event) {
    if (!event.isTrusted) return;
    if (pageKeys.has(event.code)) {
      event.preventDefault();
      event.stopImmediatePropagation();
      return;
    }
    // Alt or AltGr, as the game itself takes them.
    const fullscreen = event.key === 'Enter' && (event.altKey || event.getModifierState('AltGraph'));
    // Any key starts the game but the browser's own shortcuts and a modifier alone.
    const starts = (state === 'loading' || state === 'ready') && !event.ctrlKey && !event.metaKey && !event.altKey &&
                   !/^(F\d+|Tab|Shift|Control|Alt|AltGraph|Meta|CapsLock|NumLock)$/.test(event.key);
    if (!starts && !fullscreen) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    pageKeys.add(event.code);
    if (fullscreen) toggleFullscreen();
    else askToStart();
  }, true);
  window.addEventListener('keyup', function (event) {
    if (!event.isTrusted || !pageKeys.delete(event.code)) return;
    event.preventDefault();
    event.stopImmediatePropagation();
  }, true);

  const touchMode = () => document.documentElement.classList.contains('touch-mode');
  // A browser gives the page its keys only while it has the focus; fingers need no focus.
  window.addEventListener('blur', function () {
    pageKeys.clear();
    if (state === 'playing' && !touchMode()) show(focusNote, true);
  });
  window.addEventListener('focus', function () {
    show(focusNote, false);
  });

  // In play the full-screen button shows only while a mouse moves, so it never covers the game; on a
  // touch device the touch controls have one of their own.
  let pointerRest = 0;
  window.addEventListener('pointermove', function (event) {
    if (state !== 'playing' || event.pointerType === 'touch') return;
    show(fullscreenButton, true);
    clearTimeout(pointerRest);
    pointerRest = setTimeout(function () {
      if (state === 'playing') show(fullscreenButton, false);
    }, 2500);
  });

  // A fault in loading (a file that does not arrive, a package that does not unpack) surfaces as an
  // error nobody catches.
  function failUncaught(what) {
    fail(state === 'playing' ? 'Quorvalen stopped: ' + what + '.'
                             : 'Quorvalen did not load (' + what + '); reloading the page may help.');
  }
  window.addEventListener('error', function (event) {
    failUncaught((event.error && event.error.message) || event.message);
  });
  window.addEventListener('unhandledrejection', function (event) {
    failUncaught((event.reason && event.reason.message) || String(event.reason));
  });

  window.Module = {
    canvas: canvas,
    print: function (line) {
      console.log(line);
    },
    printErr: function (line) {
      console.error(line);
      if (!line.startsWith('quorvalen: ')) return;
      lastGameLine = line;
      // A fault the game plays on through (a score it cannot keep) is shown for a while over the
      // game's picture, or until the player clicks it away.
      if (state !== 'failed') {
        note.textContent = sentenceOf(gameFault(line));
        show(note, true);
        clearTimeout(noteTimer);
        noteTimer = setTimeout(function () {
          show(note, false);
        }, 10000);
      }
    },
    // The data package, which the page has fetched already (below).
    getPreloadedPackage: function () {
      const data = dataPackage;
      dataPackage = null;
      return data;
    },
    // The game's code, compiled as it arrived (below).
    instantiateWasm: function (imports, receiveInstance) {
      gameCode.then(function (code) {
        return WebAssembly.instantiate(code, imports);
      }).then(function (instance) {
        receiveInstance(instance);
      });
      return {};
    },
    onRuntimeInitialized: function () {
      if (state !== 'loading') return;
      state = 'ready';
      labelStart('Start');
      setTimeout(keepForOffline, keepAfterMs);
      if (startAsked) startGame();
    },
    onAbort: function (what) {
      fail('Quorvalen stopped: ' + what + '.');
    },
  };

  // The page's files kept by a service worker, to start from the home screen and play offline. Only
  // once the game has loaded, when its files are in the browser's cache for the worker to take, and
  // a while after, for the keeping takes the processor that the game's start would otherwise get.
  const keepAfterMs = 5000;
  function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('service_worker.js').catch(function (error) {
      console.log('quorvalen page: the page is not kept for offline play: ' + error.message);
    });
  }

  // The game's three files come at once, and none is received on the page's thread, which stays free
  // for the player: the data package through a worker (data_package_worker.js), the game's code
  // compiled as it arrives. The game's script (quorvalen.js, which the page preloads) runs once the
  // data package is in, for it takes the package as it starts.
  let dataPackage = null;
  const streamed = WebAssembly.compileStreaming ? WebAssembly.compileStreaming(fetch('quorvalen.wasm')) : Promise.reject();
  const gameCode = streamed.catch(function () {
    // A browser that cannot compile as it downloads, or a server that does not say application/wasm.
    return fetch('quorvalen.wasm').then(function (response) {
      return response.arrayBuffer();
    }).then(function (bytes) {
      return WebAssembly.compile(bytes);
    });
  });
  const fetcher = new Worker('data_package_worker.js');
  fetcher.onmessage = function (event) {
    const message = event.data;
    if (message.fault) {
      failUncaught(message.fault);
    } else if (message.data) {
      dataPackage = message.data;
      runGameScript();
    } else if (state === 'loading') {
      // The size is the one the server sent, which is less than the bytes counted where the server
      // compresses and the browser counts them unpacked (WebKit): never past 99%.
      labelStart('Loading ' + Math.min(99, Math.floor(100 * message.loaded / message.total)) + '%');
    }
  };
  fetcher.onerror = function () {
    fail('Quorvalen did not load (data_package_worker.js did not arrive); reloading the page may help.');
  };

  function runGameScript() {
    const game = document.createElement('script');
    game.src = 'quorvalen.js';
    game.onerror = function () {
      fail('Quorvalen did not load (quorvalen.js did not arrive); reloading the page may help.');
    };
    document.body.appendChild(game);
  }
})();
