// Changes of the page that wipe the canvas's picture while leaving its size alone, so that the game,
// which draws a still screen once, draws it again. SDL's resize handler sets the canvas's size anew
// on every resize of the window, and setting a canvas's size clears a canvas drawn on by the
// processor (WebKit here, going full screen); Firefox drops the picture a worker drew on the canvas
// when the canvas moves (the window resized around a box of the same size, or full screen).
mergeInto(LibraryManager.library, {
  $canvasWipes__postset: "window.addEventListener('resize', canvasWipes.note);\n" +
                         "document.addEventListener('fullscreenchange', canvasWipes.note);",
  $canvasWipes: {
    wiped: false,
    note: function () {
      canvasWipes.wiped = true;
    },
  },

  // Whether the canvas may have been wiped since the game last asked.
  quorvalen_canvas_wiped__deps: ['$canvasWipes'],
  quorvalen_canvas_wiped: function () {
    const wiped = canvasWipes.wiped;
    canvasWipes.wiped = false;
    return wiped ? 1 : 0;
  },
});
