'use strict';

// The player's side of the page: keys, text, pastes and taps, and the line
// at the prompt with its history. page.js, the game's side, hands its hooks
// over with listen().
//
// Nothing the player does is lost. Keys, text and taps that come while the
// game is busy wait in a queue, in order, and are handed over as the game
// asks, as a terminal keeps what was typed ahead: one key press to each key
// wait, the rest to the lines that follow. A paste is text: it answers a key
// wait as one press would, and all of its characters go to the lines.
window.TyurmaInput = (function () {
  const output = document.getElementById('output');
  const input = document.getElementById('command');

  // Keys that give no key press of their own, as on a console, where Shift
  // alone does not end a wait.
  const modifierKeys = new Set([
    'Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Super', 'Hyper', 'Fn', 'FnLock',
    'CapsLock', 'NumLock', 'ScrollLock', 'Symbol', 'SymbolLock', 'Dead', 'Unidentified', 'Process',
  ]);

  // The game's side, from listen(): game(), state(), playing(), proceed().
  // The game is asked for anew each time, as a new game replaces it.
  let side = null;

  function game() {
    return side.game();
  }

  function state() {
    return side.state();
  }

  function playing() {
    return side.playing();
  }

  // Gives the game what was queued, as far as it asks: a key wait takes the
  // first press, whatever it is (pasted text is no press: it waits for the
  // lines); a line takes text and edits up to an Enter.
  function handOver(current) {
    while (game() === current && current.resume !== null) {
      if (state() === 'key') {
        const press = current.pending.findIndex((done) => !done.pasted);
        if (press < 0) return;
        current.pending.splice(press, 1);
        side.proceed();
      } else if (current.pending.length > 0) {
        edit(current.pending.shift());
      } else {
        return;
      }
    }
  }

  function queue(done) {
    if (!playing()) return;
    game().pending.push(done);
    handOver(game());
  }

  // One thing the player did, applied to the line at the prompt as the
  // input itself would have taken it.
  function edit(done) {
    if (done.text !== undefined) {
      input.setRangeText(done.text, input.selectionStart, input.selectionEnd, 'end');
    } else if (done.key === 'Enter') {
      sendLine();
    } else if (done.key === 'Backspace') {
      const start = input.selectionStart;
      const end = input.selectionEnd;
      if (start !== end) {
        input.setRangeText('', start, end, 'end');
      } else if (start > 0) {
        // A character outside the BMP is one character, two code units.
        const before = input.value.slice(0, start);
        const cut = before.length - [...before].at(-1).length;
        input.setRangeText('', cut, start, 'end');
      }
    } else if (done.key !== undefined) {
      walkHistory(done.key);
    }
  }

  function focus() {
    if (document.activeElement !== input) {
      input.focus({ preventScroll: true });
    }
  }

  function sendLine() {
    const current = game();
    const line = input.value;
    input.value = '';
    // The typed line stays on the screen, as a console echoes it, and in
    // browse mode; the player who just typed it is not read it back.
    const echo = document.createElement('span');
    echo.className = 'echo';
    echo.setAttribute('aria-live', 'off');
    echo.textContent = line + '\n';
    output.append(echo);
    current.transcript.add(line + '\n');
    for (let i = 0; i < line.length; i++) {
      current.units.push(line.charCodeAt(i));
    }
    current.units.push(10);
    current.history.sent(line, current.command);
    current.lineEndEchoed = current.plain && current.command;
    side.proceed();
  }

  function walkHistory(key) {
    const current = game();
    const line = current.history.walk(key, input.value, current.command);
    if (line === null) return;
    input.value = line;
    input.setSelectionRange(line.length, line.length);
  }

  // What a key press gives the game: a character, or the name of a key.
  function pressOf(event) {
    if ([...event.key].length === 1) return { text: event.key };
    return { key: event.key };
  }

  const lineKeys = new Set(['Enter', 'Backspace', 'ArrowUp', 'ArrowDown', 'Escape']);

  // A key wait takes the whole press, up to the key's release: nothing of
  // it reaches the input line, not even the repeats of a key held down.
  let heldKey = null;

  // The plain-text switch keeps the focus once pressed, so that a screen
  // reader says its new state; the next Enter or Space there is the game's
  // (a player who has just switched goes on with the wait), not a second
  // press that would switch it back.
  const plainSwitch = document.getElementById('plain');
  let switchPressed = false;
  // A key the page took from the switch: its release presses nothing either.
  let takenKey = null;

  function fromSwitch(event) {
    if (!switchPressed || event.target !== plainSwitch || (event.key !== 'Enter' && event.key !== ' ')) return false;
    switchPressed = false;
    event.preventDefault();
    event.stopPropagation();
    takenKey = event.code;
    const done = pressOf(event);
    focus();
    if (state() === 'line') {
      edit(done);
    } else {
      heldKey = event.code;
      queue(done);
    }
    return true;
  }

  // Every key press of the page comes here first, wherever the focus is.
  function onKeyDown(event) {
    if (!playing()) return;
    // Text being composed, or sent by a keyboard without a usable key,
    // arrives as input events.
    if (event.isComposing || event.keyCode === 229) return;
    // Shortcuts (copy, paste, the browser's own) and keys that press nothing.
    if (event.ctrlKey || event.metaKey || modifierKeys.has(event.key)) return;
    // Tab moves the focus, as everywhere.
    if (/^F\d+$/.test(event.key) || event.key === 'Tab') return;
    if (TyurmaMap.scrollKey(event)) return;
    if (!event.repeat && fromSwitch(event)) return;
    // A control with the focus takes its own Enter and Space.
    if (event.target instanceof Element && event.target.closest('button') &&
        (event.key === 'Enter' || event.key === ' ')) return;
    const s = state();
    if (event.repeat) {
      if (s !== 'line' || event.code === heldKey) {
        event.preventDefault();
        event.stopPropagation();
      }
      return;
    }
    const done = pressOf(event);
    if (s === 'line') {
      heldKey = null;
      if (event.target === input) {
        // Typing and the caret are the input's own; Enter and the history
        // keys are the page's.
        if (!lineKeys.has(event.key)) return;
      } else if (done.text === undefined && event.key !== 'Enter' && event.key !== 'Backspace') {
        // Tab and the other keys keep their meaning for the page.
        return;
      }
      event.preventDefault();
      event.stopPropagation();
      focus();
      edit(done);
      return;
    }
    event.preventDefault();
    event.stopPropagation();
    heldKey = event.code;
    queue(done);
  }

  // Text that came into the input while no line was asked for (a phone's
  // keyboard, an input method) counts as typed ahead, every character of
  // it: the first is a key wait's press, the rest go to the lines. Text
  // pasted there is a paste.
  function takeStrayText(event) {
    const text = input.value;
    if (text === '' || state() === 'line') return;
    input.value = '';
    if (event.inputType === 'insertFromPaste') {
      queuePaste(text);
    } else {
      for (const ch of text) queue({ text: ch });
    }
  }

  // A paste is one press for a key wait, and its text goes to the lines as
  // typed, each line end an Enter.
  function queuePaste(text) {
    queue({ paste: true });
    for (const ch of text.replace(/\r\n?/g, '\n')) {
      queue(ch === '\n' ? { key: 'Enter', pasted: true } : { text: ch, pasted: true });
    }
  }

  // The browser's own paste into the input stands wherever it can: the text
  // of one line goes in as the browser puts it (and, while no line is asked
  // for, is taken out again above). Only lines that the input would join
  // into one are typed by the page, and text pasted outside the input.
  function onPaste(event) {
    if (!playing()) return;
    const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    if (event.target === input && !/[\r\n]/.test(text)) return;
    event.preventDefault();
    focus();
    queuePaste(text);
  }

  // A click or a tap is one key press for a key wait. It never selects:
  // quick taps through the waits come as a double or triple click, whose
  // selection would land on the next screen. Selecting text to copy, by
  // dragging or by a long press, stays the player's.
  let lastPointer = 'mouse';

  function selecting() {
    const selection = document.getSelection();
    return selection !== null && !selection.isCollapsed && selection.toString() !== '';
  }

  function onClick(event) {
    if (!playing() || event.button !== 0 || event.target.closest('#ended, .controls, .top')) return;
    const touch = lastPointer === 'touch';
    if (!touch && selecting()) return;
    if (touch && selecting()) document.getSelection().removeAllRanges();
    if (state() !== 'line') queue({ tap: true });
    focus();
  }

  // A composition (an input method's, or a phone keyboard's, which composes
  // every word) that starts at a key wait is that wait's press at once, as
  // its first letter shows; what it composes is no line's text, and it is
  // taken out of the input when the composition ends, whatever the page
  // waits for by then. Meanwhile it is not shown. A composition at a
  // prompt is the input's own.
  let dropping = null; // where the dropped composition stands in the input

  function onCompositionStart() {
    if (!playing() || state() !== 'key') return;
    dropping = input.selectionStart;
    input.classList.add('dropping');
    queue({ composed: true });
  }

  function onCompositionEnd(event) {
    if (dropping === null) {
      takeStrayText(event);
      return;
    }
    const text = event.data ?? '';
    const value = input.value;
    const at = value.startsWith(text, dropping) ? dropping : value.lastIndexOf(text);
    if (text !== '' && at >= 0) input.setRangeText('', at, at + text.length, 'end');
    dropping = null;
    input.classList.remove('dropping');
  }

  function listen(hooks) {
    side = hooks;
    window.addEventListener('keydown', onKeyDown, true);
    window.addEventListener('keyup', (event) => {
      if (event.code === heldKey) heldKey = null;
      if (event.code === takenKey) {
        takenKey = null;
        event.preventDefault();
      }
    }, true);
    plainSwitch.addEventListener('click', () => {
      switchPressed = true;
    });
    plainSwitch.addEventListener('blur', () => {
      switchPressed = false;
    });
    input.addEventListener('input', (event) => {
      if (!event.isComposing && dropping === null) takeStrayText(event);
    });
    input.addEventListener('compositionstart', onCompositionStart);
    input.addEventListener('compositionend', onCompositionEnd);
    document.addEventListener('paste', onPaste, true);
    window.addEventListener('pointerdown', (event) => {
      lastPointer = event.pointerType;
    }, true);
    window.addEventListener('mousedown', (event) => {
      if (!playing() || event.detail < 2) return;
      if (state() !== 'line' || lastPointer === 'touch') event.preventDefault();
    }, true);
    document.addEventListener('click', onClick);
  }

  return { listen, handOver, focus };
})();
