'use strict';
// The front end of the bench page. The bench logic is the program's own C++, compiled to
// WebAssembly (unWebBench.cpp): this script only finds the element under the pointer, hands
// presses and releases to that logic, and shows what the logic then asked of the panel, event by
// event, in the order the window would have shown it.

(() => {
  const stage = document.getElementById('stage');
  const bench = document.getElementById('bench');
  const root = document.documentElement;
  const FIELD = '\x1f', RECORD = '\x1e';
  // The panel's size as the program has it, which the page builder wrote into the style.
  const WIDTH = bench.offsetWidth, HEIGHT = bench.offsetHeight;
  const LONG_PRESS_MS = 500;

  const records = text => text.split(RECORD).slice(0, -1).map(r => r.split(FIELD).slice(0, -1));

  function bytes(base64) {
    const text = atob(base64);
    const out = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) out[i] = text.charCodeAt(i);
    return out;
  }

  // What the page carries is in blocks of text after this script, apart from what the first panel
  // needs, which comes before it. A block is whole once the browser has read past it: only after
  // the whole page has been read may the script take anything from the rest.
  const block = id => document.getElementById(id);
  const whole = node => node && (node.nextSibling !== null || document.readyState !== 'loading');
  const pageRead = new Promise(done => {
    if (document.readyState !== 'loading') done();
    else addEventListener('DOMContentLoaded', done, { once: true });
  });

  // The bytes of a gzipped block, unpacked by the browser.
  function unpack(node) {
    const packed = new Blob([bytes(node.textContent)]).stream();
    return new Response(packed.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
  }

  // The built-in faces, each added when first needed: the display's at once, the others once the
  // page has been read. A face's block names its family and weight.
  const faces = new Map();
  function addFace(node) {
    if (!faces.has(node.id)) {
      faces.set(node.id, unpack(node).then(buffer => {
        const face = new FontFace(node.dataset.family, buffer, { weight: node.dataset.weight });
        document.fonts.add(face);
        return face.load();
      }));
    }
    return faces.get(node.id);
  }
  function faceOf(node) {
    const style = getComputedStyle(node);
    const family = style.fontFamily.split(',')[0].replaceAll('"', '').trim();
    return [...document.querySelectorAll('script[data-family]')]
      .find(b => b.dataset.family === family && b.dataset.weight === style.fontWeight);
  }

  function fail(error) {
    root.dataset.state = 'failed';
    stage.textContent = 'Стенд не запустился в этом браузере: ' + error;
    console.error(error);
  }

  // Pictures, as data URLs made once, so that an element showing a picture again gets the very
  // same URL and the browser draws it from the image it already has. Undefined for a picture the
  // page does not have, or whose block the browser has not read yet.
  let pictureSet = 'x1';
  const urls = { x1: new Map(), x2: new Map() };
  function pictureUrl(name, set = pictureSet) {
    let url = urls[set].get(name);
    const node = url === undefined && block(`picture-${set}-${name}`);
    if (whole(node)) {
      url = 'data:image/png;base64,' + node.textContent;
      urls[set].set(name, url);
    }
    return url;
  }

  // ----- the panel -----

  const parts = new Map();  // name -> { name, kind, node }
  let display = null;

  function buildPanel(api) {
    for (const [name, kind, left, top, width, height] of records(api.layout())) {
      const node = document.createElement(kind === 'Display' ? 'div' : 'img');
      node.id = name;
      Object.assign(node.style, { left: left + 'px', top: top + 'px', width: width + 'px',
                                  height: height + 'px' });
      if (kind === 'Display') {
        display = node;
      } else {
        node.alt = '';
        node.draggable = false;
        node.hidden = true;  // created hidden with state 0, as the window creates its elements
        node.dataset.tag = 0;
      }
      bench.append(node);
      parts.set(name, { name, kind, node });
    }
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

  // Shows the events up to the first warning box, opens the box and keeps the rest until it is
  // closed: the desktop's box stops the logic there until the student has read it, and the page
  // must show the same panel behind its box.
  let heldBack = [];
  const afterBox = [];

  function show(events) {
    heldBack.push(...events);
    while (heldBack.length && !warning.open) {
      const [kind, name, value, picture] = heldBack.shift();
      const part = parts.get(name);
      switch (kind) {
        case 'repaint': draw(part.node, value, picture); break;
        case 'show': draw(part.node, value, picture); part.node.hidden = false; break;
        case 'hide': part.node.hidden = true; break;
        case 'move': part.node.style.top = value + 'px'; break;
        case 'caption': document.title = name; break;
        case 'display': display.textContent = name.replaceAll('\r\n', '\n'); break;
        case 'warning': openWarning(name); break;
        case 'help': openManual(); break;
        case 'about': openAbout(); break;
      }
    }
  }

  // ----- the mouse, as the window receives it -----
  //
  // The element pressed first takes every press and release until all buttons are up (the
  // window's mouse grab; pointer capture keeps the events coming when the pointer leaves the
  // panel). A warning box takes the mouse away: the releases still to come are lost, and until
  // all buttons are up a press goes to whatever is under the pointer. A key whose press brought
  // a box comes up when the box closes, and any key still down once the last button is up comes
  // up without acting.

  let api = null;
  let held = 0;       // bits of PointerEvent.buttons the page has seen go down
  let grab = null;    // the part that takes every button until all are up
  let modal = null;   // the open dialog: the bench takes no input meanwhile
  let captured = null;

  const BUTTONS = [[1, 0], [2, 1], [4, 2], [8, 2], [16, 2]];  // bit -> 0 left, 1 right, 2 other

  function partAt(x, y) {
    const hit = document.elementFromPoint(x, y);
    return hit && hit.parentElement === bench ? parts.get(hit.id) : null;
  }

  // Runs one call into the bench and shows what it did; true when it opened a warning box.
  function run(call) {
    call();
    show(records(api.takeEvents()));
    return warning.open;
  }

  function press(bit, x, y) {
    if (held === 0) grab = partAt(x, y);
    held |= bit;
    const part = grab ?? partAt(x, y);
    if (modal || !part) return;
    const button = BUTTONS.find(([b]) => b === bit)[1];
    if (part.kind === 'Key') {
      if (run(() => api.pressKey(part.name))) {
        grab = null;
        afterBox.push(() => run(() => api.releaseKey(part.name)));
      }
    } else if (part.kind === 'Switch') {
      if (run(() => api.pressSwitch(part.name, button))) grab = null;
    }
  }

  function release(bit) {
    held &= ~bit;
    const part = grab;
    if (held === 0) grab = null;
    if (modal) return;
    if (part && part.kind === 'Key' && run(() => api.releaseKey(part.name))) grab = null;
    // Not behind the About window, which keeps the main window from taking input.
    if (held === 0 && !warning.open && !about.open) run(() => api.releaseStrayKeys());
  }

  function onMouse(e) {
    if (e.pointerType === 'touch' || !api) return;
    settle();
    const onPanel = stage.contains(e.target);
    if (e.type === 'pointerdown' && onPanel) {
      e.preventDefault();  // no text selection, drag or focus change
      if (held === 0 && !modal) {
        captured = e.pointerId;
        bench.setPointerCapture(e.pointerId);
      }
    }
    const now = e.buttons & 31;
    for (const [bit] of BUTTONS) {
      if ((held & bit) && !(now & bit)) release(bit);
      else if (!(held & bit) && (now & bit)) press(bit, e.clientX, e.clientY);
    }
  }

  function freePointer() {
    if (captured !== null && bench.hasPointerCapture(captured)) bench.releasePointerCapture(captured);
    captured = null;
  }

  // ----- touch: a tap is a left click; a long press on a switch turns it back -----

  let touch = null;  // { id, part, timer }

  function onTouch(e) {
    if (e.pointerType !== 'touch' || !api) return;
    settle();
    if (e.type === 'pointerdown') {
      if (!e.isPrimary || !stage.contains(e.target)) return;
      e.preventDefault();
      const part = partAt(e.clientX, e.clientY);
      const current = touch = { id: e.pointerId, part, timer: 0 };
      if (part && part.kind === 'Switch' && !modal) {
        current.timer = setTimeout(() => {
          current.timer = 0;
          run(() => api.pressSwitch(part.name, 1));
        }, LONG_PRESS_MS);
      } else {
        press(1, e.clientX, e.clientY);
      }
      return;
    }
    if (!touch || e.pointerId !== touch.id) return;
    const { part, timer } = touch;
    touch = null;
    if (part && part.kind === 'Switch' && !modal) {
      clearTimeout(timer);
      if (timer && e.type === 'pointerup') run(() => api.pressSwitch(part.name, 0));
    } else {
      release(1);
    }
  }

  // ----- the warning box -----

  const warning = document.getElementById('warning');

  function openWarning(text) {
    document.getElementById('warning-text').textContent = text;
    openModal(warning);
  }

  // Enter closes the box as its OK button does, also when the mouse press that opened it has
  // taken the focus away from that button.
  addEventListener('keydown', e => {
    if (warning.open && e.key === 'Enter') {
      e.preventDefault();
      warning.close('ok');
    }
  }, true);

  function openModal(dialog) {
    freePointer();
    modal = dialog;
    dialog.showModal();
  }

  // A dialog's close event comes a task after it has closed, when input may already have come:
  // the bench catches up with a closed dialog as soon as it closes (the observer runs before the
  // next task), and again before it takes any input.
  function settle() {
    if (!modal || modal.open) return;
    const closed = modal;
    modal = null;
    if (closed !== warning) return;
    show([]);  // what the logic did after the box
    while (!warning.open && afterBox.length) afterBox.shift()();
    if (!warning.open && held === 0) run(() => api.releaseStrayKeys());
  }

  // ----- About -----

  const about = document.getElementById('about');
  let aboutBuilt = false;

  // Its texts come after the script: opened before the page has been read, the window fills in
  // as soon as it has.
  function openAbout() {
    openModal(about);
    if (document.readyState === 'loading') pageRead.then(() => { if (about.open) fillAbout(); });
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
    let right = 0, bottom = 0;  // the window's client area: what its elements cover
    for (const [name, kind, left, top, width, height, font, size, bold, text] of
         records(api.aboutLayout())) {
      right = Math.max(right, Number(left) + Number(width));
      bottom = Math.max(bottom, Number(top) + Number(height));
      const node = document.createElement(kind === 'Memo' ? 'textarea' : kind === 'Image' ? 'img' : 'div');
      node.id = name;
      node.className = kind;
      Object.assign(node.style, {
        left: left + 'px', top: top + 'px', width: width + 'px', height: height + 'px',
        fontFamily: `"Trevalon ${font}"`, fontSize: size + 'px', fontWeight: bold === '1' ? 700 : 400,
      });
      if (kind === 'Label') node.textContent = text;
      if (kind === 'Image') {
        node.alt = '';
        node.dataset.icon = '';
        node.src = iconUrl();
      }
      if (kind === 'Memo') {
        node.readOnly = true;
        node.value = new TextDecoder().decode(bytes(block('credits').textContent)).replace(/\n$/, '');
      }
      client.append(node);
    }
    Object.assign(client.style, { width: right + 'px', height: bottom + 'px' });
  }

  const iconUrl = () => pictureSet === 'x2' && whole(block('icon-x2'))
    ? 'data:image/png;base64,' + block('icon-x2').textContent
    : document.querySelector('link[rel="icon"]').href;

  // ----- the manual -----

  const manual = document.getElementById('manual');
  const frame = document.getElementById('manual-page');
  let manualBuilt = false, currentPage = '';

  // The manual's files, unpacked when it first opens: name -> { type, text or base64 }.
  let manualFiles = null;
  async function unpackManual() {
    await pageRead;
    if (block('manual-files')) manualFiles = JSON.parse(new TextDecoder().decode(await unpack(block('manual-files'))));
  }
  const NO_MANUAL = 'Справка не найдена: эта страница собрана без неё.';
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

  // The manual is modal at once; its first page follows as soon as it is unpacked.
  function openManual() {
    // A page built without the manual says so, as the program does when its manual is missing.
    if (!block('manual-files') && document.readyState !== 'loading') {
      openWarning(NO_MANUAL);
      return;
    }
    openModal(manual);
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
        scrollTo(hash);
      };
      frame.srcdoc = '<!DOCTYPE html>' + doc.documentElement.outerHTML;
      document.getElementById('manual-title').textContent = doc.title || 'Справка';
    } else {
      scrollTo(hash);
    }
    for (const link of document.querySelectorAll('#manual-contents a')) {
      link.classList.toggle('current', link.dataset.page === path);
    }
  }

  function scrollTo(hash) {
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
    else if (to && to.path === currentPage) scrollTo(to.hash);
    else if (!to) window.open(link.href, '_blank', 'noopener');
  }

  const closing = new MutationObserver(settle);
  for (const dialog of document.querySelectorAll('dialog')) {
    closing.observe(dialog, { attributes: true, attributeFilter: ['open'] });
  }
  for (const button of document.querySelectorAll('dialog .close')) {
    button.addEventListener('click', () => button.closest('dialog').close());
  }

  // ----- size and sharpness -----

  // The whole panel fits the window, scaled down without distortion where the window is
  // smaller, and shows the pictures drawn for its effective scale.
  function fit() {
    const scale = Math.min(1, root.clientWidth / WIDTH, root.clientHeight / HEIGHT);
    bench.style.transform = scale < 1 ? `scale(${scale})` : '';
    const width = WIDTH * scale, height = HEIGHT * scale;
    // Whole pixels at full size, so that the 1x pictures land on the screen's pixels.
    Object.assign(stage.style, {
      width: width + 'px', height: height + 'px',
      left: Math.max(0, Math.floor((root.clientWidth - width) / 2)) + 'px',
      top: Math.max(0, Math.floor((root.clientHeight - height) / 2)) + 'px',
    });
    const set = scale * devicePixelRatio > 1 ? 'x2' : 'x1';
    if (set === pictureSet) return;
    pictureSet = set;
    bench.dataset.pictures = set;
    for (const { node, kind } of parts.values()) {
      if (kind !== 'Display' && node.dataset.picture) draw(node, node.dataset.tag, node.dataset.picture);
    }
    for (const icon of document.querySelectorAll('[data-icon]')) icon.src = iconUrl();
  }

  let ratioQuery = null;
  function watchRatio() {
    ratioQuery?.removeEventListener('change', onRatio);
    ratioQuery = matchMedia(`(resolution: ${devicePixelRatio}dppx)`);
    ratioQuery.addEventListener('change', onRatio);
  }
  function onRatio() {
    fit();
    watchRatio();
  }

  // ----- start -----

  async function start() {
    const module = await createTrevalonBench({ wasmBinary: bytes(block('wasm').textContent) });
    api = {
      layout: () => module.UTF8ToString(module._trv_layout()),
      aboutLayout: () => module.UTF8ToString(module._trv_about_layout()),
      start: module.cwrap('trv_start', null, []),
      pressKey: module.cwrap('trv_press_key', null, ['string']),
      releaseKey: module.cwrap('trv_release_key', null, ['string']),
      pressSwitch: module.cwrap('trv_press_switch', null, ['string', 'number']),
      releaseStrayKeys: module.cwrap('trv_release_stray_keys', null, []),
      takeEvents: () => module.UTF8ToString(module._trv_take_events()),
    };
    buildPanel(api);
    fit();
    watchRatio();
    addEventListener('resize', fit);
    api.start();
    show(records(api.takeEvents()));

    for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel']) {
      addEventListener(type, onMouse, true);
      addEventListener(type, onTouch, true);
    }
    // No context menu, long-press callout or drag over the panel: every button is the bench's.
    for (const type of ['contextmenu', 'dragstart', 'selectstart', 'auxclick']) {
      stage.addEventListener(type, e => e.preventDefault());
    }

    // Complete: every picture shown is decoded and the display's font is loaded.
    await Promise.all([...bench.querySelectorAll('img:not([hidden])')].map(img => img.decode())
      .concat(addFace(faceOf(display))));
    root.dataset.state = 'ready';
    performance.mark('trevalon-ready');
    // Then, once the page is read, the About window's faces, and the other pictures of this
    // scale decoded, so that the first click on a key shows at once.
    await pageRead;
    for (const node of document.querySelectorAll('script[data-family]')) addFace(node);
    for (const node of document.querySelectorAll(`script[id^="picture-${pictureSet}-"]`)) {
      const img = new Image();
      img.src = pictureUrl(node.id.slice(`picture-${pictureSet}-`.length));
    }
  }

  start().catch(fail);
})();
