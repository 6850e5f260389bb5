// The touch controls: on a device whose main pointer is a finger, and from the first touch anywhere,
// the page shows Left, Right, Fire, Go on and Give up beside the picture, and hands the game their
// keys as key events of its own, which take the very path the keyboard's take: the game cannot tell
// a finger from a key. Each finger holds the control under it, several fingers several controls, and
// a finger that slides onto another control switches to it. A key or a controller hides them; the
// next touch shows them again. No key is ever left down: a lifted finger, a touch the browser
// cancels, the page hidden or losing the focus, or the controls hidden release every key the page
// holds.
'use strict';

(function () {
  const root = document.documentElement;
  const controls = document.getElementById('touch-controls');
  // As a keyboard sends them.
  const keys = {
    ArrowLeft: {key: 'ArrowLeft', keyCode: 37},
    ArrowRight: {key: 'ArrowRight', keyCode: 39},
    Space: {key: ' ', keyCode: 32},
    Enter: {key: 'Enter', keyCode: 13},
    Escape: {key: 'Escape', keyCode: 27},
  };
  // How long a control pressed without a finger (a click, a screen reader) holds its key: a game
  // that polls its keys would miss a shorter press.
  const clickHoldMs = 100;

  const holders = new Map();  // a touch's identifier (or 'click') -> the control it holds, or null
  const down = new Set();  // the codes of the keys the page holds down

  function send(type, code) {
    const {key, keyCode} = keys[code];
    window.dispatchEvent(new KeyboardEvent(type, {key, code, keyCode, which: keyCode, bubbles: true, cancelable: true}));
  }

  // Presses what is held now and releases what no longer is.
  function sync() {
    const wanted = new Set();
    for (const control of holders.values()) if (control) wanted.add(control.dataset.code);
    for (const code of down) {
      if (wanted.has(code)) continue;
      down.delete(code);
      send('keyup', code);
    }
    for (const code of wanted) {
      if (down.has(code)) continue;
      down.add(code);
      send('keydown', code);
    }
    for (const control of controls.querySelectorAll('[data-code]')) control.classList.toggle('held', down.has(control.dataset.code));
  }

  function releaseAll() {
    holders.clear();
    sync();
  }

  // The key control under a finger, if any.
  function controlAt(touch) {
    const element = document.elementFromPoint(touch.clientX, touch.clientY);
    const control = element && element.closest('[data-code]');
    return control && controls.contains(control) ? control : null;
  }

  // A touch event reaches the element its touch began on, so the controls' box hears every finger
  // that began on a control, wherever it has slid since.
  function followFingers(event) {
    let taken = false;
    for (const touch of event.changedTouches) {
      const id = touch.identifier;
      if (event.type === 'touchstart') {
        const control = controlAt(touch);
        if (!control) continue;
        holders.set(id, control);
      } else if (!holders.has(id)) {
        continue;
      } else if (event.type === 'touchmove') {
        holders.set(id, controlAt(touch));
      } else {
        holders.delete(id);
      }
      taken = true;
    }
    if (!taken) return;
    // No click, double-tap zoom or scroll from a finger on a control.
    event.preventDefault();
    sync();
  }
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel'])
    controls.addEventListener(type, followFingers, {passive: false});

  controls.addEventListener('click', function (event) {
    const control = event.target.closest('[data-code]');
    if (!control || holders.has('click')) return;
    holders.set('click', control);
    sync();
    setTimeout(function () {
      holders.delete('click');
      sync();
    }, clickHoldMs);
  });

  window.addEventListener('blur', releaseAll);
  window.addEventListener('pagehide', releaseAll);
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) releaseAll();
  });

  function show(visible) {
    if (controls.hidden === !visible) return;
    if (!visible) releaseAll();
    controls.hidden = !visible;
    root.classList.toggle('touch-mode', visible);
    window.quorvalenLayout.update();
  }

  show(matchMedia('(pointer: coarse)').matches);
  window.addEventListener('touchstart', function () {
    show(true);
  }, {capture: true, passive: true});
  // The page's own key events are not the player's.
  window.addEventListener('keydown', function (event) {
    if (event.isTrusted) show(false);
  }, true);
  // A controller says nothing when used: its state is looked at now and then while the controls show.
  const controllerLook = 250;
  function controllerUsed() {
    for (const pad of navigator.getGamepads()) {
      if (pad && (pad.buttons.some((button) => button.pressed) || pad.axes.some((axis) => Math.abs(axis) > 0.5))) return true;
    }
    return false;
  }
  if (navigator.getGamepads) {
    setInterval(function () {
      if (!controls.hidden && controllerUsed()) show(false);
    }, controllerLook);
  }

  // A long press opens no menu on the controls or the picture, and Safari's pinch (which ignores
  // touch-action) zooms nothing.
  document.addEventListener('contextmenu', function (event) {
    if (root.classList.contains('touch-mode')) event.preventDefault();
  });
  document.addEventListener('gesturestart', function (event) {
    event.preventDefault();
  });

  const fullscreen = controls.querySelector('.fullscreen');
  fullscreen.hidden = !(document.fullscreenEnabled || document.webkitFullscreenEnabled);
})();
