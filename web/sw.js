'use strict';

// Keeps the page's own files, so that once opened the page starts and plays
// with the network gone or stalled.
//
// The page carries the stamp of its build (a hash of the files it loads),
// and asks for each file of its load with that stamp in the address
// (page.js?build=STAMP). A kept copy answers such a file only when the copy
// is of that very build, so one load never takes files of two builds,
// whoever answers each of them; and a load of the kept build takes its files
// from the copy without asking the server for each, the round trip that a
// load without the worker waits for.
//
// A load of the page asks the server first, so that a new build is taken as
// soon as the page is opened online. When the server has not answered the
// page within a short time, or cannot be reached, the kept copy's page
// answers instead (its files then come from the copy), as it does for an
// error answer of the server's. When a file of another build does not come
// in time, or comes as an error answer, the worker sends that page to its
// kept copy (the page's address with ?kept), which then plays whole.
//
// A copy is written from the files one load took, checked against their
// stamp, and counts only once all of them are written: its marker is written
// last. The first copy is taken from what the page has just loaded, as the
// browser keeps it, without asking the server for the files again.
const PREFIX = 'tyurma-page-';
// What one load of the page takes besides the page itself, and the
// browser's own files (fetched whenever it likes); the build writes both
// from its one list of the page's files.
const LOAD_FILES = [@TYURMA_LOAD_FILES@];
const KEPT_FILES = [@TYURMA_KEPT_FILES@];
const FILES = ['./', ...LOAD_FILES, ...KEPT_FILES];
// The marker that a copy is complete; a copy being written has none yet.
const COMPLETE = '.complete';
// How long the server has to answer (or to go on sending) a file of the
// page before the kept copy plays instead.
const PATIENCE_MS = 2000;
// The address by which a page asks for the kept copy.
const KEPT = 'kept';
// A page of a build. A page without one (edited by hand) is never kept.
const STAMP = /<meta name="tyurma-build" content="([0-9a-f]{64})">/;

function fileOf(url) {
  const scope = new URL(self.registration.scope);
  if (!url.pathname.startsWith(scope.pathname)) return null;
  const path = url.pathname.slice(scope.pathname.length);
  return path === '' || path === 'index.html' ? './' : path;
}

function copyNumber(name) {
  return Number(name.slice(PREFIX.length));
}

function address(file, stamp) {
  return LOAD_FILES.includes(file) ? `${file}?build=${stamp}` : file;
}

// The newest complete copy, { name, cache, stamp }, or null. Looked up anew
// at each load of the page and whenever a copy is written, and shared by the
// requests in between.
let kept = null;
function keptCopy(fresh = false) {
  if (kept === null || fresh) kept = findCopy().catch(() => null);
  return kept;
}

async function findCopy() {
  const names = (await caches.keys()).filter((name) => name.startsWith(PREFIX));
  names.sort((a, b) => copyNumber(b) - copyNumber(a));
  for (const name of names) {
    const cache = await caches.open(name);
    if (!(await cache.match(COMPLETE))) continue;
    const page = await cache.match('./');
    const stamp = page && (await page.text()).match(STAMP);
    if (stamp) return { name, cache, stamp: stamp[1] };
  }
  return null;
}

async function sha256(data) {
  const digest = await crypto.subtle.digest('SHA-256', data);
  return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
}

// The files a load of a build not kept yet took from the server so far.
let taken = { stamp: null, files: new Map() };

// Writes a copy of the build from the files given; the rest, and the whole
// of the first copy (stamp null: the build of the page the browser has just
// loaded), from the browser's cache, as that page got them, asking the
// server only for what the browser does not have. The files must be the
// build's: their hashes give its stamp. Then drops the older copies.
let writing = Promise.resolve();
function keepCopy(stamp, files = new Map()) {
  writing = writing.then(() => writeCopy(stamp, files)).catch(() => {});
  return writing;
}

async function writeCopy(stamp, files) {
  const old = await keptCopy(true);
  const get = async (file) => {
    if (files.has(file)) return files.get(file);
    if (old && KEPT_FILES.includes(file)) {
      const kept = await old.cache.match(file);
      if (kept) return kept;
    }
    const response = await fetch(address(file, stamp), { cache: 'force-cache' });
    if (!response.ok) throw new Error(`${file}: ${response.status}`);
    return response;
  };
  const page = await get('./');
  const text = await page.clone().text();
  const found = text.match(STAMP);
  if (!found || (stamp !== null && found[1] !== stamp)) throw new Error('not the page of the build');
  stamp = found[1];
  if (old && old.stamp === stamp) return;
  const bodies = new Map([['./', { body: text, headers: page.headers }]]);
  let list = '';
  for (const file of [...LOAD_FILES, ...KEPT_FILES]) {
    const response = await get(file);
    const body = await response.arrayBuffer();
    bodies.set(file, { body, headers: response.headers });
    if (LOAD_FILES.includes(file)) list += `${file} ${await sha256(body)}\n`;
  }
  if (await sha256(new TextEncoder().encode(list)) !== stamp) throw new Error('files of another build');
  const name = PREFIX + Date.now();
  const cache = await caches.open(name);
  try {
    for (const [file, { body, headers }] of bodies) await cache.put(file, new Response(body, { headers }));
    await cache.put(COMPLETE, new Response(''));
  } catch (error) {
    await caches.delete(name);
    throw error;
  }
  await keptCopy(true);
  for (const other of await caches.keys()) {
    if (other !== name && (!other.startsWith(PREFIX) || copyNumber(other) < copyNumber(name))) {
      await caches.delete(other);
    }
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // Where the browser can, it asks the server for the page at once, while
    // the worker starts, and takes whichever answer comes first; not where
    // the page asks for the kept copy, which the server's answer must not
    // win against.
    if (event.addRoutes && typeof URLPattern === 'function') {
      await event.addRoutes([{
        condition: { requestMode: 'navigate', urlPattern: new URLPattern({ search: '' }) },
        source: 'race-network-and-fetch-handler',
      }]).catch(() => {});
    }
    // Without a copy now, the next load that gets its files keeps them.
    await keepCopy(null);
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

function timeout(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms, null));
}

// The server's answer as it comes; once nothing came for PATIENCE_MS,
// stalled() is called, and then the answer is cut off.
function watched(response, abort, stalled) {
  if (!response.body) return response;
  let timer = 0;
  const arm = () => {
    clearTimeout(timer);
    timer = setTimeout(() => {
      stalled().finally(() => abort.abort());
    }, PATIENCE_MS);
  };
  arm();
  const body = response.body.pipeThrough(new TransformStream({
    transform(chunk, controller) {
      arm();
      controller.enqueue(chunk);
    },
    flush() {
      clearTimeout(timer);
    },
  }));
  return new Response(body, { status: response.status, statusText: response.statusText, headers: response.headers });
}

// Asks the server. Where a kept copy can answer instead, gives up once
// PATIENCE_MS pass without an answer: the response is then null, as it is
// when the server cannot be reached.
async function ask(request, copy) {
  const abort = new AbortController();
  const network = fetch(request, { cache: 'no-cache', signal: abort.signal }).catch(() => null);
  const response = copy ? await Promise.race([network, timeout(PATIENCE_MS)]) : await network;
  if (response === null) abort.abort();
  return { response, abort };
}

// The pages this worker is sending to their kept copy, by client: each
// stalled file of one waits for the same going.
const sentToCopy = new Map();
function sendToCopy(clientId) {
  if (!clientId) return Promise.resolve();
  if (!sentToCopy.has(clientId)) sentToCopy.set(clientId, goToCopy(clientId));
  return sentToCopy.get(clientId);
}

async function goToCopy(clientId) {
  const client = await self.clients.get(clientId);
  if (!client || !('navigate' in client)) return;
  const url = new URL(client.url);
  if (url.searchParams.has(KEPT)) return;
  url.search = `?${KEPT}`;
  // Settles once the page has gone, or could not go.
  await Promise.race([client.navigate(url.href).catch(() => {}), timeout(PATIENCE_MS)]);
}

// The page itself: the server's answer if it comes in time, else the kept
// copy's.
async function openPage(event, url) {
  const own = keptCopy(true);
  if (url.searchParams.has(KEPT)) {
    const copy = await own;
    const page = copy && await copy.cache.match('./');
    if (page) return page;
  }
  const abort = new AbortController();
  const network = fetch(event.request, { cache: 'no-cache', signal: abort.signal }).catch(() => null);
  let response = await Promise.race([network, timeout(PATIENCE_MS)]);
  if (response === null || !response.ok) {
    const copy = await own;
    const page = copy && await copy.cache.match('./');
    if (page) {
      abort.abort();
      return page;
    }
    // Nothing kept: the server is all there is.
    if (response === null) response = await network;
    if (response === null) return Response.error();
  }
  if (response.ok) event.waitUntil(notePage(response.clone(), own));
  return response;
}

// A page of a build not kept yet starts a new set of taken files.
async function notePage(response, own) {
  const found = (await response.clone().text()).match(STAMP);
  if (!found) return;
  const copy = await own;
  if (copy && copy.stamp === found[1]) return;
  if (taken.stamp !== found[1]) taken = { stamp: found[1], files: new Map() };
  taken.files.set('./', response);
}

// A file of a load: from the kept copy where it is of the load's build, else
// from the server.
async function openFile(event, url, file) {
  const build = url.searchParams.get('build');
  const copy = await keptCopy();
  const ofLoad = LOAD_FILES.includes(file);
  if (copy && ofLoad && build === copy.stamp) {
    const answer = await copy.cache.match(file);
    if (answer) return answer;
  }
  // The browser's own files: the server's if it answers, else the kept ones.
  if (!ofLoad) {
    const { response } = await ask(event.request, copy);
    if (response && response.ok) return response;
    const answer = copy && await copy.cache.match(file);
    return answer || response || Response.error();
  }
  // A file of another build: where the server does not give it in time, or
  // answers with an error (a host's 500 or 503 page), and a copy is kept,
  // the page goes on from the copy. The file is not answered before the page
  // has gone, so that the load of the other build cannot go on without it.
  const stalled = () => {
    const going = sendToCopy(event.clientId);
    try {
      event.waitUntil(going);
    } catch (over) {
      // The answer is under way already, which keeps the worker running.
    }
    return going;
  };
  const { response, abort } = await ask(event.request, copy);
  if (response === null || (copy && !response.ok)) {
    if (response !== null) abort.abort();
    if (copy) await stalled();
    return Response.error();
  }
  // The files of a build not kept yet, in whatever order they come: the
  // browser may ask for them before the worker has seen their page.
  if (response.ok && build && /^[0-9a-f]{64}$/.test(build)) {
    if (taken.stamp !== build) taken = { stamp: build, files: new Map() };
    taken.files.set(file, response.clone());
    if (LOAD_FILES.every((f) => taken.files.has(f))) {
      const { stamp, files } = taken;
      taken = { stamp: null, files: new Map() };
      event.waitUntil(keepCopy(stamp, files));
    }
  }
  return copy ? watched(response, abort, stalled) : response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(openPage(event, url));
    return;
  }
  const file = fileOf(url);
  if (file === null || !FILES.includes(file) || file === './') return;
  event.respondWith(openFile(event, url, file));
});
