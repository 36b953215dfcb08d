// The panel: the pictures the bench logic asks for, the display, and over them a layer for the
// keyboard and for screen readers, with every shown key, switch and lamp at its place under the
// name, order and state the bench logic gives (trv_access). The layer is transparent and lets
// the pointer through, so with the mouse the panel looks and works as the pictures alone.

import { api } from './bench.js';
import { pageRead, pictureSet, pictureUrl } from './carried.js';
import { openAbout, openWarning, warningBox } from './dialogs.js';
import { openManual } from './manual.js';
import { bench } from './stage.js';

export const parts = new Map();  // name -> { name, kind, node, control }
const layers = [document.getElementById('controls'), document.getElementById('service')];
const said = document.getElementById('said');
const heading = document.getElementById('caption');
export let display = null;
let caption = document.title, text = '';  // as shown, line ends and all
let heard = null;  // the caption and display at the last announcement

export function build() {
  for (const { element, kind, left, top, width, height } of api.layout()) {
    const node = document.createElement(kind === 'Display' ? 'div' : 'img');
    node.id = element;
    const place = { left: left + 'px', top: top + 'px', width: width + 'px', height: height + 'px' };
    Object.assign(node.style, place);
    if (kind === 'Display') {
      display = node;
      // The display's text is read on demand; what changes in it is said by the announcement.
      node.setAttribute('role', 'status');
      node.setAttribute('aria-live', 'off');
    } else {
      node.alt = '';
      node.draggable = false;
      node.hidden = true;  // created hidden with state 0, as the window creates its elements
      node.dataset.tag = 0;
    }
    bench.append(node);
    parts.set(element, { name: element, kind, node, control: control(element, kind, place) });
  }
}

// The accessible twin of a key (a button), a switch (a slider) or a lamp (an image).
function control(element, kind, place) {
  if (kind !== 'Key' && kind !== 'Switch' && kind !== 'Lamp') return null;
  const node = document.createElement(kind === 'Key' ? 'button' : 'div');
  node.id = 'ctl-' + element;
  node.className = 'control';
  node.hidden = true;
  Object.assign(node.style, place);
  if (kind === 'Key') {
    node.type = 'button';
  } else if (kind === 'Switch') {
    node.setAttribute('role', 'slider');
    node.setAttribute('aria-valuemin', 1);
  } else {
    node.setAttribute('role', 'img');
  }
  return node;
}

function draw(node, tag, picture) {
  node.dataset.tag = tag;
  // Laying the bench out again repaints most elements unchanged: their picture stays.
  if (node.dataset.picture === picture && node.dataset.set === pictureSet) return;
  node.dataset.picture = picture;
  node.dataset.set = pictureSet;
  const url = pictureUrl(picture);
  if (url) node.src = url;
  else node.removeAttribute('src');
  // A picture still to be read: shown as soon as the page has been read, unless the element
  // shows another picture by then.
  if (!url && document.readyState === 'loading') {
    const set = pictureSet;
    pageRead.then(() => {
      const late = pictureUrl(picture, set);
      if (late && node.dataset.picture === picture && node.dataset.set === set) node.src = late;
    });
  }
}

// Every shown picture again, from the set of the panel's new effective scale.
export function redraw() {
  for (const { node, kind } of parts.values()) {
    if (kind !== 'Display' && node.dataset.picture) draw(node, node.dataset.tag, node.dataset.picture);
  }
}

// What each event of the bench logic does to the page, by the event's name.
const onEvent = {
  repaint: e => draw(parts.get(e.element).node, e.tag, e.picture),
  show: e => {
    const { node } = parts.get(e.element);
    draw(node, e.tag, e.picture);
    node.hidden = false;
  },
  hide: e => { parts.get(e.element).node.hidden = true; },
  move: e => {
    const { node, control } = parts.get(e.element);
    node.style.top = e.top + 'px';
    if (control) control.style.top = e.top + 'px';
  },
  caption: e => { caption = document.title = heading.textContent = e.text; },
  display: e => {
    text = e.text;
    display.textContent = e.lines.join('\n');
  },
  warning: e => {
    // The last announcement would be read again when the box closes and the page behind it is
    // no longer inert.
    said.replaceChildren();
    openWarning(e.text);
  },
  help: () => openManual(),
  about: () => openAbout(),
};

// Shows the events up to the first warning box, opens the box and keeps the rest until it is
// closed: the desktop's box stops the logic there until the student has read it, and the page
// must show the same panel behind its box.
const heldBack = [];

export function show(events) {
  heldBack.push(...events);
  while (heldBack.length && !warningBox.open) {
    const e = heldBack.shift();
    if (Object.hasOwn(onEvent, e.event)) onEvent[e.event](e);
    else console.error('The bench sent an event the page does not know: ' + e.event);
  }
  // Behind an open box the bench is ahead of what is shown, and the panel is inert anyway.
  if (!heldBack.length) {
    describe();
    announce();
  }
}

// Names, states, order and visibility of the accessible layer, as the bench now stands.
function describe() {
  const focused = document.activeElement;
  const listed = new Map(api.access().map(entry => [entry.element, entry]));
  const order = [[], []];
  for (const part of parts.values()) {
    const entry = listed.get(part.name);
    if (part.kind === 'Display') {
      display.setAttribute('aria-label', entry.name);
      continue;
    }
    const node = part.control;
    if (!node) continue;
    node.hidden = !entry;  // the bench lists what the pair shows
    if (node.hidden) continue;
    node.setAttribute('aria-label', entry.name);
    if (part.kind !== 'Lamp') node.tabIndex = entry.tabIndex >= 0 ? 0 : -1;
    if (part.kind === 'Switch') {
      node.setAttribute('aria-valuenow', entry.tag);
      node.setAttribute('aria-valuemax', entry.lastPosition);
      node.setAttribute('aria-valuetext', entry.valueText);
    }
  }
  // The layer before the display holds what the reading order puts before it, the one after
  // it the rest; each keeps that order, and Tab follows it (the bench's focus order lists the
  // keys and switches in the same order).
  let afterDisplay = false;
  for (const element of listed.keys()) {
    if (element === display.id) afterDisplay = true;
    else if (parts.get(element)?.control) order[afterDisplay ? 1 : 0].push(parts.get(element).control);
  }
  order.forEach((nodes, i) => {
    const layer = layers[i];
    nodes.forEach((node, at) => {
      if (layer.children[at] !== node) layer.insertBefore(node, layer.children[at] ?? null);
    });
  });
  // Moving a node takes the focus from it: it stays where it was.
  if (focused !== document.activeElement && focused?.isConnected && !focused.hidden) {
    focused.focus({ preventScroll: true });
  }
}

// What changed since the last announcement, said once and politely (the display itself is
// not a live region, so nothing is said twice).
let saying = 0;  // the timer of a caption still to be said
function announce() {
  const now = { caption, text };
  if (heard) {
    const news = api.changeAnnouncement(heard.caption, heard.text, now.caption, now.text);
    const say = () => {
      const line = document.createElement('span');
      line.textContent = news;
      said.replaceChildren(line);
    };
    // A new caption comes with a turned switch, whose new position the reader says itself:
    // said a moment later, the caption follows it, as on the desktop, rather than racing it.
    if (news) clearTimeout(saying);
    if (news && now.caption !== heard.caption) saying = setTimeout(say, 150);
    else if (news) say();
  }
  heard = now;
}

export const partNamed = name => parts.get(name);
export const partOfControl = node => node?.classList?.contains('control') ? parts.get(node.id.slice(4)) : null;
