// Where the picture and the touch controls go. The canvas's box is the picture: the largest 4:3
// rectangle the controls leave, in whole device pixels, so that the game draws each of the screen's
// pixels once and nothing enlarges them again. Without the controls it is the largest in the window;
// with them, either at the top with the controls in the strip below (portrait) or in the middle with
// the controls in the bars beside it (landscape), whichever leaves the larger picture. The notch and
// the home indicator are left clear, and no control ever covers the picture.
'use strict';

window.quorvalenLayout = (function () {
  const canvas = document.getElementById('canvas');
  const safeArea = document.getElementById('safe-area');
  const controls = document.getElementById('touch-controls');
  const control = (selector) => controls.querySelector(selector);
  const left = control('[data-code="ArrowLeft"]');
  const right = control('[data-code="ArrowRight"]');
  const fire = control('[data-code="Space"]');
  const goOn = control('[data-code="Enter"]');
  const giveUp = control('[data-code="Escape"]');
  const fullscreen = control('.fullscreen');

  // The least room the controls need, in CSS pixels: a bar beside the picture two thumbs' buttons
  // wide, or a strip below it two rows of buttons high.
  const barWidth = 132;
  const stripHeight = 180;
  const gap = 8;  // between controls, and from the edges

  // The parts of the window the notch, rounded corners and home indicator leave (CSS env()).
  function usableArea() {
    const style = getComputedStyle(safeArea);
    const inset = (side) => parseFloat(style['padding' + side]) || 0;
    const area = {left: inset('Left'), top: inset('Top')};
    area.right = window.innerWidth - inset('Right');
    area.bottom = window.innerHeight - inset('Bottom');
    return area;
  }

  // The screen's density as p device pixels to q CSS pixels, in the smallest whole numbers, or with
  // q 1 where no small fraction gives it.
  function density() {
    const ratio = window.devicePixelRatio || 1;
    for (let q = 1; q <= 64; ++q) {
      const p = Math.round(ratio * q);
      if (Math.abs(ratio * q - p) < 1e-6) return {p, q, ratio};
    }
    return {p: 1, q: 1, ratio};
  }

  // The largest 4:3 rectangle in a box, centred across and (unless atTop) down, whose size and place
  // are whole CSS pixels that are whole device pixels too: a browser shows a canvas of a fraction of
  // a pixel (in its own units, 1/60 or 1/64) a little enlarged or shrunk, and the picture's columns
  // would no longer be the screen's.
  function pictureIn(box, atTop) {
    const {p, q, ratio} = density();
    let unit = Math.floor(Math.min((box.right - box.left) * ratio / 4, (box.bottom - box.top) * ratio / 3));
    unit = Math.max(0, unit - unit % p);
    const width = 4 * unit / ratio;
    const height = 3 * unit / ratio;
    const within = (low, high, wanted) => Math.min(Math.floor(high / q) * q, Math.max(Math.ceil(low / q) * q, wanted));
    const left = within(box.left, box.right - width, Math.round((box.left + box.right - width) / 2 / q) * q);
    const top = atTop ? within(box.top, box.bottom - height, box.top)
                      : within(box.top, box.bottom - height, Math.round((box.top + box.bottom - height) / 2 / q) * q);
    return {left, top, right: left + width, bottom: top + height};
  }

  function place(element, box) {
    element.style.left = box.left + 'px';
    element.style.top = box.top + 'px';
    element.style.width = box.right - box.left + 'px';
    element.style.height = box.bottom - box.top + 'px';
  }
  const sized = (x, y, width, height) => ({left: x, top: y, right: x + width, bottom: y + height});
  const clamp = (value, low, high) => Math.min(high, Math.max(low, value));

  // Below the picture: the steering at the bottom left and Fire at the bottom right, under the
  // thumbs; Go on above Fire; Give up at the top in the middle and full screen at the top left, out
  // of a resting thumb's reach.
  function placeBelow(zone) {
    const size = clamp(Math.min((zone.right - zone.left - 5 * gap) / 4.6, (zone.bottom - zone.top - 3 * gap) / 2.4), 44, 96);
    const bottomRow = zone.bottom - gap - size;
    place(left, sized(zone.left + gap, bottomRow, size, size));
    place(right, sized(zone.left + 2 * gap + size, bottomRow, size, size));
    place(fire, sized(zone.right - gap - 1.6 * size, bottomRow, 1.6 * size, size));
    place(goOn, sized(zone.right - gap - 1.6 * size, bottomRow - gap - 0.7 * size, 1.6 * size, 0.7 * size));
    place(giveUp, sized((zone.left + zone.right) / 2 - 0.8 * size, zone.top + gap, 1.6 * size, 0.6 * size));
    place(fullscreen, sized(zone.left + gap, zone.top + gap, 0.6 * size, 0.6 * size));
  }

  // Beside it: the steering at the bottom of the left bar and Fire at the bottom of the right one;
  // Go on above Fire; Give up at the top of the left bar and full screen at the top of the right.
  function placeBeside(leftBar, rightBar) {
    const barSpan = Math.min(leftBar.right - leftBar.left, rightBar.right - rightBar.left) - 2 * gap;
    const size = clamp(Math.min((barSpan - gap) / 2, (leftBar.bottom - leftBar.top - 4 * gap) / 3.4), 40, 96);
    const middle = (bar) => (bar.left + bar.right) / 2;
    const bottomRow = leftBar.bottom - gap - size;
    place(left, sized(middle(leftBar) - gap / 2 - size, bottomRow, size, size));
    place(right, sized(middle(leftBar) + gap / 2, bottomRow, size, size));
    const fireWidth = Math.min(barSpan, 1.8 * size);
    const fireTop = rightBar.bottom - gap - 1.2 * size;
    place(fire, sized(middle(rightBar) - fireWidth / 2, fireTop, fireWidth, 1.2 * size));
    place(goOn, sized(middle(rightBar) - fireWidth / 2, fireTop - 2 * gap - 0.7 * size, fireWidth, 0.7 * size));
    place(giveUp, sized(middle(leftBar) - fireWidth / 2, leftBar.top + gap, fireWidth, 0.6 * size));
    place(fullscreen, sized(middle(rightBar) - 0.3 * size, rightBar.top + gap, 0.6 * size, 0.6 * size));
  }

  let pictureWas = '';
  function update() {
    const area = usableArea();
    let picture;
    if (controls.hidden) {
      picture = pictureIn(area, false);
    } else {
      const below = pictureIn({...area, bottom: area.bottom - stripHeight}, true);
      const beside = pictureIn({...area, left: area.left + barWidth, right: area.right - barWidth}, false);
      if (below.right - below.left >= beside.right - beside.left) {
        picture = below;
        placeBelow({...area, top: picture.bottom});
      } else {
        picture = beside;
        placeBeside({...area, right: picture.left}, {...area, left: picture.right});
      }
    }
    place(canvas, picture);
    // SDL, where it draws on the canvas's 2D pixels, learns of a new box from the window's resize
    // event only.
    const now = JSON.stringify(picture);
    if (now !== pictureWas && pictureWas) window.dispatchEvent(new Event('resize'));
    pictureWas = now;
  }

  window.addEventListener('resize', function (event) {
    if (event.isTrusted) update();
  });
  // A phone turned, or its browser's bars shown or hidden.
  if (window.visualViewport) window.visualViewport.addEventListener('resize', update);
  // Zoomed, or moved to a screen of another density.
  function watchDensity() {
    matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)').addEventListener('change', function () {
      update();
      watchDensity();
    }, {once: true});
  }
  watchDensity();
  // Once the page's scripts have run, touch_controls.js among them: a canvas placed before it had
  // shown the controls would move as they came, which a browser counts as the page shifting.
  document.addEventListener('DOMContentLoaded', update);

  return {update};
})();
