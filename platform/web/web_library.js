// The page's side of the browser device: the canvas, the keys, the sound output and the
// sleep that hands the tab back to the browser. The C++ side calls these by name.
mergeInto(LibraryManager.library, {
  $ZonkarWeb__deps: ['$FS'],
  $ZonkarWeb__postset: 'ZonkarWeb.init();',
  $ZonkarWeb: {
    // The game's log, which the program leaves in the in-memory file system beside its data.
    LOG_PATH: '/Zonkar.err',
    // Key events waiting for the next poll: scan code | down << 8, or CLEAR.
    CLEAR: 0xffff,
    keyQueue: [],
    keyCodes: {},
    layoutChanged: true,
    lastPullMs: -1e9,
    peak: 0,
    audio: null,
    ended: false,
    frameLog: null,
    wake: null,
    channel: null,
    context: null,

    init: function() {
      if (typeof window === 'undefined')
        return;
      ZonkarWeb.channel = new MessageChannel();
      ZonkarWeb.channel.port1.onmessage = function() {
        var wake = ZonkarWeb.wake;
        ZonkarWeb.wake = null;
        // The program may end in there: callUserCallback takes its exit as an ending.
        if (wake)
          callUserCallback(wake);
      };
      if (new URLSearchParams(location.search).has('framelog'))
        ZonkarWeb.frameLog = [];
      Module['zonkarFrameLog'] = ZonkarWeb.frameLog;
      window.addEventListener('keydown', function(e) { ZonkarWeb.onKey(e, 1); });
      window.addEventListener('keyup', function(e) { ZonkarWeb.onKey(e, 0); });
      // A key let go while another window has the keyboard would stay down for ever.
      window.addEventListener('blur', function() { ZonkarWeb.keyQueue.push(ZonkarWeb.CLEAR); });
      // A hidden page's timers nearly stop, and the game with them: its sound stops too.
      document.addEventListener('visibilitychange', function() {
        var context = ZonkarWeb.context;
        if (document.hidden) {
          ZonkarWeb.keyQueue.push(ZonkarWeb.CLEAR);
          if (context && context.state === 'running')
            context.suspend().catch(function() {});
        } else if (!ZonkarWeb.ended) {
          ZonkarWeb.resumeAudio();
        }
      });
      window.addEventListener('resize', function() { ZonkarWeb.layoutChanged = true; });
      document.addEventListener('fullscreenchange', function() { ZonkarWeb.layoutChanged = true; });
      window.addEventListener('pointerdown', function() { ZonkarWeb.resumeAudio(); });
      Module['zonkarStart'] = ZonkarWeb.start;
      Module['zonkarFullscreen'] = ZonkarWeb.toggleFullscreen;
      // For a look from outside: whether the page's audio output runs and pulls the mixer,
      // and the loudest sample it has played since the last look.
      Module['zonkarAudio'] = function() {
        var context = ZonkarWeb.context;
        var peak = ZonkarWeb.peak;
        ZonkarWeb.peak = 0;
        return {state: context ? context.state : 'none', rate: context ? context.sampleRate : 0,
                pulledMsAgo: performance.now() - ZonkarWeb.lastPullMs, peak: peak};
      };
      // exit() anywhere in the program ends it too.
      Module['onExit'] = function(code) { ZonkarWeb.finish(code); };
    },

    // main runs across its sleeps: the promise settles when it has really returned.
    start: function() {
      Module['ccall']('main', 'number', ['number', 'number'], [0, 0], {async: true})
        .then(function(code) { ZonkarWeb.finish(code); },
              function(error) { ZonkarWeb.finish(1); throw error; });
    },

    // Once only: the keys and the sound stop, the log goes to the console, the page is told.
    finish: function(code) {
      if (ZonkarWeb.ended)
        return;
      ZonkarWeb.ended = true;
      ZonkarWeb.keyQueue.length = 0;
      if (ZonkarWeb.context)
        ZonkarWeb.context.suspend().catch(function() {});
      try {
        var log = FS.readFile(ZonkarWeb.LOG_PATH, {encoding: 'utf8'});
        log.replace(/\n$/, '').split('\n').forEach(function(line) { out(line); });
      } catch (e) {
        err('zonkar: no log was written at ' + ZonkarWeb.LOG_PATH);
      }
      var ended = Module['zonkarEnded'];
      if (ended)
        ended(code);
    },

    onKey: function(e, down) {
      if (ZonkarWeb.ended)
        return;
      if (down)
        ZonkarWeb.resumeAudio();
      if (down && e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
        e.preventDefault();
        if (!e.repeat)
          ZonkarWeb.toggleFullscreen();
        return;
      }
      var scan = ZonkarWeb.keyCodes[e.code];
      if (!scan)
        return;
      // Arrows and Space would scroll the page, and Ctrl (a throw) with R, S, D, F, A or E
      // (refills) would reload, save, bookmark, find...: the game's keys are the game's.
      // F5, F11, F12, Ctrl+Shift and Meta stay the browser's.
      var browsers = e.metaKey || (e.ctrlKey && e.shiftKey) ||
                     e.code === 'F5' || e.code === 'F11' || e.code === 'F12';
      if (!browsers)
        e.preventDefault();
      if (down && e.repeat)
        return;
      ZonkarWeb.keyQueue.push(scan | (down << 8));
    },

    toggleFullscreen: function() {
      var stage = document.getElementById('stage') || Module['canvas'];
      if (document.fullscreenElement) {
        document.exitFullscreen();
        return;
      }
      if (!stage || !stage.requestFullscreen)
        return;
      stage.requestFullscreen().then(function() {
        // Where the browser can, Escape leaves full screen only when held, and Ctrl with Q,
        // W or T (refill keys), which no page may keep from the browser, come to the game.
        if (navigator.keyboard && navigator.keyboard.lock)
          navigator.keyboard.lock(['Escape', 'KeyQ', 'KeyW', 'KeyT']).catch(function() {});
      }, function() {});
    },

    resumeAudio: function() {
      var context = ZonkarWeb.context;
      if (context && context.state === 'suspended')
        context.resume().catch(function() {});
    },

    // Called back from a timer task; waking from a message task instead keeps the
    // browser from counting our sleeps as nested timers, which it stretches to 4 ms.
    sleep: function(ms, wakeUp) {
      ZonkarWeb.wake = wakeUp;
      setTimeout(function() { ZonkarWeb.channel.port2.postMessage(0); }, ms);
    },
  },

  web_sleep_ms__deps: ['$ZonkarWeb', '$callUserCallback'],
  web_sleep_ms__sig: 'vi',
  web_sleep_ms: function(ms) {
    Asyncify.handleSleep(function(wakeUp) { ZonkarWeb.sleep(ms, wakeUp); });
  },

  web_key_code_add__deps: ['$ZonkarWeb'],
  web_key_code_add: function(code, scan) {
    ZonkarWeb.keyCodes[UTF8ToString(code)] = scan;
  },

  // Up to max queued key events into out (16-bit each); returns how many.
  web_keys_take__deps: ['$ZonkarWeb'],
  web_keys_take: function(out, max) {
    var queue = ZonkarWeb.keyQueue;
    var n = Math.min(queue.length, max);
    for (var i = 0; i < n; i++)
      HEAPU16[(out >> 1) + i] = queue[i];
    queue.splice(0, n);
    return n;
  },

  // Each of the first max gamepad slots into out, 16 bytes a slot: connected, the buttons
  // pressed (bit n for buttons[n]), the left stick's x and y. Only pads the browser maps
  // as standard count; the browser shows none until the page has seen a button pressed.
  web_pads_read__deps: ['$ZonkarWeb'],
  web_pads_read: function(out, max) {
    var pads = !ZonkarWeb.ended && navigator.getGamepads ? navigator.getGamepads() : null;
    var at = out >> 2;
    for (var i = 0; i < max; i++, at += 4) {
      var pad = pads && i < pads.length ? pads[i] : null;
      if (!pad || !pad.connected || pad.mapping !== 'standard') {
        HEAP32[at] = 0;
        continue;
      }
      var buttons = pad.buttons;
      var bits = 0;
      for (var b = 0; b < buttons.length && b < 32; b++)
        if (buttons[b].pressed)
          bits |= 1 << b;
      var axes = pad.axes;
      HEAP32[at] = 1;
      HEAP32[at + 1] = bits;
      HEAPF32[at + 2] = axes.length > 0 ? axes[0] : 0;
      HEAPF32[at + 3] = axes.length > 1 ? axes[1] : 0;
    }
    return max;
  },

  web_set_title: function(title) {
    document.title = UTF8ToString(title);
  },

  web_show_cursor: function(show) {
    var canvas = Module['canvas'];
    if (canvas)
      canvas.style.cursor = show ? 'default' : 'none';
  },

  web_put_picture: function(rgba, width, height) {
    var canvas = Module['canvas'];
    if (!canvas)
      return;
    if (!ZonkarWeb.context2d)
      ZonkarWeb.context2d = canvas.getContext('2d', {alpha: false});
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    ZonkarWeb.context2d.putImageData(new ImageData(bytes, width, height), 0, 0);
  },

  // The stage's size in device pixels into out[0], out[1] when it changed; 0 otherwise.
  web_layout_take__deps: ['$ZonkarWeb'],
  web_layout_take: function(out) {
    if (!ZonkarWeb.layoutChanged)
      return 0;
    ZonkarWeb.layoutChanged = false;
    var canvas = Module['canvas'];
    var stage = document.getElementById('stage') || (canvas && canvas.parentElement);
    if (!stage)
      return 0;
    var ratio = window.devicePixelRatio || 1;
    HEAP32[out >> 2] = Math.floor(stage.clientWidth * ratio);
    HEAP32[(out >> 2) + 1] = Math.floor(stage.clientHeight * ratio);
    return 1;
  },

  web_is_fullscreen: function() {
    return document.fullscreenElement ? 1 : 0;
  },

  // The canvas at x, y, width, height device pixels of its stage.
  web_place_canvas: function(x, y, width, height) {
    var canvas = Module['canvas'];
    if (!canvas)
      return;
    var ratio = window.devicePixelRatio || 1;
    canvas.style.left = (x / ratio) + 'px';
    canvas.style.top = (y / ratio) + 'px';
    canvas.style.width = (width / ratio) + 'px';
    canvas.style.height = (height / ratio) + 'px';
  },

  // The page's sound output at rate Hz, pulling the mixer a block of frames at a time
  // through web_audio_pull; 0 when the browser gives none.
  web_audio_start__deps: ['$ZonkarWeb'],
  web_audio_start: function(rate, frames) {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context)
      return 0;
    try {
      var context = new Context({sampleRate: rate});
      var node = context.createScriptProcessor(frames, 0, 1);
      node.onaudioprocess = function(e) {
        var out = e.outputBuffer.getChannelData(0);
        if (ZonkarWeb.ended) {
          out.fill(0);
          return;
        }
        var at = Module['_web_audio_pull'](out.length) >> 1;
        var peak = ZonkarWeb.peak;
        for (var i = 0; i < out.length; i++) {
          out[i] = HEAP16[at + i] / 32768;
          peak = Math.max(peak, Math.abs(HEAP16[at + i]));
        }
        ZonkarWeb.peak = peak;
        ZonkarWeb.lastPullMs = performance.now();
      };
      node.connect(context.destination);
      ZonkarWeb.context = context;
      ZonkarWeb.audio = node;
      context.resume().catch(function() {});
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // 1 while the page's audio output pulls the mixer itself.
  web_audio_pulling__deps: ['$ZonkarWeb'],
  web_audio_pulling: function(max_gap_ms) {
    var context = ZonkarWeb.context;
    return context && context.state === 'running' &&
           performance.now() - ZonkarWeb.lastPullMs < max_gap_ms ? 1 : 0;
  },

  // "F 1234.567", or with a detail "K 1234.567 cb,cd".
  web_frame_log__deps: ['$ZonkarWeb'],
  web_frame_log: function(kind, detail) {
    if (!ZonkarWeb.frameLog)
      return;
    var line = String.fromCharCode(kind) + ' ' + performance.now().toFixed(3);
    ZonkarWeb.frameLog.push(detail ? line + ' ' + UTF8ToString(detail) : line);
  },

  web_frame_log_on__deps: ['$ZonkarWeb'],
  web_frame_log_on: function() {
    return ZonkarWeb.frameLog ? 1 : 0;
  },

  // A number from the page's address (?name=N), or fallback.
  web_query_number: function(name, fallback) {
    var value = new URLSearchParams(location.search).get(UTF8ToString(name));
    return value !== null && /^[0-9]+$/.test(value) ? Number(value) >>> 0 : fallback;
  },
});
