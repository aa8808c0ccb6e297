'use strict';

// Brings the game module (tyurma.js and tyurma.wasm) into the page, and
// tells when it cannot: a file that sends nothing for a few seconds counts
// as stalled, so that a bad network never leaves the page waiting for ever.
//
// Every file is asked for with the build's stamp in its address, as
// index.html asks for its own (TyurmaBoot.address).
window.TyurmaLoad = (function () {
  // How long a file of the game may send nothing before it counts as stalled.
  const STALL_MS = 4000;
  const address = TyurmaBoot.address;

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
  // its files, or the page's style sheet, did not come.
  function createGame(options) {
    return Promise.all([TyurmaBoot.style, loadScript(), compileWasm()]).then(([, , wasm]) => {
      // Once the game's files have come, the address the kept copy was asked
      // by has done its part: a reload asks the server again.
      if (TyurmaBoot.fromKept) history.replaceState(history.state, '', location.pathname);
      return createTyurma(Object.assign({}, options, {
        instantiateWasm(imports, receive) {
          WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm), options.onAbort);
          return {};
        },
      }));
    });
  }

  return { createGame };
})();
