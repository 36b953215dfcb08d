// The lab report beside the panel: the bar with its menus, the report's forms, the journal, the
// autosave in the browser's storage and the teacher's table of a group. Everything a report
// knows and checks is the bench's C++ (unReport, unReportFile, unGroupCheck through
// unWebBench.cpp); the script lays out what it hands over and hands back what is typed.

import { afterAction, api } from './bench.js';
import { openAbout, openModal, openWarning } from './dialogs.js';
import { openManual } from './manual.js';
import { show } from './panel.js';

const bar = document.getElementById('bar');
const reportPane = document.getElementById('report');
const forms = document.getElementById('report-forms');
const journalSection = document.getElementById('journal-section');
const offer = document.getElementById('resume');
const newBox = document.getElementById('new-report');
const groupBox = document.getElementById('group');
const fileInput = document.getElementById('open-file');
const unsavedBox = document.getElementById('unsaved');
const asideBox = document.getElementById('aside');
const asideRows = document.getElementById('aside-rows');
const saveAsBox = document.getElementById('save-as');
const saveAsName = document.getElementById('save-as-name');

// ----- the autosave: a slot per tab, a snapshot, then lines per finished action or typed cell -----

// Each page load writes its own slot, so two tabs never write over each other's work; a slot's
// heartbeat says whether its tab still runs. One key per line, so a click adds one short item
// whatever the journal's length. The previous version's single slot ("trevalon-report") is read
// as one more slot whose tab has gone.
const SLOT = /^trevalon-(s[0-9a-z]+-)?report$/;
const ASIDE = 'trevalon-aside-';
const HEARTBEAT_MS = 2000;
// A slot whose heartbeat is fresher is asked whether its tab still runs (a hidden tab's timers
// may run only once a minute); an older one has gone without a word.
const STALE_MS = 600000;
const ASK_MS = 300;
const slotKeys = prefix => ({ snapshot: prefix + 'report', count: prefix + 'report-lines',
                              line: prefix + 'report-line-', alive: prefix + 'alive' });
const mine = slotKeys(`trevalon-s${Date.now().toString(36)}${Math.random().toString(36).slice(2, 8)}-`);
let lineCount = 0;       // lines in this tab's slot
let wholeDue = false;    // a write failed: the next one is the whole file
let storageFailed = false;  // and the student has been told
let fileName = '';  // the name the report was opened or last saved under

// Keeps what the session has to keep since the last call; synchronous, so an action is in storage
// before the next one is taken.
function keep() {
  const { whole, text } = api.autosave();
  if (!whole && !text && !wholeDue) return;
  try {
    if (whole || wholeDue) {
      localStorage.setItem(mine.snapshot, whole ? text : api.reportFile());
      localStorage.setItem(mine.count, '0');
      for (let i = 0; i < lineCount; ++i) localStorage.removeItem(mine.line + i);
      lineCount = 0;
      wholeDue = false;
    } else {
      localStorage.setItem(mine.line + lineCount, text);
      localStorage.setItem(mine.count, String(++lineCount));
    }
    storageFailed = false;
  } catch (error) {
    // Storage full or refused: the report stays in hand; the student is told once, in words.
    wholeDue = true;
    if (storageFailed) return;
    storageFailed = true;
    openWarning('Браузер не сохраняет отчёт в своём хранилище (' + (error?.name ?? error) + '). ' +
                'Отчёт открыт и работа продолжается, но после закрытия вкладки он пропадёт: ' +
                'сохраните его в файл (Файл → Сохранить).');
  }
}

function storedLines(keys) {
  const count = Number(localStorage.getItem(keys.count)) || 0;
  let lines = '';
  for (let i = 0; i < count; ++i) lines += localStorage.getItem(keys.line + i) ?? '';
  return lines;
}

function removeSlot(keys) {
  const count = Number(localStorage.getItem(keys.count)) || 0;
  for (let i = 0; i < count; ++i) localStorage.removeItem(keys.line + i);
  for (const key of [keys.snapshot, keys.count, keys.alive]) localStorage.removeItem(key);
}

function beat(time = Date.now()) {
  try {
    localStorage.setItem(mine.alive, String(time));
  } catch {
    // The autosave's own write says it when storage fails.
  }
}

// Every tab answers, with its slot, a tab that starts and asks which slots are still held.
const channel = new BroadcastChannel('trevalon-slots');
channel.addEventListener('message', e => { if (e.data === 'who') channel.postMessage(mine.snapshot); });

async function heldByTabs() {
  const held = new Set();
  const answer = e => held.add(e.data);
  channel.addEventListener('message', answer);
  channel.postMessage('who');
  await new Promise(done => setTimeout(done, ASK_MS));
  channel.removeEventListener('message', answer);
  return held;
}

// The slots no running tab holds that hold work, newest first; those without work are removed.
async function orphans() {
  const now = Date.now();
  const asked = Object.keys(localStorage).some(key => {
    const slot = SLOT.exec(key);
    const alive = slot ? Number(localStorage.getItem(slotKeys('trevalon-' + (slot[1] ?? '')).alive)) : 0;
    return alive && now - alive < STALE_MS;
  });
  const held = asked ? await heldByTabs() : new Set();
  const found = [];
  for (const key of Object.keys(localStorage)) {
    const slot = SLOT.exec(key);
    if (!slot || key === mine.snapshot || held.has(key)) continue;
    const keys = slotKeys('trevalon-' + (slot[1] ?? ''));
    const alive = Number(localStorage.getItem(keys.alive)) || 0;
    const snapshot = localStorage.getItem(key);
    const lines = storedLines(keys);
    const peek = api.peekAutosave(snapshot, lines);
    // One this version cannot read (a newer version's, say) is left as it is, never deleted.
    if (peek.error) continue;
    if (!peek.owned) removeSlot(keys);
    else found.push({ keys, snapshot, lines, peek, when: Math.max(peek.time, alive) });
  }
  return found.sort((a, b) => b.when - a.when);
}

// Reports put aside in this browser, newest first.
function putAside() {
  return Object.keys(localStorage).filter(key => key.startsWith(ASIDE))
    .map(key => ({ key, time: Number(key.slice(ASIDE.length)) })).sort((a, b) => b.time - a.time);
}

// Today as the desktop writes it, 18.12.2026. Not toLocaleDateString: a tab's first call to it
// loads the browser's locale data, which costs the page's start tens of milliseconds.
export const today = () => {
  const now = new Date(), two = n => String(n).padStart(2, '0');
  return `${two(now.getDate())}.${two(now.getMonth() + 1)}.${now.getFullYear()}`;
};

// ----- the bar: Файл, Отчёт, Справка -----

const menuButtons = [...bar.querySelectorAll('[aria-haspopup]')];

function closeMenus(except = null) {
  for (const button of menuButtons) {
    if (button === except) continue;
    button.setAttribute('aria-expanded', 'false');
    document.getElementById(button.getAttribute('aria-controls')).hidden = true;
  }
}

function openMenu(button) {
  closeMenus(button);
  button.setAttribute('aria-expanded', 'true');
  const menu = document.getElementById(button.getAttribute('aria-controls'));
  menu.hidden = false;
  menu.querySelector('button').focus();
}

// Left and Right go from menu to menu, as in the desktop's menu bar: from a closed menu's
// button to the next button, from an open menu to the next menu, opened.
function besideMenu(button, step, open) {
  const next = menuButtons[(menuButtons.indexOf(button) + step + menuButtons.length) % menuButtons.length];
  if (open) openMenu(next);
  else next.focus();
}

for (const button of menuButtons) {
  const menu = document.getElementById(button.getAttribute('aria-controls'));
  button.addEventListener('click', () => {
    if (button.getAttribute('aria-expanded') === 'true') closeMenus();
    else openMenu(button);
  });
  button.addEventListener('keydown', e => {
    if (e.key === 'ArrowLeft' || e.key === 'ArrowRight') besideMenu(button, e.key === 'ArrowLeft' ? -1 : 1, false);
    else if (e.key === 'ArrowDown') openMenu(button);
    else return;
    e.preventDefault();
  });
  menu.addEventListener('keydown', e => {
    const items = [...menu.querySelectorAll('button')];
    const at = items.indexOf(document.activeElement);
    if (e.key === 'Escape') {
      closeMenus();
      button.focus();
    } else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      items[(at + (e.key === 'ArrowDown' ? 1 : items.length - 1)) % items.length].focus();
    } else if (e.key === 'Home' || e.key === 'End') {
      items[e.key === 'Home' ? 0 : items.length - 1].focus();
    } else if (e.key === 'ArrowLeft' || e.key === 'ArrowRight') {
      besideMenu(button, e.key === 'ArrowLeft' ? -1 : 1, true);
    } else {
      return;
    }
    e.preventDefault();
    e.stopPropagation();
  });
}
addEventListener('pointerdown', e => { if (!bar.contains(e.target)) closeMenus(); });
bar.addEventListener('focusout', e => { if (!bar.contains(e.relatedTarget)) closeMenus(); });

const commands = {
  'new': async () => {
    if (!await mayReplace()) return;
    document.getElementById('new-variant').value = String(api.report().variant);
    openModal(newBox);
  },
  'open': () => fileInput.click(),
  'open-aside': () => showAside(),
  'save': () => save(fileName || defaultName()),
  'save-as': () => {
    saveAsName.value = fileName || defaultName();
    saveAsBox.returnValue = '';
    openModal(saveAsBox);
  },
  'print': () => {
    showReport(true);
    print();
  },
  'report': () => {
    showReport(true);
    document.getElementById('report-student').focus();
  },
  'check': () => check(),
  // The bench's byte order mark is dropped as its text is decoded; the file needs it again.
  'csv': () => download(defaultName().replace(/\.trevalon-report$/, '') + '-журнал.csv',
                        '\ufeff' + api.journalCsv(), 'text/csv'),
  'help': () => openManual(),
  'about': () => openAbout(),
};
for (const item of bar.querySelectorAll('[data-command]')) {
  item.addEventListener('click', () => {
    closeMenus();
    commands[item.dataset.command]();
  });
}

// The page's own shortcuts: the desktop's with Alt added (Ctrl+Alt+S where the desktop has
// Ctrl+S), for Ctrl+S, Ctrl+O or Ctrl+R are the browser's. Chromium and Firefox leave Ctrl+Alt
// and a letter to the page, and Orca takes none (its Alt+Shift and a letter list a page's links
// or headings); «Новый отчёт» has none, as NVDA starts itself again on Ctrl+Alt+N. Read by the
// key's place, so a Russian layout gives the same letters. Each is said in its menu item.
const shortcuts = [...bar.querySelectorAll('[aria-keyshortcuts^="Control+"]')].map(item => {
  const keys = item.getAttribute('aria-keyshortcuts').split('+');
  return { code: 'Key' + keys.at(-1), shift: keys.includes('Shift'), command: item.dataset.command };
});
addEventListener('keydown', e => {
  if (!e.ctrlKey || !e.altKey || e.metaKey) return;
  const shortcut = shortcuts.find(s => s.code === e.code && s.shift === e.shiftKey);
  if (!shortcut) return;
  e.preventDefault();
  e.stopPropagation();
  if (document.querySelector('dialog[open]')) return;  // a box open answers first
  closeMenus();
  commands[shortcut.command]();
}, true);

function showReport(visible) {
  reportPane.hidden = !visible;
  if (visible) refresh();
  dispatchEvent(new Event('resize'));  // the panel fits the room left
}

document.getElementById('report-close').addEventListener('click', () => {
  showReport(false);
  document.getElementById('menu-report').focus();
});

// ----- files -----

const withExtension = name => /\.trevalon-report$/.test(name) ? name : name + '.trevalon-report';

function defaultName() {
  const { student, variant } = api.report();
  return withExtension(`отчёт-${student.trim().replace(/[\\/:*?"<>|\s]+/g, '_') || 'вариант-' + variant}`);
}

function download(name, text, type = 'application/json') {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

function save(name) {
  download(name, api.reportFile());
  api.reportSaved();
  refresh();
  say(`Отчёт сохранён в файл «${name}».`);
}

saveAsBox.addEventListener('close', () => {
  const name = saveAsName.value.trim();
  if (saveAsBox.returnValue === 'ok' && name) save(fileName = withExtension(name));
});

// What the bar's status line says: a save, an opening. Said by a screen reader too.
export function say(text) {
  const status = document.getElementById('bar-said');
  status.textContent = '';
  // Emptied first, so the same words said twice are heard twice.
  requestAnimationFrame(() => { status.textContent = text; });
}

// Work the student's own file does not hold is not thrown away without a question: true when
// the report in hand may be replaced (saved first if he asks).
function mayReplace() {
  if (!api.report().unsaved) return Promise.resolve(true);
  return new Promise(answered => {
    unsavedBox.addEventListener('close', () => {
      if (unsavedBox.returnValue === 'save') save(fileName || defaultName());
      answered(unsavedBox.returnValue === 'save' || unsavedBox.returnValue === 'discard');
    }, { once: true });
    unsavedBox.returnValue = '';
    openModal(unsavedBox);
  });
}

// A file's bytes as they are, or null when its size already says it is no report (told).
async function fileBytes(file) {
  const error = api.fileSizeError(file.size);
  if (error) {
    openWarning(error);
    return null;
  }
  try {
    return new Uint8Array(await file.arrayBuffer());
  } catch (failure) {
    openWarning(`Файл «${file.name}» не читается: ${failure.message}`);
    return null;
  }
}

// One file opens as the report; several at once go into the group's table.
fileInput.addEventListener('change', async () => {
  const files = [...fileInput.files];
  fileInput.value = '';
  if (files.length === 1) {
    const bytes = await fileBytes(files[0]);
    if (bytes && await mayReplace()) opened(files[0].name, api.openReport(bytes));
  } else if (files.length > 1) {
    for (const file of files) {
      // A file too large to read goes in as an empty one: its row says it holds no report.
      const error = api.fileSizeError(file.size);
      api.addToGroup(file.name, error ? new Uint8Array() : new Uint8Array(await file.arrayBuffer()));
    }
    showGroup(api.checkGroup());
  }
});

// A file's report taken up, or the message why not (then nothing has changed).
function opened(name, message) {
  if (message) {
    openWarning(message);
    return;
  }
  fileName = name;
  taken();
  showReport(true);  // a file is opened to be read: its report comes up, as on the desktop
  tell([...api.report().audit, api.report().tally].join(' ').trim());
  say(name ? `Открыт отчёт из файла «${name}».` : 'Открыт отложенный отчёт.');
}

// A report taken up (new, opened or given back): the bench shows where it stands, the forms are
// laid out anew and the browser keeps it from here.
function taken() {
  show(api.takeEvents());  // its hooks keep the whole report in this tab's slot
  built = null;
  tell('');
  refresh();
}

const tell = text => { document.getElementById('report-said').textContent = text; };

newBox.addEventListener('close', () => {
  if (newBox.returnValue !== 'ok') return;
  api.newReport(Number(document.getElementById('new-variant').value), today());
  fileName = '';
  taken();
  showReport(true);
});

// ----- reports put aside -----

function showAside() {
  const rows = putAside().map(({ key, time }) => {
    const text = localStorage.getItem(key) ?? '';
    const { student, group, variant } = api.peekAutosave(text, '');
    const open = el('button', { type: 'button' }, 'Открыть');
    const remove = el('button', { type: 'button' }, 'Удалить');
    // Reached by Tab, each button says whose report it acts on.
    const whose = `${student || 'без имени'}, вариант ${variant}`;
    open.setAttribute('aria-label', `Открыть: ${whose}`);
    remove.setAttribute('aria-label', `Удалить: ${whose}`);
    const row = el('tr', {}, el('td', {}, student || 'без имени'), el('td', {}, group),
                   el('td', {}, String(variant)), el('td', {}, new Date(time).toLocaleString('ru-RU')),
                   el('td', {}, open, ' ', remove));
    open.addEventListener('click', async () => {
      asideBox.close();
      if (!await mayReplace()) return;
      opened('', api.openReport(new TextEncoder().encode(text)));
    });
    remove.addEventListener('click', () => {
      if (!confirm(`Удалить отложенный отчёт (${student || 'без имени'}, вариант ${variant})?`)) return;
      localStorage.removeItem(key);
      row.remove();
      document.getElementById('aside-none').hidden = asideRows.rows.length > 0;
    });
    return row;
  });
  asideRows.replaceChildren(...rows);
  document.getElementById('aside-none').hidden = rows.length > 0;
  openModal(asideBox);
}

// ----- the report's forms -----

let built = null;  // the variant the forms are laid out for
const cellNodes = new Map();  // cell id -> { node, kind, mark }

const el = (tag, props = {}, ...children) => {
  const node = Object.assign(document.createElement(tag), props);
  node.append(...children);
  return node;
};

// A conclusion is sentences: a box of several lines.
function cellControl(cell, label, lines) {
  if (cell.kind === 'given' || cell.kind === 'observed') {
    const node = el('span', { className: 'value ' + cell.kind });
    return [node, node];
  }
  const input = lines ? el('textarea', { rows: 3 }) : el('input', { type: 'text' });
  Object.assign(input, { id: 'cell-' + cell.id, className: cell.kind, spellcheck: false });
  input.setAttribute('aria-label', label);
  input.addEventListener('change', () => {
    api.setReport(cell.id, input.value);
    keep();
    refresh();
  });
  return [input, input];
}

// On paper a typed value is text that wraps, where a field would cut it off.
const paperCopy = input => input.after(el('span', { className: 'paper', id: input.id + '-paper' }));

function placeCell(cell, label, lines = false) {
  const [node, control] = cellControl(cell, label, lines);
  const mark = el('span', { className: 'mark', id: 'mark-' + cell.id });
  // What the cell is and how it stands, for the ear: the bench's words, as on the desktop.
  const state = el('span', { hidden: true, id: 'state-' + cell.id });
  cellNodes.set(cell.id, { node: control, kind: cell.kind, mark, state, label });
  if (control.tagName === 'SPAN') return [node, mark];
  control.setAttribute('aria-describedby', state.id);
  const paper = el('span', { className: 'paper', id: control.id + '-paper' });
  return [node, paper, mark, state];
}

// A table of cells is one stop of Tab, and the arrows move from cell to cell (the grid pattern
// with a roving tab stop). A cell is said whole when it takes the focus: its column, its row,
// its value for the ear and its state. Typing, F2 or Enter edits a cell; Enter keeps what was
// typed and Escape takes it back (in a box of lines, Escape keeps it), and the focus returns to
// the cell, which then says its new value.
function gridOf(table) {
  table.setAttribute('role', 'grid');
  const cells = () => [...table.tBodies[0].rows].map(tr => [...tr.querySelectorAll('td')]);
  const go = td => {
    for (const other of table.querySelectorAll('td[tabindex="0"]')) other.tabIndex = -1;
    td.tabIndex = 0;
    td.focus();
  };
  const editorOf = td => td.querySelector('input, textarea');
  table.addEventListener('focusin', e => {
    const td = e.target.closest('td');
    if (!td) return;
    if (e.target === editorOf(td)) e.target.dataset.before = e.target.value;  // what Escape gives back
    if (td.tabIndex === 0) return;
    for (const other of table.querySelectorAll('td[tabindex="0"]')) other.tabIndex = -1;
    td.tabIndex = 0;
  });
  table.addEventListener('keydown', e => {
    const td = e.target.closest('td');
    if (!td) return;
    const editor = editorOf(td);
    if (e.target === editor) {
      if (e.key === 'Escape' && editor.tagName === 'INPUT') editor.value = editor.dataset.before;
      if (e.key === 'Escape' || (e.key === 'Enter' && editor.tagName === 'INPUT')) {
        e.preventDefault();
        e.stopPropagation();
        go(td);  // the field's change is taken as it loses the focus
      }
      return;
    }
    if (e.target !== td) return;
    const grid = cells();
    const row = grid.findIndex(tds => tds.includes(td));
    const column = grid[row].indexOf(td);
    const to = {
      ArrowLeft: [row, column - 1], ArrowRight: [row, column + 1],
      ArrowUp: [row - 1, column], ArrowDown: [row + 1, column],
      Home: [e.ctrlKey ? 0 : row, 0], End: [e.ctrlKey ? grid.length - 1 : row, grid[row].length - 1],
    }[e.key];
    if (to) {
      e.preventDefault();
      const next = grid[to[0]]?.[to[1]];
      if (next) go(next);
      return;
    }
    if (!editor || e.ctrlKey || e.altKey || e.metaKey) return;
    const typing = e.key.length === 1 && e.key !== ' ';
    if (!typing && e.key !== 'F2' && e.key !== 'Enter') return;
    // A typed character goes on into the field, which takes the focus first.
    if (!typing) e.preventDefault();
    editor.focus();
    if (typing) editor.select();
  });
  const first = table.querySelector('tbody td');
  if (first) first.tabIndex = 0;
}

// A cell's words when it takes the focus: its column, value and state, the mark said in them and
// not again by itself. The reader adds the row (the header row and the numbers are hidden from
// it, so that its count is the rows' numbers).
function cellLabel(place, cell) {
  return `${place.column}: ${cell.heard || 'пусто'}, ${cell.state}`;
}

function layOut(data) {
  cellNodes.clear();
  const parts = [];
  for (const experiment of data.experiments) {
    const section = el('section', { className: 'experiment' },
                       el('h3', {}, `Опыт ${experiment.number}`), el('p', { className: 'goal' }, experiment.goal));
    for (const part of experiment.sections) {
      if (part.heading) section.append(el('h4', {}, part.heading));
      for (const item of part.items) {
        if (item.field) {
          const field = el('div', { className: 'field' + (item.words ? ' words' : '') },
                           el('span', { className: 'label' }, item.caption));
          field.append(...placeCell(item.field, item.caption, item.words));
          section.append(field);
          continue;
        }
        if (!item.rows.length) continue;
        // Rows are numbered, so that an empty one is found again on paper and by ear.
        const head = el('tr', {}, el('th', { scope: 'col', className: 'number' }, '№'),
                        ...item.columns.map(c => el('th', { scope: 'col' }, c)));
        head.setAttribute('aria-hidden', 'true');
        const number = r => {
          const th = el('th', { className: 'number' }, String(r + 1));
          th.setAttribute('aria-hidden', 'true');
          return th;
        };
        const body = item.rows.map((row, r) => el('tr', {}, number(r),
          ...row.map((cell, c) => {
            const td = el('td', { tabIndex: -1 });
            td.append(...placeCell(cell, `${item.columns[c]}, строка ${r + 1}`));
            const place = cellNodes.get(cell.id);
            Object.assign(place, { cell: td, column: item.columns[c] });
            if (place.node.tagName !== 'SPAN') place.node.tabIndex = -1;
            return td;
          })));
        const table = el('table', {}, el('caption', {}, item.caption), el('thead', {}, head), el('tbody', {}, ...body));
        gridOf(table);
        section.append(table);
      }
    }
    parts.push(section);
  }
  forms.replaceChildren(...parts);
  built = data.variant;
}


let refreshQueued = false;
function refresh() {
  if (reportPane.hidden) return;
  const data = api.report();
  if (built !== data.variant) layOut(data);
  for (const key of ['student', 'group', 'date', 'checkedBy', 'grade']) {
    const input = document.getElementById('report-' + key);
    if (document.activeElement !== input) input.value = data[key];
    document.getElementById(input.id + '-paper').textContent = data[key];
  }
  if (document.activeElement !== variantInput) variantInput.value = String(data.variant);
  document.getElementById('report-code').textContent = `код ${data.code} (${data.codeName})`;
  const cells = data.experiments.flatMap(e => e.sections.flatMap(s => s.items.flatMap(
    i => i.field ? [i.field] : i.rows.flat())));
  for (const cell of cells) {
    const place = cellNodes.get(cell.id);
    if (!place) continue;
    if (place.node.tagName !== 'SPAN') {
      if (document.activeElement !== place.node) place.node.value = cell.value;
      document.getElementById(place.node.id + '-paper').textContent = cell.value;
      place.node.setAttribute('aria-invalid', String(cell.mark === 'wrong'));
    } else {
      place.node.textContent = cell.value;
    }
    // Shown when there is something to show: a mark, or an observation the journal lacks.
    place.mark.textContent = cell.notObserved || cell.mark !== 'none' ? cell.state : '';
    place.state.textContent = cell.state;
    place.mark.className = 'mark ' + (cell.notObserved ? 'wrong' : cell.mark);
    if (place.cell) place.cell.setAttribute('aria-label', cellLabel(place, cell));
  }
  document.getElementById('report-missing').replaceChildren(...data.stillToDo.map(line => el('li', {}, line)));
  document.getElementById('report-checks').textContent = `«Проверить» нажата: ${data.checks}`;
  if (journalSection.open) showJournal();
}

function showJournal() {
  const time = t => new Date(t).toLocaleTimeString('ru-RU');
  document.getElementById('journal-rows').replaceChildren(...api.journal().map(e => el('tr', {},
    el('td', {}, time(e.time)), el('td', {}, e.action), el('td', {}, e.source), el('td', {}, e.display))));
}
journalSection.addEventListener('toggle', () => { if (journalSection.open) showJournal(); });

for (const key of ['student', 'group', 'date', 'checkedBy', 'grade']) {
  const input = document.getElementById('report-' + key);
  paperCopy(input);
  input.addEventListener('change', () => {
    api.setReport(key, input.value);
    keep();
    refresh();
  });
}

// The variant, as on the desktop's title block: the forms follow it.
const variantInput = document.getElementById('report-variant');
variantInput.addEventListener('change', () => {
  const variant = Number(variantInput.value);
  if (Number.isInteger(variant) && variant >= 1 && variant <= 30) {
    api.chooseVariant(variant);
    keep();
  }
  refresh();
});

// Typing into a field replaces what it holds, as in the desktop's fields: its text is selected
// when it takes the focus, by the mouse too (whose release would put the caret instead).
let selectedOnFocus = null;
addEventListener('focusin', e => {
  const field = e.target;
  if (field.tagName !== 'INPUT' || !['text', 'number'].includes(field.type)) return;
  field.select();
  selectedOnFocus = field;
});
addEventListener('mouseup', e => {
  if (e.target === selectedOnFocus) e.preventDefault();
  selectedOnFocus = null;
});

// «Проверить», from its button or its shortcut anywhere: the marks are read in the report,
// which comes up if it was not shown, and the tally is said.
function check() {
  const shown = !reportPane.hidden;
  const found = api.checkReport();
  show(api.takeEvents());  // «Проверить» is an action of the journal: its hooks keep it
  showReport(true);
  if (shown) tell(found);
  else requestAnimationFrame(() => tell(found));  // said once the pane's status is in the tree
}
document.getElementById('report-check').addEventListener('click', check);

// ----- the teacher's table of a group -----

function showGroup({ results, csv }) {
  const rows = results.map(r => el('tr', {},
    el('td', {}, r.file), el('td', {}, r.error || r.student), el('td', {}, r.group),
    el('td', {}, r.error ? '' : String(r.variant)),
    ...r.experiments.map(e => el('td', {}, r.error ? '' :
      `заданий ${e.tasksDone} из ${e.tasks}; верно ${e.right}, неверно ${e.wrong}` +
      (e.unobserved ? `; не наблюдалось на стенде ${e.unobserved}` : ''))),
    el('td', {}, r.error ? '' : String(r.checks)),
    el('td', {}, r.sameJournalAs.join(', ')),
    el('td', {}, r.error ? '' : findings(r))));
  document.getElementById('group-rows').replaceChildren(...rows);
  document.getElementById('group-csv').onclick = () => download('группа.csv', '\ufeff' + csv, 'text/csv');
  openModal(groupBox);
}

// What the check found beyond the counts, in the words of the desktop's check.
function findings(r) {
  const parts = [];
  if (r.wrongCells.length) parts.push('неверно: ' + r.wrongCells.join(', '));
  if (r.unobservedCells.length) parts.push('не наблюдалось на стенде: ' + r.unobservedCells.join(', '));
  if (r.unreproduced.length) parts.push('записи журнала, которых стенд не даёт: ' + r.unreproduced.join(', '));
  if (!r.tasksOfVariant) parts.push('задания изменены: не те, что у варианта');
  return parts.join('; ');
}

// ----- start: an unfinished report no running tab holds is offered back -----

export async function startReport() {
  afterAction(() => {
    keep();
    if (!refreshQueued && !reportPane.hidden) {
      refreshQueued = true;
      requestAnimationFrame(() => {
        refreshQueued = false;
        refresh();
      });
    }
  });
  api.newReport(1, today());
  show(api.takeEvents());  // and this tab's slot holds it from the first moment
  beat();
  setInterval(beat, HEARTBEAT_MS);
  addEventListener('pagehide', () => beat(0));
  addEventListener('pageshow', e => { if (e.persisted) beat(); });
  const [found] = await orphans();
  if (!found) return;
  const { student, group, variant, time } = found.peek;
  const when = time ? new Date(time).toLocaleString('ru-RU') : 'без действий на стенде';
  document.getElementById('resume-text').textContent =
    `Незаконченный отчёт: ${student || 'без имени'}` + (group ? `, группа ${group}` : '') +
    `, вариант ${variant}, последнее действие: ${when}. Продолжить его? «Отложить» начнёт новый ` +
    'отчёт, а незаконченный останется среди отложенных (Файл → «Открыть отложенный…»). ' +
    'Закрытое окно — решить позже.';
  offer.addEventListener('close', () => answerOffer(found, offer.returnValue), { once: true });
  offer.returnValue = '';
  openModal(offer);
}

// Resumed, the slot's work moves into this tab's; put aside, it is kept as a dated copy; left
// for later (Escape, the window closed), the slot stays as it is and is offered again.
function answerOffer({ keys, snapshot, lines }, answer) {
  if (answer === 'resume') {
    const message = api.resumeAutosave(snapshot, lines);
    if (message) {
      openWarning(message);
      return;
    }
    fileName = '';
    taken();
    removeSlot(keys);
    showReport(true);
    // What the last «Проверить» found is shown again beside the button.
    tell([...api.report().audit, api.report().tally].join(' ').trim());
  } else if (answer === 'new') {
    const text = api.autosaveWhole(snapshot, lines);
    try {
      localStorage.setItem(ASIDE + Date.now(), text);
    } catch (error) {
      openWarning(`Отложить отчёт не удалось: браузер не сохраняет его (${error?.name ?? error}). ` +
                  'Он будет предложен снова при следующем запуске.');
      return;
    }
    removeSlot(keys);
    openWarning('Незаконченный отчёт отложен в хранилище браузера. Открыть его снова можно в меню ' +
                'Файл → «Открыть отложенный…».');
  }
}

// The site that launched the page has the work (web/scorm.js): this tab's slot is not offered
// back at the next start; should the page be shown again, the next keep writes it whole.
export function forgetAutosave() {
  removeSlot(mine);
  lineCount = 0;
  wholeDue = true;
}

// A session a course site gave back or set up (web/scorm.js): shown as an opened file is.
export function sessionTaken(said) {
  fileName = '';
  taken();
  showReport(true);
  tell(said);
}
