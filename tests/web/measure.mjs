// Times the page, by hand rather than in the suite (the numbers depend on
// the machine): the first key wait after navigation start, median of 7.
//
//   TYURMA_BROWSER=chromium|firefox [TYURMA_DELAY_MS=30] [TYURMA_RUNS=7] node tests/web/measure.mjs PAGE_DIR [OTHER_PAGE_DIR]
//
// On 127.0.0.1 the network costs nothing, which leaves the worker no time of
// its own to hide in; TYURMA_DELAY_MS makes the server answer every request
// that much later, as a real host would.
//
// For each folder: a first visit in a fresh browser context each time, and
// online loads of a page already opened once, with its service worker and
// with the worker's file missing from the server (so none is registered).

import { cpSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { launch, serve } from './support.mjs';

const RUNS = Number(process.env.TYURMA_RUNS ?? 7);
const delayMs = Number(process.env.TYURMA_DELAY_MS ?? 0);

function keyWaitTime() {
  new MutationObserver(() => {
    if (document.body?.dataset.state === 'key' && window.firstKeyWait === undefined) {
      window.firstKeyWait = performance.now();
    }
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-state'] });
}

async function timedLoad(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.firstKeyWait !== undefined, { timeout: 20000 });
  return page.evaluate(() => window.firstKeyWait);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const show = (xs) => `median ${median(xs).toFixed(0)} ms (${xs.map((x) => x.toFixed(0)).join(', ')})`;

async function firstVisits(browser, url) {
  const times = [];
  for (let i = 0; i < RUNS; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(keyWaitTime);
    times.push(await timedLoad(page, url));
    await context.close();
  }
  return times;
}

// A page opened once in a context of its own, and once more, so that a
// worker it registers has kept the page and controls it.
async function openedOnce(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(keyWaitTime);
  page.on('dialog', (d) => d.accept());
  await timedLoad(page, url);
  const controlled = await page.evaluate(async () => {
    if (!navigator.serviceWorker) return false;
    await Promise.race([navigator.serviceWorker.ready, new Promise((ok) => setTimeout(ok, 3000))]);
    return navigator.serviceWorker.controller !== null ||
      (await navigator.serviceWorker.getRegistrations()).length > 0;
  });
  await new Promise((ok) => setTimeout(ok, 500));
  await timedLoad(page, url);
  return { context, page, url, controlled, times: [] };
}

const browser = await launch();
for (const dir of process.argv.slice(2).map((d) => resolve(d))) {
  const own = await serve(dir, 0, { delayMs });
  console.log(`${dir}: first visit: ${show(await firstVisits(browser, own.url))}`);
  const bare = mkdtempSync(join(tmpdir(), 'tyurma-bare-'));
  cpSync(dir, bare, { recursive: true });
  rmSync(join(bare, 'sw.js'));
  const plain = await serve(bare, 0, { delayMs });
  // The two kinds of load take turns, so that what else the machine does
  // weighs on both alike.
  const withWorker = await openedOnce(browser, own.url);
  const without = await openedOnce(browser, plain.url);
  for (let i = 0; i < RUNS; i++) {
    for (const kind of [withWorker, without]) kind.times.push(await timedLoad(kind.page, kind.url));
  }
  for (const [name, kind] of [['with', withWorker], ['without', without]]) {
    console.log(`${dir}: online load ${name} the worker (${kind.controlled ? 'registered' : 'none'}): ${show(kind.times)}`);
    await kind.context.close();
  }
  await own.close();
  await plain.close();
  rmSync(bare, { recursive: true, force: true });
}
await browser.close();
