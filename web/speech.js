'use strict';

// What a screen reader is told as the game goes on: the game's new text, and
// nothing else. The screen itself is no live region: a reader hears a live
// region's changed text object whole, and the screen's prose runs on as one
// text between two typed lines, so every text since the last line would be
// heard again; and the input and the typed lines must not be heard at all.
// So each new text goes, as an element of its own, into a region that
// stands apart from the screen, hidden from the eyes, and is taken out of it
// again once a reader has had it: browse mode reads the screen, where the
// same text stays, once.
//
// The region holds one text at a time: a new one takes the place of the
// one before. Readers take a region's change by its offsets and may read
// the region whole: with an older text still beside the new one, Chromium
// re-reports both and the older is heard again, and an older one taken out
// on its own timer while the new one comes in shifts the offsets a reader
// reads the new one at, so that in Firefox it is lost.
window.TyurmaSpeech = (function () {
  const region = document.getElementById('spoken');
  // Long enough for a reader on a loaded machine to have taken the text.
  const keptMs = 8000;

  // A reader presents the page once it has loaded (its focus, the loading
  // done) and cuts off what it was saying for that; text put into the
  // region before then is lost. The region is in the page from the start,
  // empty, so that it is known as a live region before anything comes.
  // A load that never ends (a file that never comes) must not keep the
  // game silent for good: then the texts are told after some seconds.
  let ready = false;
  const held = [];
  const longestLoadMs = 10000;

  function begin() {
    if (ready) return;
    ready = true;
    // What came while the page loaded is told as one text: one would
    // take the place of another.
    if (held.length > 0) put(held.splice(0).join(''));
  }
  function whenLoaded() {
    setTimeout(begin, 300);
  }
  if (document.readyState === 'complete') whenLoaded();
  else window.addEventListener('load', whenLoaded, { once: true });

  let expiry = null;
  function put(text) {
    const said = document.createElement('div');
    said.textContent = text;
    clearTimeout(expiry);
    region.replaceChildren(said);
    expiry = setTimeout(() => said.remove(), keptMs);
  }

  // What the game writes before it waits is told as one text: a reader
  // given several at once may say them out of order.
  let gathered = '';

  function tell() {
    const text = gathered;
    gathered = '';
    // Blank text gives a reader nothing to say.
    if (text.trim() === '') return;
    if (ready) {
      put(text);
      return;
    }
    if (held.length === 0) setTimeout(begin, longestLoadMs);
    held.push(text);
  }

  function say(text) {
    if (gathered === '') setTimeout(tell, 0);
    gathered += text;
  }

  return { say };
})();
