// The page's own ways in beside the keyboard, each handed to the program as what the
// game already knows (page_inputs.cpp):
// - the on-screen controls (<button data-key="KeyboardEvent code"> in #controls): held while a finger
//   holds them, so that they repeat like a held key;
// - the text field #typing, which a phone's keyboard or an input method types into: text
//   arrives as input and composition events, not as key events, and goes to the game as
//   characters; Backspace and Enter come as keys or as the field's own edits (on a
//   desktop the field holds the focus, unseen, while the game wants a name);
// - gamepads (the Gamepad API), looked for while the game waits for the player and read
//   on the browser's frames once one is connected;
// - the page being hidden or frozen, which holds the game and its sound.
mergeInto(LibraryManager.library, {
  $ZentrikInputs__deps: ['$ZentrikPage'],
  $ZentrikInputs: {
    heldControls: [],  // the release of every control held now
    padsRead: {},      // per pad index, what was last handed on
    padsPolled: false,
    padSeen: false,    // a pad has connected: pads are listened for from then on
    lookingForPads: false,
    lastAwaitedMs: 0,
    lookForPadsMs: 2000,  // how long after the game last waited for the player
    frozen: false,

    control: function (code, down) {
      var stack = stackSave();
      Module['_zentrik_control'](allocateUTF8OnStack(code), down ? 1 : 0);
      stackRestore(stack);
    },
    // Types text into the game; returns how many of its characters the game got.
    text: function (text) {
      if (text === '') return 0;
      var stack = stackSave();
      var typed = Module['_zentrik_text'](allocateUTF8OnStack(text));
      stackRestore(stack);
      return typed;
    },
    tap: function (code) {
      ZentrikInputs.control(code, true);
      ZentrikInputs.control(code, false);
    },

    // --- The on-screen controls ---
    listenToControl: function (button) {
      var code = button.getAttribute('data-key');
      var pointers = [];
      var pressedByPointer = false;
      var release = function (event) {
        var at = pointers.indexOf(event.pointerId);
        if (at < 0) return;
        pointers.splice(at, 1);
        if (pointers.length > 0) return;
        button.classList.remove('held');
        ZentrikInputs.control(code, false);
      };
      button.addEventListener('pointerdown', function (event) {
        event.preventDefault();  // the text field keeps the focus, and the phone its keyboard
        pressedByPointer = true;
        if (pointers.indexOf(event.pointerId) >= 0) return;
        pointers.push(event.pointerId);
        if (button.setPointerCapture) button.setPointerCapture(event.pointerId);
        if (pointers.length > 1) return;
        // Enter and Esc end a name: the phone's keyboard closes with them.
        if (code === 'Enter' || code === 'Escape') ZentrikInputs.closeKeyboard();
        button.classList.add('held');
        ZentrikInputs.control(code, true);
        ZentrikInputs.heldControls.push(function () {
          pointers = [];
          button.classList.remove('held');
        });
      });
      button.addEventListener('pointerup', release);
      button.addEventListener('pointercancel', release);
      button.addEventListener('lostpointercapture', release);
      button.addEventListener('contextmenu', function (event) { event.preventDefault(); });
      // Pressed without a pointer (an assistive technology, say): a press and its release.
      button.addEventListener('click', function () {
        if (!pressedByPointer) ZentrikInputs.tap(code);
        pressedByPointer = false;
      });
    },
    // Lets go of every control held now (the page was hidden).
    releaseControls: function () {
      var held = ZentrikInputs.heldControls;
      ZentrikInputs.heldControls = [];
      held.forEach(function (forget) { forget(); });
    },

    // --- The text field ---
    closeKeyboard: function () {
      var field = document.getElementById('typing');
      if (field && document.activeElement === field && document.body.classList.contains('touch')) field.blur();
    },
    listenToTextField: function (field) {
      var composing = false;
      var sent = [];  // the characters of the field's text handed on, and whether the game got each
      // Hands on what changed in the field: the characters gone as Backspaces, the new ones
      // as text. An input method that rewrites its word is followed the same way.
      var follow = function () {
        var text = Array.from(field.value);
        var same = 0;
        while (same < sent.length && same < text.length && sent[same].character === text[same]) ++same;
        while (sent.length > same) {
          if (sent.pop().typed) ZentrikInputs.tap('Backspace');
        }
        for (var i = same; i < text.length; ++i) {
          sent.push({ character: text[i], typed: ZentrikInputs.text(text[i]) > 0 });
        }
        if (!composing) {
          field.value = '';
          sent = [];
        }
      };
      field.addEventListener('beforeinput', function (event) {
        var type = event.inputType || '';
        if (composing || event.isComposing) return;
        if (type.indexOf('delete') === 0 && field.value === '') {
          event.preventDefault();  // nothing in the field to take it: the game's Backspace
          ZentrikInputs.tap('Backspace');
        } else if (type === 'insertLineBreak' || type === 'insertParagraph') {
          event.preventDefault();
          ZentrikInputs.tap('Enter');
        }
      });
      field.addEventListener('input', follow);
      field.addEventListener('compositionstart', function () { composing = true; });
      field.addEventListener('compositionend', function () {
        composing = false;
        follow();
      });
      field.addEventListener('blur', function () {
        composing = false;
        field.value = '';
        sent = [];
      });
      // Enter (a key event, which the game has had) ends the typing: the phone's keyboard
      // closes, and the field is tapped again for the next name.
      field.addEventListener('keydown', function (event) {
        if (event.key === 'Enter') ZentrikInputs.closeKeyboard();
      });
    },
    // Without a touch screen the field holds the focus while the game wants typed text,
    // so that an input method typing into the page has somewhere to type. At other times
    // it does not: a focused field's caret blinks, and each blink is a frame the page
    // makes, twice a second on a menu left waiting.
    textWanted: false,
    focusTextField: function () {
      var field = document.getElementById('typing');
      if (!field || !ZentrikInputs.textWanted || document.body.classList.contains('touch')) return;
      var active = document.activeElement;
      if (active === null || active === document.body) field.focus({ preventScroll: true });
    },
    setTextWanted: function (wanted) {
      ZentrikInputs.textWanted = wanted;
      var field = document.getElementById('typing');
      if (wanted) ZentrikInputs.focusTextField();
      else if (field && document.activeElement === field && !document.body.classList.contains('touch')) field.blur();
    },
    keepFocusOnTextField: function () {
      window.addEventListener('pointerup', function () { setTimeout(ZentrikInputs.focusTextField, 0); });
      window.addEventListener('focus', ZentrikInputs.focusTextField);
    },

    // --- Gamepads ---
    readPads: function () {
      var pads = navigator.getGamepads ? navigator.getGamepads() : [];
      var connected = false;
      for (var i = 0; i < pads.length; ++i) {
        var pad = pads[i];
        var reading = '0,0,0';
        var buttons = 0;
        var x = 0;
        var y = 0;
        if (pad && pad.connected) {
          connected = true;
          for (var b = 0; b < pad.buttons.length && b < 32; ++b) {
            if (pad.buttons[b].pressed) buttons |= 1 << b;
          }
          x = pad.axes[0] || 0;
          y = pad.axes[1] || 0;
          reading = buttons + ',' + x + ',' + y;
        }
        if ((ZentrikInputs.padsRead[i] || '0,0,0') === reading) continue;
        ZentrikInputs.padsRead[i] = reading;
        Module['_zentrik_pad'](i, buttons, x, y);
      }
      return connected;
    },
    // The browser polls its pads on a thread of its own (some 2-3 % of a processor) for
    // as long as a page listens for them, and shows a pad to a page only when one of its
    // buttons is pressed while it listens. The page listens while the game waits for the
    // player (a key wait, or a picture standing still: a menu, a screen to read, a ball
    // waiting for its launch), and for 2 s after; in play without a pad it does not, so
    // a pad plugged in meanwhile is found when the game next waits. Once a pad has
    // connected it is listened for always.
    lookForPads: function () {
      ZentrikInputs.lastAwaitedMs = performance.now();
      if (ZentrikInputs.lookingForPads || ZentrikInputs.padSeen) return;
      ZentrikInputs.lookingForPads = true;
      window.addEventListener('gamepadconnected', ZentrikInputs.padConnected);
      var stopLooking = function () {
        if (ZentrikInputs.padSeen) return;
        var sinceMs = performance.now() - ZentrikInputs.lastAwaitedMs;
        if (sinceMs < ZentrikInputs.lookForPadsMs) {
          setTimeout(stopLooking, ZentrikInputs.lookForPadsMs - sinceMs);
          return;
        }
        window.removeEventListener('gamepadconnected', ZentrikInputs.padConnected);
        ZentrikInputs.lookingForPads = false;
      };
      setTimeout(stopLooking, ZentrikInputs.lookForPadsMs);
    },
    padConnected: function () {
      ZentrikInputs.padSeen = true;
      ZentrikInputs.pollPads();
    },
    pollPads: function () {
      if (ZentrikInputs.padsPolled) return;
      ZentrikInputs.padsPolled = true;
      var poll = function () {
        if (ZentrikInputs.readPads()) {
          requestAnimationFrame(poll);
        } else {
          ZentrikInputs.padsPolled = false;
        }
      };
      poll();
    },

    // --- A hidden page ---
    hiddenChanged: function () {
      var hidden = document.visibilityState === 'hidden' || ZentrikInputs.frozen;
      if (hidden) ZentrikInputs.releaseControls();
      Module['_zentrik_page_visibility'](hidden ? 1 : 0);
      var audio = ZentrikPage.audio;
      if (audio && audio.suspend) {
        if (hidden) audio.suspend();
        else audio.resume();
      }
    },

    listen: function () {
      // A key that an input method takes for its own (a composition's keys, a phone
      // keyboard's keys without a name) is not the game's: what it types comes as text.
      // (Key-ups all go on: letting go of a key that is not held changes nothing.)
      // This listener is on the window before the program's own key listeners.
      var ownedByInputMethod = function (event) {
        if (event.isComposing || event.keyCode === 229) event.stopImmediatePropagation();
      };
      window.addEventListener('keydown', ownedByInputMethod, true);
      document.querySelectorAll('#controls button[data-key]').forEach(ZentrikInputs.listenToControl);
      var field = document.getElementById('typing');
      if (field) {
        ZentrikInputs.listenToTextField(field);
        ZentrikInputs.keepFocusOnTextField();
      }
      // A touch starts the sound at its end, which is when a browser allows it.
      window.addEventListener('touchend', function () { ZentrikPage.startSound(); }, true);
      ZentrikPage.onPlayerAwaited = ZentrikInputs.lookForPads;
      document.addEventListener('visibilitychange', ZentrikInputs.hiddenChanged);
      document.addEventListener('freeze', function () {
        ZentrikInputs.frozen = true;
        ZentrikInputs.hiddenChanged();
      });
      document.addEventListener('resume', function () {
        ZentrikInputs.frozen = false;
        ZentrikInputs.hiddenChanged();
      });
      if (document.visibilityState === 'hidden') ZentrikInputs.hiddenChanged();
    },
  },

  zentrik_text_wanted__deps: ['$ZentrikInputs'],
  zentrik_text_wanted: function (wanted) { ZentrikInputs.setTextWanted(wanted !== 0); },

  zentrik_listen_to_inputs__deps: ['$ZentrikInputs'],
  zentrik_listen_to_inputs: function () { ZentrikInputs.listen(); },
});
