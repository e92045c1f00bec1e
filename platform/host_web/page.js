// The page's side of the window host: the canvas the desktop is drawn into, the queue of the
// browser's mouse and key events that the host takes when it waits, and `window.noxtel`, what the
// page tells about itself (see web/README.md).
(function () {
  'use strict';
  const kinds = { down: 1, up: 2, move: 3, double: 4, keyDown: 5, keyUp: 6, resize: 7 };
  const queue = [];
  let waiter = null;
  let canvas = null;
  let context = null;
  let stage = null; // an offscreen canvas for drawing at a scale above 1
  let scale = 1;
  let lastDown = null;
  const pointers = {}; // the program's cursor pictures as CSS cursors, by id
  // The page's clipboard: what the program copied, or what the browser handed a paste. The
  // system's clipboard is written where the browser lets the page (after the person's key), and
  // read from the paste that Ctrl+V or Shift+Insert make: such a key waits for it (a moment at
  // most), the events after it behind it.
  let clipboard = '';
  let held = null; // the events waiting for a paste

  const info = {
    ready: false,
    ended: false,
    frames: 0,
    // When the first and the latest frame were drawn into the canvas (performance.now(): from the
    // page's start); the script itself started at scriptStartMs.
    firstFrameMs: null,
    lastFrameMs: null,
    scriptStartMs: performance.now(),
    scale: 1,
    screen: { width: 0, height: 0 },
    windows: [],
    menu: null,
    messageBoxes: [],
    // The state options the page was opened with, as noxtel's command line words.
    words: [],
    // The desktop's pixels as the canvas shows them (RGBA, desktop pixels), for tests.
    pixels(x, y, width, height) {
      const probe = document.createElement('canvas');
      probe.width = width;
      probe.height = height;
      const c = probe.getContext('2d');
      c.imageSmoothingEnabled = false;
      c.drawImage(canvas, x * scale, y * scale, width * scale, height * scale, 0, 0, width, height);
      return Array.from(c.getImageData(0, 0, width, height).data);
    },
    restart() {
      window.location.reload();
    },
    // The page's clipboard (what the program copied last, or the browser's last paste).
    clipboardText() {
      return clipboard;
    },
  };
  window.noxtel = info;

  function push(event) {
    if (held) {
      held.events.push(event);
      return;
    }
    queue.push(event);
    if (waiter) {
      const w = waiter;
      waiter = null;
      w();
    }
  }

  function modifiers(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.repeat ? 8 : 0);
  }

  function desktopPoint(e) {
    const r = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    return [
      Math.floor(((e.clientX - r.left) * ratio) / scale),
      Math.floor(((e.clientY - r.top) * ratio) / scale),
    ];
  }

  function mouse(kind, e) {
    const [x, y] = desktopPoint(e);
    push([kind, x, y, e.button || 0, e.buttons || 0, 0, -1, modifiers(e)]);
  }

  // The character a key gives in the Windows character set; -1 to let the window manager
  // derive it (control keys, Ctrl held).
  function character(e) {
    if (e.ctrlKey || e.key.length !== 1) return -1;
    const c = e.key.codePointAt(0);
    if ((c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c <= 0xff)) return c;
    return -1;
  }

  function attach() {
    canvas = document.getElementById('noxtel-desktop');
    context = canvas.getContext('2d');
    canvas.tabIndex = 0;
    canvas.focus();
    canvas.addEventListener('mousedown', (e) => {
      canvas.focus();
      const now = performance.now();
      const [x, y] = desktopPoint(e);
      const double =
        lastDown &&
        lastDown.button === e.button &&
        now - lastDown.time < 500 &&
        Math.abs(lastDown.x - x) <= 4 &&
        Math.abs(lastDown.y - y) <= 4;
      lastDown = double ? null : { time: now, x, y, button: e.button };
      mouse(double ? kinds.double : kinds.down, e);
      e.preventDefault();
    });
    window.addEventListener('mouseup', (e) => mouse(kinds.up, e));
    window.addEventListener('mousemove', (e) => mouse(kinds.move, e));
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    const release = () => {
      if (!held) return;
      const events = held.events;
      clearTimeout(held.timer);
      held = null;
      for (const event of events) push(event);
    };
    const key = (kind) => (e) => {
      const pastes = kind === kinds.keyDown && !e.altKey &&
                     ((e.ctrlKey && !e.shiftKey && e.keyCode === 86) ||
                      (e.shiftKey && !e.ctrlKey && e.keyCode === 45));
      if (pastes && !held) held = { events: [], timer: setTimeout(release, 150) };
      const event = [kind, 0, 0, 0, 0, e.keyCode, kind === kinds.keyDown ? character(e) : -1,
                     modifiers(e)];
      if (pastes) held.events.push(event);
      else push(event);
      // F1, Ctrl+S and the like are the program's, not the browser's; a paste is the browser's
      // to make first.
      if (!pastes) e.preventDefault();
    };
    document.addEventListener('paste', (e) => {
      const text = e.clipboardData && e.clipboardData.getData('text/plain');
      if (typeof text === 'string' && text !== '') clipboard = text;
      e.preventDefault();
      release();
    });
    canvas.addEventListener('keydown', key(kinds.keyDown));
    canvas.addEventListener('keyup', key(kinds.keyUp));
    window.addEventListener('resize', () => push([kinds.resize, 0, 0, 0, 0, 0, -1, 0]));
    const watchRatio = () => {
      const media = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
      media.addEventListener('change', () => {
        push([kinds.resize, 0, 0, 0, 0, 0, -1, 0]);
        watchRatio();
      }, { once: true });
    };
    watchRatio();
  }

  Module.noxtelPage = {
    nextEvent(out) {
      const e = queue.shift();
      if (!e) return 0;
      for (let i = 0; i < 8; ++i) HEAP32[(out >> 2) + i] = e[i];
      return 1;
    },
    waitForEvent(ms) {
      if (queue.length) return Promise.resolve();
      return new Promise((resolve) => {
        waiter = resolve;
        if (ms >= 0)
          setTimeout(() => {
            if (waiter === resolve) waiter = null;
            resolve();
          }, ms);
      });
    },
    // The desktop's size in its own pixels and the device pixels of one: the canvas covers the
    // page, each desktop pixel a whole number of device pixels.
    desktopSize(out) {
      if (!canvas) attach();
      const ratio = window.devicePixelRatio || 1;
      scale = Math.max(1, Math.floor(ratio));
      const width = Math.floor((window.innerWidth * ratio) / scale);
      const height = Math.floor((window.innerHeight * ratio) / scale);
      HEAP32[out >> 2] = width;
      HEAP32[(out >> 2) + 1] = height;
      HEAP32[(out >> 2) + 2] = scale;
    },
    // The desktop's pixels (RGBA, width x height), of which the rectangle x, y, w, h changed.
    present(rgba, width, height, s, x, y, w, h) {
      scale = s;
      if (canvas.width !== width * s || canvas.height !== height * s) {
        canvas.width = width * s;
        canvas.height = height * s;
        const ratio = window.devicePixelRatio || 1;
        canvas.style.width = (width * s) / ratio + 'px';
        canvas.style.height = (height * s) / ratio + 'px';
      }
      const image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4),
                                  width, height);
      if (s === 1) {
        context.putImageData(image, 0, 0, x, y, w, h);
      } else {
        if (!stage) stage = document.createElement('canvas');
        if (stage.width !== width || stage.height !== height) {
          stage.width = width;
          stage.height = height;
        }
        stage.getContext('2d').putImageData(image, 0, 0, x, y, w, h);
        context.imageSmoothingEnabled = false;
        context.drawImage(stage, x, y, w, h, x * s, y * s, w * s, h * s);
      }
      const now = performance.now();
      if (info.firstFrameMs === null) info.firstFrameMs = now;
      info.lastFrameMs = now;
      info.frames += 1;
      info.scale = s;
    },
    clipboardText() {
      return clipboard;
    },
    setClipboardText(text) {
      clipboard = text;
      try {
        if (navigator.clipboard && navigator.clipboard.writeText)
          navigator.clipboard.writeText(text).catch(() => {});
      } catch (e) {
        // the page keeps its own where the browser lets it write none
      }
    },
    describe(json) {
      const d = JSON.parse(json);
      info.screen = d.screen;
      info.windows = d.windows;
      info.menu = d.menu;
      info.messageBoxes = d.messageBoxes;
      info.ready = true;
    },
    // A cursor picture (RGBA pixels in the heap) as a CSS cursor, kept under `id`.
    definePointer(id, rgba, width, height, hotX, hotY) {
      const picture = document.createElement('canvas');
      picture.width = width;
      picture.height = height;
      const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4).slice();
      picture.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
      pointers[id] = `url(${picture.toDataURL()}) ${hotX} ${hotY}, default`;
    },
    setCursor(name) {
      if (!canvas) return;
      canvas.style.cursor = name.startsWith('picture:') ? pointers[name.slice(8)] || 'default'
                                                        : name;
    },
    // A short tone; the browser lets a page play sound only after the person has used it (the
    // program's beep as its window opens stays silent).
    beep() {
      if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
      try {
        const Audio = window.AudioContext || window.webkitAudioContext;
        if (!Audio) return;
        const audio = this.audio || (this.audio = new Audio());
        const tone = audio.createOscillator();
        const gain = audio.createGain();
        gain.gain.value = 0.05;
        tone.frequency.value = 880;
        tone.connect(gain).connect(audio.destination);
        tone.start();
        tone.stop(audio.currentTime + 0.1);
      } catch (e) {
        // no sound where the page may not play any
      }
    },
    // The address's state options as command-line words: ?view=83.8,-5.4,25&time=21:00 gives
    // --view 83.8,-5.4,25 --time 21:00, in the address's order.
    addressWords() {
      const words = [];
      new URLSearchParams(window.location.search).forEach((value, name) => {
        words.push('--' + name, value);
      });
      info.words = words;
      return words;
    },
    ended() {
      info.ended = true;
      const note = document.getElementById('noxtel-ended');
      if (note) {
        note.hidden = false;
        note.querySelector('button').focus(); // Enter starts it again
      }
    },
  };
})();
