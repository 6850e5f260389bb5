// What the tests watch in a page, in any engine: run inside the page, before its own scripts where
// the driver can (Chromium, Firefox), else at once after it has loaded (WebKit's WebDriver), which
// is still before Start, and so before the game draws, sounds or reads a controller.
'use strict';

// Every frame the game put on its canvas (drawn by the processor, or handed to the worker that draws
// it with WebGL) and when the first of them showed, the keys down as the game hears them, every audio context, the loudest sample
// of the mix since the last reset and the count of the mix's buffers, the page's console lines and
// uncaught errors, and a game controller the test holds.
function watchPage() {
  if (window.quorvalenWatch) return;
  const watched = {frames: [], firstShownAt: null, keysDown: new Set(), contexts: [], peak: 0, loudSince: null, audioBlocks: 0,
                   lines: []};
  window.quorvalenWatch = watched;
  for (const level of ['log', 'error']) {
    const write = console[level];
    console[level] = function () {
      watched.lines.push(Array.from(arguments).join(' '));
      return write.apply(console, arguments);
    };
  }
  window.addEventListener('error', (event) => watched.lines.push('page error: ' + event.message));
  // A frame put on the canvas shows at the browser's next picture; one handed to the worker, once the
  // worker has drawn it and handed its buffer back.
  const putImageData = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function () {
    watched.frames.push(performance.now());
    watched.firstShownAt = watched.firstShownAt || performance.now();
    return putImageData.apply(this, arguments);
  };
  const postMessage = Worker.prototype.postMessage;
  const drawingWorkers = new WeakSet();
  Worker.prototype.postMessage = function (message) {
    if (message && message.frame) {
      watched.frames.push(performance.now());
      if (!drawingWorkers.has(this)) {
        drawingWorkers.add(this);
        this.addEventListener('message', function (event) {
          if (event.data && event.data.drawn) watched.firstShownAt = watched.firstShownAt || performance.now();
        });
      }
    }
    return postMessage.apply(this, arguments);
  };
  // Where the game listens, after the page's own listeners have kept what is the page's.
  window.addEventListener('keydown', (event) => watched.keysDown.add(event.code));
  window.addEventListener('keyup', (event) => watched.keysDown.delete(event.code));
  // The mix as it leaves the game: measured after the game's own handler has filled the buffer.
  const createScriptProcessor = AudioContext.prototype.createScriptProcessor;
  const handler = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess');
  function measure(event) {
    ++watched.audioBlocks;
    for (let channel = 0; channel < event.outputBuffer.numberOfChannels; ++channel) {
      for (const sample of event.outputBuffer.getChannelData(channel)) watched.peak = Math.max(watched.peak, Math.abs(sample));
    }
    // When the mix was first heard since the test last cleared loudSince (a sound, not the faint
    // tail of a fade).
    if (watched.loudSince === null && watched.peak > 0.05) watched.loudSince = performance.now();
  }
  AudioContext.prototype.createScriptProcessor = function () {
    watched.contexts.push(this);
    const node = createScriptProcessor.apply(this, arguments);
    Object.defineProperty(node, 'onaudioprocess', {
      get() {
        return handler.get.call(node);
      },
      set(callback) {
        handler.set.call(node, callback);
        node.addEventListener('audioprocess', measure);
      },
    });
    return node;
  };
  // A standard-mapping controller, connected from the start; the browser reports a change by its
  // timestamp.
  const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
  const pad = {id: 'Quorvalen test pad', index: 0, connected: true, mapping: 'standard', timestamp: 1,
               axes: [0, 0, 0, 0], buttons};
  navigator.getGamepads = () => [pad, null, null, null];
  watched.setPadButton = function (button, down) {
    buttons[button] = {pressed: down, touched: down, value: down ? 1 : 0};
    pad.timestamp = performance.now();
  };
}

// The faults a test can make a browser show from inside its pages, before their own scripts run:
// scripts for the drivers that run one first in every page.
const faultScripts = {
  'no-webassembly': () => {
    delete window.WebAssembly;
  },
  'no-storage': () => {
    IDBFactory.prototype.open = () => {
      throw new DOMException('storage is off', 'SecurityError');
    };
  },
  // As a browser that cannot hand its canvas to a worker.
  'no-worker-webgl': () => {
    delete HTMLCanvasElement.prototype.transferControlToOffscreen;
  },
};

module.exports = {watchPage, faultScripts};
