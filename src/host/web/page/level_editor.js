// The level editor in the page (index.html#edit=NAME, started by level_sets.js): the
// mouse and touches on the picture set and clear cells as the editor's mouse does (the
// left button or a touch: the kind chosen in the panel; the right button: empty), and a
// row of on-screen keys gives every key of the editor to a player without a keyboard.
// F5, the editor's key to play the level, is kept from the browser's reload.
(function () {
  'use strict';
  var sets = window.zentrikLevelSets;
  if (!sets || !sets.editing()) return;
  var Module = window.Module;

  // The editor's keys: the label, the DOM key name and the key's code.
  var keys = [
    ['←', 'ArrowLeft', 'ArrowLeft'], ['↑', 'ArrowUp', 'ArrowUp'], ['↓', 'ArrowDown', 'ArrowDown'],
    ['→', 'ArrowRight', 'ArrowRight'],
    ['0', '0', 'Digit0'], ['1', '1', 'Digit1'], ['2', '2', 'Digit2'], ['3', '3', 'Digit3'], ['4', '4', 'Digit4'],
    ['PgUp', 'PageUp', 'PageUp'], ['PgDn', 'PageDown', 'PageDown'], ['Ins', 'Insert', 'Insert'],
    ['Del', 'Delete', 'Delete'], ['F2', 'F2', 'F2'], ['F5', 'F5', 'F5'], ['Esc', 'Escape', 'Escape'],
    ['Да', 'y', 'KeyY'], ['Нет', 'n', 'KeyN'],
  ];

  // A key of the row, as the keyboard gives it: pressed and released.
  function pressKey(key, code) {
    window.dispatchEvent(new KeyboardEvent('keydown', { key: key, code: code, bubbles: true, cancelable: true }));
    window.dispatchEvent(new KeyboardEvent('keyup', { key: key, code: code, bubbles: true, cancelable: true }));
  }

  function buildKeys() {
    var row = document.createElement('div');
    row.id = 'editor-keys';
    keys.forEach(function (entry) {
      var made = document.createElement('button');
      made.type = 'button';
      made.textContent = entry[0];
      made.dataset.key = entry[1];
      // On pointerdown, so that a touch gives the key at once and the button takes no focus.
      made.addEventListener('pointerdown', function (event) {
        event.preventDefault();
        pressKey(entry[1], entry[2]);
      });
      row.appendChild(made);
    });
    document.body.appendChild(row);
  }

  // --- The pointer on the picture ---------------------------------------------------------

  var last = null;  // the last press given, so that a drag gives each pixel once

  function pressAt(canvas, event, right) {
    var box = canvas.getBoundingClientRect();
    var picture = Module.screenDrawing ? Module.screenDrawing.canvas : canvas;  // drawn offscreen
    var x = Math.floor((event.clientX - box.left) / box.width * picture.width);
    var y = Math.floor((event.clientY - box.top) / box.height * picture.height);
    var press = x + ',' + y + ',' + right;
    if (press === last) return;
    last = press;
    Module._zentrik_pointer_press(x, y, right ? 1 : 0);
  }

  function listenToThePointer(canvas) {
    canvas.style.touchAction = 'none';  // a finger draws; it neither scrolls nor zooms
    canvas.addEventListener('pointerdown', function (event) {
      if (event.button !== 0 && event.button !== 2) return;
      event.preventDefault();
      try { canvas.setPointerCapture(event.pointerId); } catch (e) { /* a pointer without capture */ }
      last = null;
      pressAt(canvas, event, event.button === 2);
    });
    canvas.addEventListener('pointermove', function (event) {
      if (event.buttons & 1) pressAt(canvas, event, false);
      else if (event.buttons & 2) pressAt(canvas, event, true);
    });
    canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  }

  window.addEventListener('keydown', function (event) {
    if (event.key === 'F5' && !event.ctrlKey && !event.altKey && !event.metaKey) event.preventDefault();
  }, true);
  document.addEventListener('DOMContentLoaded', function () {
    document.body.classList.add('editing');
    buildKeys();
    listenToThePointer(document.getElementById('screen'));
  });
})();
