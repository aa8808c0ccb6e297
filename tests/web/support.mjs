// What the browser tests share: the page served from 127.0.0.1, a headless
// browser (Chromium, or Firefox when TYURMA_BROWSER=firefox), real key,
// pointer and touch events, and the record of everything the game wrote.

import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { after as nodeAfter, before as nodeBefore, test as nodeTest } from 'node:test';

// A hang guard for every test and hook of the page's suites: one that runs
// past this fails with its name, and the tests after it go on. Wide enough
// for a loaded machine; the suite's runner sets it.
export const TEST_TIMEOUT_MS = Number(process.env.TYURMA_TEST_TIMEOUT_MS ?? 240000);

// node:test's test(), with the hang guard unless the test sets a limit of
// its own.
export function test(name, options, fn) {
  if (typeof options === 'function') {
    fn = options;
    options = {};
  }
  return nodeTest(name, { timeout: TEST_TIMEOUT_MS, ...options }, fn);
}

export function before(fn) {
  return nodeBefore(fn, { timeout: TEST_TIMEOUT_MS });
}

export function after(fn) {
  return nodeAfter(fn, { timeout: TEST_TIMEOUT_MS });
}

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
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Test tools the server gives the page as files of its own origin: the
// page's content security policy refuses inline scripts.
const tools = {
  '/test-tools/axe.min.js': join(here, 'node_modules/axe-core/axe.min.js'),
};

// A plain static file server, as any host of the published folder would be.
// Closing it takes the network away: the open connections end too. A path
// put in `stalled` is taken and never answered; a path put in `failing` with
// a status gets that status and a page of the host's own; a path put in
// `slow` comes in SLOW_PIECES pieces, one a second, the first at once, as
// over a slow network that still sends; once a path put in `cut` is
// answered, the network goes. A delay holds every answer back, as the way to
// a distant host would. `asked` lists the paths asked for.
export const SLOW_PIECES = 6;
export async function serve(dir = pageDir, port = 0, { delayMs = 0 } = {}) {
  const stalled = new Set();
  const failing = new Map();
  const slow = new Set();
  const cut = new Set();
  const asked = [];
  const server = createServer((req, res) => {
    asked.push(new URL(req.url, 'http://x').pathname);
    if (delayMs > 0) setTimeout(answer, delayMs, req, res);
    else answer(req, res);
  });
  function answer(req, res) {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (stalled.has(path)) return;
    if (failing.has(path)) {
      const status = failing.get(path);
      res.writeHead(status, { 'Content-Type': types['.html'] }).end(`<!doctype html><title>${status}</title><h1>${status}</h1>\n`);
      return;
    }
    if (tools[path]) {
      res.writeHead(200, { 'Content-Type': types['.js'] }).end(readFileSync(tools[path]));
      return;
    }
    const file = normalize(join(dir, path.endsWith('/') ? path + 'index.html' : path));
    if (!(file === dir || file.startsWith(dir + sep)) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
    const data = readFileSync(file);
    if (slow.has(path)) {
      const size = Math.ceil(data.length / SLOW_PIECES);
      const send = (i) => {
        if (res.destroyed) return;
        if (i + 1 >= SLOW_PIECES) {
          res.end(data.subarray(i * size));
          return;
        }
        res.write(data.subarray(i * size, (i + 1) * size));
        setTimeout(send, 1000, i + 1);
      };
      send(0);
      return;
    }
    res.end(data, () => {
      if (cut.has(path)) close();
    });
  }
  const close = () => new Promise((ok) => {
    server.close(ok);
    server.closeAllConnections();
  });
  await new Promise((ok) => server.listen(port, '127.0.0.1', ok));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    port: server.address().port,
    stalled,
    failing,
    slow,
    cut,
    asked,
    close,
  };
}

export const engine = process.env.TYURMA_BROWSER ?? 'chromium';
if (!['chromium', 'firefox'].includes(engine)) throw new Error(`TYURMA_BROWSER: no such engine ${engine}`);

function findOnPath(variable, names) {
  const wanted = process.env[variable];
  if (wanted) return wanted;
  for (const name of names) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  throw new Error(`No ${names[0]} found: install it or set ${variable} to its path`);
}

// Where the browser saves what the page offers to save.
export const downloadDir = mkdtempSync(join(tmpdir(), 'tyurma-downloads-'));

export async function launch() {
  if (engine === 'firefox') {
    // Firefox is driven over WebDriver BiDi; puppeteer makes its profile.
    return puppeteer.launch({
      browser: 'firefox',
      executablePath: findOnPath('FIREFOX', ['firefox-esr', 'firefox']),
      headless: true,
      extraPrefsFirefox: {
        'browser.sessionstore.resume_from_crash': false,
        'browser.download.folderList': 2,
        'browser.download.dir': downloadDir,
        'browser.download.useDownloadDir': true,
        'browser.download.always_ask_before_handling_new_types': false,
        'browser.helperApps.neverAsk.saveToDisk': 'text/plain',
      },
    });
  }
  const profile = mkdtempSync(join(tmpdir(), 'tyurma-chromium-'));
  const args = [
    '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync',
  ];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findOnPath('CHROMIUM', ['chromium', 'chromium-browser', 'google-chrome']),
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
// its view: text as written (the map's lines as well, in their own element),
// a CLEAR whenever the view is emptied, and the typed lines the page echoes
// apart, so that the record compares with what the POSIX build writes. Text
// the page keeps for a screen reader alone (hidden from the eyes) is kept
// apart too, in `unseen`.
export function recordView() {
  window.tyurmaRecord = { text: '', echoes: [], withEchoes: '', waits: 0, unseen: [] };
  // What the content security policy refused is an error of the page's.
  document.addEventListener('securitypolicyviolation', (e) => {
    console.error(`refused by the content security policy: ${e.violatedDirective} ${e.blockedURI}`);
  });
  new MutationObserver((records) => {
    const rec = window.tyurmaRecord;
    const output = document.getElementById('output');
    if (!output) return;
    const add = (text) => {
      rec.text += text;
      rec.withEchoes += text;
    };
    for (const r of records) {
      if (r.type === 'attributes') {
        if (['line', 'key', 'ended', 'failed'].includes(r.target.dataset.state)) rec.waits++;
        continue;
      }
      // The view, or the map in it (which a clear may already have taken
      // out again by now).
      if (r.target !== output && !r.target.closest?.('.map')) continue;
      if (r.target === output && r.removedNodes.length > 0) add('\x1b[H\x1b[2J\x1b[3J');
      for (const node of r.addedNodes) {
        if (node.nodeType === Node.TEXT_NODE) {
          add(node.data);
        } else if (node.classList.contains('echo')) {
          rec.echoes.push(node.textContent);
          rec.withEchoes += node.textContent;
        } else if (node.classList.contains('sr-only')) {
          rec.unseen.push(node.textContent);
        } else if (r.target === output && !node.querySelector('.map')) {
          // Text the page draws in an element of its own, as the prompt's arrow.
          add(node.textContent);
        }
      }
    }
  }).observe(document, { childList: true, subtree: true, attributes: true, attributeFilter: ['data-state'] });
}

// The key under which the page remembers its plain-text switch.
export const PLAIN_KEY = 'tyurma-plain';

// Opens the page as a player does: as a new visitor, or with `plain` as one
// who turned the plain-text switch on in an earlier visit (the browser's
// storage is shared by every test of an origin; a reload keeps what the
// page itself stored). `init` runs in every document of it before the
// page's own scripts.
export async function openGame(browser, url, viewport = { width: 1024, height: 768 }, { plain = false, init = null } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const visit = await page.evaluateOnNewDocument((key, plain) => {
    try {
      if (plain) localStorage.setItem(key, '1');
      else localStorage.removeItem(key);
    } catch { /* a document without storage */ }
  }, PLAIN_KEY, plain);
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('response', (r) => { if (!r.ok()) errors.push(`${r.status()} ${r.url()}`); });
  await page.evaluateOnNewDocument(recordView);
  if (init) await page.evaluateOnNewDocument(init);
  await page.goto(url);
  await page.removeScriptToEvaluateOnNewDocument(visit.identifier);
  const cdp = engine === 'chromium' ? await page.createCDPSession() : null;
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
    const walk = document.createTreeWalker(document.getElementById('output'), NodeFilter.SHOW_TEXT);
    while (walk.nextNode()) {
      if (!walk.currentNode.parentElement.closest('.echo, .sr-only')) text += walk.currentNode.data;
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
  Tab: { key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9, nativeVirtualKeyCode: 9 },
  Escape: { key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27, nativeVirtualKeyCode: 27 },
  ArrowUp: { key: 'ArrowUp', code: 'ArrowUp', windowsVirtualKeyCode: 38, nativeVirtualKeyCode: 38 },
  ArrowDown: { key: 'ArrowDown', code: 'ArrowDown', windowsVirtualKeyCode: 40, nativeVirtualKeyCode: 40 },
  ArrowLeft: { key: 'ArrowLeft', code: 'ArrowLeft', windowsVirtualKeyCode: 37, nativeVirtualKeyCode: 37 },
  ArrowRight: { key: 'ArrowRight', code: 'ArrowRight', windowsVirtualKeyCode: 39, nativeVirtualKeyCode: 39 },
  PageUp: { key: 'PageUp', code: 'PageUp', windowsVirtualKeyCode: 33, nativeVirtualKeyCode: 33 },
  PageDown: { key: 'PageDown', code: 'PageDown', windowsVirtualKeyCode: 34, nativeVirtualKeyCode: 34 },
  Home: { key: 'Home', code: 'Home', windowsVirtualKeyCode: 36, nativeVirtualKeyCode: 36 },
  End: { key: 'End', code: 'End', windowsVirtualKeyCode: 35, nativeVirtualKeyCode: 35 },
  F1: { key: 'F1', code: 'F1', windowsVirtualKeyCode: 112, nativeVirtualKeyCode: 112 },
  F5: { key: 'F5', code: 'F5', windowsVirtualKeyCode: 116, nativeVirtualKeyCode: 116 },
  F12: { key: 'F12', code: 'F12', windowsVirtualKeyCode: 123, nativeVirtualKeyCode: 123 },
};

// The keys that give no key press of their own, as a keyboard sends them:
// the key's name, where it sits, its Windows key code, and whether WebDriver
// can press it (its key table has no lock keys, AltGraph or Fn).
export const modifierKeys = [
  { key: 'Shift', code: 'ShiftLeft', vk: 16, webdriver: true },
  { key: 'Shift', code: 'ShiftRight', vk: 16, webdriver: 'ShiftRight' },
  { key: 'Control', code: 'ControlLeft', vk: 17, webdriver: true },
  { key: 'Control', code: 'ControlRight', vk: 17, webdriver: 'ControlRight' },
  { key: 'Alt', code: 'AltLeft', vk: 18, webdriver: true },
  { key: 'AltGraph', code: 'AltRight', vk: 225, webdriver: false },
  { key: 'Meta', code: 'MetaLeft', vk: 91, webdriver: true },
  { key: 'Meta', code: 'MetaRight', vk: 92, webdriver: 'MetaRight' },
  { key: 'CapsLock', code: 'CapsLock', vk: 20, webdriver: false },
  { key: 'NumLock', code: 'NumLock', vk: 144, webdriver: false },
  { key: 'ScrollLock', code: 'ScrollLock', vk: 145, webdriver: false },
  { key: 'Fn', code: 'Fn', vk: 255, webdriver: false },
];

for (const m of modifierKeys) {
  specialKeys[m.code] = { key: m.key, code: m.code, windowsVirtualKeyCode: m.vk, nativeVirtualKeyCode: m.vk };
}

// The modifiers this engine's driver can press.
export function pressableModifiers() {
  return engine === 'chromium' ? modifierKeys : modifierKeys.filter((m) => m.webdriver);
}

function keyEvents(nameOrChar) {
  const desc = specialKeys[nameOrChar] ?? describeChar(nameOrChar);
  const down = desc.text === undefined ? 'rawKeyDown' : 'keyDown';
  const { text, unmodifiedText, ...up } = desc;
  return [{ type: down, ...desc }, { type: 'keyUp', ...up }];
}

// Firefox's driver names a key by its WebDriver name.
function webdriverKey(nameOrChar) {
  const m = modifierKeys.find((k) => k.code === nameOrChar);
  if (m) return m.webdriver === true ? m.key : m.webdriver;
  return nameOrChar;
}

// One press and release of a key (a character or a key's name: Enter,
// Backspace, Tab, Escape, the arrows, Page Up/Down, Home, End, F1, F5, F12,
// or a modifier's code such as ShiftLeft), through the browser's own input
// pipeline. Shift+Tab is 'ShiftTab'.
export async function pressKey(game, nameOrChar) {
  if (nameOrChar === 'ShiftTab') {
    if (game.cdp) {
      const shiftTab = { ...specialKeys.Tab, modifiers: 8 };
      await game.cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...shiftTab });
      await game.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...shiftTab });
    } else {
      await game.page.keyboard.down('Shift');
      await game.page.keyboard.press('Tab');
      await game.page.keyboard.up('Shift');
    }
  } else if (game.cdp) {
    for (const event of keyEvents(nameOrChar)) await game.cdp.send('Input.dispatchKeyEvent', event);
  } else {
    await game.page.keyboard.press(webdriverKey(nameOrChar));
  }
}

// Presses the keys one after the other without waiting between them, as a
// fast typist does: every event is on its way before the page has handled
// the first.
export async function burst(game, keys) {
  if (game.cdp) {
    await Promise.all(keys.flatMap(keyEvents).map((event) => game.cdp.send('Input.dispatchKeyEvent', event)));
  } else {
    // One WebDriver action sequence, dispatched without pauses.
    await game.page.keyboard.type(keys.map((k) => (k === 'Enter' ? '\n' : k)).join(''));
  }
}

export async function typeText(game, text) {
  for (const ch of text) await pressKey(game, ch);
}

export async function typeLine(game, line) {
  await typeText(game, line);
  await pressKey(game, 'Enter');
}

// Text that comes with no key event, as some phone keyboards send it.
export async function inputWithoutKey(game, text) {
  for (const ch of text) await game.page.keyboard.sendCharacter(ch);
}

// Copies the text to the clipboard and pastes it with Ctrl+V where the focus
// is, as a player pasting commands from elsewhere does.
export async function paste(game, text) {
  const page = game.page;
  const focused = await page.evaluateHandle(() => document.activeElement);
  await page.evaluate((text) => {
    const area = document.createElement('textarea');
    area.id = 'clipboard-source';
    area.value = text;
    document.documentElement.append(area);
    area.focus();
    area.select();
  }, text);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyC', { commands: ['Copy'] });
  await page.keyboard.up('Control');
  await page.evaluate((e) => {
    document.getElementById('clipboard-source').remove();
    e?.focus?.();
  }, focused);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyV', { commands: ['Paste'] });
  await page.keyboard.up('Control');
}

// The ways a player may answer a key wait, taken in turn: the page must
// take each as one press, and none of them may reach the game's input.
const keyAnswers = [
  (g) => pressKey(g, 'Enter'),
  (g) => pressKey(g, 'а'),
  (g) => pressKey(g, ' '),
  (g) => pressKey(g, 'ArrowDown'),
  (g) => g.page.mouse.click(200, 100),
  (g) => pressKey(g, '1'),
];

// Types the lines as the game asks for them and answers every key wait with
// a single press; stops when the lines are used up at a prompt or the game
// has ended, or at the key wait after the given number of presses. Returns
// the state it stopped in. A check, if given, runs at every wait.
export async function play(game, lines, answers = keyAnswers, pressLimit = Infinity, check = null) {
  let next = 0;
  let presses = 0;
  let s = await state(game.page);
  for (;;) {
    if (check) await check(s);
    if (s === 'key' && presses < pressLimit) {
      const answer = answers[presses++ % answers.length];
      s = await act(game, () => answer(game));
    } else if (s === 'line' && next < lines.length) {
      const line = lines[next++];
      s = await act(game, () => typeLine(game, line));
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

// The scripted games of the native build that the page plays, by name,
// with their input and expected output files and the game's arguments
// (--plain: played with the page's plain-text switch on), as the one reader of
// tests/e2e/cases.txt gives them (tests/e2e/list_cases.cmake, run by the
// cmake on the PATH or named in $CMAKE); a game tagged not to run on the
// web is left out.
export function gameCases() {
  const dir = mkdtempSync(join(tmpdir(), 'tyurma-cases-'));
  try {
    const out = join(dir, 'games.json');
    const run = spawnSync(process.env.CMAKE ?? 'cmake', [`-DOUT=${out}`, '-P', join(root, 'tests/e2e/list_cases.cmake')],
      { encoding: 'utf8' });
    if (run.error) throw new Error(`cannot read tests/e2e/cases.txt: ${run.error.message}`);
    if (run.status !== 0) throw new Error(`tests/e2e/cases.txt is refused:\n${run.stdout}${run.stderr}`);
    const cases = new Map();
    for (const game of JSON.parse(readFileSync(out, 'utf8')).cases) {
      if (game.notOn.includes('web')) continue;
      cases.set(game.name, { input: game.input, expected: game.expected, args: game.args });
    }
    return cases;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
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
export async function screenshotInk(page, png) {
  // In a blank page of its own: the game's page takes no data: images.
  const blank = await page.browser().newPage();
  const ink = await blank.evaluate(async (data) => {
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
  await blank.close();
  return ink;
}

// Where a piece of the game's text is drawn: the boxes of its visual lines.
export function textBoxes(page, piece) {
  return page.evaluate((piece) => {
    const walk = document.createTreeWalker(document.getElementById('output'), NodeFilter.SHOW_TEXT);
    while (walk.nextNode()) {
      const node = walk.currentNode;
      if (node.parentElement.closest('.echo, .sr-only')) continue;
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
