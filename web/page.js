// The front end of the bench page. The bench logic is the program's own C++, compiled to
// WebAssembly (unWebBench.cpp): the script only finds the element under the pointer or the
// focus, hands presses and releases to that logic, and shows what the logic then asked of the
// panel, event by event, in the order the window would have shown it. MakePage.py joins the
// modules this one imports into one script: the bench logic's calls (bench.js), what the page
// carries (carried.js), the stage (stage.js), the dialogs (dialogs.js), the manual (manual.js),
// the panel (panel.js) and input (input.js); this one fits the panel to the window and starts
// the bench.

import { api, connect } from './bench.js';
import { addFace, faceOf, iconUrl, pageRead, pictureSet, pictureUrl, usePictureSet } from './carried.js';
import { listen } from './input.js';
import { build, display, redraw, show } from './panel.js';
import { startReport } from './report.js';
import { startSite } from './scorm.js';
import { HEIGHT, WIDTH, bench, stage } from './stage.js';

const root = document.documentElement;

function fail(error) {
  root.dataset.state = 'failed';
  stage.textContent = 'Стенд не запустился в этом браузере: ' + error;
  console.error(error);
}

// ----- size and sharpness -----

// The whole panel fits the window, scaled down without distortion where the window is
// smaller, and shows the pictures drawn for its effective scale.
// The room is what the bar above and the report beside leave.
function fit() {
  const top = document.getElementById('bar').offsetHeight;
  const report = document.getElementById('report');
  const roomWidth = root.clientWidth - (report.hidden ? 0 : report.offsetWidth);
  const roomHeight = root.clientHeight - top;
  const scale = Math.min(1, roomWidth / WIDTH, roomHeight / HEIGHT);
  // The accessible layers lie exactly over the pictures.
  for (const layer of stage.querySelectorAll('#bench, .controls')) {
    layer.style.transform = scale < 1 ? `scale(${scale})` : '';
  }
  const width = WIDTH * scale, height = HEIGHT * scale;
  // Whole pixels at full size, so that the 1x pictures land on the screen's pixels.
  Object.assign(stage.style, {
    width: width + 'px', height: height + 'px',
    left: Math.max(0, Math.floor((roomWidth - width) / 2)) + 'px',
    top: top + Math.max(0, Math.floor((roomHeight - height) / 2)) + 'px',
  });
  const set = scale * devicePixelRatio > 1 ? 'x2' : 'x1';
  if (set === pictureSet) return;
  usePictureSet(set);
  bench.dataset.pictures = set;
  redraw();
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
  await connect();
  build();
  // The display's face is in the page before anything is laid out in it: else the browser first
  // asks the system for a font of that name, and then for a fallback, which cost the start about
  // a tenth of a second.
  await addFace(faceOf(display));
  fit();
  watchRatio();
  addEventListener('resize', fit);
  api.start();
  show(api.takeEvents());
  listen();
  // The report may wait for other tabs to say which autosaves they hold: meanwhile the pictures
  // are decoded.
  const report = startReport();

  // Complete: every picture shown is decoded and the report knows whether to offer an unfinished
  // one.
  await Promise.all([...bench.querySelectorAll('img:not([hidden])')].map(img => img.decode())
    .concat(report));
  // In a course site the session it kept comes back, or one of the variant it gives starts.
  startSite();
  root.dataset.state = 'ready';
  // Orca says nothing of the first focus the page gets: the page puts it on the bar itself
  // (no stop of Tab), so that the first Tab, to «Файл», is said.
  if (document.activeElement === document.body) {
    const bar = document.getElementById('bar');
    bar.tabIndex = -1;
    bar.focus({ preventScroll: true });
  }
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
