// The browser build, played in a headless browser (Chromium, or Firefox
// with TYURMA_BROWSER=firefox) against the page served from 127.0.0.1,
// compared with what the POSIX build writes for the same typed input
// (tests/e2e/cases).

import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe } from 'node:test';

import {
  CLEAR, KEY_NOTICE, PROMPT, act, artifactDir, downloadDir, pageDir, asSeen, burst, caseFile, engine, gameCases,
  inputLines, inputWithoutKey, lastScreen, launch, openGame, paste, play, pressKey, pressableModifiers,
  record, screenshotInk, serve, state, textBoxes, typeLine, typeText, untilFirstKeyWait, viewText,
  after, before, test,
} from './support.mjs';
import { contentLine, contentText } from './content.mjs';

let server;
let browser;
const cases = gameCases();
// The opening game's output, but the line end the native run writes when
// its input ends at the prompt: a page's input never ends.
const opening = caseFile('opening.out').replace(/\n$/, '');
// A phone held upright, with a touch screen.
const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

before(async () => {
  // TYURMA_PAGE_URL plays a page served elsewhere, a published copy say.
  server = process.env.TYURMA_PAGE_URL
    ? { url: process.env.TYURMA_PAGE_URL, close: async () => {} }
    : await serve();
  browser = await launch();
  mkdirSync(artifactDir, { recursive: true });
});

after(async () => {
  await browser?.close();
  await server?.close();
});

function newGame(viewport) {
  return openGame(browser, server.url, viewport);
}

// The page from the server, with a stand-in for the game module: its
// script in place of tyurma.js, every other file as served.
async function openWithStandIn(server, moduleScript) {
  const page = await browser.newPage();
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (new URL(request.url()).pathname.endsWith('/tyurma.js')) {
      request.respond({ contentType: 'text/javascript', body: moduleScript });
    } else {
      request.continue();
    }
  });
  await page.goto(server.url);
  return page;
}

// What WebDriver cannot do; the DevTools protocol of Chromium can.
function onlyChromium(what) {
  return { skip: engine === 'chromium' ? false : `WebDriver BiDi has no ${what}` };
}

function noErrors(game) {
  assert.deepEqual(game.errors, [], 'the page reported errors');
}

describe('the first scene', () => {
  test('shows the opening text and map as the console writes them, with tabs every 8 columns', async () => {
    const game = await newGame({ width: 760, height: 480 });
    assert.equal(await state(game.page), 'key');
    const expected = untilFirstKeyWait(opening);
    assert.equal((await record(game.page)).text, asSeen(expected));
    assert.equal(await viewText(game.page), lastScreen(expected));

    // The map's right wall is one column: the tab stops are those of a
    // console. The plan's first line is its top wall; its second line holds
    // the left wall and, after a tab, the right wall.
    const planTop = contentText('plan.1');
    const planSecond = contentText('plan.2');
    const topPiece = planTop.trim();
    const [, leftPiece, rightPiece] = planSecond.split('\t');
    assert.ok(rightPiece, 'the plan\'s second line has two tabs');
    const columnOf = (line, piece) => [...line.slice(0, line.lastIndexOf(piece))]
      .reduce((c, ch) => (ch === '\t' ? (Math.floor(c / 8) + 1) * 8 : c + 1), 0);
    const top = await textBoxes(game.page, topPiece);
    const wall = await textBoxes(game.page, rightPiece);
    const leftWall = await textBoxes(game.page, leftPiece.trimStart());
    const left = await game.page.evaluate(() => {
      const screen = document.getElementById('screen');
      return screen.getBoundingClientRect().left + parseFloat(getComputedStyle(screen).paddingLeft);
    });
    assert.ok(top && wall && leftWall, 'the plan\'s walls are drawn');
    assert.equal(top.length, 1, 'the top wall is drawn on one line');
    const column = (top[0].right - top[0].left) / topPiece.length;
    const near = (a, b, what) => assert.ok(Math.abs(a - b) < 0.75, `${what}: ${a} against ${b}`);
    const topColumn = columnOf(planTop, topPiece);
    const leftColumn = columnOf(planSecond, leftPiece.trimStart());
    const rightColumn = columnOf(planSecond, rightPiece);
    near(top[0].left, left + topColumn * column, `the top wall starts at column ${topColumn}`);
    near(leftWall[0].left, left + leftColumn * column, `the left wall is at column ${leftColumn}`);
    near(wall[0].left, left + rightColumn * column, `the tab after the left wall ends at column ${rightColumn}`);
    near(wall[0].right, top[0].right, 'the right wall is under the corner');

    // For screen readers: the input has a label, and the one live region
    // stands apart from the screen, which holds the input and the typed lines.
    assert.equal(await game.page.$eval('#command', (e) => [...e.labels].map((l) => l.textContent).join()), 'Команда');
    assert.deepEqual(await game.page.$$eval('[aria-live]', (all) => all.map((e) => [e.id, e.getAttribute('aria-live')])),
      [['spoken', 'polite']]);

    const shot = await game.page.screenshot({ fullPage: true });
    writeFileSync(join(artifactDir, `first-scene-${engine}.png`), shot);
    const ink = await screenshotInk(game.page, shot);
    assert.ok(ink.inked > 0.01 && ink.light > 0.005, `the screenshot shows text: ${JSON.stringify(ink)}`);
    noErrors(game);
    await game.page.close();
  });

  test('fits a phone screen of 390 x 844, and a tap goes on', async () => {
    const game = await newGame(phone);
    assert.equal(await state(game.page), 'key');
    assert.equal(await viewText(game.page), lastScreen(untilFirstKeyWait(opening)));
    const width = await game.page.evaluate(() => document.scrollingElement.scrollWidth);
    assert.ok(width <= 390, `no sideways scrolling: the page is ${width} px wide`);
    for (const line of lastScreen(untilFirstKeyWait(opening)).split('\n').slice(0, 11)) {
      const piece = line.replace(/^\t/, '').trimEnd();
      const boxes = await textBoxes(game.page, piece);
      assert.ok(boxes, `map line ${JSON.stringify(line)} is drawn`);
      assert.equal(new Set(boxes.map((b) => Math.round(b.top))).size, 1, `map line ${JSON.stringify(line)} is not wrapped`);
    }
    writeFileSync(join(artifactDir, `first-scene-phone-${engine}.png`), await game.page.screenshot());

    assert.equal(await act(game, () => game.page.touchscreen.tap(195, 400)), 'line');
    const box = await game.page.$eval('#command', (e) => e.getBoundingClientRect().toJSON());
    assert.ok(box.bottom <= 844 && box.top >= 0, `the input is in view: ${JSON.stringify(box)}`);
    assert.ok(await game.page.$eval('#command', (e) => e === document.activeElement), 'the input has the focus');
    noErrors(game);
    await game.page.close();
  });
});

describe('scripted games typed into the page', () => {
  // The input of a page never ends. Where the native run read the end of
  // its input, at the prompt or the fight menu, and wrote one line end to
  // finish, the page still waits for a line. The games that cannot be
  // played here are tagged not-on=web in cases.txt and never listed.
  for (const [name, scripted] of cases) {
    // A game with arguments (plain text) is played with the page's switch,
    // in reading.test.mjs.
    if (scripted.args.length > 0) continue;
    test(name, async () => {
      const lines = inputLines([scripted.input]);
      const expected = caseFile(scripted.expected);

      const game = await newGame();
      const end = await play(game, lines);
      const seen = await record(game.page);
      if (end.state === 'line') {
        assert.equal(end.linesLeft, 0, 'every line was read');
        assert.equal(seen.text + '\n', asSeen(expected));
        assert.equal(await viewText(game.page) + '\n', lastScreen(expected));
      } else {
        assert.equal(end.state, 'ended');
        assert.equal(seen.text, asSeen(expected));
        assert.equal(await viewText(game.page), lastScreen(expected));
        assert.equal(await game.page.$eval('#ended', (e) => !e.hidden), true, 'the end is shown');
        assert.equal(await game.page.$eval('#command', (e) => e.hidden), true, 'no input after the end');
      }
      // No press of a key wait reached a line, and every line shows as typed.
      const used = lines.length - end.linesLeft;
      assert.deepEqual(seen.echoes, lines.slice(0, used).map((l) => l + '\n'));
      noErrors(game);
      await game.page.close();
    });
  }
});

describe('typing', () => {
  test('a Cyrillic line shows where the player types, Backspace corrects it, a paste goes in', async () => {
    const game = await atPrompt();
    assert.ok((await viewText(game.page)).endsWith(PROMPT));

    await typeText(game, 'иди назаж');
    await pressKey(game, 'Backspace');
    await typeText(game, 'д');
    assert.equal(await game.page.$eval('#command', (e) => e.value), 'иди назад');
    // The typed text stands right after the prompt's arrow, on its line.
    const promptEnd = await game.page.$$eval('#output .arrow', (all) => all.at(-1).getBoundingClientRect().toJSON());
    const input = await game.page.$eval('#command', (e) => e.getBoundingClientRect().toJSON());
    assert.ok(input.left >= promptEnd.right && input.left - promptEnd.right < 20,
      `the input follows the prompt: ${JSON.stringify({ promptEnd, input })}`);
    assert.ok(Math.abs(input.top - promptEnd.top) < promptEnd.bottom - promptEnd.top,
      'the input is on the prompt line');
    assert.equal(await act(game, () => pressKey(game, 'Enter')), 'line');
    assert.equal(await act(game, async () => {
      await paste(game, 'иди домой');
      await pressKey(game, 'Enter');
    }), 'line');
    assert.equal(await act(game, () => typeLine(game, 'видишь')), 'line');
    // The last line of the native run's input has no line end; here it gets one.
    assert.equal(await act(game, () => typeLine(game, 'иди')), 'line');

    const seen = await record(game.page);
    // The native run's input ends there, and it writes one line end more.
    assert.equal(seen.text + '\n', asSeen(caseFile('dead_end.out')));
    assert.deepEqual(seen.echoes.slice(-4), ['иди назад\n', 'иди домой\n', 'видишь\n', 'иди\n']);
    // As in a console, each command stands on its prompt's line, and the
    // game's own line end leaves an empty line under it.
    for (const line of ['иди назад', 'иди домой', 'видишь', 'иди']) {
      assert.ok(seen.withEchoes.includes(PROMPT + line + '\n\n' + CLEAR), `${line} is on its prompt line`);
    }
    noErrors(game);
    await game.page.close();
  });

  test('a key held down at a key wait goes on once, and none of it is typed', onlyChromium('autorepeat'), async () => {
    const game = await newGame();
    assert.equal(await state(game.page), 'key');
    const press = { key: 'б', code: 'Comma', text: 'б', unmodifiedText: 'б', windowsVirtualKeyCode: 188 };
    assert.equal(await act(game, async () => {
      await game.cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', ...press });
      await game.cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', autoRepeat: true, ...press });
      await game.cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', autoRepeat: true, ...press });
      await game.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'б', code: 'Comma', windowsVirtualKeyCode: 188 });
    }), 'line');
    await settle(game);
    // The fight menu waits with an empty line: the press went to the wait alone.
    assert.equal(await game.page.$eval('#command', (e) => e.value), '');
    // The game went on by exactly one wait, to the fight menu.
    const text = (await record(game.page)).text;
    assert.ok(asSeen(opening).startsWith(text), 'the game follows the console run');
    assert.equal(text.split(KEY_NOTICE).length, 2, 'one key wait was passed');
    assert.ok(text.endsWith('в) Сменить оружие\n'), `at the fight menu: ${JSON.stringify(text.slice(-80))}`);
    noErrors(game);
    await game.page.close();
  });

  test('keys that give no key press of their own do not end a key wait', async () => {
    const game = await newGame();
    assert.equal(await state(game.page), 'key');
    for (const m of pressableModifiers()) {
      await pressKey(game, m.code);
      await settle(game);
      assert.equal(await state(game.page), 'key', `${m.key} (${m.code}) alone is no key press`);
    }
    // Held with a letter, Shift still lets the letter go on.
    assert.equal(await act(game, async () => {
      await game.page.keyboard.down('Shift');
      await game.page.keyboard.press('KeyB');
      await game.page.keyboard.up('Shift');
    }), 'line');
    const text = (await record(game.page)).text;
    assert.equal(text.split(KEY_NOTICE).length, 2, 'one key wait was passed');
    noErrors(game);
    await game.page.close();
  });
});

// Lets the page handle what is on its way, and the game run as far as it can.
function settle(game, ms = 150) {
  return new Promise((ok) => setTimeout(ok, ms));
}

// What the page shows after the opening's fight menu got the line "а": the
// hit and the wait after it, as the console run shows it.
const afterFirstAttack = asSeen(opening).slice(0, asSeen(opening).indexOf(KEY_NOTICE, asSeen(opening).indexOf(KEY_NOTICE) + 1) + KEY_NOTICE.length);

async function atPrompt(viewport) {
  const game = await newGame(viewport);
  await play(game, inputLines(['opening.in']));
  assert.equal(await state(game.page), 'line');
  return game;
}

// Waits for the command prompt (not the fight menu's line).
function atTheCommandPrompt(game) {
  return game.page.waitForFunction((prompt) => document.body.dataset.state === 'line' &&
    document.getElementById('output').textContent.endsWith(prompt), { timeout: 10000 }, PROMPT);
}

// The content's texts the tests look for (tests/web/content.mjs).
const cellDescription = contentText(`rooms.${contentText('player.room')}.description`);
// A piece from the middle of it, as a drag from its left to its right end
// selects.
const cellDescriptionMiddle = cellDescription.slice(Math.floor(cellDescription.length / 3),
  Math.floor((2 * cellDescription.length) / 3));
const guardIntro = contentLine('cast.patrolGuard.introText', 1);
const corridor = contentText('rooms.lowerCorridor3.name');
const corridorDescription = contentText('rooms.lowerCorridor3.description');

// Selects a piece of the game's text with the mouse, as for copying it.
async function dragOver(game, piece) {
  const boxes = await textBoxes(game.page, piece);
  assert.ok(boxes?.length, `${JSON.stringify(piece)} is not on the page to be selected`);
  const [box] = boxes;
  await game.page.mouse.move(box.left + 2, box.top + 4);
  await game.page.mouse.down();
  await game.page.mouse.move((box.left + box.right) / 2, box.top + 4, { steps: 4 });
  await game.page.mouse.move(box.right - 2, box.top + 4, { steps: 4 });
  await game.page.mouse.up();
}

async function selectionState(game) {
  return game.page.evaluate(() => {
    const sel = document.getSelection();
    const input = document.getElementById('command');
    return {
      focused: document.activeElement === input,
      selected: sel.isCollapsed || sel.rangeCount === 0 ? '' : sel.toString(),
      inputSelected: input.selectionEnd - input.selectionStart,
    };
  });
}

// Every way of playing below lost the player's keys, text or taps on the
// page as it was: each is done here as a player does it, as fast as a
// player can.
describe('nothing the player does is lost', () => {
  const cases = [
    {
      name: 'Tab at the prompt, then typing with Backspace: the line still goes to the game',
      async run() {
        const game = await atPrompt();
        await pressKey(game, 'Tab');
        await typeText(game, 'иди на севк');
        await pressKey(game, 'Backspace');
        assert.equal(await act(game, () => typeLine(game, 'ер')), 'key');
        assert.deepEqual((await record(game.page)).echoes.at(-1), 'иди на север\n');
        assert.ok((await viewText(game.page)).includes(guardIntro));
        return game;
      },
    },
    {
      name: 'text dragged over and copied at a key wait does not end it; typing afterwards goes on',
      async run() {
        const game = await newGame();
        assert.equal(await state(game.page), 'key');
        await dragOver(game, cellDescription);
        await game.page.keyboard.down('Control');
        await game.page.keyboard.press('KeyC', { commands: ['Copy'] });
        await game.page.keyboard.up('Control');
        await settle(game);
        assert.equal(await state(game.page), 'key', 'selecting and copying is no key press');
        assert.ok((await selectionState(game)).selected.includes(cellDescriptionMiddle));
        assert.equal(await act(game, () => pressKey(game, 'а')), 'line');
        assert.equal(await act(game, () => typeLine(game, 'а')), 'key');
        assert.equal((await record(game.page)).text, afterFirstAttack);
        return game;
      },
    },
    {
      name: 'text selected at the prompt, then typing: the line goes to the game',
      async run() {
        const game = await atPrompt();
        await dragOver(game, cellDescription);
        assert.ok((await selectionState(game)).selected.includes(cellDescriptionMiddle));
        assert.equal(await act(game, () => typeLine(game, 'иди на север')), 'key');
        assert.deepEqual((await record(game.page)).echoes.at(-1), 'иди на север\n');
        return game;
      },
    },
    {
      name: 'x, а and Enter in one burst at the first key wait: the wait takes x, the fight menu gets а',
      async run() {
        const game = await newGame();
        assert.equal(await state(game.page), 'key');
        await burst(game, ['x', 'а', 'Enter']);
        await game.page.waitForFunction((n) => document.body.dataset.state === 'key' &&
          document.getElementById('output').textContent.includes(n), { timeout: 5000 }, 'наносит ему');
        await settle(game);
        assert.equal((await record(game.page)).text, afterFirstAttack);
        assert.deepEqual((await record(game.page)).echoes, ['а\n']);
        return game;
      },
    },
    {
      name: 'a whole fight typed ahead in one burst plays as in a terminal',
      async run() {
        const game = await newGame();
        assert.equal(await state(game.page), 'key');
        // The opening's presses and lines, as one stream of keys: each key
        // wait takes one key, each line its letters and Enter.
        const keys = ['Enter', 'а', 'Enter', '1', 'а', 'Enter', ' ', 'а', 'Enter', 'x', 'а', 'Enter', 'x', 'x', 'x'];
        await burst(game, keys);
        await atTheCommandPrompt(game);
        await settle(game);
        assert.equal(await state(game.page), 'line');
        assert.equal((await record(game.page)).text, asSeen(opening));
        assert.deepEqual((await record(game.page)).echoes, ['а\n', 'а\n', 'а\n', 'а\n']);
        return game;
      },
    },
    {
      name: 'a paste of two lines at the prompt runs two commands',
      async run() {
        const game = await atPrompt();
        await paste(game, 'иди на север\nиди на юг');
        await game.page.waitForFunction((intro) => window.tyurmaRecord.echoes.length >= 5 &&
          window.tyurmaRecord.text.includes(intro), { timeout: 5000 }, guardIntro);
        // The second line is left for what the game asks next (the fight
        // that stands north), as in a terminal; it is never one command with
        // the first.
        assert.deepEqual((await record(game.page)).echoes.slice(4, 5), ['иди на север\n']);
        assert.ok((await record(game.page)).text.includes(guardIntro));
        return game;
      },
    },
    {
      name: 'a paste of two moves where no fight stands between them runs both',
      async run() {
        const game = await newGame();
        await play(game, inputLines(['patrol.in']));
        assert.equal(await state(game.page), 'line');
        const before = (await record(game.page)).echoes.length;
        await paste(game, 'иди на юг\nиди на север\n');
        await game.page.waitForFunction((n) => window.tyurmaRecord.echoes.length >= n + 2 &&
          document.body.dataset.state === 'line', { timeout: 5000 }, before);
        await settle(game);
        assert.deepEqual((await record(game.page)).echoes.slice(before), ['иди на юг\n', 'иди на север\n']);
        assert.equal(await game.page.$eval('#command', (e) => e.value), '');
        return game;
      },
    },
    {
      name: 'text with no key event (a phone keyboard) ends a key wait and types a line',
      async run() {
        const game = await newGame(phone);
        assert.equal(await state(game.page), 'key');
        assert.equal(await act(game, () => inputWithoutKey(game, 'ж')), 'line');
        assert.equal(await game.page.$eval('#command', (e) => e.value), '', 'the wait took the letter');
        await inputWithoutKey(game, 'а');
        assert.equal(await game.page.$eval('#command', (e) => e.value), 'а');
        assert.equal(await act(game, () => pressKey(game, 'Enter')), 'key');
        assert.equal((await record(game.page)).text, afterFirstAttack);
        return game;
      },
    },
    {
      name: 'a letter composed with an input method ends a key wait as the composition starts, and types a line',
      only: 'input method events',
      async run() {
        const game = await newGame();
        assert.equal(await state(game.page), 'key');
        const compose = () => game.cdp.send('Input.imeSetComposition', { text: 'а', selectionStart: 1, selectionEnd: 1 });
        // A phone keyboard composes every word: its first letter is the press.
        assert.equal(await act(game, compose), 'line');
        await game.cdp.send('Input.insertText', { text: 'а' });
        assert.equal(await game.page.$eval('#command', (e) => e.value), '', 'the wait took the letter');
        await compose();
        await settle(game);
        await game.cdp.send('Input.insertText', { text: 'а' });
        assert.equal(await game.page.$eval('#command', (e) => e.value), 'а');
        assert.equal(await act(game, () => pressKey(game, 'Enter')), 'key');
        assert.equal((await record(game.page)).text, afterFirstAttack);
        return game;
      },
    },
    {
      name: 'three taps 200 ms apart through the waits after the zombie dies leave the prompt ready',
      async run() {
        const game = await newGame(phone);
        await play(game, inputLines(['opening.in']), undefined, 4);
        assert.equal(await state(game.page), 'key');
        for (let i = 0; i < 3; i++) {
          await game.page.touchscreen.tap(195, 300);
          await settle(game, 200);
        }
        await atTheCommandPrompt(game);
        await settle(game, 600);
        assert.equal((await record(game.page)).text, asSeen(opening));
        assert.deepEqual(await selectionState(game), { focused: true, selected: '', inputSelected: 0 });
        writeFileSync(join(artifactDir, `taps-phone-${engine}.png`), await game.page.screenshot());
        return game;
      },
    },
    {
      name: 'three taps with no pause between them through the same waits are each one press',
      async run() {
        const game = await newGame(phone);
        await play(game, inputLines(['opening.in']), undefined, 4);
        for (let i = 0; i < 3; i++) await game.page.touchscreen.tap(195, 300);
        await atTheCommandPrompt(game);
        await settle(game, 600);
        assert.equal((await record(game.page)).text, asSeen(opening));
        assert.equal((await selectionState(game)).selected, '');
        return game;
      },
    },
  ];
  for (const c of cases) {
    test(c.name, c.only ? onlyChromium(c.only) : {}, async () => {
      const game = await c.run();
      noErrors(game);
      await game.page.close();
    });
  }
});

describe('command history', () => {
  const value = (game) => game.page.$eval('#command', (e) => e.value);

  // Up from the end of the history until it stops, and the lines it showed.
  async function walkUp(game, most = 8) {
    const seen = [];
    for (let i = 0; i < most; i++) {
      await pressKey(game, 'ArrowUp');
      const v = await value(game);
      if (seen.at(-1) === v) break;
      seen.push(v);
    }
    return seen;
  }

  test('holds the commands sent at the prompt: no fight letter, no empty line, no line twice in a row', async () => {
    const game = await newGame();
    // The opening's and the patrol's fights, with letters, a weapon number
    // and an empty line, around one command.
    await play(game, inputLines(['patrol.in']));
    assert.equal(await state(game.page), 'line');
    for (const line of ['help', 'help', 'видишь', '']) {
      assert.equal(await act(game, () => typeLine(game, line)), 'line');
    }
    // An empty line, then Up: the last command.
    assert.deepEqual(await walkUp(game), ['видишь', 'help', 'иди на север']);
    assert.equal(await value(game), 'иди на север', 'the walk stops at the first command');
    noErrors(game);
    await game.page.close();
  });

  test('Up and Down walk through the history, the typed line is kept, Escape clears and goes back to the end', async () => {
    const game = await atPrompt();
    for (const line of ['help', 'видишь']) {
      assert.equal(await act(game, () => typeLine(game, line)), 'line');
    }
    const steps = [
      ['type', 'возь', 'возь'],
      ['ArrowUp', 'видишь'],
      ['ArrowUp', 'help'],
      ['ArrowUp', 'help'],
      ['ArrowDown', 'видишь'],
      ['ArrowDown', 'возь'],
      ['ArrowDown', 'возь'],
      // Up, Up, Escape, Up: Escape went back to the end of the history.
      ['ArrowUp', 'видишь'],
      ['ArrowUp', 'help'],
      ['Escape', ''],
      ['ArrowUp', 'видишь'],
      ['ArrowDown', ''],
    ];
    for (const [key, arg, after] of steps) {
      if (key === 'type') await typeText(game, arg);
      else await pressKey(game, key);
      assert.equal(await value(game), after ?? arg, `after ${key}`);
    }
    // A recalled line is sent as it stands, and the game sees only it.
    const before = (await record(game.page)).echoes.length;
    await pressKey(game, 'ArrowUp');
    await pressKey(game, 'ArrowUp');
    assert.equal(await act(game, () => pressKey(game, 'Enter')), 'line');
    assert.deepEqual((await record(game.page)).echoes.slice(before), ['help\n']);
    noErrors(game);
    await game.page.close();
  });

  test('Up at a fight letter recalls nothing', async () => {
    const game = await atPrompt();
    assert.equal(await act(game, () => typeLine(game, 'иди на север')), 'key');
    assert.equal(await act(game, () => pressKey(game, 'Enter')), 'line');
    assert.ok((await viewText(game.page)).endsWith('в) Сменить оружие\n'), 'at the fight menu');
    await pressKey(game, 'ArrowUp');
    assert.equal(await value(game), '');
    await typeText(game, 'а');
    await pressKey(game, 'ArrowUp');
    assert.equal(await value(game), 'а');
    noErrors(game);
    await game.page.close();
  });

  test('a new game starts with no history', async () => {
    const game = await atPrompt();
    assert.equal(await act(game, () => typeLine(game, 'выход')), 'ended');
    assert.equal(await act(game, () => game.page.click('#restart')), 'key');
    await play(game, inputLines(['opening.in']));
    await pressKey(game, 'ArrowUp');
    assert.equal(await value(game), '', 'no "выход" of the old game');
    assert.equal(await act(game, () => typeLine(game, 'help')), 'line');
    assert.deepEqual(await walkUp(game), ['help']);
    noErrors(game);
    await game.page.close();
  });
});

describe('leaving the page', () => {
  test('while a game runs a reload asks first; after its end it does not', async () => {
    const game = await atPrompt();
    const dialogs = [];
    game.page.on('dialog', async (d) => {
      dialogs.push(d.type());
      await d.dismiss();
    });
    await game.page.reload({ timeout: 3000 }).catch(() => {});
    await settle(game, 300);
    assert.deepEqual(dialogs, ['beforeunload']);
    assert.equal(await state(game.page), 'line', 'the game is still there');
    assert.equal(await act(game, () => typeLine(game, 'выход')), 'ended');
    await game.page.reload();
    assert.deepEqual(dialogs, ['beforeunload'], 'no question after the end');
    assert.equal(await state(game.page), 'key');
    await game.page.close();
  });
});

describe('a screen reader', () => {
  test('hears the room and the fight once, without the arrow; the map is a named picture with hidden walls', async () => {
    const game = await atPrompt();
    // Text read out: not hidden from assistive technology.
    const readOut = () => game.page.evaluate(() => {
      const walk = document.createTreeWalker(document.getElementById('output'), NodeFilter.SHOW_TEXT);
      const shown = [];
      while (walk.nextNode()) {
        if (!walk.currentNode.parentElement.closest('[aria-hidden="true"]')) shown.push(walk.currentNode.data);
      }
      return shown.join('');
    });
    const atPromptRead = await readOut();
    assert.ok(atPromptRead.endsWith('Введи команду (help для справки) '), 'the prompt is read without its arrow');
    assert.doesNotMatch(atPromptRead, /------>/);
    const arrows = await game.page.$$eval('#output .arrow', (all) => all.map((e) => [e.getAttribute('aria-hidden'), e.textContent]));
    assert.ok(arrows.length > 0 && arrows.every(([h, t]) => h === 'true' && t === '------>'), JSON.stringify(arrows));
    assert.equal(await act(game, () => typeLine(game, 'иди на север')), 'key');
    // The one live region stands apart; browse mode reads the screen, once
    // the region has let go of what it told.
    const live = await game.page.$$eval('[aria-live]', (all) => all.map((e) => e.id));
    assert.deepEqual(live, ['spoken']);
    await game.page.waitForFunction(() => document.getElementById('spoken').childNodes.length === 0, { timeout: 20000 });
    const said = await game.page.$eval('#screen', (e) => e.innerText);
    for (const line of ['Текущее здоровье: 60', corridor, corridorDescription, guardIntro, KEY_NOTICE]) {
      assert.ok(said.includes(line), `the screen says ${line}`);
    }
    // The map: one picture named after the room, every wall of it hidden;
    // the prompt's arrows hidden, and nothing else.
    const map = await game.page.$eval('#output .map', (e) => ({
      role: e.getAttribute('role'), label: e.getAttribute('aria-label'), walls: e.textContent,
    }));
    assert.equal(map.role, 'img');
    // Named with the ways out: the room's name is heard in its title line.
    // The line is the one the page keeps for a reader after the description.
    const waysOut = await game.page.$eval('#output .sr-only', (e) => e.textContent.replace(/\n$/, ''));
    assert.equal(map.label, `Карта этажа. ${waysOut}`);
    assert.ok(map.walls.includes(contentText('plan.8').split('\t')[0]), 'the walls are drawn');
    const read = await readOut();
    assert.doesNotMatch(read, /\+---|\|/, 'no wall is read out');
    assert.ok(read.includes(guardIntro));
    if (engine === 'chromium') {
      // What Chromium gives assistive technology: each text once.
      const tree = await game.page.accessibility.snapshot({ interestingOnly: false });
      const nodes = [];
      const walk = (n) => { nodes.push(n); (n.children ?? []).forEach(walk); };
      walk(tree);
      const images = nodes.filter((n) => n.role === 'image' || n.role === 'img');
      assert.equal(images.length, 1, `one picture: ${JSON.stringify(images)}`);
      assert.equal(images[0].name, `Карта этажа. ${waysOut}`);
      assert.ok(!nodes.some((n) => /\+---|------>/.test(n.name ?? '')), 'no box drawing and no arrow reaches the tree');
      const texts = nodes.filter((n) => n.role === 'StaticText' && (n.name ?? '').includes(guardIntro));
      assert.equal(texts.length, 1, `the guard is heard once: ${JSON.stringify(texts)}`);
    }
    noErrors(game);
    await game.page.close();
  });

  // axe-core's checks, in the states a player meets, on a desktop and a phone.
  for (const [size, viewport] of [['desktop', undefined], ['390 px', phone]]) {
    test(`axe finds nothing at a key wait, in a fight, at the prompt and at the end (${size})`, async () => {
      const game = await newGame(viewport);
      const findings = {};
      const check = async (where) => {
        await game.page.addScriptTag({ url: server.url + 'test-tools/axe.min.js' });
        findings[where] = await game.page.evaluate(async () => {
          const result = await window.axe.run(document);
          return result.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
        });
      };
      assert.equal(await state(game.page), 'key');
      await check('key wait');
      assert.equal(await act(game, () => pressKey(game, 'Enter')), 'line');
      await check('fight');
      await play(game, inputLines(['opening.in']));
      assert.equal(await state(game.page), 'line');
      await check('prompt');
      assert.equal(await act(game, () => typeLine(game, 'выход')), 'ended');
      await check('end');
      assert.deepEqual(findings, { 'key wait': [], fight: [], prompt: [], end: [] });
      noErrors(game);
      await game.page.close();
    });
  }
});

describe('sizes', () => {
  const fontSize = (game, selector) => game.page.$eval(selector, (e) => parseFloat(getComputedStyle(e).fontSize));

  test('on a touch phone the input has at least 16 px, and the page does not scroll sideways', async () => {
    const game = await atPrompt(phone);
    assert.ok(await fontSize(game, '#command') >= 16, `input ${await fontSize(game, '#command')} px`);
    assert.ok(await fontSize(game, '#output') >= 16);
    assert.ok(await game.page.evaluate(() => document.scrollingElement.scrollWidth) <= 390);
    noErrors(game);
    await game.page.close();
  });

  test('at 320 px the map scrolls sideways on its own, the text stays readable, a command fits', async () => {
    const game = await atPrompt({ width: 320, height: 640, isMobile: true, hasTouch: true });
    assert.ok(await fontSize(game, '#output') >= 16);
    const map = await game.page.$eval('#output .map', (e) => ({
      scroll: e.scrollWidth, width: e.clientWidth, overflow: getComputedStyle(e).overflowX,
    }));
    assert.ok(map.scroll > map.width, `the map is wider than its box: ${JSON.stringify(map)}`);
    assert.ok(['auto', 'scroll'].includes(map.overflow));
    assert.ok(await game.page.evaluate(() => document.scrollingElement.scrollWidth) <= 320, 'the page itself does not scroll');
    await typeText(game, 'используй аптечку');
    const input = await game.page.$eval('#command', (e) => ({ scroll: e.scrollWidth, width: e.clientWidth, left: e.scrollLeft }));
    assert.ok(input.scroll <= input.width + 1 && input.left === 0, `the command shows whole: ${JSON.stringify(input)}`);
    writeFileSync(join(artifactDir, `prompt-320-${engine}.png`), await game.page.screenshot());
    noErrors(game);
    await game.page.close();
  });

  test('200 % zoom gives twice the text', async () => {
    const sizes = [];
    for (const viewport of [{ width: 800, height: 600, deviceScaleFactor: 1 }, { width: 400, height: 300, deviceScaleFactor: 2 }]) {
      const game = await newGame(viewport);
      await state(game.page);
      sizes.push((await fontSize(game, '#output')) * viewport.deviceScaleFactor);
      await game.page.close();
    }
    assert.equal(sizes[1], 2 * sizes[0], `device pixels of the text: ${sizes}`);
  });

  test("the text follows the browser's font size setting", onlyChromium('font settings'), async () => {
    const game = await newGame();
    await state(game.page);
    const base = await fontSize(game, '#output');
    await game.cdp.send('Page.setFontSizes', { fontSizes: { standard: 24, fixed: 24 } });
    assert.equal(await fontSize(game, '#output'), base * 24 / 16);
    await game.page.close();
  });
});

describe('the end of a game', () => {
  // The end panel shows, its new-game button with the focus.
  async function offersNewGame(page) {
    assert.equal(await page.$eval('#ended', (e) => e.hidden), false);
    assert.ok(await page.$eval('#restart', (e) => e === document.activeElement), 'the new-game button has the focus');
  }

  test('the page says so, and a new game starts afresh from a click or the keyboard', async () => {
    const game = await newGame();
    await play(game, inputLines(['death.in']));
    assert.equal(await state(game.page), 'ended');
    assert.equal(await game.page.$eval('#ended-text', (e) => e.textContent), 'Игра окончена.');
    assert.ok(await game.page.$eval('#restart', (e) => e === document.activeElement), 'the new-game button has the focus');

    // A fresh game: the same fight as the first, from the same random rolls.
    const before = (await record(game.page)).text.length;
    assert.equal(await act(game, () => game.page.click('#restart')), 'key');
    assert.equal(await game.page.$eval('#ended', (e) => e.hidden), true);
    await play(game, inputLines(['opening.in']));
    assert.equal(await act(game, () => typeLine(game, 'выход')), 'ended');
    const again = (await record(game.page)).text.slice(before);
    assert.equal(asSeen(again), asSeen(opening + '\n'));

    // Enter on the focused button.
    assert.equal(await act(game, () => pressKey(game, 'Enter')), 'key');
    assert.equal(await viewText(game.page), lastScreen(untilFirstKeyWait(opening)));
    noErrors(game);
    await game.page.close();
  });

  test('a game whose main returns ends as one that ends the program itself', async (t) => {
    // A stand-in module whose main shows a scene and returns at once.
    const own = await serve();
    t.after(() => own.close());
    const page = await openWithStandIn(own, `function createTyurma(m) {
        m.ccall = () => { m.page.clear(); m.page.write('Камера.\\n'); return Promise.resolve(0); };
        return Promise.resolve(m);
      }`);
    assert.equal(await state(page), 'ended');
    assert.equal(await page.$eval('#output', (e) => e.textContent), 'Камера.\n');
    await offersNewGame(page);
    await page.close();
  });

  test('a game that breaks down while it is played says so and offers a new one', async (t) => {
    // The built module hands its abort over to the page.
    assert.match(readFileSync(join(pageDir, 'tyurma.js'), 'utf8'), /onAbort/);

    // A stand-in module that shows a scene, then aborts, as a crashed game
    // would; served afresh, so that no kept copy of the page answers instead.
    const own = await serve();
    t.after(() => own.close());
    const page = await openWithStandIn(own, `function createTyurma(m) {
        m.page.clear(); m.page.write('Камера.\\n');
        setTimeout(() => m.onAbort('broken'), 0);
        return new Promise(() => {});
      }`);
    assert.equal(await state(page), 'failed');
    assert.equal(await page.$eval('#output', (e) => e.textContent), 'Камера.\n\nИгра прервалась из-за ошибки.\n');
    await offersNewGame(page);
    await page.close();
  });
});

describe('keys that are not a key press', () => {
  test('Tab and Shift+Tab at a key wait move the focus and do not end it; the focus shows', async () => {
    const game = await newGame();
    assert.equal(await state(game.page), 'key');
    const focus = () => game.page.evaluate(() => {
      const e = document.activeElement;
      return { id: e.id || e.className, outline: getComputedStyle(e).outlineStyle };
    });
    assert.deepEqual(await focus(), { id: 'command', outline: 'solid' }, 'a ring shows the input has the focus');
    await pressKey(game, 'Tab');
    await settle(game);
    assert.equal((await focus()).id, 'save');
    await pressKey(game, 'ShiftTab');
    await pressKey(game, 'ShiftTab');
    await settle(game);
    assert.equal((await focus()).id, 'map', 'the map takes the focus');
    assert.equal(await state(game.page), 'key');
    assert.equal((await record(game.page)).text.split(KEY_NOTICE).length, 2, 'still at the first wait');
    noErrors(game);
    await game.page.close();
  });

  test('F1, F5 and F12 at a key wait do not end it', async () => {
    const game = await newGame();
    assert.equal(await state(game.page), 'key');
    game.page.on('dialog', (d) => d.dismiss());
    for (const key of ['F1', 'F5', 'F12']) {
      await pressKey(game, key);
      await settle(game);
      assert.equal(await state(game.page), 'key', `${key} is no key press`);
    }
    assert.equal((await record(game.page)).text, asSeen(untilFirstKeyWait(opening)));
    await game.page.close();
  });
});

describe('a paste', () => {
  test('at the patrol fight\'s key wait answers it, and every character goes to the lines', async () => {
    const game = await atPrompt();
    assert.equal(await act(game, () => typeLine(game, 'иди на север')), 'key');
    const before = (await record(game.page)).echoes.length;
    await paste(game, 'в\n1\n');
    await game.page.waitForFunction((n) => window.tyurmaRecord.echoes.length >= n + 2, { timeout: 5000 }, before);
    await settle(game);
    const seen = await record(game.page);
    assert.deepEqual(seen.echoes.slice(before), ['в\n', '1\n'], 'the fight menu got "в", the weapon question "1"');
    assert.ok(asSeen(caseFile('patrol.out')).startsWith(seen.text), 'the game follows the console run');
    noErrors(game);
    await game.page.close();
  });

  test('at a key wait leaves the next key wait to a real key press', async () => {
    const game = await newGame();
    assert.equal(await state(game.page), 'key');
    await paste(game, 'а\nа');
    await game.page.waitForFunction((n) => document.body.dataset.state === 'key' &&
      window.tyurmaRecord.echoes.length === 1, { timeout: 5000 });
    await settle(game, 300);
    assert.equal(await state(game.page), 'key', 'the pasted "а" left over is no press');
    assert.equal((await record(game.page)).text, afterFirstAttack);
    assert.equal(await act(game, () => pressKey(game, 'x')), 'line');
    assert.equal(await game.page.$eval('#command', (e) => e.value), 'а', 'the rest of the paste is typed');
    noErrors(game);
    await game.page.close();
  });

  test('of one line at a key wait is the browser\'s own, answers the wait and is typed', async () => {
    const game = await newGame();
    assert.equal(await state(game.page), 'key');
    await game.page.evaluate(() => {
      window.pastesCancelled = 0;
      window.addEventListener('paste', (e) => setTimeout(() => { if (e.defaultPrevented) window.pastesCancelled++; }), true);
    });
    assert.equal(await act(game, () => paste(game, 'а')), 'line');
    await settle(game);
    assert.equal(await game.page.$eval('#command', (e) => e.value), 'а');
    assert.equal(await game.page.evaluate(() => window.pastesCancelled), 0);
    noErrors(game);
    await game.page.close();
  });

  test('is not cancelled where the input can take it: a paste event without text at every wait', async () => {
    const game = await newGame();
    const prevented = [];
    const probe = async (where) => {
      const cancelled = await game.page.$eval('#command', (e) => {
        const event = new ClipboardEvent('paste', { bubbles: true, cancelable: true, clipboardData: new DataTransfer() });
        e.dispatchEvent(event);
        return event.defaultPrevented;
      });
      if (cancelled) prevented.push(where);
    };
    assert.equal(await state(game.page), 'key');
    await probe('key wait');
    assert.equal(await act(game, () => pressKey(game, 'Enter')), 'line');
    await probe('fight');
    await play(game, inputLines(['opening.in']));
    await probe('prompt');
    assert.deepEqual(prevented, []);
    await game.page.close();
  });
});

// Where the marker stands against the map's visible box, and the edge marks.
function mapView(game) {
  return game.page.evaluate(async () => {
    // After the next frame: a change of the map's box (a page scroll bar
    // that comes or goes) reaches the page's resize observer there.
    await new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok)));
    const picture = document.querySelector('#output .map');
    if (!picture) return null;
    const text = picture.textContent;
    const at = text.indexOf('ТЫ ЗДЕСЬ');
    let marker = null;
    if (at >= 0) {
      const walk = document.createTreeWalker(picture, NodeFilter.SHOW_TEXT);
      let seen = 0;
      const range = document.createRange();
      while (walk.nextNode()) {
        const n = walk.currentNode;
        if (seen + n.data.length > at && !marker) range.setStart(n, at - seen);
        if (seen + n.data.length >= at + 8) {
          range.setEnd(n, at + 8 - seen);
          marker = range.getBoundingClientRect().toJSON();
          break;
        }
        seen += n.data.length;
      }
    }
    const box = picture.getBoundingClientRect();
    const frame = picture.parentElement.classList;
    return {
      left: box.left, right: box.left + picture.clientWidth, marker,
      scroll: picture.scrollLeft, most: picture.scrollWidth - picture.clientWidth,
      cutStart: frame.contains('cut-start'), cutEnd: frame.contains('cut-end'),
      label: picture.getAttribute('aria-label'),
      // Where the marker stands in the picture: its line and column.
      place: at < 0 ? null : `${text.slice(0, at).split('\n').length}:${at - text.lastIndexOf('\n', at)}`,
    };
  });
}

describe('the map on a narrow screen', () => {
  const sizes = [
    ['390 px', phone, false],
    ['320 px', { width: 320, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, false],
    ['390 px with a 24 px font', phone, true],
  ];
  for (const [size, viewport, bigFont] of sizes) {
    test(`shows the marker in every room of the walkthrough, and marks where it is cut (${size})`, async () => {
      const game = await newGame(viewport);
      // The browser's font size setting, as the page sees it.
      if (bigFont) await game.page.evaluate(() => { document.documentElement.style.fontSize = '24px'; });
      const rooms = new Map();
      let cut = 0;
      const check = async () => {
        const view = await mapView(game);
        if (view === null || view.marker === null) return;
        const where = `${view.label} at scroll ${view.scroll}: ${JSON.stringify(view)}`;
        assert.ok(view.marker.left >= view.left - 0.5 && view.marker.right <= view.right + 0.5, `the marker is in view in ${where}`);
        assert.equal(view.cutStart, view.scroll > 0, `the start mark in ${where}`);
        assert.equal(view.cutEnd, view.scroll < view.most - 1, `the end mark in ${where}`);
        if (view.most > 0) cut++;
        const room = `${view.label} ${view.place}`;
        if (!rooms.has(room)) {
          rooms.set(room, view);
          const name = `map-${size.replaceAll(' ', '-')}-${rooms.size}-${engine}.png`;
          writeFileSync(join(artifactDir, name), await game.page.screenshot());
        }
      };
      const end = await play(game, inputLines([cases.get('walkthrough').input]), undefined, Infinity, check);
      assert.equal(end.state, 'ended');
      console.log(`# ${size}: ${rooms.size} places on the map`);
      assert.ok(rooms.size >= 10, `rooms seen: ${[...rooms.keys()].join('; ')}`);
      assert.ok(cut > 0, 'somewhere the map is cut');
      noErrors(game);
      await game.page.close();
    });
  }

  test('scrolls with the keyboard while it has the focus, and none of its keys is a key press', async () => {
    const game = await newGame({ width: 320, height: 640, isMobile: true, hasTouch: true });
    assert.equal(await state(game.page), 'key');
    await pressKey(game, 'ShiftTab');
    assert.equal(await game.page.evaluate(() => document.activeElement.className), 'map');
    assert.equal(await game.page.$eval('#output .map', (e) => getComputedStyle(e).outlineStyle), 'solid', 'the focus shows');
    const start = await mapView(game);
    assert.ok(start.most > 0, 'the map is cut at 320 px');
    const steps = [
      ['End', (v) => v.scroll === start.most && v.cutStart && !v.cutEnd],
      ['Home', (v) => v.scroll === 0 && !v.cutStart && v.cutEnd],
      ['ArrowRight', (v) => v.scroll > 0],
      ['ArrowLeft', (v) => v.scroll === 0],
      ['ArrowDown', (v) => v.scroll > 0],
      ['ArrowUp', (v) => v.scroll === 0],
      ['PageDown', (v) => v.scroll > 0],
      ['PageUp', (v) => v.scroll === 0],
    ];
    for (const [key, ok] of steps) {
      await pressKey(game, key);
      await settle(game, 50);
      const view = await mapView(game);
      assert.ok(ok(view), `after ${key}: ${JSON.stringify(view)}`);
      assert.equal(await state(game.page), 'key', `${key} is no key press`);
    }
    assert.equal((await record(game.page)).text.split(KEY_NOTICE).length, 2, 'still at the first wait');
    // Any other key is the wait's press.
    assert.equal(await act(game, () => pressKey(game, 'а')), 'line');
    noErrors(game);
    await game.page.close();
  });
});

describe('the prompt in view', () => {
  const views = [
    ['200 % zoom', { width: 512, height: 384, deviceScaleFactor: 2 }, 1],
    ['a phone held sideways', { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, 1],
    ['CSS zoom 2', { width: 1024, height: 768 }, 2],
    ['the on-screen keyboard open', { width: 390, height: 400, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, 1],
  ];
  for (const [name, viewport, zoom] of views) {
    test(`keeps its padding below it (${name}), and the arrow is whole`, async () => {
      const game = await newGame(viewport);
      if (zoom !== 1) await game.page.evaluate((z) => { document.documentElement.style.zoom = String(z); }, zoom);
      await play(game, inputLines(['opening.in']));
      for (const line of ['help', 'видишь']) await act(game, () => typeLine(game, line));
      const where = await game.page.evaluate(() => {
        const input = document.getElementById('command').getBoundingClientRect();
        const screen = document.getElementById('screen');
        const zoom = parseFloat(getComputedStyle(document.documentElement).zoom) || 1;
        const arrow = [...document.querySelectorAll('#output .arrow')].at(-1);
        return {
          top: input.top, bottom: input.bottom, height: window.innerHeight,
          padding: parseFloat(getComputedStyle(screen).paddingBottom) * (zoom === 1 ? 1 : zoom),
          arrowLines: new Set([...arrow.getClientRects()].map((r) => Math.round(r.top))).size,
        };
      });
      assert.ok(where.top >= 0 && where.bottom + where.padding <= where.height + 1, `the input and the padding are in view: ${JSON.stringify(where)}`);
      assert.equal(where.arrowLines, 1, 'the arrow is on one line');
      writeFileSync(join(artifactDir, `prompt-${name.replaceAll(' ', '-')}-${engine}.png`), await game.page.screenshot());
      noErrors(game);
      await game.page.close();
    });
  }
});

describe('saving the text', () => {
  test('"Сохранить текст" saves every screen so far with the typed lines, from the keyboard, at a key wait', async () => {
    const game = await newGame();
    if (game.cdp) {
      await game.cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloadDir });
    }
    await play(game, inputLines(['opening.in']));
    assert.equal(await act(game, () => typeLine(game, 'иди на север')), 'key');
    assert.equal(await game.page.$eval('#save', (e) => e.textContent), 'Сохранить текст');
    const name = (await game.page.evaluate(() => {
      const d = new Date();
      return [d.getFullYear(), d.getMonth() + 1, d.getDate()].map((n) => String(n).padStart(2, '0')).join('-');
    }));
    const file = join(downloadDir, `tyurma-${name}.txt`);
    rmSync(file, { force: true });
    // Tab to the control and press Enter: the wait is not ended by it.
    await pressKey(game, 'Tab');
    assert.equal(await game.page.evaluate(() => document.activeElement.id), 'save');
    await pressKey(game, 'Enter');
    const deadline = Date.now() + 10000;
    while (!existsSync(file) && Date.now() < deadline) await settle(game, 100);
    await settle(game, 300);
    assert.ok(existsSync(file), `saved as ${file}: ${readdirSync(downloadDir)}`);
    const seen = await record(game.page);
    const screens = asSeen(seen.withEchoes).replaceAll(CLEAR, '\f');
    assert.equal(readFileSync(file, 'utf8'), screens);
    assert.ok(screens.includes('иди на север\n') && screens.split('\f').length > 3, 'screens and typed lines');
    assert.equal(await state(game.page), 'key', 'saving is no key press');
    assert.equal(await game.page.evaluate(() => localStorage.length + sessionStorage.length), 0, 'nothing stored');
    noErrors(game);
    await game.page.close();
  });
});

describe('the content security policy', () => {
  test('refuses a script added inline to the page', async () => {
    const game = await newGame();
    assert.equal(await state(game.page), 'key');
    const refused = await game.page.evaluate(() => new Promise((resolve) => {
      document.addEventListener('securitypolicyviolation', (e) => resolve(e.effectiveDirective), { once: true });
      const script = document.createElement('script');
      script.textContent = 'window.inlineRan = true;';
      document.body.append(script);
      setTimeout(() => resolve(null), 2000);
    }));
    assert.match(String(refused), /^script-src/);
    assert.equal(await game.page.evaluate(() => window.inlineRan), undefined);
    assert.ok(game.errors.some((e) => /content security policy/.test(e)), 'the refusal is reported');
    await game.page.close();
  });
});
