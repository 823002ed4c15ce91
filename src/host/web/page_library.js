// The page's side of the browser host: waits that give the browser its turn, the
// canvas, full screen, the audio node, and the browser's storage of kept files.
mergeInto(LibraryManager.library, {
  $ZentrikPage: {
    wakeOnKey: null,  // ends a key wait early
    // Told whenever the game waits for a key or its picture has stood still for a while
    // (a screen waits for the player).
    onPlayerAwaited: null,
    stillPictureMs: 500,
    pictureChangedMs: 0,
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
      // Rendered for playback rather than for the least delay: the audio threads wake a
      // third as often, for some 13 ms more delay.
      var context = new Context({ latencyHint: 'playback' });
      ZentrikPage.audio = context;
      context.resume();
      if (context.audioWorklet && window.AudioWorkletNode) {
        // A data: address, which a page opened from the disk may load too (a blob: one
        // it may not).
        var url = 'data:text/javascript;charset=utf-8,' +
                  encodeURIComponent('(' + ZentrikPage.speakerWorklet.toString() + ')();');
        context.audioWorklet.addModule(url).then(function () {
          ZentrikPage.playOnWorklet(context);
        }, function () {
          ZentrikPage.playOnScriptNode(context);
        });
      } else {
        ZentrikPage.playOnScriptNode(context);
      }
    },
    // The audio thread holds up to three chunks of about 21 ms: a pause of the main thread
    // shorter than two of them is not heard.
    soundChunkFrames: 1024,
    soundChunksAhead: 3,
    soundAsleep: false,
    // The audio thread's side: it plays the chunks it is given, in order, and gives each
    // played chunk back, which asks for the next one. Runs in the AudioWorkletGlobalScope.
    speakerWorklet: function () {
      registerProcessor('zentrik-speaker', class extends AudioWorkletProcessor {
        constructor() {
          super();
          this.chunks = [];
          this.offset = 0;
          this.port.onmessage = (event) => { this.chunks.push(event.data); };
        }
        process(inputs, outputs) {
          const out = outputs[0][0];
          let i = 0;
          while (i < out.length && this.chunks.length > 0) {
            const chunk = this.chunks[0];
            const n = Math.min(out.length - i, chunk.length - this.offset);
            out.set(chunk.subarray(this.offset, this.offset + n), i);
            i += n;
            this.offset += n;
            if (this.offset === chunk.length) {
              this.chunks.shift();
              this.offset = 0;
              this.port.postMessage(chunk, [chunk.buffer]);
            }
          }
          out.fill(0, i);  // nothing queued: silence until the next chunk comes
          return true;
        }
      });
    },
    // The audio thread plays what the program renders here, a chunk at a time, on request.
    playOnWorklet: function (context) {
      var frames = ZentrikPage.soundChunkFrames;
      var node = new AudioWorkletNode(context, 'zentrik-speaker',
                                      { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1] });
      var samples = Module['_zentrik_sound_start'](context.sampleRate, frames) >> 2;
      var quietChunks = 0;
      var send = function (chunk) {
        quietChunks = Module['_zentrik_sound_fill']() ? 0 : quietChunks + 1;
        chunk.set(HEAPF32.subarray(samples, samples + frames));
        node.port.postMessage(chunk, [chunk.buffer]);
        // Once every chunk the audio thread holds is silent, the audio sleeps until the
        // game has a tone to be heard (zentrik_sound_wake): in play, between the ball's
        // sounds too. Its threads then cost nothing, and the first chunk after the
        // sleep begins with the tone that ended it.
        if (quietChunks >= ZentrikPage.soundChunksAhead && context.state === 'running') {
          quietChunks = 0;
          Module['_zentrik_sound_sleep']();
          ZentrikPage.soundAsleep = true;
          context.suspend();
        }
      };
      node.port.onmessage = function (event) { send(event.data); };
      // Silence first, then the sound: each chunk is rendered when the one before it was
      // played, so the sound keeps its place behind the game clock.
      for (var i = 1; i < ZentrikPage.soundChunksAhead; ++i) node.port.postMessage(new Float32Array(frames));
      send(new Float32Array(frames));
      node.connect(context.destination);
      ZentrikPage.soundStarted(node);
    },
    // Where the browser has no audio worklet (a page not in a secure context).
    playOnScriptNode: function (context) {
      var frames = ZentrikPage.soundChunkFrames;
      var node = context.createScriptProcessor(frames, 0, 1);
      var samples = Module['_zentrik_sound_start'](context.sampleRate, frames) >> 2;
      node.onaudioprocess = function (event) {
        Module['_zentrik_sound_fill']();
        event.outputBuffer.getChannelData(0).set(HEAPF32.subarray(samples, samples + frames));
      };
      node.connect(context.destination);
      ZentrikPage.soundStarted(node);
    },
    soundStarted: function (node) {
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
    // One turn of the browser's event loop, without the delay that nested timers get:
    // a message through one channel, kept for the page's life.
    turns: null,
    waitingTurns: [],
    nextTurn: function (resume) {
      if (!ZentrikPage.turns) {
        ZentrikPage.turns = new MessageChannel();
        ZentrikPage.turns.port1.onmessage = function () { ZentrikPage.waitingTurns.shift()(); };
      }
      ZentrikPage.waitingTurns.push(resume);
      ZentrikPage.turns.port2.postMessage(0);
    },
    // The picture as the canvas shows it: one ImageData, of which each present copies
    // and draws the part that changed.
    picture: null,
    drawing: null,  // the 2D context the picture is drawn with
    // The canvas hands its drawing to an OffscreenCanvas: what is drawn on it goes to the
    // browser's compositor as a frame of the canvas's own, shown on the display's next
    // frame, without a frame of the page's (no animation frame callback, no layout, no
    // commit of the page's layers): that costs the browser far less than drawing on the
    // canvas, whose every change makes the whole page produce a frame. Where the browser
    // cannot draw offscreen, the canvas draws itself.
    drawingContext: function () {
      if (ZentrikPage.drawing) return ZentrikPage.drawing;
      var canvas = ZentrikPage.canvas();
      if (!canvas) return null;
      var offscreen = canvas.transferControlToOffscreen && window.OffscreenCanvasRenderingContext2D;
      ZentrikPage.drawing = (offscreen ? canvas.transferControlToOffscreen() : canvas).getContext('2d');
      Module['screenDrawing'] = ZentrikPage.drawing;  // where the page's tests read the picture
      return ZentrikPage.drawing;
    },
  },

  // The audio starts at the first key or click on the page. A page going away (its tab
  // closed, another address opened) first saves the scores of a game on its game-over
  // screen. A change of the kept files by another page of the game (another tab) is met
  // at once.
  $ZentrikPage__postset: "window.addEventListener('keydown', function () { ZentrikPage.startSound(); }, true);" +
                         "window.addEventListener('pointerdown', function () { ZentrikPage.startSound(); }, true);" +
                         "window.addEventListener('pagehide', function () { Module['_zentrik_page_hidden'](); });" +
                         "window.addEventListener('storage', function (event) {" +
                         "  if (runtimeInitialized && (event.key === null || event.key.indexOf('Zentrik/') === 0))" +
                         "    Module['_zentrik_storage_changed']();" +
                         "});",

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
      var awaited = wakeOnKey || performance.now() - ZentrikPage.pictureChangedMs >= ZentrikPage.stillPictureMs;
      if (awaited && ZentrikPage.onPlayerAwaited) ZentrikPage.onPlayerAwaited();
      // A timer counts whole milliseconds, cut short: rounded up, the wait is not over
      // early, which would cost a run of short waits for its last fraction. A timer set
      // from a timer's own callback may be held back to 4 ms; set from a message it is
      // not. Longer waits lose nothing to that and need no message.
      var timerMs = Math.ceil(ms);
      if (ms <= 0) ZentrikPage.nextTurn(finish);
      else if (timerMs >= 4) timer = setTimeout(finish, timerMs);
      else ZentrikPage.nextTurn(function () { if (!done) timer = setTimeout(finish, timerMs); });
    });
  },

  zentrik_present__deps: ['$ZentrikPage'],
  zentrik_present: function (rgba, width, height, mode, x, y, changedWidth, changedHeight) {
    var picture = ZentrikPage.picture;
    var drawing = ZentrikPage.drawingContext();
    var resized = !picture || picture.width !== width || picture.height !== height;
    if (resized) picture = ZentrikPage.picture = new ImageData(width, height);
    if (drawing && (drawing.canvas.width !== width || drawing.canvas.height !== height)) {
      drawing.canvas.width = width;
      drawing.canvas.height = height;
      resized = true;
    }
    if (resized) {
      x = 0; y = 0; changedWidth = width; changedHeight = height;
    }
    picture.data.set(HEAPU8.subarray(rgba + 4 * width * y, rgba + 4 * width * (y + changedHeight)), 4 * width * y);
    ZentrikPage.pictureChangedMs = performance.now();
    if (!drawing) return;
    drawing.putImageData(picture, 0, 0, x, y, changedWidth, changedHeight);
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
    } catch (e) {
      console.warn('zentrik: the browser does not keep ' + UTF8ToString(name) + ': ' + e);
      if (Module['onStorageRefused']) Module['onStorageRefused']();
      return 0;
    }
    if (Module['onStorageKept']) Module['onStorageKept']();
    return 1;
  },

  zentrik_levels_refused: function (fault, level, character) {
    if (Module['onLevelsRefused']) Module['onLevelsRefused'](fault, level, character);
  },

  zentrik_sound_wake__deps: ['$ZentrikPage'],
  zentrik_sound_wake: function () {
    if (!ZentrikPage.soundAsleep) return;
    ZentrikPage.soundAsleep = false;
    // A hidden page keeps its audio held; it resumes when the page is seen again.
    if (document.visibilityState !== 'hidden') ZentrikPage.audio.resume();
  },

  zentrik_program_ended: function (status) {
    if (Module['onProgramEnded']) Module['onProgramEnded'](status);
  },
});
