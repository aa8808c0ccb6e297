'use strict';

// Brings the game module (tyurma.js and tyurma.wasm) into the page, and
// tells when it cannot: a file that sends nothing for a few seconds counts
// as stalled, so that a bad network never leaves the page waiting for ever.
//
// Every file of a load is asked for with the build's stamp in its address,
// as index.html asks for its own: the service worker answers a file from its
// kept copy only when the copy is of that very build, so one load never
// takes files of two builds.
window.TyurmaLoad = (function () {
  // How long a file of the game may send nothing before it counts as stalled.
  const STALL_MS = 4000;
  // The address by which a page asks its worker for the kept copy.
  const KEPT = 'kept';

  const meta = document.querySelector('meta[name="tyurma-build"]');
  const build = meta ? meta.content : '';
  const fromKept = new URLSearchParams(location.search).has(KEPT);

  function address(file) {
    return build ? file + '?build=' + encodeURIComponent(build) : file;
  }

  // Calls stalled() once no poke came for STALL_MS.
  function watch(stalled) {
    let timer = 0;
    const poke = () => {
      clearTimeout(timer);
      timer = setTimeout(stalled, STALL_MS);
    };
    poke();
    return { poke, stop: () => clearTimeout(timer) };
  }

  let script = null;
  function loadScript() {
    if (script === null) {
      script = new Promise((resolve, reject) => {
        const element = document.createElement('script');
        const watching = watch(() => reject(new Error('tyurma.js stalled')));
        element.onload = () => {
          watching.stop();
          if (typeof createTyurma === 'function') resolve();
          else reject(new Error('tyurma.js has no module'));
        };
        element.onerror = () => {
          watching.stop();
          reject(new Error('tyurma.js did not load'));
        };
        element.src = address('tyurma.js');
        document.body.append(element);
      });
    }
    return script;
  }

  // Compiled once; each new game is an instance of its own. The body is
  // watched as it comes, so that a slow network that still sends is not
  // taken for a stalled one.
  let compiled = null;
  function compileWasm() {
    if (compiled === null) {
      compiled = new Promise((resolve, reject) => {
        const abort = new AbortController();
        const watching = watch(() => {
          abort.abort();
          reject(new Error('tyurma.wasm stalled'));
        });
        fetch(address('tyurma.wasm'), { credentials: 'same-origin', signal: abort.signal })
          .then((response) => {
            if (!response.ok) throw new Error(`tyurma.wasm: ${response.status}`);
            watching.poke();
            const progress = response.clone().body.getReader();
            const pump = () => progress.read().then(({ done }) => {
              if (!done) {
                watching.poke();
                pump();
              }
            }, () => {});
            pump();
            return WebAssembly.compileStreaming(response);
          })
          .then((module) => {
            watching.stop();
            resolve(module);
          }, (error) => {
            watching.stop();
            reject(error);
          });
      });
    }
    return compiled;
  }

  // A new instance of the game module, with the options given; rejects when
  // its files did not come.
  function createGame(options) {
    return Promise.all([loadScript(), compileWasm()]).then(([, wasm]) => {
      // Once the game's files have come, the address the kept copy was asked
      // by has done its part: a reload asks the server again.
      if (fromKept) history.replaceState(history.state, '', location.pathname);
      return createTyurma(Object.assign({}, options, {
        instantiateWasm(imports, receive) {
          WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm), options.onAbort);
          return {};
        },
      }));
    });
  }

  // Where the service worker keeps a copy, a load that did not get its files
  // goes on from the copy, whole; a load that was the copy already does not.
  // Says whether it went.
  function playKept() {
    if (fromKept || !('serviceWorker' in navigator) || !navigator.serviceWorker.controller) return false;
    location.replace(location.pathname + '?' + KEPT);
    return true;
  }

  return { createGame, playKept };
})();
