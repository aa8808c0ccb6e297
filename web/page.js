'use strict';

// The game's side of the page; the build puts map.js, record.js, input.js
// (the player's side), reading.js (the plain-text switch), speech.js (what
// a screen reader is told) and load.js (which brings the game module)
// before it in the one file it serves.
//
// Plays the game module (tyurma.js, tyurma.wasm) in this page, the way a
// console would: the game's text goes into the screen, the player types a
// line at the prompt and sends it with Enter, and a key wait goes on at one
// key press, click or tap. The body's data-state tells what the game waits
// for: "loading", "busy", "line", "key", "ended" or "failed".
(function () {
  // Too late: the page has given up on this script already.
  if (!TyurmaBoot.arrived()) return;
  const body = document.body;
  const screen = document.getElementById('screen');
  const output = document.getElementById('output');
  const input = document.getElementById('command');
  const ended = document.getElementById('ended');
  const restart = document.getElementById('restart');
  const save = document.getElementById('save');
  // "Загрузка..." until the game's first text, or the word that it did not come.
  const loading = document.getElementById('loading');

  // A line of the floor's map: walls, doors and the marker, nothing else.
  const mapLine = /^[\t +\-|=_]*(ТЫ ЗДЕСЬ)?[\t +\-|=_]*$/;
  // The prompt's arrow: drawn whole on one line, and not read out.
  const arrow = '------>';

  // The game being played. A new game is a fresh instance of the module, so
  // its global state starts anew; the old one's calls are ignored.
  let game = null;

  function state() {
    return body.dataset.state;
  }

  function setState(name) {
    body.dataset.state = name;
  }

  function playing() {
    const s = state();
    return game !== null && (s === 'busy' || s === 'line' || s === 'key');
  }

  function startGame() {
    const current = {
      units: [],      // code units of lines sent and not yet read
      next: 0,
      resume: null,   // ends the wait the game is suspended in
      pending: [],    // what the player did that the game has not asked for yet
      history: new TyurmaRecord.History(),
      transcript: new TyurmaRecord.Transcript(),
      command: false, // the line asked for is a command at the prompt
      started: false, // the game has shown something
      // Plain text, as the game was last told: the screen is never emptied
      // and no map is drawn. The game asks at every scene and clear.
      plain: TyurmaReading.on(),
      atTop: true,    // the next text starts a cleared screen, where a map may be
      map: null,      // the map being written: { frame, picture, walls }
      mapLine: '',    // the part of the map's line written so far
      exits: '',      // the ways out of this screen's room, the map's name
      // In plain text the echo of a sent command ends its line: it stands
      // for the line end the game writes next, which would otherwise leave
      // two empty lines before the next scene where a console shows one.
      lineEndEchoed: false,
    };
    game = current;
    output.replaceChildren();
    ended.hidden = true;
    input.hidden = false;
    input.value = '';
    setState('busy');

    const page = {
      write(text) {
        if (game !== current) return;
        loading.hidden = true;
        current.started = true;
        if (text !== '' && current.lineEndEchoed) {
          current.lineEndEchoed = false;
          if (text[0] === '\n') text = text.slice(1);
          if (text === '') return;
        }
        show(current, text);
      },
      // Plain text runs on as a log that a screen reader can read back: the
      // game writes an empty line there instead of clearing.
      plainText() {
        if (game !== current) return false;
        current.plain = TyurmaReading.on();
        // A map drawn before the switch was turned on stays in the log, as
        // the picture of an earlier scene.
        if (current.plain) current.map = null;
        settleMaps(current);
        return current.plain;
      },
      // The line naming the ways out, where the room's description ends:
      // the map is named with it, so the room's name is heard in its title
      // line alone. A reader skips a picture's name as it reads on, so the
      // line is also there as text, for the ear only (plain text writes it
      // itself).
      exits(text) {
        if (game !== current) return;
        current.exits = text;
        if (current.map !== null) TyurmaMap.name(current.map.picture, text);
        if (current.plain || text === '') return;
        const line = document.createElement('span');
        line.className = 'sr-only';
        line.textContent = text + '\n';
        output.append(line);
        TyurmaSpeech.say(text + '\n');
      },
      clear() {
        if (game !== current || current.plain) return;
        loading.hidden = true;
        current.transcript.clear();
        output.replaceChildren();
        // A new screen is read from its top, as a console shows it.
        document.scrollingElement.scrollTop = 0;
        current.atTop = true;
        current.map = null;
        current.mapLine = '';
        current.exits = '';
      },
      takeUnit() {
        if (current.next < current.units.length) {
          return current.units[current.next++];
        }
        current.units.length = 0;
        current.next = 0;
        return -1;
      },
      readPurpose(command) {
        current.command = command;
      },
      awaitLine() {
        return suspend(current, 'line');
      },
      awaitKey() {
        return suspend(current, 'key');
      },
      end() {
        endGame(current);
      },
    };

    const failed = () => fail(current);
    // The game is over when main returns, or when the game ends the program
    // itself (page.end above).
    TyurmaLoad.createGame({ page: page, onAbort: failed }).then(
      (module) => module.ccall('main', 'number', ['number', 'number'], [0, 0], { async: true })
        .then((status) => (status === 0 ? endGame(current) : fail(current)), failed),
      () => notLoaded(current));
  }

  // The game's files did not come: the kept copy plays, or the page says so,
  // with a button that tries again (TyurmaBoot.fail).
  function notLoaded(current) {
    if (game !== current) return;
    if (location.protocol === 'file:') fail(current);
    else TyurmaBoot.fail();
  }

  function endGame(current) {
    if (game !== current || state() === 'ended') return;
    current.pending.length = 0;
    setState('ended');
    input.hidden = true;
    ended.hidden = false;
    // The end panel is the page's, beside the game's text: a reader is told
    // that the game is over, and is at its button.
    TyurmaSpeech.say(document.getElementById('ended-text').textContent);
    restart.focus({ preventScroll: true });
    restart.scrollIntoView({ block: 'nearest' });
  }

  // The game's text goes into the view as it is. The map at the top of a
  // scene goes into an element of its own: it scrolls where it does not
  // fit, and a screen reader gets it as one picture named with the ways out,
  // not as walls of "+---" and "|". The rest is prose. A screen reader is
  // told the new text, without the walls and the prompt's arrow, and finds
  // it on the screen in browse mode.
  function show(current, text) {
    while (current.atTop && !current.plain && text !== '') {
      const end = text.indexOf('\n');
      const piece = end < 0 ? text : text.slice(0, end + 1);
      const line = (current.mapLine + piece).replace('\n', '');
      if (line.trim() === '' || !mapLine.test(line)) {
        current.atTop = false;
        break;
      }
      if (current.map === null) {
        current.map = TyurmaMap.create();
        TyurmaMap.name(current.map.picture, current.exits);
        output.append(current.map.frame);
      }
      current.map.walls.append(piece);
      current.transcript.add(piece);
      current.mapLine = end < 0 ? line : '';
      text = text.slice(piece.length);
    }
    if (text === '') return;
    current.transcript.add(text);
    TyurmaSpeech.say(text.replaceAll(arrow, ''));
    // The arrow is drawn as one piece that never breaks, and a screen reader
    // hears the prompt without it.
    const pieces = text.split(arrow);
    pieces.forEach((piece, i) => {
      if (i > 0) {
        const drawn = document.createElement('span');
        drawn.className = 'arrow';
        drawn.setAttribute('aria-hidden', 'true');
        drawn.textContent = arrow;
        output.append(drawn);
      }
      if (piece !== '') output.append(piece);
    });
  }

  // The module could not be loaded, or the game broke down while it was
  // played; either way the page must not look as if it were still busy.
  function fail(current) {
    if (game !== current) return;
    setState('failed');
    input.hidden = true;
    loading.hidden = true;
    const told = current.started ? '\nИгра прервалась из-за ошибки.\n'
      : '\nНе удалось запустить игру. Открой страницу через веб-сервер, например: python3 -m http.server\n';
    output.append(told);
    TyurmaSpeech.say(told);
    if (current.started) {
      ended.hidden = false;
      restart.focus({ preventScroll: true });
    }
  }

  // Only the map of the scene in view is a stop of Tab, named with its
  // ways out; with the switch on, a map left in the log from before is a
  // picture of the past, which neither takes the focus nor names a way out
  // that no longer holds.
  function settleMaps(current) {
    for (const picture of output.querySelectorAll('.map')) {
      const now = !TyurmaReading.on() && !current.plain && current.map !== null && current.map.picture === picture;
      TyurmaMap.current(picture, now ? current.exits : null);
    }
  }
  TyurmaReading.listen(() => {
    if (game !== null) settleMaps(game);
  });

  // Once opened, the page plays without the network, from its own cache.
  // The worker is registered once the game waits for the player, so that
  // the files it keeps are not fetched while the game itself loads.
  let workerRegistered = false;
  function registerWorker() {
    if (workerRegistered) return;
    workerRegistered = true;
    if ('serviceWorker' in navigator && window.isSecureContext) {
      navigator.serviceWorker.register('sw.js').catch(() => {});
    }
  }

  function suspend(current, waitingFor) {
    return new Promise((resolve) => {
      if (game !== current) return;
      setTimeout(registerWorker, 0);
      current.resume = resolve;
      setState(waitingFor);
      fitInput();
      TyurmaInput.focus();
      keepInView(current);
      TyurmaInput.handOver(current);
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

  // The input runs from the prompt to the right edge of the screen, as the
  // rest of a console line; when too little of the line is left for a
  // command to show whole, it moves to the next line.
  function fitInput() {
    input.style.width = '1px';
    const style = getComputedStyle(screen);
    const box = screen.getBoundingClientRect();
    const right = box.left + screen.clientLeft + screen.clientWidth - parseFloat(style.paddingRight);
    // A pixel to spare, so that rounding cannot push the input to the next line.
    const room = Math.floor(right - input.getBoundingClientRect().left) - 1;
    const column = parseFloat(getComputedStyle(input).fontSize) * 0.6;
    input.style.width = room >= 20 * column ? room + 'px' : '100%';
  }

  // The player's side asks for the game each time, never keeps it: a new
  // game takes the player's input at once.
  TyurmaInput.listen({ game: () => game, state, playing, proceed });

  // The prompt and the marker in view together: where the screen is too
  // low for the whole map above the prompt, the map gets the height that is
  // left and scrolls inside itself to the marker's row.
  function keepInView(current) {
    const picture = current.map !== null && current.map.picture.isConnected ? current.map.picture : null;
    if (picture !== null) TyurmaMap.fitAbove(picture, input);
    input.scrollIntoView({ block: 'nearest' });
    if (picture !== null) TyurmaMap.reveal(picture);
  }

  // A turned phone, a zoom or the on-screen keyboard: the prompt and the
  // marker stay in view.
  function refit() {
    if (state() === 'line' || state() === 'key') {
      fitInput();
      keepInView(game);
    }
  }
  window.addEventListener('resize', refit);
  window.visualViewport?.addEventListener('resize', refit);

  // The whole game so far as a text file.
  save.addEventListener('click', () => {
    if (game !== null) game.transcript.save();
  });

  // A game in progress is not left or reloaded by a slip.
  window.addEventListener('beforeunload', (event) => {
    if (playing() && game.started) {
      event.preventDefault();
      event.returnValue = '';
    }
  });

  restart.addEventListener('click', startGame);

  startGame();
})();
