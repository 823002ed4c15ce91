// The page's side of the browser host: waits that give the browser its turn, the
// canvas, full screen, the audio node, and the browser's storage of kept files.
mergeInto(LibraryManager.library, {
  $ZentrikPage: {
    wakeOnKey: null,  // ends a key wait early
    audio: null,
    canvas: function () { return document.getElementById('screen'); },
    // Starts the page's audio; browsers allow it only from a key or a click.
    startSound: function () {
      if (ZentrikPage.audio) {
        if (ZentrikPage.audio.state === 'suspended') ZentrikPage.audio.resume();
        return;
      }
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      var context = new Context();
      var frames = 1024;
      var node = context.createScriptProcessor(frames, 0, 1);
      var samples = Module['_zentrik_sound_start'](context.sampleRate, frames) >> 2;
      node.onaudioprocess = function (event) {
        Module['_zentrik_sound_fill']();
        event.outputBuffer.getChannelData(0).set(HEAPF32.subarray(samples, samples + frames));
      };
      node.connect(context.destination);
      context.resume();
      ZentrikPage.audio = context;
      Module['zentrikSpeaker'] = node;
      if (Module['onSoundStarted']) Module['onSoundStarted']();
    },
    // A key went to the game: a key wait ends once the event has been handled.
    noteKey: function () {
      var wake = ZentrikPage.wakeOnKey;
      if (wake) {
        ZentrikPage.wakeOnKey = null;
        queueMicrotask(wake);
      }
    },
    // One turn of the browser's event loop, without the delay that nested timers get.
    nextTurn: function (resume) {
      var channel = new MessageChannel();
      channel.port1.onmessage = function () { channel.port1.close(); resume(); };
      channel.port2.postMessage(0);
    },
  },

  // The audio starts at the first key or click on the page. A page going away (its tab
  // closed, another address opened) first saves the scores of a game on its game-over
  // screen.
  $ZentrikPage__postset: "window.addEventListener('keydown', function () { ZentrikPage.startSound(); }, true);" +
                         "window.addEventListener('pointerdown', function () { ZentrikPage.startSound(); }, true);" +
                         "window.addEventListener('pagehide', function () { Module['_zentrik_page_hidden'](); });",

  zentrik_key_arrived__deps: ['$ZentrikPage'],
  zentrik_key_arrived: function () { ZentrikPage.noteKey(); },

  zentrik_wait__deps: ['$ZentrikPage'],
  zentrik_wait: function (ms, wakeOnKey) {
    return Asyncify.handleSleep(function (wakeUp) {
      var done = false;
      var timer = null;
      var finish = function () {
        if (done) return;
        done = true;
        if (timer !== null) clearTimeout(timer);
        ZentrikPage.wakeOnKey = null;
        wakeUp();
      };
      if (wakeOnKey) ZentrikPage.wakeOnKey = finish;
      // A timer set from a timer's own callback may be held back to 4 ms; set from a
      // message it is not.
      if (ms <= 0) ZentrikPage.nextTurn(finish);
      else ZentrikPage.nextTurn(function () { if (!done) timer = setTimeout(finish, ms); });
    });
  },

  zentrik_present__deps: ['$ZentrikPage'],
  zentrik_present: function (rgba, width, height, mode) {
    var canvas = ZentrikPage.canvas();
    if (!canvas) return;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    var pixels = new ImageData(new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + width * height * 4)),
                               width, height);
    canvas.getContext('2d').putImageData(pixels, 0, 0);
    if (Module['onFrame']) Module['onFrame'](width, height, mode);
  },

  zentrik_toggle_fullscreen__deps: ['$ZentrikPage'],
  zentrik_toggle_fullscreen: function () {
    if (Module['toggleFullscreen']) Module['toggleFullscreen']();
  },

  zentrik_storage_load: function (name, out, capacity) {
    var text = null;
    try { text = window.localStorage.getItem('Zentrik/' + UTF8ToString(name)); } catch (e) { text = null; }
    if (text === null || text.length > capacity) return -1;
    for (var i = 0; i < text.length; ++i) HEAPU8[out + i] = text.charCodeAt(i) & 255;
    return text.length;
  },

  zentrik_storage_save: function (name, bytes, length) {
    var text = '';
    for (var i = 0; i < length; ++i) text += String.fromCharCode(HEAPU8[bytes + i]);
    try {
      window.localStorage.setItem('Zentrik/' + UTF8ToString(name), text);
      return 1;
    } catch (e) {
      console.warn('Zentrik: the browser does not keep ' + UTF8ToString(name) + ': ' + e);
      return 0;
    }
  },

  zentrik_levels_refused: function (fault, level, character) {
    if (Module['onLevelsRefused']) Module['onLevelsRefused'](fault, level, character);
  },

  zentrik_program_ended: function (status) {
    if (Module['onProgramEnded']) Module['onProgramEnded'](status);
  },
});
