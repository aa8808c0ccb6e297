// What the browser tests share: the page served from 127.0.0.1, headless
// Chromium, real key events, and the record of everything the game wrote.

import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = dirname(fileURLToPath(import.meta.url));
export const root = resolve(here, '../..');
export const pageDir = resolve(process.env.TYURMA_PAGE_DIR ?? join(root, 'build/web/page'));
export const artifactDir = resolve(process.env.TYURMA_ARTIFACT_DIR ?? join(root, 'build/web-artifacts'));
const casesDir = join(root, 'tests/e2e/cases');

// What the POSIX build writes for a clear screen; the page empties its view.
export const CLEAR = '\x1b[H\x1b[2J\x1b[3J';
export const KEY_NOTICE = 'Нажми любую клавишу, чтобы продолжить...';
export const PROMPT = 'Введи команду (help для справки)------> ';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
};

// A plain static file server, as any host of the published folder would be.
export async function serve(dir = pageDir) {
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = normalize(join(dir, path.endsWith('/') ? path + 'index.html' : path));
    if (!(file === dir || file.startsWith(dir + sep)) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
    res.end(readFileSync(file));
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((ok) => server.close(ok)),
  };
}

function findChromium() {
  const wanted = process.env.CHROMIUM;
  if (wanted) return wanted;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  throw new Error('No Chromium found: install it or set CHROMIUM to its path');
}

export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'tyurma-chromium-'));
  const args = [
    '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync',
  ];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    userDataDir: profile,
    args,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Keeps, from before the page's first script, everything the game shows in
// its view: text as written, a CLEAR whenever the view is emptied, and the
// typed lines the page echoes apart, so that the record compares with what
// the POSIX build writes.
function recordView() {
  window.tyurmaRecord = { text: '', echoes: [], withEchoes: '', waits: 0 };
  new MutationObserver((records) => {
    for (const r of records) {
      if (r.type === 'attributes') {
        if (['line', 'key', 'ended', 'failed'].includes(r.target.dataset.state)) window.tyurmaRecord.waits++;
        continue;
      }
      if (r.target.id !== 'output') continue;
      const rec = window.tyurmaRecord;
      if (r.removedNodes.length > 0) {
        rec.text += '\x1b[H\x1b[2J\x1b[3J';
        rec.withEchoes += '\x1b[H\x1b[2J\x1b[3J';
      }
      for (const node of r.addedNodes) {
        if (node.nodeType === Node.TEXT_NODE) {
          rec.text += node.data;
          rec.withEchoes += node.data;
        } else if (node.classList.contains('echo')) {
          rec.echoes.push(node.textContent);
          rec.withEchoes += node.textContent;
        }
      }
    }
  }).observe(document, { childList: true, subtree: true, attributes: true, attributeFilter: ['data-state'] });
}

export async function openGame(browser, url, viewport = { width: 1024, height: 768 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('response', (r) => { if (!r.ok()) errors.push(`${r.status()} ${r.url()}`); });
  await page.evaluateOnNewDocument(recordView);
  await page.goto(url);
  const cdp = await page.createCDPSession();
  return { page, cdp, errors };
}

export function waitForGame(page) {
  return page.waitForFunction(
    () => ['line', 'key', 'ended', 'failed'].includes(document.body.dataset.state),
    { timeout: 15000 });
}

export async function state(page) {
  await waitForGame(page);
  return page.evaluate(() => document.body.dataset.state);
}

// Does what a player does, then waits until the game waits again: a new
// key wait, prompt or end, not the one the action answered.
export async function act(game, action) {
  const before = await game.page.evaluate(() => window.tyurmaRecord.waits);
  await action();
  await game.page.waitForFunction((n) => window.tyurmaRecord.waits > n, { timeout: 15000 }, before);
  return game.page.evaluate(() => document.body.dataset.state);
}

export function record(page) {
  return page.evaluate(() => window.tyurmaRecord);
}

// The game's text now in the view, without the echo of typed lines.
export function viewText(page) {
  return page.evaluate(() => {
    let text = '';
    for (const node of document.getElementById('output').childNodes) {
      if (node.nodeType === Node.TEXT_NODE) text += node.data;
    }
    return text;
  });
}

// Where each character sits on a Russian (JCUKEN) keyboard, so that it is
// typed as the key event a player's keyboard sends.
const russianRows = [
  ['йцукенгшщзхъ', ['KeyQ', 'KeyW', 'KeyE', 'KeyR', 'KeyT', 'KeyY', 'KeyU', 'KeyI', 'KeyO', 'KeyP', 'BracketLeft', 'BracketRight']],
  ['фывапролджэ', ['KeyA', 'KeyS', 'KeyD', 'KeyF', 'KeyG', 'KeyH', 'KeyJ', 'KeyK', 'KeyL', 'Semicolon', 'Quote']],
  ['ячсмитьбю', ['KeyZ', 'KeyX', 'KeyC', 'KeyV', 'KeyB', 'KeyN', 'KeyM', 'Comma', 'Period']],
  ['ё', ['Backquote']],
];
const virtualKeys = { BracketLeft: 219, BracketRight: 221, Semicolon: 186, Quote: 222, Comma: 188, Period: 190, Backquote: 192, Space: 32, Minus: 189 };
const keyOf = new Map();
for (const [letters, codes] of russianRows) {
  [...letters].forEach((ch, i) => keyOf.set(ch, codes[i]));
}

function keyCodeOf(code) {
  if (virtualKeys[code]) return virtualKeys[code];
  if (code.startsWith('Key')) return code.charCodeAt(3);
  if (code.startsWith('Digit')) return code.charCodeAt(5);
  return 0;
}

function describeChar(ch) {
  const lower = ch.toLowerCase();
  const shifted = lower !== ch;
  let code = keyOf.get(lower);
  if (!code) {
    if (/[a-z]/.test(lower)) code = 'Key' + lower.toUpperCase();
    else if (/[0-9]/.test(ch)) code = 'Digit' + ch;
    else if (ch === ' ') code = 'Space';
    else if (ch === '-') code = 'Minus';
    else throw new Error(`No key for ${JSON.stringify(ch)}`);
  }
  const vk = keyCodeOf(code);
  return {
    key: ch, code, text: ch, unmodifiedText: shifted ? lower : ch, modifiers: shifted ? 8 : 0,
    windowsVirtualKeyCode: vk, nativeVirtualKeyCode: vk,
  };
}

const specialKeys = {
  Enter: { key: 'Enter', code: 'Enter', text: '\r', unmodifiedText: '\r', windowsVirtualKeyCode: 13, nativeVirtualKeyCode: 13 },
  Backspace: { key: 'Backspace', code: 'Backspace', windowsVirtualKeyCode: 8, nativeVirtualKeyCode: 8 },
  ArrowDown: { key: 'ArrowDown', code: 'ArrowDown', windowsVirtualKeyCode: 40, nativeVirtualKeyCode: 40 },
  Shift: { key: 'Shift', code: 'ShiftLeft', windowsVirtualKeyCode: 16, nativeVirtualKeyCode: 16 },
};

// One press and release of a key, through the browser's own input pipeline.
export async function pressKey(cdp, nameOrChar) {
  const desc = specialKeys[nameOrChar] ?? describeChar(nameOrChar);
  const down = desc.text === undefined ? 'rawKeyDown' : 'keyDown';
  await cdp.send('Input.dispatchKeyEvent', { type: down, ...desc });
  const { text, unmodifiedText, ...up } = desc;
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...up });
}

export async function typeText(cdp, text) {
  for (const ch of text) await pressKey(cdp, ch);
}

export async function typeLine(cdp, line) {
  await typeText(cdp, line);
  await pressKey(cdp, 'Enter');
}

// The ways a player may answer a key wait, taken in turn: the page must
// take each as one press, and none of them may reach the game's input.
const keyAnswers = [
  (g) => pressKey(g.cdp, 'Enter'),
  (g) => pressKey(g.cdp, 'а'),
  (g) => pressKey(g.cdp, ' '),
  (g) => pressKey(g.cdp, 'ArrowDown'),
  (g) => g.page.mouse.click(200, 100),
  (g) => pressKey(g.cdp, '1'),
];

// Types the lines as the game asks for them and answers every key wait with
// a single press; stops when the lines are used up at a prompt or the game
// has ended. Returns the state it stopped in.
export async function play(game, lines, answers = keyAnswers) {
  let next = 0;
  let presses = 0;
  let s = await state(game.page);
  for (;;) {
    if (s === 'key') {
      const answer = answers[presses++ % answers.length];
      s = await act(game, () => answer(game));
    } else if (s === 'line' && next < lines.length) {
      const line = lines[next++];
      s = await act(game, () => typeLine(game.cdp, line));
    } else {
      return { state: s, linesLeft: lines.length - next, presses };
    }
  }
}

export function caseFile(name) {
  return readFileSync(join(casesDir, name), 'utf8');
}

export function inputLines(names) {
  const text = names.map(caseFile).join('');
  const lines = text.split('\n');
  if (lines.at(-1) === '') lines.pop();
  return lines;
}

// The scripted games of the native build, by name, with their input and
// expected output files: tests/e2e/cases.txt, one game a line, "name
// input... -> output...", "#" for a comment.
export function gameCases() {
  const text = readFileSync(join(root, 'tests/e2e/cases.txt'), 'utf8');
  const cases = new Map();
  for (const line of text.split('\n')) {
    const words = line.trim().split(/\s+/).filter((w) => w !== '');
    if (words.length === 0 || words[0].startsWith('#')) continue;
    const [name, ...pieces] = words;
    const arrow = pieces.indexOf('->');
    if (arrow < 1 || arrow === pieces.length - 1 || cases.has(name)) {
      throw new Error(`tests/e2e/cases.txt: not a game: ${line}`);
    }
    cases.set(name, { inputs: pieces.slice(0, arrow), outputs: pieces.slice(arrow + 1) });
  }
  return cases;
}

// The view after the last clear of a recorded or expected output.
export function lastScreen(text) {
  return text.slice(text.lastIndexOf(CLEAR) + CLEAR.length);
}

// What a viewer of the page can ever see of an output: emptying an empty
// view leaves no trace, so clears at the start and clears in a row count as
// one or none.
export function asSeen(text) {
  while (text.startsWith(CLEAR)) text = text.slice(CLEAR.length);
  while (text.includes(CLEAR + CLEAR)) text = text.replaceAll(CLEAR + CLEAR, CLEAR);
  return text;
}

// The output up to and including the first key wait's notice.
export function untilFirstKeyWait(text) {
  return text.slice(0, text.indexOf(KEY_NOTICE) + KEY_NOTICE.length);
}

// Checks in the page that a PNG shows something: a fair share of its pixels
// differ from the background, and some of them are light, as text is.
export function screenshotInk(page, png) {
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const canvas = document.createElement('canvas');
    canvas.width = img.width;
    canvas.height = img.height;
    const ctx = canvas.getContext('2d');
    ctx.drawImage(img, 0, 0);
    const px = ctx.getImageData(0, 0, img.width, img.height).data;
    let inked = 0, light = 0;
    for (let i = 0; i < px.length; i += 4) {
      const level = Math.max(px[i], px[i + 1], px[i + 2]);
      if (level > 40) inked++;
      if (level > 150) light++;
    }
    return { width: img.width, height: img.height, inked: inked / (px.length / 4), light: light / (px.length / 4) };
  }, Buffer.from(png).toString('base64'));
}

// Where a piece of the game's text is drawn: the boxes of its visual lines.
export function textBoxes(page, piece) {
  return page.evaluate((piece) => {
    for (const node of document.getElementById('output').childNodes) {
      if (node.nodeType !== Node.TEXT_NODE) continue;
      const at = node.data.indexOf(piece);
      if (at < 0) continue;
      const range = document.createRange();
      range.setStart(node, at);
      range.setEnd(node, at + piece.length);
      return [...range.getClientRects()].map((r) => ({ left: r.left, right: r.right, top: r.top, bottom: r.bottom }));
    }
    return null;
  }, piece);
}
