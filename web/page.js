// The front end of the bench page. The bench logic is the program's own C++, compiled to
// WebAssembly (unWebBench.cpp): the script only finds the element under the pointer or the
// focus, hands presses and releases to that logic, and shows what the logic then asked of the
// panel, event by event, in the order the window would have shown it. MakePage.py joins its
// modules into one script: the panel (panel.js), input (input.js), the dialogs (dialogs.js), the
// manual (manual.js), and this one, which loads what the page carries and starts the bench; it
// wraps them in one function, so they share its scope and nothing else.

  const stage = document.getElementById('stage');
  const bench = document.getElementById('bench');
  const root = document.documentElement;
  const FIELD = '\x1f', RECORD = '\x1e';
  // The panel's size as the program has it, which the page builder wrote into the style.
  const WIDTH = bench.offsetWidth, HEIGHT = bench.offsetHeight;

  const records = text => text.split(RECORD).slice(0, -1).map(r => r.split(FIELD).slice(0, -1));

  function bytes(base64) {
    const text = atob(base64);
    const out = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) out[i] = text.charCodeAt(i);
    return out;
  }

  let api = null;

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

  const iconUrl = () => pictureSet === 'x2' && whole(block('icon-x2'))
    ? 'data:image/png;base64,' + block('icon-x2').textContent
    : document.querySelector('link[rel="icon"]').href;

  // ----- the manual's files -----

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

  // ----- size and sharpness -----

  // The whole panel fits the window, scaled down without distortion where the window is
  // smaller, and shows the pictures drawn for its effective scale.
  function fit() {
    const scale = Math.min(1, root.clientWidth / WIDTH, root.clientHeight / HEIGHT);
    // The accessible layers lie exactly over the pictures.
    for (const layer of stage.querySelectorAll('#bench, .controls')) {
      layer.style.transform = scale < 1 ? `scale(${scale})` : '';
    }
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
    Panel.redraw();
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
      access: () => module.UTF8ToString(module._trv_access()),
      changeAnnouncement: module.cwrap('trv_change_announcement', 'string',
                                       ['string', 'string', 'string', 'string']),
    };
    Panel.build();
    fit();
    watchRatio();
    addEventListener('resize', fit);
    api.start();
    Panel.show(records(api.takeEvents()));
    Input.listen();

    // Complete: every picture shown is decoded and the display's font is loaded.
    await Promise.all([...bench.querySelectorAll('img:not([hidden])')].map(img => img.decode())
      .concat(addFace(faceOf(Panel.display))));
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
