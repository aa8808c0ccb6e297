'use strict';

// The floor's map at the top of a scene, as the page shows it: one picture
// named with the ways out of the room, which scrolls sideways where the
// screen is too narrow and up and down where it is too low, keeps the
// player's marker in view, can be scrolled with the keyboard while it has
// the focus, and marks the edge where it is cut.
window.TyurmaMap = (function () {
  const marker = 'ТЫ ЗДЕСЬ';
  // Keys that scroll a focused map, as they scroll any scrolling box.
  const scrollKeys = new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'PageUp', 'PageDown', 'Home', 'End']);

  // A new, empty map: a frame that draws the edge marks, the scrolling
  // picture in it, and the walls, which are for the eyes only.
  function create() {
    const frame = document.createElement('span');
    frame.className = 'map-frame';
    const picture = document.createElement('span');
    picture.className = 'map';
    picture.setAttribute('role', 'img');
    picture.setAttribute('aria-label', 'Карта этажа');
    picture.tabIndex = 0;
    const walls = document.createElement('span');
    walls.setAttribute('aria-hidden', 'true');
    picture.append(walls);
    frame.append(picture);
    picture.addEventListener('scroll', () => markEdges(picture), { passive: true });
    // A new font size, zoom or screen width moves the marker.
    new ResizeObserver(() => reveal(picture)).observe(picture);
    return { frame, picture, walls };
  }

  // The room's name is left to its title line, which is heard anyway.
  function name(picture, exits) {
    picture.setAttribute('aria-label', ('Карта этажа. ' + exits).trimEnd());
  }

  // Shows at each edge whether the picture goes on beyond it.
  function markEdges(picture) {
    const frame = picture.parentElement;
    const left = picture.scrollLeft;
    frame.classList.toggle('cut-start', left > 0);
    frame.classList.toggle('cut-end', left + picture.clientWidth < picture.scrollWidth - 1);
    const top = picture.scrollTop;
    picture.classList.toggle('cut-top', top > 0);
    picture.classList.toggle('cut-bottom', top + picture.clientHeight < picture.scrollHeight - 1);
  }

  // The box of the marker, which may run over several text nodes.
  function markerBox(picture) {
    const walk = document.createTreeWalker(picture, NodeFilter.SHOW_TEXT);
    const nodes = [];
    let text = '';
    while (walk.nextNode()) {
      nodes.push({ node: walk.currentNode, at: text.length });
      text += walk.currentNode.data;
    }
    const start = text.indexOf(marker);
    if (start < 0) return null;
    const place = (offset) => {
      const n = nodes.findLast((n) => n.at <= offset);
      return [n.node, offset - n.at];
    };
    const range = document.createRange();
    range.setStart(...place(start));
    range.setEnd(...place(start + marker.length - 1));
    const box = range.getBoundingClientRect();
    // The end was set before the last letter; take the whole of it.
    return {
      left: box.left, right: box.right + (box.right - box.left) / (marker.length - 1),
      top: box.top, bottom: box.bottom,
    };
  }

  // Scrolls the picture so that the marker stands in view clear of the edge
  // marks, sideways and up and down; where it already does, the picture
  // stays as it is.
  function reveal(picture) {
    if (!picture.isConnected) return;
    const box = markerBox(picture);
    if (box !== null) {
      const view = picture.getBoundingClientRect();
      const right = view.left + picture.clientWidth;
      const bottom = view.top + picture.clientHeight;
      const margin = 3 * columnWidth(picture);
      if (box.left < view.left + margin || box.right > right - margin) {
        picture.scrollLeft += (box.left + box.right) / 2 - (view.left + right) / 2;
      }
      // A row of the map around the marker's, where there is room for it.
      const row = Math.min(box.bottom - box.top, (picture.clientHeight - (box.bottom - box.top)) / 2);
      if (box.top < view.top + row || box.bottom > bottom - row) {
        picture.scrollTop += (box.top + box.bottom) / 2 - (view.top + bottom) / 2;
      }
    }
    markEdges(picture);
  }

  // Gives the picture the height the view leaves it above `last` (the input
  // and the text before it): where the map, the text under it and the input
  // do not fit in the view together, as at a large zoom or on a phone held
  // sideways, the map keeps at least the marker's row and scrolls inside itself.
  function fitAbove(picture, last) {
    picture.style.maxHeight = '';
    const view = Math.min(window.innerHeight, window.visualViewport?.height ?? Infinity);
    const spare = parseFloat(getComputedStyle(last).scrollMarginBottom) || 0;
    const over = last.getBoundingClientRect().bottom + spare - picture.getBoundingClientRect().top - view;
    if (over <= 0) return;
    const rows = parseFloat(getComputedStyle(picture).lineHeight) + picture.offsetHeight - picture.clientHeight;
    picture.style.maxHeight = Math.max(rows, picture.offsetHeight - over) + 'px';
  }

  function columnWidth(picture) {
    return parseFloat(getComputedStyle(picture).fontSize) * 0.6;
  }

  // A key for the focused map: the scrolling keys scroll it and are no key
  // press of the game's. Returns whether the key was the map's.
  function scrollKey(event) {
    const picture = event.target;
    if (!(picture instanceof Element) || !picture.classList.contains('map')) return false;
    if (!scrollKeys.has(event.key) || event.altKey) return false;
    event.preventDefault();
    event.stopPropagation();
    // Up and down scroll a map cut at its top or bottom by a row.
    if (picture.scrollHeight > picture.clientHeight + 1 && (event.key === 'ArrowUp' || event.key === 'ArrowDown')) {
      picture.scrollTop += (event.key === 'ArrowUp' ? -1 : 1) * parseFloat(getComputedStyle(picture).lineHeight);
      markEdges(picture);
      return true;
    }
    const step = 4 * columnWidth(picture);
    const page = Math.max(step, picture.clientWidth - step);
    const most = picture.scrollWidth - picture.clientWidth;
    const to = {
      ArrowLeft: picture.scrollLeft - step,
      ArrowUp: picture.scrollLeft - step,
      ArrowRight: picture.scrollLeft + step,
      ArrowDown: picture.scrollLeft + step,
      PageUp: picture.scrollLeft - page,
      PageDown: picture.scrollLeft + page,
      Home: 0,
      End: most,
    }[event.key];
    picture.scrollLeft = Math.max(0, Math.min(most, to));
    markEdges(picture);
    return true;
  }

  // The map of the scene in view (with its ways out) or of one gone by
  // (null): only the first is a stop of Tab and names the ways out.
  function current(picture, exits) {
    if (exits === null) {
      picture.removeAttribute('tabindex');
      picture.setAttribute('aria-label', 'Карта этажа');
    } else {
      picture.tabIndex = 0;
      name(picture, exits);
    }
  }

  return { create, name, current, reveal, fitAbove, scrollKey };
})();
