'use strict';

// Plays the game module (tyurma.js, tyurma.wasm) in this page, the way a
// console would: the game's text goes into the screen, the player types a
// line at the prompt and sends it with Enter, and a key wait goes on at one
// key press, click or tap. The body's data-state tells what the game waits
// for: "loading", "busy", "line", "key", "ended" or "failed".
(function () {
  const body = document.body;
  const screen = document.getElementById('screen');
  const output = document.getElementById('output');
  const input = document.getElementById('command');
  const ended = document.getElementById('ended');
  const restart = document.getElementById('restart');
  const announcer = document.getElementById('announcer');

  // Keys that give no key press of their own, as on a console, where Shift
  // alone does not end a wait.
  const modifierKeys = new Set([
    'Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Super', 'Hyper', 'Fn', 'FnLock',
    'CapsLock', 'NumLock', 'ScrollLock', 'Symbol', 'SymbolLock', 'Dead',
  ]);

  // The game being played. A new game is a fresh instance of the module, so
  // its global state starts anew; the old one's calls are ignored.
  let game = null;

  function state() {
    return body.dataset.state;
  }

  function setState(name) {
    body.dataset.state = name;
  }

  function startGame() {
    const current = {
      units: [],      // code units of lines typed and not yet read
      next: 0,
      resume: null,   // ends the wait the game is suspended in
      unsaid: '',     // text not yet announced to a screen reader
      started: false, // the game has shown something
    };
    game = current;
    output.replaceChildren();
    announcer.textContent = '';
    ended.hidden = true;
    input.hidden = false;
    input.value = '';
    setState('busy');

    const page = {
      write(text) {
        if (game !== current) return;
        current.started = true;
        output.append(text);
        current.unsaid += text;
      },
      clear() {
        if (game !== current) return;
        output.replaceChildren();
      },
      takeUnit() {
        if (current.next < current.units.length) {
          return current.units[current.next++];
        }
        current.units.length = 0;
        current.next = 0;
        return -1;
      },
      awaitLine() {
        return suspend(current, 'line');
      },
      awaitKey() {
        return suspend(current, 'key');
      },
      end() {
        if (game !== current) return;
        announce(current, 'Игра окончена.');
        setState('ended');
        input.hidden = true;
        ended.hidden = false;
        restart.focus({ preventScroll: true });
        restart.scrollIntoView({ block: 'nearest' });
      },
    };

    if (typeof createTyurma !== 'function') {
      fail(current);
      return;
    }
    const failed = () => fail(current);
    createTyurma({ page: page, onAbort: failed }).catch(failed);
  }

  // The module could not be loaded, or the game broke down while it was
  // played; either way the page must not look as if it were still busy.
  function fail(current) {
    if (game !== current) return;
    setState('failed');
    input.hidden = true;
    if (current.started) {
      announce(current, 'Игра прервалась из-за ошибки.');
      output.append('\nИгра прервалась из-за ошибки.\n');
      ended.hidden = false;
      restart.focus({ preventScroll: true });
      return;
    }
    output.append('\nНе удалось запустить игру. Открой страницу через веб-сервер, ' +
                  'например: python3 -m http.server\n');
  }

  function announce(current, extra) {
    const text = (current.unsaid + (extra ? '\n' + extra : '')).trim();
    current.unsaid = '';
    if (text !== '') {
      announcer.textContent = text;
    }
  }

  function suspend(current, waitingFor) {
    return new Promise((resolve) => {
      if (game !== current) return;
      current.resume = resolve;
      announce(current);
      setState(waitingFor);
      fitInput();
      focusInput();
      input.scrollIntoView({ block: 'nearest' });
    });
  }

  // The game goes on in a task of its own, after every event of the press
  // that woke it, so that the same press cannot also reach the next wait.
  function proceed() {
    const resume = game.resume;
    game.resume = null;
    setState('busy');
    setTimeout(resume, 0);
  }

  function focusInput() {
    if (document.activeElement !== input) {
      input.focus({ preventScroll: true });
    }
  }

  // The input runs from the prompt to the right edge of the screen, as the
  // rest of a console line; when too little of the line is left it moves to
  // the next line.
  function fitInput() {
    input.style.width = '1px';
    const style = getComputedStyle(screen);
    const box = screen.getBoundingClientRect();
    const right = box.left + screen.clientLeft + screen.clientWidth - parseFloat(style.paddingRight);
    // A pixel to spare, so that rounding cannot push the input to the next line.
    const room = Math.floor(right - input.getBoundingClientRect().left) - 1;
    const column = parseFloat(style.fontSize) * 0.6;
    input.style.width = room >= 12 * column ? room + 'px' : '100%';
  }

  function sendLine() {
    const line = input.value;
    input.value = '';
    // The typed line stays on the screen, as a console echoes it.
    const echo = document.createElement('span');
    echo.className = 'echo';
    echo.textContent = line + '\n';
    output.append(echo);
    for (let i = 0; i < line.length; i++) {
      game.units.push(line.charCodeAt(i));
    }
    game.units.push(10);
    proceed();
  }

  input.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' && event.keyCode !== 13) return;
    event.preventDefault();
    if (state() === 'line') {
      sendLine();
    }
  });

  // A key wait takes the whole press, up to the key's release: nothing of
  // it reaches the input line, not even the repeats of a key held down.
  let heldKey = null;

  window.addEventListener('keydown', (event) => {
    if (event.repeat && event.code === heldKey) {
      event.preventDefault();
      event.stopPropagation();
      return;
    }
    if (state() !== 'key') return;
    if (event.repeat || event.ctrlKey || event.metaKey || modifierKeys.has(event.key)) return;
    event.preventDefault();
    event.stopPropagation();
    heldKey = event.code;
    proceed();
  }, true);

  window.addEventListener('keyup', (event) => {
    if (event.code === heldKey) heldKey = null;
  }, true);

  window.addEventListener('pointerdown', (event) => {
    if (state() !== 'key' || !event.isPrimary || event.button !== 0) return;
    proceed();
  }, true);

  // Only a line the game asked for can be typed. A phone's keyboard may
  // send text without a usable key event; that, too, is a key press.
  input.addEventListener('beforeinput', (event) => {
    if (state() !== 'line') event.preventDefault();
  });
  input.addEventListener('input', () => {
    if (state() === 'line') return;
    input.value = '';
    if (state() === 'key') proceed();
  });

  // A click anywhere brings the typing back to the prompt, unless the
  // player is selecting text to copy.
  document.addEventListener('click', () => {
    const s = state();
    if ((s === 'line' || s === 'key') && document.getSelection().isCollapsed) {
      focusInput();
    }
  });

  window.addEventListener('resize', () => {
    if (state() === 'line' || state() === 'key') {
      fitInput();
      input.scrollIntoView({ block: 'nearest' });
    }
  });

  restart.addEventListener('click', startGame);

  startGame();
})();
