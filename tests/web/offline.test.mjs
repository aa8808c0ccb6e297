// The page's load on a bad network, in a headless browser (Chromium, or
// Firefox with TYURMA_BROWSER=firefox): its loading line; a server that
// stalls, or goes away in the middle of a load, with and without the service
// worker's kept copy; and the copies the worker keeps.

import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer as createTcpServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe } from 'node:test';

import {
  SLOW_PIECES, caseFile, engine, lastScreen, launch, pageDir, root, serve, state, untilFirstKeyWait, viewText,
  after, before, test,
} from './support.mjs';

let browser;
const opening = caseFile('opening.out');
const firstWait = lastScreen(untilFirstKeyWait(opening));

before(async () => {
  browser = await launch();
});

after(async () => {
  await browser?.close();
});

function settle(ms) {
  return new Promise((ok) => setTimeout(ok, ms));
}

// What the page promises: the kept copy plays once the server has kept it
// waiting 2 s, and a file of the game that sends nothing for 4 s counts as
// stalled. Each bound adds a margin for a loaded machine, and stays below
// the 8 s that would tell of a patience four times too long.
const MARGIN_MS = 3000;
const KEPT_WITHIN_MS = 2000 + MARGIN_MS;
const GIVEN_UP_WITHIN_MS = 4000 + MARGIN_MS;
const ERROR_LINE = 'Не удалось загрузить игру. Проверь связь с интернетом и попробуй ещё раз.';

// What one load of the page takes besides the page, as the build reads it.
const loadFiles = readFileSync(join(root, 'web/files.txt'), 'utf8').split('\n')
  .filter((line) => line.startsWith('load ')).map((line) => line.slice('load '.length));

const hashOf = (data) => createHash('sha256').update(data).digest('hex');
const stamp = /(<meta name="tyurma-build" content=")([0-9a-f]{64})(">)/;

// The stamp of the files in a folder, as the build writes it.
function stampOf(dir) {
  return hashOf(loadFiles.map((file) => `${file} ${hashOf(readFileSync(join(dir, file)))}\n`).join(''));
}

// The stamp the page in a folder carries.
function servedStamp(dir) {
  return readFileSync(join(dir, 'index.html'), 'utf8').match(stamp)[2];
}

// A folder of the page's own, served instead of the build's, which the
// test may change.
function copyOfPage(t) {
  const dir = mkdtempSync(join(tmpdir(), 'tyurma-page-'));
  t.after(() => rmSync(dir, { recursive: true, force: true }));
  cpSync(pageDir, dir, { recursive: true });
  return dir;
}

// A new build of the page in that folder: its scripts say 2, and its page
// carries the new build's stamp, in its head and in the address of every
// file, as the build writes it. Returns the new stamp.
function publishSecondVersion(dir) {
  const append = (file, text) => writeFileSync(join(dir, file), readFileSync(join(dir, file), 'utf8') + text);
  append('page.js', '\nwindow.tyurmaVersion = 2;\n');
  append('tyurma.js', '\nwindow.tyurmaModule = 2;\n');
  const index = join(dir, 'index.html');
  const old = servedStamp(dir);
  const second = stampOf(dir);
  writeFileSync(index, readFileSync(index, 'utf8').replaceAll(old, second));
  return second;
}

// Which build the page shown is of, by its stamp, its script and its
// module's script: one load never mixes two.
function versionOf(page, second) {
  return page.evaluate((second) => [
    document.querySelector('meta[name="tyurma-build"]')?.content === second,
    window.tyurmaVersion === 2,
    window.tyurmaModule === 2,
  ], second);
}

// The stamp of the worker's complete copy, as the page's origin has it.
function keptStamp(page) {
  return page.evaluate(async () => {
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      if (!(await cache.match('.complete'))) continue;
      const kept = await cache.match('./');
      return kept && (await kept.text()).match(/name="tyurma-build" content="([0-9a-f]+)"/)?.[1];
    }
    return null;
  });
}

// Opens the page once from a server of its own and waits until the
// service worker keeps it and controls the page.
async function visitOnce(t, dir = pageDir) {
  const own = await serve(dir);
  t.after(() => own.close());
  const page = await browser.newPage();
  t.after(() => page.close().catch(() => {}));
  await page.goto(own.url);
  assert.equal(await state(page), 'key');
  await page.evaluate(async () => { await navigator.serviceWorker.ready; });
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
  assert.equal(await keptStamp(page), servedStamp(dir), 'the worker keeps the page');
  // Leaving the running game asks first; the player says yes.
  page.on('dialog', (d) => d.accept());
  return { own, page };
}

// A server that takes connections on the page's port and never answers.
async function stall(port) {
  const sockets = new Set();
  const server = createTcpServer((socket) => { sockets.add(socket); socket.on('error', () => {}); });
  await new Promise((ok) => server.listen(port, '127.0.0.1', ok));
  return () => new Promise((ok) => {
    for (const socket of sockets) socket.destroy();
    server.close(ok);
  });
}

// Reloads the page without waiting for its load (which a stalled file may
// hold up for ever, or a new address replace), and waits until the game of
// the new document waits for the player, or has given up; gives the state
// and the time.
async function reloadUntilGame(page, limitMs = 15000) {
  // The document shown until then is marked, so that only a new one counts.
  await page.evaluate(() => { window.tyurmaLeft = true; });
  const start = Date.now();
  page.reload({ timeout: limitMs }).catch(() => {});
  await settle(100);
  for (;;) {
    const now = await page.evaluate(() => (window.tyurmaLeft ? 'left' : document.body?.dataset.state)).catch(() => null);
    if (['line', 'key', 'ended', 'failed'].includes(now)) return { state: now, took: Date.now() - start };
    if (Date.now() - start > limitMs) return { state: now, took: Date.now() - start };
    await settle(100);
  }
}

describe('the loading line', () => {
  test('"Загрузка..." stands in the screen, after the heading, before any script runs', async (t) => {
    const own = await serve();
    t.after(() => own.close());
    // The page's own script never comes: what shows is the page alone.
    own.stalled.add('/page.js');
    const page = await browser.newPage();
    t.after(() => page.close().catch(() => {}));
    page.goto(own.url).catch(() => {});
    await page.waitForFunction(() => document.getElementById('command') !== null, { timeout: 10000 });
    const seen = await page.evaluate(() => {
      const screen = document.getElementById('screen');
      const loading = document.getElementById('loading');
      const box = loading.getBoundingClientRect();
      return {
        inScreen: screen.contains(loading),
        afterHeading: !!(document.querySelector('h1').compareDocumentPosition(loading) & Node.DOCUMENT_POSITION_FOLLOWING),
        text: loading.textContent,
        shown: box.width > 0 && box.height > 0 && getComputedStyle(loading).visibility === 'visible',
        times: screen.textContent.split('Загрузка...').length - 1,
      };
    });
    assert.deepEqual(seen, { inScreen: true, afterHeading: true, text: 'Загрузка...', shown: true, times: 1 });
  });

  test("the game's first text replaces it, and it is not heard again", async (t) => {
    const own = await serve();
    t.after(() => own.close());
    const page = await browser.newPage();
    t.after(() => page.close().catch(() => {}));
    // Whether the line still showed when the game's first text came, and
    // every addition to the live screen that says it.
    await page.evaluateOnNewDocument(() => {
      window.loadingSeen = { atFirstText: null, added: 0 };
      new MutationObserver((records) => {
        for (const r of records) {
          const output = document.getElementById('output');
          if (output && r.target === output && r.addedNodes.length > 0 && window.loadingSeen.atFirstText === null) {
            window.loadingSeen.atFirstText = !document.getElementById('loading').hidden;
          }
          // What the parser puts in is the page itself, not an addition.
          if (document.body?.dataset.state === 'loading') continue;
          for (const node of r.addedNodes) {
            if (r.target.closest?.('#screen') && /Загрузка/.test(node.textContent)) window.loadingSeen.added++;
          }
        }
      }).observe(document, { childList: true, subtree: true, characterData: true });
    });
    await page.goto(own.url);
    assert.equal(await state(page), 'key');
    assert.deepEqual(await page.evaluate(() => window.loadingSeen), { atFirstText: false, added: 0 });
    assert.equal(await page.$eval('#loading', (e) => e.hidden), true);
    assert.equal(await viewText(page), firstWait);
  });
});

// What the page shows once it gave up on its load, with the network back:
// the error line and its button, which then plays.
async function seeGivenUp(page, heal) {
  const shown = await page.evaluate(() => ({
    line: document.getElementById('loading').hidden ? null : document.getElementById('loading').textContent,
    button: document.getElementById('unloaded').hidden ? null : document.getElementById('retry').textContent,
    focused: document.activeElement?.id,
    input: document.getElementById('command').hidden,
  }));
  assert.deepEqual(shown, { line: ERROR_LINE, button: 'Попробовать снова', focused: 'retry', input: true });
  heal();
  await page.click('#retry');
  await page.waitForFunction(() => document.body?.dataset.state === 'key', { timeout: 15000 });
  assert.equal(await viewText(page), firstWait);
  assert.equal(await page.$eval('#unloaded', (e) => e.hidden), true);
}

// Whether the page has painted a frame since this call, within a second:
// a page held up by a style sheet paints none.
function paints(page) {
  return page.evaluate(() => new Promise((ok) => {
    requestAnimationFrame(() => requestAnimationFrame(() => ok(true)));
    setTimeout(ok, 1000, false);
  }));
}

// Each file of a load, and each way a file fails: an error answer of the
// host's, or an answer that never comes.
const loadPaths = [
  ['the style sheet', '/style.css'], ["the page's script", '/page.js'],
  ["the game's script", '/tyurma.js'], ["the game's wasm", '/tyurma.wasm'],
];
const faults = {
  500: (own, path) => own.failing.set(path, 500),
  503: (own, path) => own.failing.set(path, 503),
  stall: (own, path) => own.stalled.add(path),
};
function heal(own, path) {
  own.failing.delete(path);
  own.stalled.delete(path);
}

describe('a file of the load that fails, with a kept copy of the build before', () => {
  const cases = [
    ...[['the page', '/']].flatMap(([name, path]) => ['500', '503', 'stall'].map((fault) => [name, path, fault])),
    ...loadPaths.flatMap(([name, path]) => ['500', 'stall'].map((fault) => [name, path, fault])),
  ];
  for (const [name, path, fault] of cases) {
    test(`${name} ${fault === 'stall' ? 'stalled' : `answers ${fault}`}: the kept copy plays, and the address is the page's own`, async (t) => {
      const dir = copyOfPage(t);
      const { own, page } = await visitOnce(t, dir);
      const second = publishSecondVersion(dir);
      faults[fault](own, path);
      const { state: now, took } = await reloadUntilGame(page);
      console.log(`${name}, ${fault}: the kept game's first key wait after ${took} ms`);
      assert.equal(now, 'key', `the game waits for a key (after ${took} ms)`);
      assert.ok(took < KEPT_WITHIN_MS, `the game started after ${took} ms`);
      assert.equal(await viewText(page), firstWait);
      assert.deepEqual(await versionOf(page, second), [false, false, false], 'every file is of the kept build');
      assert.equal(await page.evaluate(() => location.search), '');
    });
  }
});

describe('a stalled load with a kept copy of the same build', () => {
  const positions = [['the page', '/'], ...loadPaths];
  for (const [name, path] of positions) {
    // Stalled at its wasm hung Chromium now and then: a few loads in a row.
    const loads = path === '/tyurma.wasm' ? 5 : 1;
    test(`${name} stalled: the kept game plays within a few seconds`, async (t) => {
      const { own, page } = await visitOnce(t);
      own.stalled.add(path);
      for (let i = 0; i < loads; i++) {
        const { state: now, took } = await reloadUntilGame(page);
        assert.equal(now, 'key', `load ${i + 1}: the game waits for a key (after ${took} ms)`);
        assert.ok(took < KEPT_WITHIN_MS, `load ${i + 1}: the game started after ${took} ms`);
        assert.equal(await viewText(page), firstWait);
      }
    });
  }
});

describe('a file of the load that fails, without a kept copy', () => {
  for (const [name, path] of loadPaths) {
    for (const fault of ['500', 'stall']) {
      test(`${name} ${fault === 'stall' ? 'stalled' : `answers ${fault}`}: a line says the game could not be loaded, and its button tries again`, async (t) => {
        // A server of its own: no worker has kept this page yet.
        const own = await serve();
        t.after(() => own.close());
        faults[fault](own, path);
        const page = await browser.newPage();
        t.after(() => page.close().catch(() => {}));
        const start = Date.now();
        page.goto(own.url).catch(() => {});
        if (path === '/style.css' && fault === 'stall') {
          // The page paints while its style sheet does not come, in the
          // console's colours of its own style.
          await page.waitForFunction(() => document.getElementById('loading') !== null, { timeout: 10000 });
          assert.equal(await paints(page), true, 'a frame is painted');
          assert.deepEqual(await page.evaluate(() => [
            getComputedStyle(document.body).backgroundColor, getComputedStyle(document.getElementById('loading')).color,
          ]), ['rgb(0, 0, 0)', 'rgb(192, 192, 192)']);
        }
        await page.waitForFunction(() => document.body?.dataset.state === 'failed', { timeout: 15000 });
        const took = Date.now() - start;
        console.log(`${name}, ${fault}: the page gave up after ${took} ms`);
        assert.ok(took < GIVEN_UP_WITHIN_MS, `the page gave up after ${took} ms`);
        await seeGivenUp(page, () => heal(own, path));
      });
    }
  }
});

describe('a slow network that still sends', () => {
  test('the game\'s wasm comes over five seconds: the game plays', async (t) => {
    const own = await serve();
    t.after(() => own.close());
    own.slow.add('/tyurma.wasm');
    const page = await browser.newPage();
    t.after(() => page.close().catch(() => {}));
    const start = Date.now();
    await page.goto(own.url, { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(() => ['key', 'failed'].includes(document.body?.dataset.state), { timeout: 20000 });
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'key');
    assert.ok(Date.now() - start >= (SLOW_PIECES - 1) * 1000, 'the wasm came slowly');
    assert.equal(await viewText(page), firstWait);
  });

  test('a newer build whose wasm comes over five seconds is played, not the kept copy', async (t) => {
    const dir = copyOfPage(t);
    const { own, page } = await visitOnce(t, dir);
    const second = publishSecondVersion(dir);
    own.slow.add('/tyurma.wasm');
    const { state: now, took } = await reloadUntilGame(page, 20000);
    assert.equal(now, 'key', `the game waits for a key (after ${took} ms)`);
    assert.ok(took >= (SLOW_PIECES - 1) * 1000, `the wasm came slowly: ${took} ms`);
    assert.deepEqual(await versionOf(page, second), [true, true, true], 'every file is of the new build');
  });
});

describe('the address after a kept load', () => {
  test('a reload after a kept load asks the server again, and takes its new build', async (t) => {
    const dir = copyOfPage(t);
    const { own, page } = await visitOnce(t, dir);
    const second = publishSecondVersion(dir);
    own.stalled.add('/page.js');
    const kept = await reloadUntilGame(page);
    assert.equal(kept.state, 'key');
    assert.deepEqual(await versionOf(page, second), [false, false, false], 'the kept copy played');
    own.stalled.delete('/page.js');
    const next = await reloadUntilGame(page);
    assert.equal(next.state, 'key');
    assert.deepEqual(await versionOf(page, second), [true, true, true], 'the next load is of the new build');
  });

  test('a kept copy that cannot play either says so once, and is not loaded again and again', async (t) => {
    const { own, page } = await visitOnce(t);
    // The kept copy lost its wasm, and the server is gone.
    await page.evaluate(async () => {
      for (const name of await caches.keys()) await (await caches.open(name)).delete('tyurma.wasm');
    });
    const port = own.port;
    await own.close();
    t.after(await stall(port));
    const { state: now, took } = await reloadUntilGame(page, 20000);
    assert.equal(now, 'failed', `the page gave up (after ${took} ms)`);
    await page.evaluate(() => { window.tyurmaStayed = true; });
    await settle(3000);
    assert.deepEqual(await page.evaluate(() => [window.tyurmaStayed, document.body.dataset.state,
      document.getElementById('loading').textContent]), [true, 'failed', ERROR_LINE]);
  });
});

describe('offline and stalled', () => {
  test('once opened, the page starts again with the network gone', async (t) => {
    const { own, page } = await visitOnce(t);
    await own.close();
    if (engine === 'chromium') await page.setOfflineMode(true);
    await page.reload();
    assert.equal(await state(page), 'key');
    assert.equal(await viewText(page), firstWait);
  });

  test('once opened, the page starts within a few seconds from a server that never answers', async (t) => {
    const { own, page } = await visitOnce(t);
    const port = own.port;
    await own.close();
    const unstall = await stall(port);
    t.after(unstall);
    const start = Date.now();
    await page.reload({ waitUntil: 'domcontentloaded', timeout: 20000 });
    assert.equal(await state(page), 'key');
    const took = Date.now() - start;
    console.log(`# a stalled server: the first key wait after ${took} ms`);
    assert.ok(took < 10000, `the game started after ${took} ms`);
    assert.equal(await viewText(page), firstWait);
  });

  test('a new version of a served file is taken on the next online load, and kept', async (t) => {
    const dir = copyOfPage(t);
    const { own, page } = await visitOnce(t, dir);
    const second = publishSecondVersion(dir);
    await page.reload();
    assert.equal(await state(page), 'key');
    const version = () => versionOf(page, second);
    assert.deepEqual(await version(), [true, true, true], 'the new files on the first online load');
    // The new files replaced the kept copy, together: the copy before is
    // gone, and the new one is all the origin keeps.
    await page.waitForFunction(async (second) => {
      const names = await caches.keys();
      const kept = names.length === 1 && await (await caches.open(names[0])).match('./');
      return !!kept && (await kept.text()).includes(second);
    }, { timeout: 10000 }, second).catch(() => {});
    assert.deepEqual(await page.evaluate(async () => {
      const names = await caches.keys();
      return Promise.all(names.map(async (name) => (await (await caches.open(name)).match('./'))?.text()));
    }).then((pages) => pages.map((text) => text?.match(stamp)?.[2])), [second], 'the origin keeps the new copy alone');
    const port = own.port;
    await own.close();
    t.after(await stall(port));
    await page.reload({ waitUntil: 'domcontentloaded', timeout: 20000 });
    assert.equal(await state(page), 'key');
    assert.deepEqual(await version(), [true, true, true], 'the kept copy is the new version');
  });

  test('a load cut short by a stalled file leaves the kept copy whole, of the version before', async (t) => {
    const dir = copyOfPage(t);
    const { own, page } = await visitOnce(t, dir);
    const second = publishSecondVersion(dir);
    // The new page and its scripts come, the module never does.
    own.stalled.add('/tyurma.wasm');
    page.reload().catch(() => {});
    await page.waitForFunction(() => window.tyurmaVersion === 2, { timeout: 10000 }).catch(() => {});
    await settle(500);
    const port = own.port;
    await own.close();
    t.after(await stall(port));
    const { state: now } = await reloadUntilGame(page, 20000);
    assert.equal(now, 'key');
    assert.deepEqual(await versionOf(page, second), [false, false, false], 'every file of the kept copy is of the old version');
  });

  test('files that are not those of their stamp are never kept', async (t) => {
    const dir = copyOfPage(t);
    const { own, page } = await visitOnce(t, dir);
    const second = publishSecondVersion(dir);
    // The host changed the game's script after the build: the page's stamp
    // no longer tells its files.
    writeFileSync(join(dir, 'tyurma.js'), readFileSync(join(dir, 'tyurma.js'), 'utf8') + '\nwindow.tyurmaModule = 3;\n');
    await page.reload();
    assert.equal(await state(page), 'key');
    await settle(1000);
    const port = own.port;
    await own.close();
    t.after(await stall(port));
    const { state: now } = await reloadUntilGame(page, 20000);
    assert.equal(now, 'key');
    assert.deepEqual(await versionOf(page, second), [false, false, false], 'the kept copy is the build before');
  });

  test('a kept copy whose files are not all written is never played', async (t) => {
    const { own, page } = await visitOnce(t);
    // A newer copy, cut short: its page and script are written, its
    // marker of a complete copy is not.
    await page.evaluate(async () => {
      const names = await caches.keys();
      const kept = await caches.open(names[0]);
      const text = await (await kept.match('./')).text();
      const half = await caches.open(`tyurma-page-${Date.now() + 1e9}`);
      await half.put('./', new Response(text.replace(/[0-9a-f]{64}/g, '3'.repeat(64)),
        { headers: { 'Content-Type': 'text/html; charset=utf-8' } }));
      await half.put('page.js', new Response('window.tyurmaVersion = 3;', { headers: { 'Content-Type': 'text/javascript' } }));
    });
    const port = own.port;
    await own.close();
    t.after(await stall(port));
    const { state: now } = await reloadUntilGame(page, 20000);
    assert.equal(now, 'key');
    assert.equal(await page.evaluate(() => document.querySelector('meta[name="tyurma-build"]').content), servedStamp(pageDir));
    assert.equal(await page.evaluate(() => window.tyurmaVersion), undefined);
  });

  test('of two complete copies, the newer plays', async (t) => {
    const { own, page } = await visitOnce(t);
    // An older complete copy beside the one kept, of a build of its own.
    await page.evaluate(async () => {
      const [name] = await caches.keys();
      const kept = await caches.open(name);
      const older = await caches.open('tyurma-page-1');
      for (const request of await kept.keys()) {
        const answer = await kept.match(request);
        const path = new URL(request.url).pathname;
        if (path.endsWith('/page.js')) {
          await older.put(request, new Response(`${await answer.text()}\nwindow.tyurmaVersion = 3;\n`, { headers: answer.headers }));
        } else if (path.endsWith('/')) {
          await older.put(request, new Response((await answer.text()).replace(/[0-9a-f]{64}/g, '3'.repeat(64)), { headers: answer.headers }));
        } else {
          await older.put(request, answer);
        }
      }
    });
    const port = own.port;
    await own.close();
    t.after(await stall(port));
    const { state: now } = await reloadUntilGame(page, 20000);
    assert.equal(now, 'key');
    assert.deepEqual(await page.evaluate(() => [document.querySelector('meta[name="tyurma-build"]').content, window.tyurmaVersion ?? 'none']),
      [servedStamp(pageDir), 'none']);
  });

  test('a new copy counts as complete only once all its files are written', async (t) => {
    const dir = copyOfPage(t);
    const { own, page } = await visitOnce(t, dir);
    // A new build with a large script, long to write.
    writeFileSync(join(dir, 'page.js'), `${readFileSync(join(dir, 'page.js'), 'utf8')}\n/*${'x'.repeat(8e6)}*/\n`);
    const second = publishSecondVersion(dir);
    // Another tab of the origin looks at the copies all the time.
    const watcher = await browser.newPage();
    t.after(() => watcher.close().catch(() => {}));
    await watcher.goto(`${own.url}icon.svg`);
    const files = ['', ...loadFiles, 'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png'];
    const watching = watcher.evaluate(async (files, second) => {
      const seen = { halfComplete: 0, complete: false, looks: 0 };
      const until = Date.now() + 20000;
      while (!seen.complete && Date.now() < until) {
        seen.looks++;
        for (const name of await caches.keys()) {
          const cache = await caches.open(name);
          if (!(await cache.match('.complete'))) continue;
          const held = new Set((await cache.keys()).map((r) => new URL(r.url).pathname.slice(1)));
          if (!files.every((f) => held.has(f))) seen.halfComplete++;
          else if ((await (await cache.match('./')).text()).includes(second)) seen.complete = true;
        }
      }
      return seen;
    }, files, second);
    await page.reload();
    assert.equal(await state(page), 'key');
    const seen = await watching;
    assert.equal(seen.complete, true, 'the new copy was written');
    assert.equal(seen.halfComplete, 0, `a copy marked complete lacked files (${seen.looks} looks)`);
  });

  const cuts = [['the page', '/'], ["the page's script", '/page.js'], ["the game's script", '/tyurma.js']];
  for (const [name, path] of cuts) {
    test(`the network gone right after ${name} of a newer build: the load is of one build, and plays`, async (t) => {
      const dir = copyOfPage(t);
      const { own, page } = await visitOnce(t, dir);
      const second = publishSecondVersion(dir);
      own.cut.add(path);
      const { state: now } = await reloadUntilGame(page, 20000);
      assert.equal(now, 'key');
      const version = await versionOf(page, second);
      assert.ok(version.every((v) => v === version[0]), `one build: ${version}`);
      // Every file the page asked for carries the stamp of the page shown.
      const asked = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name));
      const shown = await page.evaluate(() => document.querySelector('meta[name="tyurma-build"]').content);
      for (const file of loadFiles.filter((f) => f !== 'style.css')) {
        const url = asked.find((a) => new URL(a).pathname.endsWith(`/${file}`));
        assert.ok(url && new URL(url).searchParams.get('build') === shown, `${file}: ${url}`);
      }
      assert.equal(await viewText(page), firstWait);
    });
  }

  test("the page's build stamp is the hash of the files it loads, as they are served, and in their addresses", () => {
    const served = servedStamp(pageDir);
    assert.equal(served, stampOf(pageDir));
    const index = readFileSync(join(pageDir, 'index.html'), 'utf8');
    for (const file of ['style.css', 'page.js', 'tyurma.js', 'tyurma.wasm']) {
      assert.ok(index.includes(`${file}?build=${served}`), `${file} is asked for with the stamp`);
    }
  });

  test("the page's content security policy lets its own inline script and style run by their hashes, and no other", () => {
    const index = readFileSync(join(pageDir, 'index.html'), 'utf8');
    const policy = index.match(/http-equiv="Content-Security-Policy" content="([^"]*)"/)[1];
    const sources = (directive) => policy.split(';').map((d) => d.trim().split(/\s+/)).find(([name]) => name === directive).slice(1);
    const inline = (tag) => [...index.matchAll(new RegExp(`<${tag}>([^]*?)</${tag}>`, 'g'))]
      .map(([, text]) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`);
    assert.deepEqual(sources('script-src'), ["'self'", "'wasm-unsafe-eval'", ...inline('script')]);
    assert.deepEqual(sources('style-src'), ["'self'", ...inline('style')]);
    assert.equal(inline('script').length, 1);
    assert.equal(inline('style').length, 1);
  });

  test('a first visit asks the server once for each file, the worker taking its copy from what the page loaded', async (t) => {
    const { own } = await visitOnce(t);
    await settle(500);
    for (const path of ['/', ...loadFiles.map((f) => `/${f}`)]) {
      assert.equal(own.asked.filter((p) => p === path).length, 1, `${path}: asked ${own.asked}`);
    }
  });

  test('a load of the kept build asks the server for the page only, and plays, load after load', async (t) => {
    const { own, page } = await visitOnce(t);
    await settle(500);
    const files = loadFiles.map((f) => `/${f}`);
    for (let i = 0; i < 8; i++) {
      own.asked.length = 0;
      await page.reload();
      assert.equal(await state(page), 'key');
      assert.equal(await viewText(page), firstWait);
      assert.deepEqual(own.asked.filter((path) => files.includes(path)), [], `load ${i + 1} asked: ${own.asked}`);
      assert.ok(own.asked.includes('/'), `load ${i + 1} asked: ${own.asked}`);
    }
  });

  test('a page without a build stamp never stands for its files: a new script is taken', async (t) => {
    const dir = copyOfPage(t);
    const index = join(dir, 'index.html');
    writeFileSync(index, readFileSync(index, 'utf8').replace(stamp, ''));
    const own = await serve(dir);
    t.after(() => own.close());
    const page = await browser.newPage();
    t.after(() => page.close().catch(() => {}));
    await page.goto(own.url);
    assert.equal(await state(page), 'key');
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
    page.on('dialog', (d) => d.accept());
    await settle(500);
    writeFileSync(join(dir, 'page.js'), readFileSync(join(dir, 'page.js'), 'utf8') + '\nwindow.tyurmaVersion = 2;\n');
    await page.reload();
    assert.equal(await state(page), 'key');
    assert.equal(await page.evaluate(() => window.tyurmaVersion), 2);
  });

  test('the route that races the page against the worker is registered', {
    skip: engine === 'chromium' ? false : 'Firefox has no static routes for a service worker',
  }, async (t) => {
    const own = await serve();
    t.after(() => own.close());
    const page = await browser.newPage();
    t.after(() => page.close().catch(() => {}));
    const cdp = await page.createCDPSession();
    const rules = [];
    cdp.on('ServiceWorker.workerVersionUpdated', ({ versions }) => {
      for (const v of versions) if (v.routerRules) rules.push(v.routerRules);
    });
    await cdp.send('ServiceWorker.enable');
    await page.goto(own.url);
    assert.equal(await state(page), 'key');
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
    await settle(300);
    assert.ok(rules.some((r) => r.includes('race-network-and-fetch-handler') && r.includes('navigate')), `rules: ${rules}`);
  });
});
