// Plays a scripted game on the page in a real browser window (Chromium or
// Firefox ESR, not headless: Orca hears only what a browser exposes on the
// accessibility bus) while Orca listens, as a blind player would: waits
// until the reader has gone quiet, then answers what the page waits for.
// Run inside tests/reader/session.sh.
//
//   node page_play.mjs ENGINE PAGE_DIR on|off INPUT WORK
//
// "on" turns the switch "Для чтения с экрана" on as a player does (presses
// it, then loads the page again: the page remembers it), "off" leaves a new
// visitor's page as it is. Writes WORK/play.json for tests/reader/check.py:
// the reader's log size as the game's load began and before each action,
// with what it typed; the game's text before the first action and in all,
// as the page wrote it for a reader (what is hidden from a reader, a
// picture and the echo of a sent line left out); and the name of each map
// picture, which holds the ways-out line.

import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import puppeteer from 'puppeteer-core';

const [engine, pageDirArg, mode, inputFile, work] = process.argv.slice(2);
if (!['chromium', 'firefox'].includes(engine) || !['on', 'off'].includes(mode) || !work) {
  console.error('usage: page_play.mjs chromium|firefox PAGE_DIR on|off INPUT WORK');
  process.exit(2);
}
const pageDir = resolve(pageDirArg);
const log = process.env.READER_LOG;
const LIMIT_MS = Number(process.env.READER_PATIENCE ?? 60) * 1000;
const QUIET_MS = 1500;
const SWITCH = 'Для чтения с экрана';

const types = {
  '.html': 'text/html; charset=utf-8', '.css': 'text/css; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

function serve() {
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = normalize(join(pageDir, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(pageDir + sep) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
    res.end(readFileSync(file));
  });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
const logSize = () => (existsSync(log) ? statSync(log).size : 0);

// Done speaking: the reader's log has not grown for a while.
async function quiet() {
  const start = Date.now();
  let size = -1;
  let since = Date.now();
  for (;;) {
    const now = Date.now();
    const current = logSize();
    if (current !== size) {
      size = current;
      since = now;
    } else if (now - since >= QUIET_MS) {
      return;
    }
    if (now - start > LIMIT_MS * 2) throw new Error(`the reader's log did not go quiet within ${LIMIT_MS * 2} ms`);
    await sleep(50);
  }
}

function findOnPath(names) {
  for (const name of names) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  throw new Error(`no ${names[0]} found`);
}

const profile = mkdtempSync(join(tmpdir(), 'tyurma-reader-profile-'));
async function launch() {
  if (engine === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox', executablePath: findOnPath(['firefox-esr', 'firefox']), headless: false,
      userDataDir: profile,
      extraPrefsFirefox: { 'browser.sessionstore.resume_from_crash': false, 'accessibility.force_disabled': 0 },
    });
  }
  const args = ['--force-renderer-accessibility', '--no-first-run', '--disable-gpu', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--window-position=0,0', '--window-size=1024,768'];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: findOnPath(['chromium', 'chromium-browser']), headless: false,
    userDataDir: profile, args, defaultViewport: null });
}

// Installed before the page's own scripts: the text the page adds for a
// reader, in order, and how many times it came to wait.
function recordForReader() {
  window.readerRecord = { text: '', pictures: [], waits: 0 };
  const forReader = (node) => {
    if (node.nodeType === Node.TEXT_NODE) return node.data;
    if (node.nodeType !== Node.ELEMENT_NODE || node.getAttribute('aria-hidden') === 'true') return '';
    if (node.classList.contains('echo') || node.matches('input, textarea, button')) return '';
    if (node.getAttribute('role') === 'img') {
      window.readerRecord.pictures.push(node.getAttribute('aria-label') ?? '');
      return '';
    }
    return [...node.childNodes].map(forReader).join('');
  };
  new MutationObserver((records) => {
    const rec = window.readerRecord;
    for (const r of records) {
      if (r.type === 'attributes') {
        if (['line', 'key', 'ended', 'failed'].includes(document.body.dataset.state)) rec.waits++;
        continue;
      }
      const output = document.getElementById('output');
      if (!output || !output.contains(r.target)) continue;
      const parent = r.target.nodeType === Node.ELEMENT_NODE ? r.target : r.target.parentElement;
      if (parent?.closest('.echo, [aria-hidden="true"], [role="img"]')) continue;
      for (const node of r.addedNodes) rec.text += forReader(node);
    }
  }).observe(document, { childList: true, subtree: true, attributes: true, attributeFilter: ['data-state'] });
}

const waitState = (page) => page.waitForFunction(
  () => ['line', 'key', 'ended', 'failed'].includes(document.body?.dataset.state), { timeout: LIMIT_MS });

async function main() {
  const lines = readFileSync(inputFile, 'utf8').split('\n');
  if (lines.at(-1) === '') lines.pop();
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  try {
    const page = (await browser.pages())[0] ?? await browser.newPage();
    await page.evaluateOnNewDocument(recordForReader);
    // Leaving a game in progress asks first.
    page.on('dialog', (dialog) => dialog.accept().catch(() => {}));
    if (mode === 'on') {
      await page.goto(url, { waitUntil: 'domcontentloaded' });
      await waitState(page);
      const pressed = await page.evaluate((name) => {
        const button = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === name);
        if (!button) return null;
        if (button.getAttribute('aria-pressed') !== 'true') button.click();
        return button.getAttribute('aria-pressed');
      }, SWITCH);
      if (pressed !== 'true') throw new Error(`no switch "${SWITCH}" that turns on (aria-pressed: ${pressed})`);
    }
    await quiet();
    const start = logSize();
    // Loaded anew: a switch that is on stays on.
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await waitState(page);
    await quiet();
    const plainNow = await page.evaluate((name) => [...document.querySelectorAll('button')]
      .find((b) => b.textContent.trim() === name)?.getAttribute('aria-pressed'), SWITCH);
    if ((plainNow === 'true') !== (mode === 'on')) throw new Error(`the switch is ${plainNow}, wanted ${mode}`);
    const actions = [];
    let first = null;
    let next = 0;
    for (;;) {
      const s = await page.evaluate(() => document.body.dataset.state);
      if (s !== 'key' && !(s === 'line' && next < lines.length)) break;
      const before = await page.evaluate(() => window.readerRecord.waits);
      first ??= await page.evaluate(() => window.readerRecord.text);
      const at = logSize();
      if (s === 'key') {
        actions.push({ at, key: 'Enter' });
        await page.keyboard.press('Enter');
      } else {
        const line = lines[next++];
        actions.push({ at, line });
        if (line) await page.keyboard.type(line, { delay: 60 });
        await page.keyboard.press('Enter');
      }
      await page.waitForFunction((n) => window.readerRecord.waits > n, { timeout: LIMIT_MS }, before);
      await quiet();
    }
    if (next < lines.length) throw new Error(`the game stopped (${await page.evaluate(() => document.body.dataset.state)}) with ${lines.length - next} lines left`);
    const rec = await page.evaluate(() => window.readerRecord);
    writeFileSync(join(work, 'play.json'), JSON.stringify({
      start, first: first ?? rec.text, text: rec.text, actions, end: logSize(),
      waysOut: mode === 'off' ? rec.pictures.filter((p) => p) : [],
    }, null, 1));
  } finally {
    await browser.close().catch(() => {});
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`the page in ${engine} (switch ${mode}): ${e.stack ?? e}`);
  process.exit(1);
});
