// The bench logic, the program's own C++ compiled to WebAssembly (unWebBench.cpp), as the page
// calls it. A call that reports hands back a JSON array of records with named fields; a new
// kind of report is one more line here.

/* global createTrevalonBench -- emscripten's glue, in the script before the page's own */
import { block, bytes } from './carried.js';

export let api = null;  // null until the WebAssembly has started
const acted = [];       // what runs after every call that took the bench's events

// `then` runs after each action the bench has shown, e.g. to keep its journal line.
export const afterAction = then => acted.push(then);

export async function connect() {
  const module = await createTrevalonBench({ wasmBinary: bytes(block('wasm').textContent) });
  const records = name => () => JSON.parse(module.UTF8ToString(module[`_trv_${name}`]()));
  const keyboard = module.cwrap('trv_keyboard', 'string', ['string', 'string', 'number', 'number']);
  const text = (name, args = []) => module.cwrap(`trv_${name}`, 'string', args.map(() => 'string'));
  const takeEvents = records('take_events');
  // Texts and files go into the module's memory as bytes, however large: the stack the calls'
  // own strings use holds a few kilobytes, and a file's bytes are checked there as they came.
  const withBytes = (parts, call) => {
    const size = parts.reduce((sum, part) => sum + part.length, 0);
    const at = module._trv_alloc(size);
    let offset = at;
    for (const part of parts) {
      module.HEAPU8.set(part, offset);  // the view as it is after the module grew
      offset += part.length;
    }
    try {
      return call(at, ...parts.map(part => part.length));
    } finally {
      module._trv_free(at);
    }
  };
  const encoder = new TextEncoder();
  const withTexts = (snapshot, lines, name) => {
    const parts = [encoder.encode(snapshot), encoder.encode(lines)];
    return withBytes(parts, (at, a, b) => module.UTF8ToString(module[name](at, a, b)));
  };
  api = {
    layout: records('layout'),
    aboutLayout: records('about_layout'),
    access: records('access'),
    takeEvents: () => {
      const events = takeEvents();
      for (const then of acted) then();
      return events;
    },
    start: module.cwrap('trv_start', null, []),
    pressKey: (name, keyboard) => module.ccall('trv_press_key', null, ['string', 'number'], [name, Number(keyboard)]),
    releaseKey: (name, keyboard) => module.ccall('trv_release_key', null, ['string', 'number'], [name, Number(keyboard)]),
    pressSwitch: (name, bit, keyboard) => module.ccall('trv_press_switch', null, ['string', 'number', 'number'],
                                                       [name, bit, Number(keyboard)]),
    releaseStrayKeys: module.cwrap('trv_release_stray_keys', null, []),
    keyboard: (element, key, down, repeat) => JSON.parse(keyboard(element, key, Number(down), Number(repeat))),
    // The lab session (unLabSession.h): the report, its file and the autosave.
    newReport: module.cwrap('trv_report_new', null, ['number', 'string']),
    report: records('report'),
    setReport: (id, value) => module.ccall('trv_report_set', 'number', ['string', 'string'], [id, value]) === 1,
    chooseVariant: module.cwrap('trv_report_variant', null, ['number']),
    checkReport: text('report_check'),
    reportFile: text('report_file'),
    reportSaved: module.cwrap('trv_report_saved', null, []),
    fileSizeError: module.cwrap('trv_file_size_error', 'string', ['number']),
    openReport: bytes => withBytes([bytes], (at, size) =>
      module.UTF8ToString(module._trv_report_open(at, size))),
    autosave: records('autosave'),
    peekAutosave: (snapshot, lines) => JSON.parse(withTexts(snapshot, lines, '_trv_autosave_peek')),
    resumeAutosave: (snapshot, lines) => withTexts(snapshot, lines, '_trv_autosave_resume'),
    autosaveWhole: (snapshot, lines) => withTexts(snapshot, lines, '_trv_autosave_whole'),
    journalCsv: text('journal_csv'),
    journal: records('journal'),
    addToGroup: (name, bytes) => withBytes([bytes], (at, size) =>
      module.ccall('trv_group_add', null, ['string', 'number', 'number'], [name, at, size])),
    checkGroup: records('group_check'),
    // A course site's store (unCompactSession.h): what it keeps and is told, and the way back.
    siteState: room => JSON.parse(module.UTF8ToString(module._trv_site_state(room))),
    siteResume: text => JSON.parse(withBytes([encoder.encode(text)], (at, size) =>
      module.UTF8ToString(module._trv_site_resume(at, size)))),
    siteVariant: module.cwrap('trv_site_variant', 'number', ['string', 'string']),
    changeAnnouncement: module.cwrap('trv_change_announcement', 'string',
                                     ['string', 'string', 'string', 'string']),
  };
}
