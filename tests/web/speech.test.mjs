// What a screen reader is told, as quick checks beside the real reader's
// suite: what goes into the page's live region (a DOM observer from before
// the page's first script), where the input and the typed lines stand, what
// Chromium's accessibility tree holds, the first scene after loading, the
// plain-text switch beside a key wait, and the ways out with the switch off.

import assert from 'node:assert/strict';
import { describe } from 'node:test';

import {
  CLEAR, KEY_NOTICE, act, caseFile, inputLines, launch, openGame, play, pressKey, record, serve, state,
  typeLine, untilFirstKeyWait, after, before, test,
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

function settle(ms = 150) {
  return new Promise((ok) => setTimeout(ok, ms));
}

// Installed before the page's scripts. Every text that a live region is
// given, and how: `said` holds each element added to the page's region
// (#spoken) with its text; `inPlace` every change to text already there or
// text added to the region other than as an element of its own (a reader
// hears a changed object whole, so such a change repeats what was heard);
// `elsewhere` a change in any other live region. `loaded` is when the
// document finished loading.
function recordSpoken() {
  window.tyurmaSpoken = { said: [], inPlace: [], elsewhere: [], loaded: null };
  window.addEventListener('load', () => { window.tyurmaSpoken.loaded = performance.now(); });
  const liveOf = (node) => {
    const element = node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement;
    const live = element?.closest('[aria-live], [role="log"], [role="status"], [role="alert"]');
    return live && live.getAttribute('aria-live') !== 'off' ? live : null;
  };
  new MutationObserver((records) => {
    const rec = window.tyurmaSpoken;
    for (const r of records) {
      const live = liveOf(r.target);
      if (live === null) continue;
      if (live.id !== 'spoken') {
        rec.elsewhere.push(r.type === 'characterData' ? r.target.data : [...r.addedNodes].map((n) => n.textContent).join(''));
        continue;
      }
      if (r.type === 'characterData' || r.target !== live) {
        rec.inPlace.push(r.target.textContent);
        continue;
      }
      for (const node of r.addedNodes) {
        if (node.nodeType === Node.ELEMENT_NODE) rec.said.push({ text: node.textContent, at: performance.now() });
        else rec.inPlace.push(node.textContent);
      }
    }
  }).observe(document, { childList: true, subtree: true, characterData: true });
}

function newGame(options = {}) {
  return openGame(browser, server.url, undefined, { init: recordSpoken, ...options });
}

// The map's walls at the top of a screen, as the page draws them apart.
const mapLine = /^[\t +\-|=_]*(ТЫ ЗДЕСЬ)?[\t +\-|=_]*$/;

// What a reader is to be told of a piece of the game's text: no clear, no
// map walls, no prompt arrow (which the page draws apart and hides).
function toHear(text) {
  return text.split(CLEAR).map((screen) => {
    const lines = screen.split('\n');
    let first = 0;
    while (first < lines.length - 1 && lines[first].trim() !== '' && mapLine.test(lines[first])) first++;
    return lines.slice(first).join('\n');
  }).join('').replaceAll('------>', '');
}

// Where the input, the typed lines and the game's text stand: the input and
// every typed line outside every live region (a reader would announce each
// typed letter with the input's name, and read back each line sent).
async function standApart(page, where) {
  const found = await page.evaluate(() => {
    const live = '[aria-live]:not([aria-live="off"]), [role="log"], [role="status"], [role="alert"]';
    return {
      input: document.getElementById('command').closest(live)?.id ?? null,
      echoes: [...document.querySelectorAll('.echo')].filter((e) => e.closest(live) !== null).map((e) => e.textContent),
      screen: document.getElementById('output').closest(live)?.id ?? null,
      regions: [...document.querySelectorAll(live)].map((e) => e.id),
    };
  });
  assert.equal(found.input, null, `${where}: the input stands in a live region`);
  assert.deepEqual(found.echoes, [], `${where}: typed lines in a live region`);
  assert.equal(found.screen, null, `${where}: the screen is a live region`);
  assert.deepEqual(found.regions, ['spoken'], `${where}: the live regions`);
}

describe('what a screen reader is told', () => {
  // The opening, step by step: the first scene after loading, a key press to
  // the fight menu, a fight letter, the rest of the fight to the prompt, and
  // a command that walks to the next room. Each step's new text is told
  // once, as the game wrote it (without walls and arrow), in an element of
  // its own; with the switch off, the ways-out line comes after the
  // description as well, where the game puts it in plain text.
  for (const plain of [false, true]) {
    test(`each new text once, in an element of its own, and nothing typed (${plain ? 'switch on' : 'switch off'})`, async () => {
      const game = await newGame({ plain });
      const page = game.page;
      let told = 0;
      let written = '';
      let unseen = 0;
      const step = async (name, action) => {
        if (action) await act(game, action);
        else await state(page);
        // What the page tells is put in after the game waits; the first, once
        // the page has loaded.
        await page.waitForFunction((n) => window.tyurmaSpoken.said.length > n, { timeout: 10000 }, told);
        await settle(300);
        const spoken = await page.evaluate(() => window.tyurmaSpoken);
        const said = spoken.said.slice(told).map((s) => s.text);
        told = spoken.said.length;
        const rec = await record(page);
        const added = rec.text.slice(written.length);
        written = rec.text;
        const waysOut = rec.unseen.slice(unseen);
        unseen = rec.unseen.length;
        assert.equal(said.length, 1, `${name}: told as one text: ${JSON.stringify(said)}`);
        assert.deepEqual(spoken.inPlace, [], `${name}: text changed in place`);
        assert.deepEqual(spoken.elsewhere, [], `${name}: told in another region`);
        let heard = said[0];
        if (plain) {
          assert.deepEqual(waysOut, [], `${name}: plain text writes the ways out itself`);
        } else {
          // The line the map is named with, also told after the description.
          const label = await page.$eval('#output .map', (e) => e.getAttribute('aria-label')).catch(() => null);
          for (const line of waysOut) {
            assert.equal(label, `Карта этажа. ${line.replace(/\n$/, '')}`, `${name}: the map's name and the line`);
            assert.ok(heard.includes(`\n${line}`), `${name}: the ways out are told: ${JSON.stringify(heard)}`);
            heard = heard.replace(`\n${line}`, '\n');
          }
        }
        assert.equal(heard.replace(/^\s+/, ''), toHear(added).replace(/^\s+/, ''), `${name}: what is told`);
        await standApart(page, name);
        // Only the new text stands in the region: an older one beside it is
        // read again with it (Chromium re-reports the region), and one taken
        // out while the next comes in moves the offsets a reader reads at.
        const inRegion = await page.$$eval('#spoken > *', (all) => all.map((e) => e.textContent));
        assert.deepEqual(inRegion, [said[0]], `${name}: the region holds the new text alone`);
        return { said: said[0], waysOut };
      };
      const first = await step('the first scene');
      if (game.cdp) await axTreeHolds(game, []);
      if (!plain) {
        assert.equal(first.waysOut.length, 1, 'the first scene has its ways out');
        // Told as plain text writes the scene: the line after the description.
        const plainOpening = caseFile('opening_plain.out');
        // (The empty line after the map is no word for a reader.)
        assert.equal(first.said.replace(/^\n/, ''), untilFirstKeyWait(plainOpening));
      }
      await step('a key press to the fight menu', () => pressKey(game, 'Enter'));
      const letter = inputLines(['opening.in'])[0];
      await step('a fight letter', () => typeLine(game, letter));
      const echoes = () => page.$$eval('#output .echo', (all) => all.map((e) => e.textContent));
      assert.deepEqual(await echoes(), [`${letter}\n`], 'the letter stays on the screen');
      if (game.cdp) await axTreeHolds(game, await echoes());
      await step('a key wait', () => pressKey(game, 'Enter'));
      await play(game, inputLines(['opening.in']).slice(1));
      // Told since the last step, at the waits that play answered.
      await settle(300);
      told = (await page.evaluate(() => window.tyurmaSpoken.said.length));
      written = (await record(page)).text;
      unseen = (await record(page)).unseen.length;
      const walk = await step('a command', () => typeLine(game, 'иди на север'));
      assert.ok(!walk.said.includes('иди на север'), 'the sent line is not told');
      // With the switch on the log keeps every typed line.
      if (plain) assert.ok((await echoes()).includes('иди на север\n'), 'the typed line stays on the screen');
      if (game.cdp) await axTreeHolds(game, await echoes());
      assert.deepEqual(game.errors, []);
      await page.close();
    });
  }

  test('the first scene after loading: the region is in the page from the start, empty, and told once it has loaded', async () => {
    const game = await newGame();
    const page = game.page;
    assert.equal(await state(page), 'key');
    // The page as served: the region stands there, empty, for the eyes
    // hidden but not for a reader, before any script runs.
    const served = await page.evaluate(async () => {
      const html = await (await fetch(location.href, { cache: 'no-store' })).text();
      const region = new DOMParser().parseFromString(html, 'text/html').getElementById('spoken');
      return region && {
        live: region.getAttribute('aria-live'), children: region.childNodes.length, hidden: region.hidden,
        ariaHidden: region.getAttribute('aria-hidden'), main: region.closest('main') !== null,
      };
    });
    assert.deepEqual(served, { live: 'polite', children: 0, hidden: false, ariaHidden: null, main: false });
    await page.waitForFunction(() => window.tyurmaSpoken.said.length > 0, { timeout: 10000 });
    const spoken = await page.evaluate(() => window.tyurmaSpoken);
    const rec = await record(page);
    assert.equal(spoken.said.length, 1, 'told once');
    assert.ok(spoken.said[0].text.endsWith(KEY_NOTICE) && spoken.said[0].text.includes(rec.unseen[0]),
      `the first scene is told: ${JSON.stringify(spoken.said)}`);
    assert.ok(spoken.loaded !== null && spoken.said[0].at >= spoken.loaded,
      `told after the page has loaded (${spoken.said[0].at} ms, loaded at ${spoken.loaded} ms)`);
    // On the screen the first text stands where "Загрузка..." stood.
    assert.equal(await page.$eval('#loading', (e) => e.hidden), true);
    if (game.cdp) {
      const { nodes } = await game.cdp.send('Accessibility.getFullAXTree');
      const region = nodes.find((n) => n.properties?.some((p) => p.name === 'live' && p.value.value === 'polite'));
      assert.ok(region && !region.ignored, 'the region is in the accessibility tree');
    }
    // Told texts leave the region again, so that browse mode reads the
    // screen's own copy once.
    await page.waitForFunction(() => document.getElementById('spoken').childNodes.length === 0, { timeout: 20000 });
    assert.equal(await state(page), 'key');
    assert.deepEqual(game.errors, []);
    await page.close();
  });
});

// What Chromium gives a reader in browse mode: the typed lines and the
// ways-out line on the screen, and the map a picture named with the ways
// out (switch off) or without them (on, the picture of a scene gone by).
async function axTreeHolds(game, typed) {
  const { nodes } = await game.cdp.send('Accessibility.getFullAXTree');
  const shown = nodes.filter((n) => !n.ignored && n.role?.value !== 'InlineTextBox');
  const named = (n) => n.name?.value ?? '';
  for (const line of typed) {
    assert.ok(shown.some((n) => n.role?.value === 'StaticText' && named(n) === line), `${line} is in the tree`);
  }
  const unseen = await game.page.$$eval('#output .sr-only', (all) => all.map((e) => e.textContent));
  const images = shown.filter((n) => n.role?.value === 'image');
  if (unseen.length > 0) {
    const line = unseen.at(-1).replace(/\n$/, '');
    assert.ok(shown.some((n) => n.role?.value === 'StaticText' && named(n).includes(line)), `${line} is in the tree as text`);
    assert.deepEqual(images.map(named), [`Карта этажа. ${line}`]);
  }
}

describe('the first scene on a load that takes long', () => {
  test('is told once the page has loaded, not while it still loads', async (t) => {
    // A picture of the page's own origin that comes slowly holds the load
    // back well past the game's first text. A server of its own: no worker
    // keeps the picture for it.
    const own = await serve();
    t.after(() => own.close());
    own.slow.add('/icon-512.png');
    const page = await browser.newPage();
    t.after(() => page.close());
    await page.evaluateOnNewDocument(recordSpoken);
    await page.evaluateOnNewDocument(() => {
      document.addEventListener('DOMContentLoaded', () => {
        const picture = new Image();
        picture.src = 'icon-512.png';
        picture.alt = '';
        document.body.append(picture);
      });
    });
    await page.goto(own.url, { waitUntil: 'domcontentloaded' });
    assert.equal(await state(page), 'key');
    const early = await page.evaluate(() => ({ loaded: window.tyurmaSpoken.loaded, said: window.tyurmaSpoken.said.length }));
    assert.deepEqual(early, { loaded: null, said: 0 }, 'the game waits, the page still loads, nothing is told yet');
    await page.waitForFunction(() => window.tyurmaSpoken.said.length > 0, { timeout: 20000 });
    const spoken = await page.evaluate(() => window.tyurmaSpoken);
    assert.ok(spoken.loaded !== null && spoken.said[0].at >= spoken.loaded, `told after the load: ${JSON.stringify(spoken)}`);
    assert.ok(spoken.said[0].text.endsWith(KEY_NOTICE), 'the first scene');
  });
});

describe('the end of a game', () => {
  test('is told in the page\'s own word, once', async () => {
    const game = await newGame();
    const page = game.page;
    await play(game, inputLines(['opening.in']));
    assert.equal(await state(page), 'line');
    await settle(300);
    const told = await page.evaluate(() => window.tyurmaSpoken.said.length);
    assert.equal(await act(game, () => typeLine(game, 'выход')), 'ended');
    await page.waitForFunction((n) => window.tyurmaSpoken.said.length > n, { timeout: 10000 }, told);
    await settle(300);
    // (After the game's own last line end.)
    const end = (await page.evaluate(() => window.tyurmaSpoken.said)).slice(told).map((s) => s.text.trim());
    assert.deepEqual(end, [await page.$eval('#ended-text', (e) => e.textContent)]);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'restart');
    assert.deepEqual(game.errors, []);
    await page.close();
  });
});

describe('the plain-text switch beside a key wait', () => {
  const pressed = (page) => page.$eval('#plain', (e) => e.getAttribute('aria-pressed'));
  const focused = (page) => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
  const waitsPassed = async (page) => (await record(page)).text.split(KEY_NOTICE).length - 1;

  test('pressed with Space, then Enter at the wait goes on with the game; pressed with Enter, then Space too', async () => {
    const game = await newGame();
    const page = game.page;
    assert.equal(await state(page), 'key');
    // From the input back past the map to the switch.
    await pressKey(game, 'ShiftTab');
    await pressKey(game, 'ShiftTab');
    assert.equal(await focused(page), 'plain');
    await pressKey(game, ' ');
    await settle();
    assert.equal(await pressed(page), 'true');
    assert.equal(await state(page), 'key', 'the switch is no key press');
    // A map left from before is no stop of Tab any more, nor names a way out.
    assert.deepEqual(await page.$$eval('#output .map', (all) => all.map((e) => [e.tabIndex, e.getAttribute('aria-label')])),
      [[-1, 'Карта этажа']]);
    assert.equal(await act(game, () => pressKey(game, 'Enter')), 'line', 'Enter goes on with the game');
    assert.equal(await pressed(page), 'true', 'the switch is not pressed again');
    assert.equal(await waitsPassed(page), 1);
    assert.equal(await focused(page), 'command', 'the player is back at the game');
    // Back from the input: the switch comes at once (no old map between).
    await pressKey(game, 'ShiftTab');
    assert.equal(await focused(page), 'plain');
    const letter = inputLines(['opening.in'])[0];
    // At a line, the next key after pressing the switch is the line's too.
    await pressKey(game, 'Enter');
    await settle();
    assert.equal(await pressed(page), 'false');
    assert.equal(await act(game, () => typeLine(game, letter)), 'key');
    assert.equal((await record(page)).echoes.at(-1), `${letter}\n`, 'the letter went to the line');
    // Pressed with Enter at a key wait, then Space answers the wait.
    for (let i = 0; i < 3 && (await focused(page)) !== 'plain'; i++) await pressKey(game, 'ShiftTab');
    assert.equal(await focused(page), 'plain');
    await pressKey(game, 'Enter');
    await settle();
    assert.equal(await pressed(page), 'true');
    assert.equal(await state(page), 'key');
    assert.equal(await act(game, () => pressKey(game, ' ')), 'line', 'Space goes on with the game');
    assert.equal(await pressed(page), 'true');
    assert.equal(await focused(page), 'command');
    // The switch keeps its own keys otherwise: a second press, once the
    // player has come back to it, switches it.
    await pressKey(game, 'ShiftTab');
    await pressKey(game, ' ');
    await settle();
    assert.equal(await pressed(page), 'false');
    assert.equal(await state(page), 'line');
    assert.deepEqual(game.errors, []);
    await page.close();
  });
});

describe('the ways out with the switch off', () => {
  test('stand after the description for a reader: not on the screen, not in the saved text', async () => {
    const game = await newGame();
    const page = game.page;
    assert.equal(await state(page), 'key');
    const rec = await record(page);
    assert.equal(rec.unseen.length, 1);
    const where = await page.evaluate(() => {
      const line = document.querySelector('#output .sr-only');
      const box = line.getBoundingClientRect();
      const before = line.previousSibling?.textContent ?? '';
      return { width: box.width, height: box.height, before: before.slice(before.lastIndexOf('\n', before.length - 2) + 1) };
    });
    assert.ok(where.width <= 1 && where.height <= 1, `not shown: ${JSON.stringify(where)}`);
    // The plain-text run of the same game puts the line right after the
    // same description.
    const plainOpening = caseFile('opening_plain.out');
    assert.ok(plainOpening.includes(where.before + rec.unseen[0]), `after the description: ${JSON.stringify(where)}`);
    // Nothing of it in the saved text.
    const saved = await page.evaluate(async () => {
      const made = [];
      const create = URL.createObjectURL;
      URL.createObjectURL = (blob) => { made.push(blob); return create.call(URL, blob); };
      HTMLAnchorElement.prototype.click = function () {};
      document.getElementById('save').click();
      URL.createObjectURL = create;
      return made.length === 1 ? made[0].text() : null;
    });
    assert.ok(saved !== null && saved.includes(KEY_NOTICE), 'the text is saved');
    assert.ok(!saved.includes(rec.unseen[0]), `the ways out are not in the saved text: ${JSON.stringify(saved)}`);
    assert.deepEqual(game.errors, []);
    await page.close();
  });
});
