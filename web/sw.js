'use strict';

// Keeps the page's own files, so that once opened the page starts and plays
// with the network gone or stalled.
//
// A load of the page asks the server first, so that a new version is taken
// as soon as the page is opened online. When the server has not answered the
// page itself within a short time, or cannot be reached, the kept copy
// answers instead, and then every file of that load comes from it: one load
// never mixes files of two versions (a new tyurma.js with an old
// tyurma.wasm). For the same reason the files a load got from the server
// replace the kept copy together, as a new copy, and only once the load has
// got all of them.
//
// The page carries the stamp of its build, a hash of the files it loads.
// When the server gives the very page that is kept, stamp and all, the kept
// files are the server's too, and the load takes them from the copy instead
// of asking the server for each: the round trip that a load without the
// worker waits for, and the worker would otherwise add to.
const PREFIX = 'tyurma-page-';
const FILES = [
  './', 'style.css', 'page.js', 'tyurma.js', 'tyurma.wasm',
  'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png',
];
// What one load of the page asks for; the manifest and the icons are the
// browser's, fetched whenever it likes.
const LOAD_FILES = ['./', 'style.css', 'page.js', 'tyurma.js', 'tyurma.wasm'];
// The marker that a copy is complete; a copy being written has none yet.
const COMPLETE = '.complete';
// How long the server has to answer the page before the kept copy does.
const PATIENCE_MS = 2000;
// A page of a build: one without (a page edited by hand) is never taken for
// the kept one.
const STAMP = /<meta name="tyurma-build" content="[0-9a-f]{64}">/;

// The loads in progress by their client: the kept copy they play from, or
// the files they got from the server so far.
const loads = new Map();
let lastLoad = null;

function fileOf(request) {
  const scope = new URL(self.registration.scope);
  const url = new URL(request.url);
  const path = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (path === null) return null;
  return path === '' || path === 'index.html' ? './' : path;
}

function copyNumber(name) {
  return Number(name.slice(PREFIX.length));
}

// The newest complete copy, or null.
async function keptCopy() {
  const names = (await caches.keys()).filter((name) => name.startsWith(PREFIX));
  names.sort((a, b) => copyNumber(b) - copyNumber(a));
  for (const name of names) {
    const cache = await caches.open(name);
    if (await cache.match(COMPLETE)) return { name, cache };
  }
  return null;
}

// Writes a new copy from the files given, the rest fetched afresh (or, for
// the browser's own files, taken from the old copy), then drops the older
// copies.
async function keepCopy(fresh) {
  const name = PREFIX + Date.now();
  const old = await keptCopy();
  const cache = await caches.open(name);
  await Promise.all(FILES.map(async (file) => {
    let response = fresh.get(file);
    if (!response && old && !LOAD_FILES.includes(file)) response = await old.cache.match(file);
    if (!response) {
      response = await fetch(new Request(file, { cache: 'no-cache' }));
      if (!response.ok) throw new Error(`${file}: ${response.status}`);
    }
    await cache.put(file, response);
  }));
  await cache.put(COMPLETE, new Response(''));
  for (const other of await caches.keys()) {
    if (other !== name && (!other.startsWith(PREFIX) || copyNumber(other) < copyNumber(name))) {
      await caches.delete(other);
    }
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // Where the browser can, it asks the server for the page at once, while
    // the worker starts, and takes whichever answer comes first.
    if (event.addRoutes) {
      await event.addRoutes([{
        condition: { requestMode: 'navigate' },
        source: 'race-network-and-fetch-handler',
      }]).catch(() => {});
    }
    await keepCopy(new Map());
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

// The newest complete copy, its page and the page's text, or null.
async function keptPage() {
  const kept = await keptCopy();
  const page = kept && await kept.cache.match('./');
  return page ? { cache: kept.cache, page: page.clone(), text: await page.text() } : null;
}

// The kept copy, when the server's page is the kept page of a build.
async function sameBuild(response, own) {
  const kept = await own;
  if (!kept) return null;
  const served = await response.text();
  return served === kept.text && STAMP.test(served) ? kept : null;
}

function timeout(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms, null));
}

// The page itself: the server's answer if it comes in time, else the kept
// copy's, which then serves the whole load, as it does when the server's
// answer is the kept page.
async function openPage(event) {
  const load = { kept: null, fresh: new Map(), done: false, known: Promise.resolve() };
  if (event.resultingClientId) loads.set(event.resultingClientId, load);
  lastLoad = load;
  // Looked up while the server answers.
  const own = keptPage().catch(() => null);
  const abort = new AbortController();
  const network = fetch(event.request, { cache: 'no-cache', signal: abort.signal })
    .catch(() => null);
  let response = await Promise.race([network, timeout(PATIENCE_MS)]);
  if (response === null) {
    const kept = await own;
    if (kept) {
      abort.abort();
      load.kept = kept.cache;
      return kept.page;
    }
    // Nothing kept yet: the server is all there is.
    response = await network;
    if (response === null) return Response.error();
  }
  if (response.ok) {
    load.fresh.set('./', response.clone());
    // The page goes on to the browser at once; its files wait for the answer.
    load.known = sameBuild(response.clone(), own).then((kept) => {
      if (kept) load.kept = kept.cache;
    }, () => {});
  }
  return response;
}

// A file of a load: from the load's kept copy, or from the server, as the
// page was when it is of another version.
async function openFile(event, file) {
  const load = loads.get(event.clientId) ?? lastLoad;
  if (load) await load.known;
  if (load?.kept) {
    const kept = await load.kept.match(file);
    if (kept) return kept;
  }
  let response;
  try {
    response = await fetch(event.request, { cache: 'no-cache' });
  } catch (offline) {
    // A load that began with the server has no kept file of its own
    // version; a request of no known load (the browser's icons) may take one.
    if (load && !load.kept && LOAD_FILES.includes(file)) throw offline;
    const kept = await keptCopy();
    const answer = kept && await kept.cache.match(file);
    if (answer) return answer;
    throw offline;
  }
  if (response.ok && load && !load.kept && LOAD_FILES.includes(file)) {
    load.fresh.set(file, response.clone());
    if (!load.done && LOAD_FILES.every((f) => load.fresh.has(f))) {
      load.done = true;
      event.waitUntil(keepCopy(load.fresh).catch(() => {}));
    }
  }
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(openPage(event));
    return;
  }
  const file = fileOf(request);
  if (file === null || !FILES.includes(file)) return;
  event.respondWith(openFile(event, file));
});
