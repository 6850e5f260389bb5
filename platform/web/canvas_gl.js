// The game's frames on the page's canvas with WebGL (platform/canvas_gl.h), drawn by a worker of the
// page's own. Each RGB565 frame goes to the graphics processor as it is, with no conversion, and is
// resampled there by the rule of the processor's sharp scaler: every output pixel is the mean of
// the frame's area it covers, so each frame pixel becomes a block of whole device pixels with at
// most one blended row or column where two meet. The canvas gets as many pixels as its box has
// device pixels (the page lays the box out), so nothing enlarges the picture again after this.
//
// The worker, not the page's one thread, waits for the graphics processor: a browser that draws
// WebGL in software, or a phone's slow graphics processor, would otherwise hold up the game, its
// sound and the player's keys each frame. The page's thread only copies the frame out of the game's
// memory. SDL gets a canvas of its own that nobody sees, for the picture's canvas now belongs to
// the worker.
mergeInto(LibraryManager.library, {
  $canvasGl__deps: ['$specialHTMLTargets'],
  // The page is ready to start the game once the worker has answered, as once its files have come:
  // the game then starts within the player's gesture, which a browser asks of a page's sound.
  $canvasGl__postset: "addRunDependency('workers asked');\n" +
                      "canvasGl.askWorkers().then(function (drawn) {\n" +
                      "  canvasGl.workersDrawWebGl = drawn;\n" +
                      "  removeRunDependency('workers asked');\n" +
                      "});",
  $canvasGl: {
    worker: null,
    frameLength: 0,
    // Frame buffers the worker has handed back, and the one holding the frame not yet sent.
    spares: [],
    unsent: null,
    // Frames with the worker: a few, so that it always has the newest, but no more, so that a
    // worker held up cannot make the page fill its memory with frames.
    withWorker: 0,
    mostWithWorker: 6,
    // The rectangle the next draw fills and the canvas size it is for, or null for none due.
    drawDue: null,
    sentSize: null,  // the canvas size of the last draw sent
    restored: false,  // the worker lost its context and has it back, without a frame
    boxPixels: null,  // the box's device pixels, as the browser last reported them

    // Runs in the worker, from its own source text: it sees nothing of the page.
    worker_main: function () {
      let canvas = null;
      let gl = null;
      let frameWidth = 0;
      let frameHeight = 0;
      let shownAt = null;
      let lost = false;
      const vertexShader = 'attribute vec2 corner;\n' +
                           'void main() { gl_Position = vec4(corner, 0.0, 1.0); }\n';
      // An output pixel covers [j, j + 1) x frame / shown of the frame along each axis; each frame
      // pixel it meets counts by the length it covers. Enlarged, that is one frame pixel an axis or
      // two, which one read of the texture at the right place between them blends so. Made smaller,
      // up to mostTaps an axis are read at their centres (a picture a seventh of the frame's width).
      const fragmentShader = '#ifdef GL_FRAGMENT_PRECISION_HIGH\n' +
                             'precision highp float;\n' +
                             '#else\n' +
                             'precision mediump float;\n' +
                             '#endif\n' +
                             'uniform sampler2D frame;\n' +
                             'uniform vec2 frameSize;\n' +
                             'uniform vec4 shown;  // x and y from the bottom left, width, height\n' +
                             'const int mostTaps = 8;\n' +
                             'void main() {\n' +
                             '  vec2 pixel = floor(gl_FragCoord.xy - shown.xy);\n' +
                             '  pixel.y = shown.w - 1.0 - pixel.y;  // the frame\'s rows run downward\n' +
                             '  vec2 span = frameSize / shown.zw;\n' +
                             '  vec2 start = pixel * span;\n' +
                             '  vec2 end = start + span;\n' +
                             '  if (span.x <= 1.0 && span.y <= 1.0) {\n' +
                             '    vec2 first = floor(start);\n' +
                             '    vec2 second = clamp((end - first - 1.0) / span, 0.0, 1.0);\n' +
                             '    gl_FragColor = vec4(texture2D(frame, (first + 0.5 + second) / frameSize).rgb, 1.0);\n' +
                             '    return;\n' +
                             '  }\n' +
                             '  vec3 sum = vec3(0.0);\n' +
                             '  float y = floor(start.y);\n' +
                             '  for (int row = 0; row < mostTaps; ++row) {\n' +
                             '    float rowPart = min(end.y, y + 1.0) - max(start.y, y);\n' +
                             '    if (rowPart <= 0.0 || y >= frameSize.y) break;\n' +
                             '    float x = floor(start.x);\n' +
                             '    for (int column = 0; column < mostTaps; ++column) {\n' +
                             '      float columnPart = min(end.x, x + 1.0) - max(start.x, x);\n' +
                             '      if (columnPart <= 0.0 || x >= frameSize.x) break;\n' +
                             '      vec2 at = (vec2(x, y) + 0.5) / frameSize;\n' +
                             '      sum += rowPart * columnPart * texture2D(frame, at).rgb;\n' +
                             '      x += 1.0;\n' +
                             '    }\n' +
                             '    y += 1.0;\n' +
                             '  }\n' +
                             '  gl_FragColor = vec4(sum / (span.x * span.y), 1.0);\n' +
                             '}\n';

      function compile(type, source) {
        const shader = gl.createShader(type);
        gl.shaderSource(shader, source);
        gl.compileShader(shader);
        return gl.getShaderParameter(shader, gl.COMPILE_STATUS) ? shader : null;
      }

      // The program, the corners of the rectangle it fills and the frame's texture: made at the
      // start and again when the browser gives back a context it took away.
      function setUp() {
        const vertex = compile(gl.VERTEX_SHADER, vertexShader);
        const fragment = compile(gl.FRAGMENT_SHADER, fragmentShader);
        if (!vertex || !fragment) return false;
        const program = gl.createProgram();
        gl.attachShader(program, vertex);
        gl.attachShader(program, fragment);
        gl.bindAttribLocation(program, 0, 'corner');
        gl.linkProgram(program);
        if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return false;
        gl.useProgram(program);
        gl.uniform1i(gl.getUniformLocation(program, 'frame'), 0);
        gl.uniform2f(gl.getUniformLocation(program, 'frameSize'), frameWidth, frameHeight);
        shownAt = gl.getUniformLocation(program, 'shown');

        gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
        gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
        gl.enableVertexAttribArray(0);
        gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);

        gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
        // Linear, for the blend of two pixels in one read; a read at a pixel's centre is that pixel.
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, frameWidth, frameHeight, 0, gl.RGB, gl.UNSIGNED_SHORT_5_6_5, null);
        return gl.getError() === gl.NO_ERROR;
      }

      function start(message) {
        canvas = message.canvas;
        frameWidth = message.frameWidth;
        frameHeight = message.frameHeight;
        // Opaque, and nothing the picture does not need.
        gl = canvas.getContext('webgl', {alpha: false, antialias: false, depth: false, stencil: false});
        if (!gl || !setUp()) {
          gl = null;
          postMessage({failed: true});
          return;
        }
        // A phone takes the graphics processor away from a page it puts in the background; the
        // context is asked back, and the page sends the frame again once it returns.
        canvas.addEventListener('webglcontextlost', function (event) {
          event.preventDefault();
          lost = true;
        });
        canvas.addEventListener('webglcontextrestored', function () {
          lost = !setUp();
          if (!lost) postMessage({restored: true});
        });
      }

      function draw(message) {
        if (canvas.width !== message.width) canvas.width = message.width;
        if (canvas.height !== message.height) canvas.height = message.height;
        // Without WebGL (the page has said so) the frames only go back.
        if (lost || !gl) return;
        // The frame before has been drawn ere this one goes in, so at most one waits for the
        // graphics processor: a browser whose WebGL runs in another process (Firefox) queues the
        // calls without waiting, and a slow graphics processor would fall ever further behind the
        // game, the picture showing late and later.
        gl.finish();
        if (message.frame) {
          gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, frameWidth, frameHeight, gl.RGB, gl.UNSIGNED_SHORT_5_6_5,
                           message.frame);
        }
        // Bars only where the picture leaves some: the page makes the canvas the picture's size.
        if (message.shownWidth < canvas.width || message.shownHeight < canvas.height) {
          gl.viewport(0, 0, canvas.width, canvas.height);
          gl.clearColor(0, 0, 0, 1);
          gl.clear(gl.COLOR_BUFFER_BIT);
        }
        const bottom = canvas.height - message.y - message.shownHeight;
        gl.viewport(message.x, bottom, message.shownWidth, message.shownHeight);
        gl.uniform4f(shownAt, message.x, bottom, message.shownWidth, message.shownHeight);
        gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
      }

      // Frames are drawn when the browser next shows one; a frame that arrives before then takes the
      // place of the one waiting, whose buffer goes back to the page undrawn.
      const nextShow = self.requestAnimationFrame ? self.requestAnimationFrame.bind(self) : setTimeout;
      let waiting = null;
      const giveBack = (frame) => postMessage({drawn: frame}, frame ? [frame.buffer] : []);
      function drawWaiting() {
        const message = waiting;
        waiting = null;
        draw(message);
        giveBack(message.frame);
      }

      onmessage = function (event) {
        const message = event.data;
        if (message.canvas) {
          start(message);
          return;
        }
        if (waiting) {
          if (!message.frame) {
            message.frame = waiting.frame;
          } else if (waiting.frame) {
            giveBack(waiting.frame);
          }
        } else {
          nextShow(drawWaiting);
        }
        waiting = message;
      };
    },

    // Whether a worker can draw WebGL on a canvas handed to it, asked of a worker of its own while
    // the page loads: a browser may give WebGL to the page's thread and not to its workers
    // (WebKitGTK, where WebGL in workers is a setting).
    workersDrawWebGl: false,
    askWorkers: function () {
      if (typeof OffscreenCanvas !== 'function' || typeof Worker !== 'function' ||
          typeof HTMLCanvasElement.prototype.transferControlToOffscreen !== 'function') {
        return Promise.resolve(false);
      }
      const source = 'let drawn = false;\n' +
                     'try { drawn = !!new OffscreenCanvas(1, 1).getContext("webgl"); } catch (refused) {}\n' +
                     'postMessage(drawn);\n';
      return new Promise(function (resolve) {
        const worker = new Worker(URL.createObjectURL(new Blob([source], {type: 'text/javascript'})));
        worker.onmessage = function (event) {
          resolve(event.data === true);
          worker.terminate();
        };
        worker.onerror = function () {
          resolve(false);
          worker.terminate();
        };
      });
    },

    // The device pixels of the picture's box: as the browser reports them where it can (they are the
    // pixels it will show the canvas on), else worked out from its CSS size.
    boxSize: function () {
      if (canvasGl.boxPixels) return canvasGl.boxPixels;
      const box = Module['canvas'].getBoundingClientRect();
      return {width: Math.round(box.width * devicePixelRatio), height: Math.round(box.height * devicePixelRatio)};
    },

    watchBox: function (canvas) {
      if (typeof ResizeObserver !== 'function') return;
      const observer = new ResizeObserver(function (entries) {
        const entry = entries[entries.length - 1];
        const css = entry.contentBoxSize ? entry.contentBoxSize[0] : {inlineSize: entry.contentRect.width,
                                                                      blockSize: entry.contentRect.height};
        const ratio = devicePixelRatio;
        const worked = {width: Math.round(css.inlineSize * ratio), height: Math.round(css.blockSize * ratio)};
        // WebKit reports CSS pixels only; a browser emulating another screen's density (its
        // developer tools) reports those of its own screen, far from the ones worked out.
        const reported = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
        const near = reported && Math.abs(reported.inlineSize - worked.width) <= 1 &&
                     Math.abs(reported.blockSize - worked.height) <= 1;
        canvasGl.boxPixels = near ? {width: reported.inlineSize, height: reported.blockSize} : worked;
      });
      try {
        observer.observe(canvas, {box: 'device-pixel-content-box'});
      } catch (unknownBox) {
        observer.observe(canvas);
      }
    },

    sendDraw: function () {
      const message = canvasGl.drawDue;
      message.frame = canvasGl.unsent;
      if (message.frame) ++canvasGl.withWorker;
      canvasGl.worker.postMessage(message, message.frame ? [message.frame.buffer] : []);
      canvasGl.sentSize = {width: message.width, height: message.height};
      canvasGl.unsent = null;
      canvasGl.drawDue = null;
    },
    sendDrawWhenRoom: function () {
      if (canvasGl.drawDue && canvasGl.withWorker < canvasGl.mostWithWorker) canvasGl.sendDraw();
    },

    heard: function (message) {
      if (message.failed) {
        err('quorvalen: this browser gave the page no WebGL to draw the game with');
      } else if (message.restored) {
        canvasGl.restored = true;
      } else if (message.drawn) {
        canvasGl.spares.push(message.drawn);
        --canvasGl.withWorker;
        // A frame that came while the worker had no room for it goes now; any before it never will.
        canvasGl.sendDrawWhenRoom();
      }
    },
  },

  quorvalen_canvas_gl_open__deps: ['$canvasGl'],
  quorvalen_canvas_gl_open: function (frameWidth, frameHeight) {
    if (!canvasGl.workersDrawWebGl) {
      // SDL then puts each frame on the canvas from the processor: a canvas kept in the processor's
      // memory (which this asks for, before SDL takes the canvas) takes it without a copy to the
      // graphics processor. WebKitGTK's canvas kept by the graphics processor also crashed its page
      // now and then where that processor is Mesa's software one.
      Module['canvas'].getContext('2d', {willReadFrequently: true});
      return 0;
    }
    const canvas = Module['canvas'];
    const source = '(' + canvasGl.worker_main.toString() + ')();';
    const worker = new Worker(URL.createObjectURL(new Blob([source], {type: 'text/javascript'})));
    const offscreen = canvas.transferControlToOffscreen();
    worker.postMessage({canvas: offscreen, frameWidth: frameWidth, frameHeight: frameHeight}, [offscreen]);
    worker.onmessage = function (event) {
      canvasGl.heard(event.data);
    };
    canvasGl.worker = worker;
    canvasGl.frameLength = frameWidth * frameHeight;
    canvasGl.watchBox(canvas);
    specialHTMLTargets['#canvas'] = document.createElement('canvas');
    return 1;
  },

  quorvalen_canvas_gl_upload__deps: ['$canvasGl'],
  quorvalen_canvas_gl_upload: function (pixels) {
    if (!canvasGl.unsent) canvasGl.unsent = canvasGl.spares.pop() || new Uint16Array(canvasGl.frameLength);
    canvasGl.unsent.set(HEAPU16.subarray(pixels >> 1, (pixels >> 1) + canvasGl.frameLength));
    canvasGl.restored = false;
  },

  quorvalen_canvas_gl_size__deps: ['$canvasGl'],
  quorvalen_canvas_gl_size: function (widthAt, heightAt) {
    const size = canvasGl.boxSize();
    HEAP32[widthAt >> 2] = size.width;
    HEAP32[heightAt >> 2] = size.height;
  },

  quorvalen_canvas_gl_draw__deps: ['$canvasGl'],
  quorvalen_canvas_gl_draw: function (x, y, width, height) {
    const size = canvasGl.boxSize();
    canvasGl.drawDue = {width: size.width, height: size.height, x: x, y: y, shownWidth: width, shownHeight: height};
    canvasGl.sendDrawWhenRoom();
  },

  quorvalen_canvas_gl_stale__deps: ['$canvasGl'],
  quorvalen_canvas_gl_stale: function () {
    const size = canvasGl.boxSize();
    const sent = canvasGl.sentSize;
    return canvasGl.restored || !sent || sent.width !== size.width || sent.height !== size.height ? 1 : 0;
  },
});
