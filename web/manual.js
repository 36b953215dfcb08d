// The manual, inside the page: its contents list and its pages, with every link and picture
// taken from the manual this file carries. It opens over the whole window; Escape closes it.

import { block, bytes, pageRead, unpack } from './carried.js';
import { openModal, openWarning } from './dialogs.js';

const manual = document.getElementById('manual');
const frame = document.getElementById('manual-page');
let manualBuilt = false, currentPage = '';

// The manual's files, unpacked when it first opens: name -> { type, text or base64 }. A page
// built without the manual has no block of them, and they stay null.
let manualFiles = null;
async function unpackManual() {
  await pageRead;
  if (block('manual-files')) manualFiles = JSON.parse(new TextDecoder().decode(await unpack(block('manual-files'))));
}
const manualFile = path => manualFiles[path];
const manualText = file => file.text ?? new TextDecoder().decode(bytes(file.base64));
const manualUrl = file => file.base64 !== undefined
  ? `data:${file.type};base64,${file.base64}`
  : `data:${file.type};charset=utf-8,${encodeURIComponent(file.text)}`;

// A path of the manual's folder from a link on one of its pages, with any #fragment apart.
function resolve(href, from) {
  const url = new URL(href, 'https://manual.invalid/' + from);
  if (url.origin !== 'https://manual.invalid') return null;
  return { path: decodeURIComponent(url.pathname.slice(1)), hash: decodeURIComponent(url.hash.slice(1)) };
}

const NO_MANUAL = 'Справка не найдена: эта страница собрана без неё.';

// The manual is modal at once; its first page follows as soon as it is unpacked.
export function openManual() {
  // A page built without the manual says so, as the program does when its manual is missing.
  if (!block('manual-files') && document.readyState !== 'loading') {
    openWarning(NO_MANUAL);
    return;
  }
  openModal(manual);
  // The focus on the dialog itself, which Orca reads as its title: given to its first button
  // as it opens, the dialog is not said at all.
  manual.focus();
  (async () => {
    if (!manualFiles) await unpackManual();
    if (!manualFiles) {
      manual.close();
      openWarning(NO_MANUAL);
      return;
    }
    if (!manualBuilt) {
      buildContents();
      manualBuilt = true;
    }
    showPage('index.html', '');
  })().catch(error => console.error(error));
}

// The contents list of the CHM: nested lists of objects naming a title and a page.
function buildContents() {
  const toc = new DOMParser().parseFromString(manualText(manualFile('toc.hhc')), 'text/html');
  const list = ul => {
    const out = document.createElement('ul');
    for (const li of ul.children) {
      if (li.tagName !== 'LI') continue;
      const params = new Map([...li.querySelectorAll(':scope > object > param')]
        .map(p => [p.getAttribute('name').toLowerCase(), p.getAttribute('value')]));
      const item = document.createElement('li');
      const link = document.createElement('a');
      link.textContent = params.get('name') ?? '';
      link.href = '#';
      link.dataset.page = params.get('local') ?? '';
      item.append(link);
      const sub = li.querySelector(':scope > ul');
      if (sub) item.append(list(sub));
      out.append(item);
    }
    return out;
  };
  const top = toc.querySelector('body > ul');
  const nav = document.getElementById('manual-contents');
  if (top) nav.append(list(top));
  nav.addEventListener('click', e => {
    const link = e.target.closest('a[data-page]');
    if (!link) return;
    e.preventDefault();
    const to = resolve(link.dataset.page, '');
    if (to) showPage(to.path, to.hash);
  });
}

function showPage(path, hash) {
  const file = manualFile(path);
  if (!file) return;
  if (path !== currentPage) {
    const doc = new DOMParser().parseFromString(manualText(file), 'text/html');
    // Everything a page refers to comes from the manual carried in this file.
    for (const link of doc.querySelectorAll('link[rel~="stylesheet"][href]')) {
      const to = resolve(link.getAttribute('href'), path);
      const sheet = to && manualFile(to.path);
      const style = doc.createElement('style');
      style.textContent = sheet ? manualText(sheet) : '';
      link.replaceWith(style);
    }
    for (const node of doc.querySelectorAll('[src]')) {
      const to = resolve(node.getAttribute('src'), path);
      const found = to && manualFile(to.path);
      if (found) node.setAttribute('src', manualUrl(found));
      else node.removeAttribute('src');
    }
    currentPage = path;
    frame.onload = () => {
      frame.contentDocument.addEventListener('click', followLink);
      // Escape closes the manual also while the focus is inside its page.
      frame.contentDocument.addEventListener('keydown', e => {
        if (e.key === 'Escape') manual.close();
      });
      showAnchor(hash);
    };
    frame.srcdoc = '<!DOCTYPE html>' + doc.documentElement.outerHTML;
    document.getElementById('manual-title').textContent = doc.title || 'Справка';
  } else {
    showAnchor(hash);
  }
  for (const link of document.querySelectorAll('#manual-contents a')) {
    link.classList.toggle('current', link.dataset.page === path);
  }
}

function showAnchor(hash) {
  const doc = frame.contentDocument;
  if (!doc) return;
  const target = hash && (doc.getElementById(hash) || doc.getElementsByName(hash)[0]);
  if (target) target.scrollIntoView();
  else doc.scrollingElement?.scrollTo(0, 0);
}

function followLink(e) {
  const link = e.target.closest('a[href]');
  if (!link) return;
  e.preventDefault();
  const to = resolve(link.getAttribute('href'), currentPage);
  if (to && manualFile(to.path)) showPage(to.path, to.hash);
  else if (to && to.path === currentPage) showAnchor(to.hash);
  else if (!to) window.open(link.href, '_blank', 'noopener');
}

// Prints the page shown, with its own print style: a report form comes out alone on A4.
document.getElementById('manual-print').addEventListener('click', () => {
  if (frame.contentWindow && currentPage) frame.contentWindow.print();
});
