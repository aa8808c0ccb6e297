'use strict';

// The part of the page's script that stands in index.html itself (the build
// puts it there, and lets it run by its hash in the page's content security
// policy): whatever file of the load fails, the page's own script and style
// sheet included, the page goes on from the kept copy where the browser has
// one, and otherwise says that the game could not be loaded, with a button
// that tries again. It runs before the page's script is asked for.
//
// It also asks for the style sheet, so that a style sheet that never comes
// does not keep the page from painting: index.html's own style draws the
// loading line and the error.
window.TyurmaBoot = (function () {
  // How long a file of the page may keep the page waiting before it counts
  // as stalled. The page's script and style sheet are small: they are given
  // this long to come whole.
  const STALL_MS = 4000;
  // The address by which a page asks its worker for the kept copy.
  const KEPT = 'kept';

  const meta = document.querySelector('meta[name="tyurma-build"]');
  const build = meta ? meta.content : '';
  const fromKept = new URLSearchParams(location.search).has(KEPT);
  const loading = document.getElementById('loading');
  const retry = document.getElementById('retry');

  // Every file of a load is asked for with the build's stamp in its
  // address: the service worker answers a file from its kept copy only when
  // the copy is of that very build, so one load never takes files of two.
  function address(file) {
    return build ? file + '?build=' + encodeURIComponent(build) : file;
  }

  let gaveUp = false;

  // The load did not get its files. Where the service worker keeps a copy,
  // the page goes on from it, whole; a load that was the copy already does
  // not go there again, but says so, as a load without a copy does.
  function fail() {
    if (gaveUp) return;
    gaveUp = true;
    if (!fromKept && 'serviceWorker' in navigator && navigator.serviceWorker.controller) {
      location.replace(location.pathname + '?' + KEPT);
      return;
    }
    document.body.dataset.state = 'failed';
    document.getElementById('command').hidden = true;
    loading.textContent = 'Не удалось загрузить игру. Проверь связь с интернетом и попробуй ещё раз.';
    loading.hidden = false;
    document.getElementById('unloaded').hidden = false;
    retry.focus({ preventScroll: true });
  }
  retry.addEventListener('click', () => location.reload());

  // Asked for from here, the style sheet holds up neither the first paint
  // nor the page's script; the game starts once it has come.
  const style = new Promise((resolve, reject) => {
    const link = document.createElement('link');
    const timer = setTimeout(reject, STALL_MS, new Error('style.css stalled'));
    link.onload = () => {
      clearTimeout(timer);
      resolve();
    };
    link.onerror = () => {
      clearTimeout(timer);
      reject(new Error('style.css did not load'));
    };
    link.rel = 'stylesheet';
    link.href = address('style.css');
    document.head.append(link);
  });
  style.catch(fail);

  // The page's script is the element that follows this one.
  const pageTimer = setTimeout(fail, STALL_MS);
  window.addEventListener('error', (event) => {
    if (event.target instanceof HTMLScriptElement && event.target.id === 'page-script') {
      clearTimeout(pageTimer);
      fail();
    }
  }, true);

  // The page's script says it has come; false where the page gave up on it
  // already, and then the script does nothing.
  function arrived() {
    clearTimeout(pageTimer);
    return !gaveUp;
  }

  return { address, fromKept, style, fail, arrived };
})();
