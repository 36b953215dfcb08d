// The bench logic, the program's own C++ compiled to WebAssembly (unWebBench.cpp), as the page
// calls it. A call that reports hands back a JSON array of records with named fields; a new
// kind of report is one more line here.

/* global createTrevalonBench -- emscripten's glue, in the script before the page's own */
import { block, bytes } from './carried.js';

export let api = null;  // null until the WebAssembly has started

export async function connect() {
  const module = await createTrevalonBench({ wasmBinary: bytes(block('wasm').textContent) });
  const records = name => () => JSON.parse(module.UTF8ToString(module[`_trv_${name}`]()));
  const keyboard = module.cwrap('trv_keyboard', 'string', ['string', 'string', 'number', 'number']);
  api = {
    layout: records('layout'),
    aboutLayout: records('about_layout'),
    access: records('access'),
    takeEvents: records('take_events'),
    start: module.cwrap('trv_start', null, []),
    pressKey: module.cwrap('trv_press_key', null, ['string']),
    releaseKey: module.cwrap('trv_release_key', null, ['string']),
    pressSwitch: module.cwrap('trv_press_switch', null, ['string', 'number']),
    releaseStrayKeys: module.cwrap('trv_release_stray_keys', null, []),
    keyboard: (element, key, down, repeat) => JSON.parse(keyboard(element, key, Number(down), Number(repeat))),
    changeAnnouncement: module.cwrap('trv_change_announcement', 'string',
                                     ['string', 'string', 'string', 'string']),
  };
}
