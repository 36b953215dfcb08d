// Input: the mouse, touch and the keyboard, all handed to the same press and release of the
// bench logic.
//
// The mouse, as the window receives it: the element pressed first takes every press and release
// until all buttons are up (the window's mouse grab; pointer capture keeps the events coming
// when the pointer leaves the panel). A warning box takes the mouse away: the releases still to
// come are lost, and until all buttons are up a press goes to whatever is under the pointer. A
// key whose press brought a box comes up when the box closes, and any key still down once the
// last button is up comes up without acting.
//
// The keyboard works the focused control as the mouse would, by the bench's keyboard rules
// (trv_keyboard): the page hands over its key codes and does what the rules answer. A keyboard
// action ends, as a click does, with every button up.

import { api } from './bench.js';
import { aboutBox, focusReturning, modal, takeClosed, warningBox } from './dialogs.js';
import { partNamed, partOfControl, parts, show } from './panel.js';
import { HEIGHT, WIDTH, bench, capturePointer, stage } from './stage.js';

const LONG_PRESS_MS = 500;
const BUTTONS = [1, 2, 4, 8, 16];  // the bits of PointerEvent.buttons, which the bench takes as they are
let held = 0;         // bits of PointerEvent.buttons the page has seen go down
let grab = null;      // the part that takes every button until all are up
let keyHeld = null;   // the key the keyboard holds down
let keyHolding = '';  // and the keyboard's key that holds it, as KeyboardEvent.key names it
const afterBox = [];
let viaKeyboard = false;  // whether the action now handled came from the keyboard, for the journal

function partAt(x, y) {
  const hit = document.elementFromPoint(x, y);
  return hit && hit.parentElement === bench ? partNamed(hit.id) : null;
}

// Runs one call into the bench and shows what it did; true when it opened a warning box.
function run(call) {
  call();
  show(api.takeEvents());
  return warningBox.open;
}

// Once every button and key is up: as the window does after the last mouse button.
function allUp() {
  // Not behind the About window, which keeps the main window from taking input.
  if (held === 0 && !keyHeld && !warningBox.open && !aboutBox.open) {
    run(() => api.releaseStrayKeys());
  }
}

// A press of a key that brings a box is followed by its release once the box is closed.
function pressKey(part) {
  if (!run(() => api.pressKey(part.name, viaKeyboard))) return true;
  afterBox.push(() => run(() => api.releaseKey(part.name, viaKeyboard)));
  return false;
}

function press(bit, part) {
  if (held === 0) grab = part;
  held |= bit;
  part = grab ?? part;
  if (modal || !part) return;
  if (part.kind === 'Key') {
    if (!pressKey(part)) grab = null;
  } else if (part.kind === 'Switch') {
    if (run(() => api.pressSwitch(part.name, bit, viaKeyboard))) grab = null;
  }
}

function release(bit) {
  held &= ~bit;
  const part = grab;
  if (held === 0) grab = null;
  if (modal) return;
  if (part && part.kind === 'Key' && run(() => api.releaseKey(part.name, viaKeyboard))) grab = null;
  allUp();
}

// Buttons that went down on the bar, the report or one of its dialogs are theirs, not the
// bench's, until they are all up again.
let elsewhere = false;

function onMouse(e) {
  if (e.pointerType === 'touch' || !api) return;
  viaKeyboard = false;
  if (e.type === 'pointerdown' && held === 0 && !modal && e.target.closest?.('#bar, #report')) elsewhere = true;
  if (elsewhere) {
    elsewhere = (e.buttons & 31) !== 0;
    return;
  }
  settle();
  const onPanel = stage.contains(e.target);
  if (e.type === 'pointerdown' && onPanel) {
    e.preventDefault();  // no text selection, drag or focus change
    if (held === 0 && !modal) capturePointer(e.pointerId);
  }
  const now = e.buttons & 31;
  for (const bit of BUTTONS) {
    if ((held & bit) && !(now & bit)) release(bit);
    else if (!(held & bit) && (now & bit)) press(bit, partAt(e.clientX, e.clientY));
  }
}

// ----- touch: a tap is a left click; a long press on a switch turns it back -----

let touch = null;  // { id, part, timer }

// Where the panel is drawn smaller than its own size, a tap on the free plate around a key or
// switch, up to half-way to the nearest other element of the same board, counts as a tap on it.
function reachAt(x, y) {
  const hit = partAt(x, y);
  const box = bench.getBoundingClientRect();
  const scale = box.width / WIDTH * (visualViewport?.scale ?? 1);
  if (!hit || hit.kind !== 'Board' || hit.name === 'B0' || scale >= 1) return hit;
  const px = (x - box.left) / (box.width / WIDTH), py = (y - box.top) / (box.height / HEIGHT);
  const rect = node => {
    const [l, t, w, h] = ['left', 'top', 'width', 'height'].map(k => parseFloat(node.style[k]));
    return { l, t, r: l + w, b: t + h };
  };
  const plate = rect(hit.node);
  let nearest = null, distance = Infinity;
  for (const part of parts.values()) {
    if (part.kind === 'Board' || part.node.hidden) continue;
    const r = rect(part.node);
    if (r.l < plate.l || r.t < plate.t || r.r > plate.r || r.b > plate.b) continue;
    const d = Math.hypot(Math.max(r.l - px, 0, px - r.r), Math.max(r.t - py, 0, py - r.b));
    if (d < distance) [nearest, distance] = [part, d];
  }
  return nearest && (nearest.kind === 'Key' || nearest.kind === 'Switch') ? nearest : hit;
}

function onTouch(e) {
  if (e.pointerType !== 'touch' || !api) return;
  viaKeyboard = false;
  settle();
  if (e.type === 'pointerdown') {
    if (!e.isPrimary || !stage.contains(e.target)) return;
    e.preventDefault();
    const part = reachAt(e.clientX, e.clientY);
    const current = touch = { id: e.pointerId, part, timer: 0 };
    if (part && part.kind === 'Switch' && !modal) {
      current.timer = setTimeout(() => {
        current.timer = 0;
        run(() => api.pressSwitch(part.name, 2, viaKeyboard));
      }, LONG_PRESS_MS);
    } else {
      press(1, part);
    }
    return;
  }
  if (!touch || e.pointerId !== touch.id) return;
  const { part, timer } = touch;
  touch = null;
  if (part && part.kind === 'Switch' && !modal) {
    clearTimeout(timer);
    if (timer && e.type === 'pointerup') run(() => api.pressSwitch(part.name, 1, viaKeyboard));
  } else {
    release(1);
  }
}

// ----- the keyboard -----

// A press and release at once, as Enter and F1 give them.
function clickKey(part) {
  if (pressKey(part)) run(() => api.releaseKey(part.name, viaKeyboard));
  allUp();
}

function onKeyDown(e) {
  if (!api || e.altKey || e.ctrlKey || e.metaKey) return;
  viaKeyboard = true;
  settle();
  const target = (e.target === document.body && focusReturning()) || e.target;
  const { action, element, buttonBit } = api.keyboard(partOfControl(target)?.name ?? '', e.key, true, e.repeat);
  if (action === 'pass') return;
  e.preventDefault();  // no click of the button, nor the browser's own help, besides
  if (modal || held !== 0 || keyHeld) return;
  const part = partNamed(element);
  switch (action) {
    case 'press':
      if (pressKey(part)) [keyHeld, keyHolding] = [part, e.key];
      break;
    case 'click':
      clickKey(part);
      break;
    case 'turn':
      run(() => api.pressSwitch(part.name, buttonBit, viaKeyboard));
      allUp();
      break;
  }
}

function onKeyUp(e) {
  if (!api) return;
  viaKeyboard = true;
  const { action } = api.keyboard(partOfControl(e.target)?.name ?? '', e.key, false, e.repeat);
  if (action !== 'release' && !(keyHeld && e.key === keyHolding)) return;
  e.preventDefault();
  letGo(action === 'release');
}

// The key that held a key down comes up: that key is released, and on a key every button is
// up, as after a mouse click. A page that loses the focus gets no key up, and lets go as well.
function letGo(onKey) {
  settle();
  if (modal) return;
  const down = keyHeld;
  keyHeld = null;
  if (down) run(() => api.releaseKey(down.name, viaKeyboard));
  if (down || onKey) allUp();
}

// A screen reader's "activate" on a key clicks the button itself: a press and release. The
// mouse and the keyboard never click it (the layer lets the pointer through, and the keys
// above cancel the button's own click).
function onActivate(e) {
  const part = partOfControl(e.target);
  if (!api || part?.kind !== 'Key') return;
  viaKeyboard = true;
  settle();
  if (!modal && held === 0 && !keyHeld) clickKey(part);
}

// A dialog's close event comes a task after it has closed, when input may already have come:
// the bench catches up with a closed dialog as soon as it closes (the observer runs before the
// next task), and again before it takes any input.
function settle() {
  if (takeClosed() !== warningBox) return;
  show([]);  // what the logic did after the box
  while (!warningBox.open && afterBox.length) afterBox.shift()();
  if (!warningBox.open && held === 0 && !keyHeld) run(() => api.releaseStrayKeys());
}

const closing = new MutationObserver(() => settle());
for (const dialog of document.querySelectorAll('dialog')) {
  closing.observe(dialog, { attributes: true, attributeFilter: ['open'] });
}

export function listen() {
  for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel']) {
    addEventListener(type, onMouse, true);
    addEventListener(type, onTouch, true);
  }
  addEventListener('keydown', onKeyDown);
  addEventListener('keyup', onKeyUp);
  addEventListener('blur', () => { if (api && keyHeld) letGo(false); });
  stage.addEventListener('click', onActivate);
  // No context menu, long-press callout or drag over the panel: every button is the bench's.
  for (const type of ['contextmenu', 'dragstart', 'selectstart', 'auxclick']) {
    stage.addEventListener(type, e => e.preventDefault());
  }
}
