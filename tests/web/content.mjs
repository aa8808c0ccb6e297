// The game's content texts for the page's tests, read from the content
// file itself (content/prison.json), so that a test looks for what the game
// shows now and not for a copy of its own that a changed name or
// description would leave behind. Texts of a rule (the prompt, the key
// wait's notice, the fight's menu) stay beside the tests that use them.

import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const content = JSON.parse(readFileSync(join(root, 'content/prison.json'), 'utf8'));

// The text at a place of the content file, as tests/e2e/cases.txt names
// places: player.FIELD, plan.LINE (from 1), LIST.ID.FIELD (rooms, weapons,
// cast, items, by the row's id), FIELD.KEY for a key of an object.
export function contentText(place) {
  const [section, ...rest] = place.split('.');
  let value = content[section];
  if (section === 'plan') {
    value = value?.[Number(rest.shift()) - 1];
  } else if (Array.isArray(value)) {
    const id = rest.shift();
    value = value.find((row) => row.id === id);
  }
  for (const key of rest) value = value?.[key];
  if (typeof value !== 'string' || value === '') throw new Error(`no text at ${place} in content/prison.json`);
  return value;
}

// Line N (from 1) of a text of several lines.
export function contentLine(place, n) {
  return contentText(place).split('\n')[n - 1];
}
