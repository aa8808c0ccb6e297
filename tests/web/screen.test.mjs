// What the screen shows once a state of the page is over: the loading line
// once the game's first text came with the plain-text switch on, the input's
// text once a composition that a key wait dropped has ended, and a map that
// had to be fitted into a low view, which keeps all the room left to it.

import assert from 'node:assert/strict';
import { describe } from 'node:test';

import {
  act, inputLines, openGame, play, serve, state, typeLine, viewText, launch,
  after, before, test,
} from './support.mjs';

let server;
let browser;

before(async () => {
  server = await serve();
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// A phone held sideways: too low for the map, the text under it and the
// prompt together.
const sideways = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// A composition of an input method at the input, started and committed: a
// real one in Chromium; in Firefox, whose WebDriver has none, the events a
// composition gives, dispatched on the input.
async function compose(game, text) {
  if (game.cdp) {
    await game.cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
    await game.cdp.send('Input.insertText', { text });
    return;
  }
  await game.page.$eval('#command', (e, text) => {
    e.dispatchEvent(new CompositionEvent('compositionstart', { bubbles: true, data: '' }));
    e.setRangeText(text, e.selectionStart, e.selectionEnd, 'end');
    e.dispatchEvent(new InputEvent('input', { bubbles: true, isComposing: true, inputType: 'insertCompositionText', data: text }));
    e.dispatchEvent(new CompositionEvent('compositionend', { bubbles: true, data: text }));
  }, text);
}

describe('the screen after a state of the page is over', () => {
  test('with the plain-text switch on, the game\'s first text replaces "Загрузка..."', async (t) => {
    const game = await openGame(browser, server.url, undefined, { plain: true });
    t.after(() => game.page.close().catch(() => {}));
    assert.equal(await state(game.page), 'key');
    assert.equal(await game.page.$eval('#plain', (e) => e.getAttribute('aria-pressed')), 'true');
    const seen = await game.page.evaluate(() => ({
      hidden: document.getElementById('loading').hidden,
      shown: document.getElementById('screen').innerText.includes('Загрузка'),
    }));
    assert.deepEqual(seen, { hidden: true, shown: false });
    assert.ok((await viewText(game.page)).length > 0, 'the game wrote its first text');
  });

  test('after a composition a key wait dropped, what is typed at the prompt shows', async (t) => {
    const game = await openGame(browser, server.url);
    t.after(() => game.page.close().catch(() => {}));
    assert.equal(await state(game.page), 'key');
    assert.equal(await act(game, () => compose(game, 'д')), 'line');
    await game.page.keyboard.type('а');
    const seen = await game.page.$eval('#command', (e) => ({ value: e.value, color: getComputedStyle(e).color }));
    assert.deepEqual(seen, { value: 'а', color: 'rgb(255, 255, 255)' });
  });

  test('a map fitted into a low view keeps all the room the prompt leaves it', async (t) => {
    const game = await openGame(browser, server.url, sideways);
    t.after(() => game.page.close().catch(() => {}));
    await play(game, inputLines(['opening.in']));
    // The help is long: the map, the help and the prompt do not fit.
    assert.equal(await act(game, () => typeLine(game, 'help')), 'line');
    const fit = await game.page.evaluate(() => {
      const picture = document.querySelector('.map');
      const input = document.getElementById('command');
      const view = Math.min(window.innerHeight, window.visualViewport?.height ?? Infinity);
      const below = input.getBoundingClientRect().bottom + parseFloat(getComputedStyle(input).scrollMarginBottom);
      return {
        fitted: picture.style.maxHeight !== '',
        rows: picture.clientHeight / parseFloat(getComputedStyle(picture).lineHeight),
        room: view - below,
        line: parseFloat(getComputedStyle(input).lineHeight),
      };
    });
    assert.equal(fit.fitted, true, `the map had to be fitted: ${JSON.stringify(fit)}`);
    assert.ok(fit.rows > 1.5, `the map shows more than its marker's row: ${JSON.stringify(fit)}`);
    assert.ok(fit.room < fit.line + 1, `no room is left under the prompt: ${JSON.stringify(fit)}`);
  });
});
