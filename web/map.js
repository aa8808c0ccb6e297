'use strict';

// The floor's map at the top of a scene, as the page shows it: one picture
// named after the room, which scrolls sideways where the screen is too
// narrow, keeps the player's marker in view, can be scrolled with the
// keyboard while it has the focus, and marks the edge where it is cut.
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

  function name(picture, room) {
    picture.setAttribute('aria-label', 'Карта этажа, ты здесь: ' + room);
  }

  // Shows at each edge whether the picture goes on beyond it.
  function markEdges(picture) {
    const frame = picture.parentElement;
    const left = picture.scrollLeft;
    frame.classList.toggle('cut-start', left > 0);
    frame.classList.toggle('cut-end', left + picture.clientWidth < picture.scrollWidth - 1);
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
    return { left: box.left, right: box.right + (box.right - box.left) / (marker.length - 1) };
  }

  // Scrolls the picture so that the marker stands in view clear of the edge
  // marks; where it already does, the picture stays as it is.
  function reveal(picture) {
    if (!picture.isConnected) return;
    const box = markerBox(picture);
    if (box !== null) {
      const view = picture.getBoundingClientRect();
      const margin = 3 * columnWidth(picture);
      if (box.left < view.left + margin || box.right > view.right - margin) {
        picture.scrollLeft += (box.left + box.right) / 2 - (view.left + view.right) / 2;
      }
    }
    markEdges(picture);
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

  return { create, name, reveal, scrollKey };
})();
