// The page read and played without the eyes, and on small or zoomed
// screens: the plain-text switch, what a screen reader is told after each
// step, the scripted games played as plain text, compositions of an input
// method, text that comes without a key, and what must stay in view.

import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe } from 'node:test';

import {
  CLEAR, KEY_NOTICE, PLAIN_KEY, act, artifactDir, asSeen, caseFile, engine, gameCases, inputLines, lastScreen,
  launch, openGame, play, pressKey, record, recordView, serve, state, typeLine, viewText,
  after, before, test,
} from './support.mjs';
import { contentText } from './content.mjs';

let server;
let browser;
const cases = gameCases();
// The opening game's output, but the line end the native run writes when
// its input ends at the prompt: a page's input never ends.
const opening = caseFile('opening.out').replace(/\n$/, '');
const SWITCH = 'Для чтения с экрана';
// The content's texts the tests look for (tests/web/content.mjs).
const corridor = contentText('rooms.lowerCorridor3.name');
// The sizes where the screen is lowest: 200 % zoom of a small window, and
// a phone held sideways.
const zoomed = { width: 640, height: 400, deviceScaleFactor: 2 };
const sideways = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

before(async () => {
  server = await serve();
  browser = await launch();
  mkdirSync(artifactDir, { recursive: true });
});

after(async () => {
  await browser?.close();
  await server?.close();
});

function settle(ms = 150) {
  return new Promise((ok) => setTimeout(ok, ms));
}

function noErrors(game) {
  assert.deepEqual(game.errors, [], 'the page reported errors');
}

function newGame(viewport, options) {
  return openGame(browser, server.url, viewport, options);
}

describe('the plain-text switch', () => {
  test('comes first after the heading, in reading order and by Tab, keeps its own Enter and Space, and is remembered', async () => {
    const game = await newGame();
    const page = game.page;
    assert.equal(await state(page), 'key');
    // Reading order: the heading, the switch, then the screen.
    const order = await page.evaluate(() => [...document.querySelectorAll('h1, button, main, input, [role="img"]')]
      .filter((e) => e.tagName === 'H1' || e.tagName === 'MAIN' || e.getClientRects().length > 0)
      .map((e) => e.id || e.tagName.toLowerCase()));
    assert.deepEqual(order.slice(0, 3), ['h1', 'plain', 'screen'], `in the document: ${order}`);
    if (game.cdp) {
      const { nodes } = await game.cdp.send('Accessibility.getFullAXTree');
      const byId = new Map(nodes.map((n) => [n.nodeId, n]));
      const read = [];
      const walk = (n) => {
        if (!n.ignored && ['heading', 'button', 'main', 'image', 'textbox'].includes(n.role?.value)) {
          read.push(`${n.role.value} ${n.name?.value ?? ''}`.trim());
        }
        for (const id of n.childIds ?? []) walk(byId.get(id));
      };
      walk(nodes[0]);
      assert.deepEqual(read.slice(0, 3), ['heading Тюрьма', `button ${SWITCH}`, 'main'], `the tree: ${read}`);
    }
    const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
    // From the input back past the map: the switch.
    await pressKey(game, 'ShiftTab');
    await pressKey(game, 'ShiftTab');
    assert.equal(await focused(), 'plain');
    assert.equal(await page.$eval('#plain', (e) => [e.textContent, e.getAttribute('aria-pressed')].join()), `${SWITCH},false`);

    // Its own Enter and Space switch it, and are no key press of the wait
    // (the next key after a press is the game's: the switch's own tests).
    const pressed = () => page.$eval('#plain', (e) => e.getAttribute('aria-pressed'));
    await pressKey(game, 'Enter');
    await settle();
    assert.equal(await pressed(), 'true');
    await page.focus('#command');
    await pressKey(game, 'ShiftTab');
    assert.equal(await focused(), 'plain', 'no map between the switch and the input while it is on');
    await pressKey(game, ' ');
    await settle();
    assert.equal(await pressed(), 'false');
    await page.focus('#command');
    await pressKey(game, 'ShiftTab');
    await pressKey(game, 'ShiftTab');
    await pressKey(game, ' ');
    await settle();
    assert.equal(await pressed(), 'true');
    assert.equal(await state(page), 'key', 'still at the first key wait');
    assert.equal((await record(page)).text.split(KEY_NOTICE).length, 2, 'no wait was passed');
    // A click on it is no tap for the wait either.
    await page.click('#plain');
    await settle();
    assert.equal(await pressed(), 'false');
    await page.click('#plain');
    await settle();
    assert.equal(await state(page), 'key');
    assert.equal((await record(page)).text.split(KEY_NOTICE).length, 2, 'no wait was passed');

    // Tab out of the page, then back in: the switch is the first stop.
    for (let i = 0; i < 8 && (await focused()) !== 'BODY'; i++) await pressKey(game, 'Tab');
    assert.equal(await focused(), 'BODY', 'Tab leaves the page');
    await pressKey(game, 'Tab');
    assert.equal(await focused(), 'plain', 'coming back, the switch is first');

    // Remembered across a load, as the one thing the page stores.
    assert.deepEqual(await page.evaluate(() => Object.keys(localStorage)), [PLAIN_KEY]);
    page.on('dialog', (d) => d.accept());
    await page.reload();
    assert.equal(await state(page), 'key');
    assert.equal(await pressed(), 'true', 'on after a reload');
    await page.click('#plain');
    await page.reload();
    assert.equal(await state(page), 'key');
    assert.equal(await pressed(), 'false', 'off after a reload');
    assert.equal(await page.evaluate(() => localStorage.length + sessionStorage.length), 0, 'off is stored as nothing');
    noErrors(game);
    await page.close();
  });

  test('turned on mid-game keeps the game: the text runs on as a log without maps; turned off, screens are cleared again', async () => {
    const game = await newGame();
    const page = game.page;
    await play(game, inputLines(['opening.in']));
    assert.equal(await state(page), 'line');
    const shownBefore = await viewText(page);
    const label = () => page.$eval('#output .map', (e) => e.getAttribute('aria-label'));
    const cellMap = await label();
    await page.click('#plain');
    assert.equal(await page.$eval('#plain', (e) => e.getAttribute('aria-pressed')), 'true');
    // The game in progress goes on: the same screen, the same prompt.
    assert.equal(await state(page), 'line');
    assert.equal(await viewText(page), shownBefore);
    const before = (await record(page)).text;
    assert.equal(await act(game, () => typeLine(game, 'иди на север')), 'key');
    const plainPart = (await record(page)).text.slice(before.length);
    assert.ok(!plainPart.includes(CLEAR), `the screen is not emptied: ${JSON.stringify(plainPart.slice(0, 200))}`);
    assert.ok((await viewText(page)).startsWith(shownBefore), 'the earlier text is still there');
    assert.equal(await page.$$eval('#output .map', (all) => all.length), 1, 'no new map: only the one drawn before the switch');
    assert.equal(await label(), 'Карта этажа', 'the earlier map names no ways out that may no longer hold');
    assert.equal(await page.$eval('#output .map', (e) => e.tabIndex), -1, 'nor takes the focus');
    assert.ok(plainPart.includes(`\n${corridor}\n`), `the corridor's name in the plain text: ${JSON.stringify(plainPart.slice(0, 300))}`);
    // The line the earlier map was named with, now as text of the room's own.
    const cellLine = cellMap.replace('Карта этажа. ', '');
    assert.match(plainPart, new RegExp(`\n${cellLine.split(':')[0]}: [^\n]+\.\n`), 'the ways out are written as text');
    // Off again: the next screen is cleared and has its map. The switch
    // keeps the focus and its own Enter; the player goes back to the game.
    await page.click('#plain');
    await page.focus('#command');
    // The patrol game's lines after the opening's and its walk north.
    await play(game, inputLines(['patrol.in']).slice(inputLines(['opening.in']).length + 1));
    const after = (await record(page)).text.slice(before.length + plainPart.length);
    assert.ok(after.includes(CLEAR), 'screens are cleared again');
    // One game throughout: the patrol's fight ends as it does in the console.
    assert.equal(await viewText(page), lastScreen(caseFile('patrol.out').replace(/\n$/, '')));
    assert.equal(await page.$$eval('#output .map', (all) => all.length), 1, 'the last scene has its map');
    noErrors(game);
    await page.close();
  });

  test('the page does what the game asks: no clear and no map in plain text, the map named with the ways out', async (t) => {
    // A stand-in for the game module that keeps to the page's side of the
    // contract as the game does: it asks for plain text at every screen,
    // writes an empty line instead of clearing and no map in plain text, and
    // hands over the ways out with every scene. Served afresh, so that no
    // kept copy of the page answers instead.
    const own = await serve();
    t.after(() => own.close());
    const page = await browser.newPage();
    t.after(() => page.close());
    await page.evaluateOnNewDocument(recordView);
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      if (new URL(request.url()).pathname.endsWith('/tyurma.js')) {
        request.respond({ contentType: 'text/javascript', body: standIn });
      } else {
        request.continue();
      }
    });
    await page.goto(own.url);
    const game = { page };
    assert.equal(await state(page), 'key');
    const label = () => page.$eval('#output .map', (e) => e.getAttribute('aria-label'));
    assert.equal(await label(), 'Карта этажа. Выходы: север.');
    assert.equal(await page.evaluate(() => window.asked), 1, 'asked once for the first screen');
    await page.click('#plain');
    assert.equal(await act(game, () => pressKey(game, 'x')), 'key');
    assert.equal(await page.evaluate(() => window.asked), 2);
    const shown = await page.$eval('#output', (e) => e.textContent);
    // With the switch off the line is there for a reader too, hidden.
    assert.equal(shown, '+--+\n|ТЫ ЗДЕСЬ|\nКамера.\nВыходы: север.\nНажми любую клавишу, чтобы продолжить...\n\nКамера.\nВыходы: север.\n' +
      'Нажми любую клавишу, чтобы продолжить...');
    assert.equal(await page.$eval('#output .sr-only', (e) => e.textContent), 'Выходы: север.\n');
    assert.equal(await page.$$eval('#output .map', (all) => all.length), 1, 'no map in plain text');
    // Even a clear the game asks for in plain text keeps the log.
    assert.equal(await act(game, () => pressKey(game, 'x')), 'key');
    assert.ok((await page.$eval('#output', (e) => e.textContent)).startsWith(shown));
    await page.click('#plain');
    assert.equal(await act(game, () => pressKey(game, 'x')), 'key');
    assert.equal(await page.$eval('#output', (e) => e.textContent), '+--+\n|ТЫ ЗДЕСЬ|\nКамера.\nВыходы: север.\nНажми любую клавишу, чтобы продолжить...');
    assert.equal(await label(), 'Карта этажа. Выходы: север.');
  });
});

// The stand-in game: a scene at each key press. Its third screen calls
// clear in plain text, which the page must not take as emptying its log.
const standIn = `function createTyurma(m) {
  m.ccall = async () => {
    const p = m.page;
    for (let screen = 1; ; screen++) {
      const plain = p.plainText();
      window.asked = (window.asked || 0) + 1;
      if (!plain) p.clear();
      else if (screen === 3) p.clear();
      else p.write('\\n');
      if (!plain) p.write('+--+\\n|ТЫ ЗДЕСЬ|\\n');
      p.write('Камера.\\n');
      if (plain) p.write('Выходы: север.\\n');
      p.exits('Выходы: север.');
      p.write('Нажми любую клавишу, чтобы продолжить...');
      await p.awaitKey();
      p.write('\\n');
    }
  };
  return Promise.resolve(m);
}`;

describe('scripted games as plain text', () => {
  const plainGames = [...cases].filter(([, c]) => c.args.includes('--plain'));
  test('the list has plain games for the page', { skip: plainGames.length > 0 ? false : 'the list holds no plain games yet' }, () => {
    assert.ok(plainGames.some(([name]) => /walkthrough/.test(name)), 'the walkthrough is played as plain text');
  });
  for (const [name, scripted] of plainGames) {
    test(`${name}, with the switch on`, async () => {
      const unknown = scripted.args.filter((a) => a !== '--plain');
      assert.deepEqual(unknown, [], 'the page has no way to pass these arguments');
      const lines = inputLines([scripted.input]);
      const expected = caseFile(scripted.expected);
      assert.ok(!expected.includes('\x1b'), 'plain text has no control sequence');
      const game = await newGame(undefined, { plain: true });
      const end = await play(game, lines);
      const seen = await record(game.page);
      // The echo of a sent command ends its line, as a console's does, so
      // the line end the game writes after the command is not shown again:
      // one empty line, not two, stands before the next scene. (Where the
      // input ends, a piped game writes that line end too.)
      const commandEnd = 'Введи команду (help для справки): \n';
      const onScreen = expected.replaceAll(commandEnd, commandEnd.slice(0, -1));
      if (end.state === 'line') {
        assert.equal(end.linesLeft, 0, 'every line was read');
      } else {
        assert.equal(end.state, 'ended');
      }
      assert.equal(seen.text, onScreen);
      // The whole game is still on the screen: nothing was emptied.
      assert.equal(await viewText(game.page), seen.text);
      const doubled = await game.page.$$eval('#output .echo', (all) => all.filter((echo) => {
        let after = '';
        for (let node = echo.nextSibling; node !== null && after.length < 2; node = node.nextSibling) after += node.textContent;
        return after.startsWith('\n\n');
      }).length);
      assert.equal(doubled, 0, 'two empty lines stand after a sent line');
      assert.equal(await game.page.$$eval('#output .map', (all) => all.length), 0, 'no map is drawn');
      noErrors(game);
      await game.page.close();
    });
  }
});

describe('axe', () => {
  test('finds nothing with the switch on, at a key wait, in a fight, at the prompt and at the end', async () => {
    const game = await newGame(undefined, { plain: true });
    const findings = {};
    const check = async (where) => {
      await game.page.addScriptTag({ url: server.url + 'test-tools/axe.min.js' });
      findings[where] = await game.page.evaluate(async () => {
        const result = await window.axe.run(document);
        return result.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
      });
    };
    assert.equal(await state(game.page), 'key');
    assert.equal(await game.page.$eval('#plain', (e) => e.getAttribute('aria-pressed')), 'true');
    await check('key wait');
    assert.equal(await act(game, () => pressKey(game, 'Enter')), 'line');
    await check('fight');
    await play(game, inputLines(['opening.in']));
    await check('prompt');
    assert.equal(await act(game, () => typeLine(game, 'выход')), 'ended');
    await check('end');
    assert.deepEqual(findings, { 'key wait': [], fight: [], prompt: [], end: [] });
    noErrors(game);
    await game.page.close();
  });
});

// An input method's composition, as Chromium's DevTools protocol makes one
// (a real composition in the input); WebDriver has none, so in Firefox the
// input gets the events a composition gives, dispatched on it.
const composition = {
  async start(game, text) {
    if (game.cdp) {
      await game.cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
    } else {
      await game.page.$eval('#command', (e, text) => {
        e.dispatchEvent(new CompositionEvent('compositionstart', { bubbles: true, data: '' }));
        e.setRangeText(text, e.selectionStart, e.selectionEnd, 'end');
        e.dispatchEvent(new InputEvent('input', { bubbles: true, isComposing: true, inputType: 'insertCompositionText', data: text }));
      }, text);
    }
  },
  async update(game, text, before) {
    if (game.cdp) {
      await game.cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
    } else {
      await game.page.$eval('#command', (e, text, before) => {
        const at = e.value.lastIndexOf(before);
        e.setRangeText(text, at, at + before.length, 'end');
        e.dispatchEvent(new InputEvent('input', { bubbles: true, isComposing: true, inputType: 'insertCompositionText', data: text }));
      }, text, before);
    }
  },
  async commit(game, text, before) {
    if (game.cdp) {
      await game.cdp.send('Input.insertText', { text });
    } else {
      await game.page.$eval('#command', (e, text, before) => {
        const at = e.value.lastIndexOf(before);
        e.setRangeText(text, at, at + before.length, 'end');
        e.dispatchEvent(new InputEvent('input', { bubbles: true, isComposing: true, inputType: 'insertCompositionText', data: text }));
        e.dispatchEvent(new CompositionEvent('compositionend', { bubbles: true, data: text }));
      }, text, before);
    }
  },
};

const waitsPassed = async (page) => (await record(page)).text.split(KEY_NOTICE).length - 1;
const typed = (game) => game.page.$eval('#command', (e) => e.value);

describe('an input method', () => {
  test('a composition at a key wait is one press as it starts, and its text is dropped when it ends at a line', async () => {
    const game = await newGame();
    assert.equal(await state(game.page), 'key');
    // The first letter shows: the wait is over.
    assert.equal(await act(game, () => composition.start(game, 'а')), 'line');
    assert.equal(await waitsPassed(game.page), 1);
    await composition.update(game, 'ад', 'а');
    await composition.update(game, 'ада', 'ад');
    await composition.commit(game, 'ада', 'ада');
    await settle();
    assert.equal(await typed(game), '', 'nothing of the composition is left at the fight menu');
    assert.equal(await state(game.page), 'line');
    assert.equal(await waitsPassed(game.page), 1, 'one wait ended');
    // The fight goes on as in the console.
    assert.equal(await act(game, () => typeLine(game, 'а')), 'key');
    const text = (await record(game.page)).text;
    assert.ok(asSeen(opening).startsWith(text), 'the game follows the console run');
    noErrors(game);
    await game.page.close();
  });

  test('a composition at a key wait that ends at the next key wait ends only the first', async () => {
    const game = await newGame();
    // The zombie is dead: three key waits follow one another.
    await play(game, inputLines(['opening.in']), undefined, 4);
    assert.equal(await state(game.page), 'key');
    const before = await waitsPassed(game.page);
    assert.equal(await act(game, () => composition.start(game, 'д')), 'key');
    await composition.update(game, 'да', 'д');
    await composition.commit(game, 'да', 'да');
    await settle(300);
    assert.equal(await state(game.page), 'key');
    assert.equal(await waitsPassed(game.page), before + 1, 'the commit is no second press');
    assert.equal(await typed(game), '');
    noErrors(game);
    await game.page.close();
  });

  test('a composition at the prompt is the line\'s own', async () => {
    const game = await newGame();
    await play(game, inputLines(['opening.in']));
    assert.equal(await state(game.page), 'line');
    const before = (await record(game.page)).text;
    await composition.start(game, 'и');
    await composition.update(game, 'ид', 'и');
    await composition.update(game, 'иди', 'ид');
    await composition.commit(game, 'иди', 'иди');
    await settle();
    assert.equal(await typed(game), 'иди');
    assert.equal((await record(game.page)).text, before, 'nothing went to the game');
    assert.equal(await act(game, () => typeLine(game, ' на север')), 'key');
    assert.equal((await record(game.page)).echoes.at(-1), 'иди на север\n');
    noErrors(game);
    await game.page.close();
  });
});

// Text put into the input with no key, as a phone keyboard's suggestion
// or an emoji keyboard sends it: Chromium's protocol inserts it as such;
// in Firefox, the editing command that WebDriver's own character input uses.
async function insertText(game, text) {
  if (game.cdp) await game.cdp.send('Input.insertText', { text });
  else await game.page.$eval('#command', (e, text) => { e.focus(); document.execCommand('insertText', false, text); }, text);
}

describe('text that comes while no line is asked for', () => {
  test('keeps every letter: the first ends the key wait, the rest go to the line', async () => {
    const game = await newGame(phone);
    assert.equal(await state(game.page), 'key');
    assert.equal(await act(game, () => insertText(game, 'жаб')), 'line');
    await settle();
    assert.equal(await typed(game), 'аб');
    assert.equal(await waitsPassed(game.page), 1);
    noErrors(game);
    await game.page.close();
  });

  test('keeps every letter through key waits in a row: one each, the rest at the prompt', async () => {
    const game = await newGame(phone);
    await play(game, inputLines(['opening.in']), undefined, 4);
    assert.equal(await state(game.page), 'key');
    await insertText(game, 'ждём');
    await game.page.waitForFunction((prompt) => document.body.dataset.state === 'line' &&
      document.getElementById('output').textContent.endsWith(prompt), { timeout: 10000 }, 'Введи команду (help для справки)------> ');
    await settle();
    assert.equal((await record(game.page)).text, asSeen(opening), 'three key waits passed, as in the console');
    assert.equal(await typed(game), 'м', 'the fourth letter is typed');
    noErrors(game);
    await game.page.close();
  });
});

// The marker's box and the input's, in the view's coordinates, and the
// part of the map that shows.
function inView(page) {
  return page.evaluate(async () => {
    await new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok)));
    const input = document.getElementById('command').getBoundingClientRect();
    const view = { width: window.innerWidth, height: window.innerHeight };
    const picture = document.querySelector('#output .map');
    if (!picture) return { view, input: input.toJSON(), marker: null };
    const text = picture.textContent;
    const at = text.indexOf('ТЫ ЗДЕСЬ');
    if (at < 0) return { view, input: input.toJSON(), marker: null };
    const walk = document.createTreeWalker(picture, NodeFilter.SHOW_TEXT);
    const range = document.createRange();
    let seen = 0;
    let started = false;
    while (walk.nextNode()) {
      const n = walk.currentNode;
      if (!started && seen + n.data.length > at) {
        range.setStart(n, at - seen);
        started = true;
      }
      if (seen + n.data.length >= at + 8) {
        range.setEnd(n, at + 8 - seen);
        break;
      }
      seen += n.data.length;
    }
    const box = picture.getBoundingClientRect();
    return {
      view, input: input.toJSON(), marker: range.getBoundingClientRect().toJSON(),
      shown: { left: box.left, top: box.top, right: box.left + picture.clientWidth, bottom: box.top + picture.clientHeight },
      label: picture.getAttribute('aria-label'), place: text.slice(0, at).split('\n').length,
    };
  });
}

describe('the marker in view', () => {
  for (const [name, viewport] of [['200 % zoom', zoomed], ['a phone held sideways', sideways]]) {
    test(`at every key wait and prompt of the walkthrough, with the prompt (${name})`, async () => {
      const game = await newGame(viewport);
      let waits = 0;
      let fitted = 0;
      const shots = new Set();
      const check = async (s) => {
        if (s !== 'key' && s !== 'line') return;
        waits++;
        const v = await inView(game.page);
        const where = `wait ${waits} (${s}): ${JSON.stringify(v)}`;
        assert.ok(v.input.top >= 0 && v.input.bottom <= v.view.height + 0.5, `the input is in view at ${where}`);
        if (v.marker === null) return;
        const m = v.marker;
        assert.ok(m.top >= -0.5 && m.bottom <= v.view.height + 0.5 && m.left >= -0.5 && m.right <= v.view.width + 0.5,
          `the marker is in the view at ${where}`);
        assert.ok(m.top >= v.shown.top - 0.5 && m.bottom <= v.shown.bottom + 0.5 && m.left >= v.shown.left - 0.5 &&
          m.right <= v.shown.right + 0.5, `the marker is in the map's shown part at ${where}`);
        if (v.shown.bottom - v.shown.top < 200) {
          fitted++;
          if (!shots.has(v.place)) {
            shots.add(v.place);
            writeFileSync(join(artifactDir, `marker-${name.replaceAll(' ', '-')}-${waits}-${engine}.png`), await game.page.screenshot());
          }
        }
      };
      const end = await play(game, inputLines([cases.get('walkthrough').input]), undefined, Infinity, check);
      assert.equal(end.state, 'ended');
      console.log(`# ${name}: ${waits} waits, the map fitted lower at ${fitted}`);
      assert.ok(waits > 50, `waits checked: ${waits}`);
      assert.ok(fitted > 0, 'somewhere the map had to scroll inside itself');
      noErrors(game);
      await game.page.close();
    });
  }
});

describe('the marker in view under a long answer', () => {
  for (const [name, viewport] of [['200 % zoom', zoomed], ['a phone held sideways', sideways]]) {
    test(`the help at the prompt leaves the marker's row and the prompt in view (${name})`, async () => {
      const game = await newGame(viewport);
      await play(game, inputLines(['opening.in']));
      assert.equal(await act(game, () => typeLine(game, 'help')), 'line');
      const v = await inView(game.page);
      assert.ok(v.input.top >= 0 && v.input.bottom <= v.view.height + 0.5, `the input is in view: ${JSON.stringify(v)}`);
      assert.ok(v.marker.top >= -0.5 && v.marker.bottom <= v.view.height + 0.5, `the marker is in view: ${JSON.stringify(v)}`);
      assert.ok(v.marker.top >= v.shown.top - 0.5 && v.marker.bottom <= v.shown.bottom + 0.5, `in the map's shown part: ${JSON.stringify(v)}`);
      writeFileSync(join(artifactDir, `marker-help-${name.replaceAll(' ', '-')}-${engine}.png`), await game.page.screenshot());
      noErrors(game);
      await game.page.close();
    });
  }
});

describe('the focus ring and the end panel', () => {
  const sizes = [['desktop', undefined], ['200 % zoom', zoomed], ['390 px', phone], ['a phone held sideways', sideways]];
  for (const [name, viewport] of sizes) {
    test(`the key wait's ring stays clear of the line above (${name})`, async () => {
      const game = await newGame(viewport);
      assert.equal(await state(game.page), 'key');
      const where = await game.page.evaluate(() => {
        const input = document.getElementById('command');
        const style = getComputedStyle(input);
        const box = input.getBoundingClientRect();
        const reach = parseFloat(style.outlineOffset) + parseFloat(style.outlineWidth);
        // The lowest glyph box (descenders included) of the lines above.
        let above = -Infinity;
        const walk = document.createTreeWalker(document.getElementById('output'), NodeFilter.SHOW_TEXT);
        while (walk.nextNode()) {
          const range = document.createRange();
          range.selectNodeContents(walk.currentNode);
          for (const r of range.getClientRects()) {
            if (r.bottom <= box.top + (box.bottom - box.top) / 2 && r.bottom > above) above = r.bottom;
          }
        }
        return { style: style.outlineStyle, ringTop: box.top - reach, above, box: box.toJSON() };
      });
      assert.equal(where.style, 'solid', 'the ring shows');
      assert.ok(where.ringTop - where.above >= 0.5, `the ring is clear of the line above: ${JSON.stringify(where)}`);
      noErrors(game);
      await game.page.close();
    });
  }

  for (const [name, viewport] of [['200 % zoom', zoomed], ['a phone held sideways', sideways]]) {
    test(`the end panel's "Новая игра" fits, with its ring (${name})`, async () => {
      const game = await newGame(viewport);
      await play(game, inputLines(['opening.in']));
      assert.equal(await act(game, () => typeLine(game, 'выход')), 'ended');
      await settle();
      const where = await game.page.evaluate(() => {
        const button = document.getElementById('restart');
        const box = button.getBoundingClientRect();
        const style = getComputedStyle(button);
        const ring = Math.max(0, parseFloat(style.outlineOffset) + parseFloat(style.outlineWidth));
        return { top: box.top - ring, bottom: box.bottom + ring, height: window.innerHeight, focused: document.activeElement === button };
      });
      assert.ok(where.focused, 'the button has the focus');
      assert.ok(where.top >= 0 && where.bottom <= where.height, `the button and its ring are in view: ${JSON.stringify(where)}`);
      writeFileSync(join(artifactDir, `end-${name.replaceAll(' ', '-')}-${engine}.png`), await game.page.screenshot());
      noErrors(game);
      await game.page.close();
    });
  }
});
