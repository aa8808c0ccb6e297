// The browser build, played in headless Chromium against the page served
// from 127.0.0.1, compared with what the POSIX build writes for the same
// typed input (tests/e2e/cases).

import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  CLEAR, KEY_NOTICE, PROMPT, act, artifactDir, pageDir, asSeen, caseFile, gameCases, inputLines, lastScreen,
  launch, openGame, play, pressKey, record, screenshotInk, serve, state, textBoxes, typeLine,
  typeText, untilFirstKeyWait, viewText,
} from './support.mjs';

let server;
let browser;
const cases = gameCases();
const opening = caseFile('opening.out');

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

async function newGame(viewport) {
  const game = await openGame(browser, server.url, viewport);
  return game;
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

    // The map's right wall is one column: the tab stops are those of a console.
    const top = await textBoxes(game.page, '+-------------------------------------------+');
    const wall = await textBoxes(game.page, '                             |');
    const leftWall = await textBoxes(game.page, '|      ');
    const left = await game.page.evaluate(() => {
      const screen = document.getElementById('screen');
      return screen.getBoundingClientRect().left + parseFloat(getComputedStyle(screen).paddingLeft);
    });
    assert.equal(top.length, 1, 'the top wall is drawn on one line');
    const column = (top[0].right - top[0].left) / 45;
    const near = (a, b, what) => assert.ok(Math.abs(a - b) < 0.75, `${what}: ${a} against ${b}`);
    near(top[0].left, left + 9 * column, 'the top wall starts at column 9');
    near(leftWall[0].left, left + 9 * column, 'the left wall is at column 9');
    near(wall[0].left, left + 24 * column, 'the tab after the left wall ends at column 24');
    near(wall[0].right, top[0].right, 'the right wall is under the corner');

    // For screen readers: the input has a label, and the new text is announced.
    assert.equal(await game.page.$eval('#command', (e) => [...e.labels].map((l) => l.textContent).join()), 'Команда');
    assert.equal(await game.page.$eval('#announcer', (e) => e.getAttribute('aria-live')), 'polite');
    assert.equal(await game.page.$eval('#announcer', (e) => e.textContent), lastScreen(expected).trim());

    const shot = await game.page.screenshot({ fullPage: true });
    writeFileSync(join(artifactDir, 'first-scene.png'), shot);
    const ink = await screenshotInk(game.page, shot);
    assert.ok(ink.inked > 0.01 && ink.light > 0.005, `the screenshot shows text: ${JSON.stringify(ink)}`);
    noErrors(game);
    await game.page.close();
  });

  test('fits a phone screen of 390 x 844, and a tap goes on', async () => {
    const viewport = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
    const game = await newGame(viewport);
    assert.equal(await state(game.page), 'key');
    assert.equal(await viewText(game.page), lastScreen(untilFirstKeyWait(opening)));
    const width = await game.page.evaluate(() => document.scrollingElement.scrollWidth);
    assert.ok(width <= 390, `no sideways scrolling: the page is ${width} px wide`);
    for (const line of lastScreen(untilFirstKeyWait(opening)).split('\n').slice(0, 11)) {
      const piece = line.replace(/^\t/, '').trimEnd();
      const boxes = await textBoxes(game.page, piece);
      assert.ok(boxes, `map line ${JSON.stringify(line)} is drawn`);
      assert.equal(new Set(boxes.map((b) => Math.round(b.top))).size, 1, `map line ${JSON.stringify(line)} is not wrapped`);
      assert.ok(Math.max(...boxes.map((b) => b.right)) <= 390, `map line ${JSON.stringify(line)} fits`);
    }
    writeFileSync(join(artifactDir, 'first-scene-phone.png'), await game.page.screenshot());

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
  // finish, the page still waits for a line. Two cases are about the end of
  // input itself and do not apply: one about bytes, which a page never
  // receives, and one whose input ends in the weapon dialogue, where the
  // native number read fails and the page waits for the number instead.
  const notForPages = new Set(['crlf_and_bad_bytes', 'fight_eof']);
  for (const [name, scripted] of cases) {
    if (notForPages.has(name)) continue;
    test(name, async () => {
      const lines = inputLines(scripted.inputs);
      const expected = scripted.outputs.map(caseFile).join('');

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
    const game = await newGame();
    await play(game, inputLines(['opening.in']));
    assert.equal(await state(game.page), 'line');
    assert.ok((await viewText(game.page)).endsWith(PROMPT));

    await typeText(game.cdp, 'иди назаж');
    await pressKey(game.cdp, 'Backspace');
    await typeText(game.cdp, 'д');
    assert.equal(await game.page.$eval('#command', (e) => e.value), 'иди назад');
    // The typed text stands right after the prompt, on its line.
    const prompt = await textBoxes(game.page, PROMPT.trimEnd());
    const input = await game.page.$eval('#command', (e) => e.getBoundingClientRect().toJSON());
    const promptEnd = prompt.at(-1);
    assert.ok(input.left >= promptEnd.right && input.left - promptEnd.right < 20,
      `the input follows the prompt: ${JSON.stringify({ promptEnd, input })}`);
    assert.ok(Math.abs(input.top - promptEnd.top) < promptEnd.bottom - promptEnd.top,
      'the input is on the prompt line');
    assert.equal(await act(game, () => pressKey(game.cdp, 'Enter')), 'line');
    assert.equal(await act(game, async () => {
      await game.cdp.send('Input.insertText', { text: 'иди домой' });
      await pressKey(game.cdp, 'Enter');
    }), 'line');
    assert.equal(await act(game, () => typeLine(game.cdp, 'видишь')), 'line');
    // The last line of the native run's input has no line end; here it gets one.
    assert.equal(await act(game, () => typeLine(game.cdp, 'иди')), 'line');

    const seen = await record(game.page);
    // The native run's input ends there, and it writes one line end more.
    assert.equal(seen.text + '\n', asSeen(opening + caseFile('dead_end.out')));
    assert.deepEqual(seen.echoes.slice(-4), ['иди назад\n', 'иди домой\n', 'видишь\n', 'иди\n']);
    // As in a console, each command stands on its prompt's line, and the
    // game's own line end leaves an empty line under it.
    for (const line of ['иди назад', 'иди домой', 'видишь', 'иди']) {
      assert.ok(seen.withEchoes.includes(PROMPT + line + '\n\n' + CLEAR), `${line} is on its prompt line`);
    }
    noErrors(game);
    await game.page.close();
  });

  test('a key wait takes one press: Shift alone and a held key do not go on twice', async () => {
    const game = await newGame();
    assert.equal(await state(game.page), 'key');
    await pressKey(game.cdp, 'Shift');
    await new Promise((ok) => setTimeout(ok, 100));
    assert.equal(await state(game.page), 'key', 'Shift alone is no key press');

    // A held key repeats; only its first press counts, and none of it is typed.
    const press = { key: 'б', code: 'Comma', text: 'б', unmodifiedText: 'б', windowsVirtualKeyCode: 188 };
    assert.equal(await act(game, async () => {
      await game.cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', ...press });
      await game.cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', autoRepeat: true, ...press });
      await game.cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', autoRepeat: true, ...press });
      await game.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'б', code: 'Comma', windowsVirtualKeyCode: 188 });
    }), 'line');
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
});

describe('the end of a game', () => {
  test('the page says so, and a new game starts afresh from a click or the keyboard', async () => {
    const game = await newGame();
    await play(game, inputLines(['opening.in', 'death.in']));
    assert.equal(await state(game.page), 'ended');
    assert.equal(await game.page.$eval('#ended-text', (e) => e.textContent), 'Игра окончена.');
    assert.match(await game.page.$eval('#announcer', (e) => e.textContent), /Игра окончена\.$/);
    assert.ok(await game.page.$eval('#restart', (e) => e === document.activeElement), 'the new-game button has the focus');

    // A fresh game: the same fight as the first, from the same random rolls.
    const before = (await record(game.page)).text.length;
    assert.equal(await act(game, () => game.page.click('#restart')), 'key');
    assert.equal(await game.page.$eval('#ended', (e) => e.hidden), true);
    await play(game, inputLines(['opening.in']));
    assert.equal(await act(game, () => typeLine(game.cdp, 'выход')), 'ended');
    const again = (await record(game.page)).text.slice(before);
    assert.equal(asSeen(again), asSeen(opening + '\n'));

    // Enter on the focused button.
    assert.equal(await act(game, () => pressKey(game.cdp, 'Enter')), 'key');
    assert.equal(await viewText(game.page), lastScreen(untilFirstKeyWait(opening)));
    noErrors(game);
    await game.page.close();
  });

  test('a game that breaks down while it is played says so and offers a new one', async () => {
    // The built module hands its abort over to the page.
    assert.match(readFileSync(join(pageDir, 'tyurma.js'), 'utf8'), /onAbort/);

    // A stand-in module that shows a scene, then aborts, as a crashed game would.
    const page = await browser.newPage();
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      if (new URL(request.url()).pathname.endsWith('/tyurma.js')) {
        request.respond({
          contentType: 'text/javascript',
          body: `function createTyurma(m) {
                   m.page.clear(); m.page.write('Камера.\\n');
                   setTimeout(() => m.onAbort('broken'), 0);
                   return new Promise(() => {});
                 }`,
        });
      } else {
        request.continue();
      }
    });
    await page.goto(server.url);
    assert.equal(await state(page), 'failed');
    assert.equal(await page.$eval('#output', (e) => e.textContent), 'Камера.\n\nИгра прервалась из-за ошибки.\n');
    assert.equal(await page.$eval('#ended', (e) => e.hidden), false);
    assert.ok(await page.$eval('#restart', (e) => e === document.activeElement), 'the new-game button has the focus');
    await page.close();
  });
});
