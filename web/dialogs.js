// The dialogs over the panel: the warning box and the About window. While one is open the bench
// takes no input; when it closes, the focus goes back to the control that opened it.

import { api } from './bench.js';
import { block, bytes, iconUrl, pageRead } from './carried.js';
import { freePointer } from './stage.js';

export const warningBox = document.getElementById('warning');
export const aboutBox = document.getElementById('about');
export let modal = null;  // the open dialog, until the bench has caught up with its closing
let focusBefore = null;   // what had the focus when it opened
let aboutBuilt = false;

export function openModal(dialog) {
  freePointer();
  modal = dialog;
  if (document.activeElement !== document.body) focusBefore = document.activeElement;
  dialog.showModal();
}

// The dialog that has closed since the last call, if any, with the focus given back.
export function takeClosed() {
  if (!modal || modal.open) return null;
  const closed = modal;
  modal = null;
  if (focusBefore?.isConnected && !focusBefore.hidden) focusBefore.focus({ preventScroll: true });
  focusBefore = null;
  return closed;
}

// Orca 43 in Chromium reads an alert dialog three times over and says nothing of a dialog whose
// button has the focus as it opens. So the box opens with the focus on itself, which is said as
// its title and text, and its button takes the focus a moment later and is said after them.
export function openWarning(text) {
  document.getElementById('warning-text').textContent = text;
  openModal(warningBox);
  warningBox.focus();
  const ok = warningBox.querySelector('.ok');
  setTimeout(() => { if (warningBox.open) ok.focus(); }, 300);
}

// The browser gives the focus back to the key as a dialog closes, but Orca does not say it
// then: it is given once more a moment later, and said.
for (const dialog of document.querySelectorAll('dialog')) {
  dialog.addEventListener('close', () => {
    const back = document.activeElement;
    if (!back || back === document.body) return;
    back.blur();
    setTimeout(() => {
      if (document.activeElement === document.body && back.isConnected && !back.hidden) {
        back.focus({ preventScroll: true });
      }
    }, 100);
  });
}

// Enter closes the box as its OK button does, also when the mouse press that opened it has
// taken the focus away from that button.
addEventListener('keydown', e => {
  if (warningBox.open && e.key === 'Enter') {
    e.preventDefault();
    warningBox.close('ok');
  }
}, true);

// Its texts come after the script: opened before the page has been read, the window fills in
// as soon as it has.
export function openAbout() {
  openModal(aboutBox);
  if (document.readyState === 'loading') pageRead.then(() => { if (aboutBox.open) fillAbout(); });
  else fillAbout();
}

function fillAbout() {
  if (!aboutBuilt) {
    buildAbout();
    aboutBuilt = true;
  }
  // The list takes the focus, as in the About window, and shows its top.
  const memo = document.getElementById('memParticipants');
  memo.focus({ preventScroll: true });
  memo.setSelectionRange(0, 0);
  memo.scrollTop = 0;
}

function buildAbout() {
  const client = document.getElementById('about-client');
  const nodes = [];
  let right = 0, bottom = 0;  // the window's client area: what its elements cover
  for (const { element, kind, left, top, width, height, font, pixelSize, bold, text } of api.aboutLayout()) {
    right = Math.max(right, left + width);
    bottom = Math.max(bottom, top + height);
    const node = document.createElement(kind === 'Memo' ? 'textarea' : kind === 'Image' ? 'img' : 'div');
    node.id = element;
    node.className = kind;
    Object.assign(node.style, {
      left: left + 'px', top: top + 'px', width: width + 'px', height: height + 'px',
      fontFamily: `"Trevalon ${font}"`, fontSize: pixelSize + 'px', fontWeight: bold ? 700 : 400,
    });
    if (kind === 'Label') node.textContent = text;
    if (kind === 'Image') {
      node.alt = '';
      node.dataset.icon = '';
      node.src = iconUrl();
    }
    if (kind === 'Memo') {
      // Read-only to the reader but not to the browser: Orca reads no line under the arrows
      // in a readonly text area of Chromium. Nothing typed changes it.
      const credits = new TextDecoder().decode(bytes(block('credits').textContent)).replace(/\n$/, '');
      node.setAttribute('aria-readonly', 'true');
      node.addEventListener('beforeinput', e => e.preventDefault());
      node.addEventListener('input', () => { node.value = credits; });
      node.value = credits;
      // The list is named by its own first line ("Участники проекта :").
      node.setAttribute('aria-label', node.value.split('\n')[0].replace(/\s*:\s*$/, ''));
    }
    nodes.push(node);
  }
  // Read from top to bottom: in the order of the lines, which keeps the stacking of the
  // elements that overlap (each lies lower than what it covers).
  nodes.sort((a, b) => parseFloat(a.style.top) - parseFloat(b.style.top));
  client.append(...nodes);
  Object.assign(client.style, { width: right + 'px', height: bottom + 'px' });
  aboutBox.setAttribute('aria-describedby',
                        nodes.filter(n => n.className === 'Label').map(n => n.id).join(' '));
}

// A plain button rather than a form's: a form would be read out as one («форма»).
warningBox.querySelector('.ok').addEventListener('click', () => warningBox.close('ok'));
for (const button of document.querySelectorAll('dialog .close')) {
  button.addEventListener('click', () => button.closest('dialog').close());
}
