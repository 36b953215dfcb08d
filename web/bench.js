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
  const parsed = (name, args) => {
    const call = text(name, args);
    return (...values) => JSON.parse(call(...values));
  };
  const takeEvents = records('take_events');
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
    // The lab report (unReport.h) and its file (unReportFile.h).
    newReport: module.cwrap('trv_report_new', null, ['number']),
    report: records('report'),
    setReport: (id, value) => module.ccall('trv_report_set', 'number', ['string', 'string'], [id, value]) === 1,
    checkReport: text('report_check'),
    reportFile: text('report_file'),
    openReport: text('report_open', ['text']),
    autosaveLines: records('autosave_lines'),
    peekAutosave: parsed('autosave_peek', ['snapshot', 'lines']),
    resumeAutosave: text('autosave_resume', ['snapshot', 'lines']),
    journalCsv: text('journal_csv'),
    journal: records('journal'),
    addToGroup: module.cwrap('trv_group_add', null, ['string', 'string']),
    checkGroup: records('group_check'),
    changeAnnouncement: module.cwrap('trv_change_announcement', 'string',
                                     ['string', 'string', 'string', 'string']),
  };
}
