import { serve, launch, openGame, state, play, inputLines, act, typeLine } from './support.mjs';
const server = await serve();
const browser = await launch();
const game = await openGame(browser, server.url);
await play(game, inputLines(['opening.in']));
await act(game, () => typeLine(game, 'осмотри ключ'));
const { nodes } = await game.cdp.send('Accessibility.getFullAXTree');
for (const n of nodes) {
  if (n.ignored) continue;
  const name = n.name?.value ?? '';
  if (n.role?.value === 'InlineTextBox') continue;
  console.log(n.role?.value, JSON.stringify(name.slice(0, 60)), (n.properties ?? []).map((p) => `${p.name}=${JSON.stringify(p.value.value)}`).join(' '));
}
await browser.close(); await server.close();
