'use strict';

// The switch "Для чтения с экрана": plain text for a screen reader or a
// Braille display. The game asks for it at every scene and clear, so a
// change takes effect from the next screen and the game in progress goes on.
// It is the one thing the page stores, so that a player who needs it does not
// have to find it again on every visit.
window.TyurmaReading = (function () {
  const button = document.getElementById('plain');
  const storageKey = 'tyurma-plain';

  // Storage can be refused (a private window, a blocked site); the switch
  // then works for this visit only.
  function stored() {
    try {
      return localStorage.getItem(storageKey) === '1';
    } catch {
      return false;
    }
  }

  function store(value) {
    try {
      if (value) localStorage.setItem(storageKey, '1');
      else localStorage.removeItem(storageKey);
    } catch {
      // Kept for this visit only.
    }
  }

  let on = stored();
  const listeners = [];

  function show() {
    button.setAttribute('aria-pressed', on ? 'true' : 'false');
  }

  show();
  button.addEventListener('click', () => {
    on = !on;
    store(on);
    show();
    for (const listener of listeners) listener(on);
  });

  // Called with the new state whenever the switch is pressed.
  function listen(listener) {
    listeners.push(listener);
  }

  return { on: () => on, listen };
})();
