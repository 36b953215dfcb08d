// The front end of the bench page. The bench logic is the program's own C++, compiled to
// WebAssembly (unWebBench.cpp): the script only finds the element under the pointer or the
// focus, hands presses and releases to that logic, and shows what the logic then asked of the
// panel, event by event, in the order the window would have shown it. MakePage.py joins its
// modules into one script: the panel (panel.js), input (input.js), the dialogs (dialogs.js), the
// manual (manual.js), and this one, which loads what the page carries and starts the bench; it
// wraps them in one function, so they share its scope and nothing else.

  const data = JSON.parse(document.getElementById('trevalon-data').textContent);
  const stage = document.getElementById('stage');
  const bench = document.getElementById('bench');
  const root = document.documentElement;
  const FIELD = '\x1f', RECORD = '\x1e';
  const WIDTH = 714, HEIGHT = 524;

  const records = text => text.split(RECORD).slice(0, -1).map(r => r.split(FIELD).slice(0, -1));

  function bytes(base64) {
    const text = atob(base64);
    const out = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) out[i] = text.charCodeAt(i);
    return out;
  }

  let api = null;

  function fail(error) {
    root.dataset.state = 'failed';
    stage.textContent = 'Стенд не запустился в этом браузере: ' + error;
    console.error(error);
  }

  // Pictures, as data URLs made once, so that an element showing a picture again gets the very
  // same URL and the browser draws it from the image it already has.
  let pictureSet = 'x1';
  const urls = { x1: new Map(), x2: new Map() };
  function pictureUrl(name, set = pictureSet) {
    let url = urls[set].get(name);
    if (url === undefined && name in data.pictures[set]) {
      url = 'data:image/png;base64,' + data.pictures[set][name];
      urls[set].set(name, url);
    }
    return url;
  }

  const iconUrl = () => 'data:image/png;base64,' + data.icon[pictureSet];

  // ----- the manual's files -----

  // The manual's files, unpacked when it first opens: name -> { type, text or base64 }.
  let manualFiles = null;
  async function unpackManual() {
    const packed = new Blob([bytes(data.manual)]).stream();
    const text = await new Response(packed.pipeThrough(new DecompressionStream('gzip'))).text();
    manualFiles = JSON.parse(text);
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
    const module = await createTrevalonBench({ wasmBinary: bytes(data.wasm) });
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
    await Promise.all([...bench.querySelectorAll('img:not([hidden])')].map(img => img.decode()));
    await document.fonts.ready;
    root.dataset.state = 'ready';
    performance.mark('trevalon-ready');
    // The other pictures of this scale too, so that the first click on a key shows at once.
    for (const name of Object.keys(data.pictures[pictureSet])) {
      const img = new Image();
      img.src = pictureUrl(name);
    }
  }

  start().catch(fail);
