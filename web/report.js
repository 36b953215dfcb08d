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

// ----- the autosave: a snapshot, then a line per finished action or typed cell -----

// One key per line, so a click adds one short item whatever the journal's length.
const SNAPSHOT = 'trevalon-report';
const COUNT = 'trevalon-report-lines';
const LINE = 'trevalon-report-line-';
let lineCount = 0;
let fileName = '';  // the name the report was opened or last saved under

function store(key, value) {
  try {
    localStorage.setItem(key, value);
  } catch (error) {
    // Storage full or switched off: the report goes on, only not kept by the browser.
    console.warn('autosave:', error);
  }
}

function snapshot() {
  const text = api.reportFile();
  for (let i = 0; i < lineCount; ++i) localStorage.removeItem(LINE + i);
  lineCount = 0;
  store(COUNT, '0');
  store(SNAPSHOT, text);
  return text;
}

function keepLines() {
  const lines = api.autosaveLines();
  if (!lines.length) return;
  for (const line of lines) store(LINE + lineCount++, line);
  store(COUNT, String(lineCount));
}

function storedLines() {
  const count = Number(localStorage.getItem(COUNT)) || 0;
  let lines = '';
  for (let i = 0; i < count; ++i) lines += localStorage.getItem(LINE + i) ?? '';
  return lines;
}

// ----- the bar: Файл, Отчёт, Справка -----

function closeMenus(except = null) {
  for (const button of bar.querySelectorAll('[aria-haspopup]')) {
    if (button === except) continue;
    button.setAttribute('aria-expanded', 'false');
    document.getElementById(button.getAttribute('aria-controls')).hidden = true;
  }
}

for (const button of bar.querySelectorAll('[aria-haspopup]')) {
  const menu = document.getElementById(button.getAttribute('aria-controls'));
  button.addEventListener('click', () => {
    closeMenus(button);
    const open = button.getAttribute('aria-expanded') !== 'true';
    button.setAttribute('aria-expanded', String(open));
    menu.hidden = !open;
    if (open) menu.querySelector('button').focus();
  });
  menu.addEventListener('keydown', e => {
    const items = [...menu.querySelectorAll('button')];
    const at = items.indexOf(document.activeElement);
    if (e.key === 'Escape') {
      closeMenus();
      button.focus();
    } else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      items[(at + (e.key === 'ArrowDown' ? 1 : items.length - 1)) % items.length].focus();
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
  'new': () => {
    document.getElementById('new-variant').value = String(api.report().variant);
    openModal(newBox);
  },
  'open': () => fileInput.click(),
  'save': () => download(fileName || defaultName(), snapshot()),
  'save-as': () => {
    const name = prompt('Имя файла отчёта:', fileName || defaultName());
    if (name) download(fileName = withExtension(name), snapshot());
  },
  'print': () => {
    showReport(true);
    print();
  },
  // The bench's byte order mark is dropped as its text is decoded; the file needs it again.
  'csv': () => download(defaultName().replace(/\.trevalon-report$/, '') + '-журнал.csv',
                        '\ufeff' + api.journalCsv(), 'text/csv'),
  'report': () => showReport(reportPane.hidden),
  'help': () => openManual(),
  'about': () => openAbout(),
};
for (const item of bar.querySelectorAll('[data-command]')) {
  item.addEventListener('click', () => {
    closeMenus();
    commands[item.dataset.command]();
  });
}

function showReport(visible) {
  reportPane.hidden = !visible;
  document.getElementById('menu-report').setAttribute('aria-expanded', String(visible));
  if (visible) refresh();
  dispatchEvent(new Event('resize'));  // the panel fits the room left
}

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

// One file opens as the report; several at once go into the group's table.
fileInput.addEventListener('change', async () => {
  const files = [...fileInput.files];
  fileInput.value = '';
  if (files.length === 1) {
    const message = api.openReport(await files[0].text());
    if (message) {
      openWarning(message);
      return;
    }
    fileName = files[0].name;
    taken();
    showReport(true);  // a file is opened to be read: its report comes up, as on the desktop
  } else if (files.length > 1) {
    for (const file of files) api.addToGroup(file.name, await file.text());
    showGroup(api.checkGroup());
  }
});

// A report taken up (new, opened or given back): the bench shows where it stands, the forms are
// laid out anew and the browser keeps it from here.
function taken() {
  show(api.takeEvents());
  built = null;
  snapshot();
  refresh();
}

newBox.addEventListener('close', () => {
  if (newBox.returnValue !== 'ok') return;
  api.newReport(Number(document.getElementById('new-variant').value));
  fileName = '';
  taken();
  showReport(true);
});

// ----- the report's forms -----

let built = null;  // the variant the forms are laid out for
const cellNodes = new Map();  // cell id -> { node, kind, mark }

const el = (tag, props = {}, ...children) => {
  const node = Object.assign(document.createElement(tag), props);
  node.append(...children);
  return node;
};

function cellControl(cell, label) {
  if (cell.kind === 'given' || cell.kind === 'observed') {
    const node = el('span', { className: 'value ' + cell.kind });
    return [node, node];
  }
  const input = el('input', { type: 'text', id: 'cell-' + cell.id, className: cell.kind, spellcheck: false });
  input.setAttribute('aria-label', label);
  input.addEventListener('change', () => {
    api.setReport(cell.id, input.value);
    keepLines();
    refresh();
  });
  return [input, input];
}

// On paper a typed value is text that wraps, where a field would cut it off.
const paperCopy = input => input.after(el('span', { className: 'paper', id: input.id + '-paper' }));

function placeCell(cell, label) {
  const [node, control] = cellControl(cell, label);
  const mark = el('span', { className: 'mark', id: 'mark-' + cell.id });
  // What the cell is and how it stands, for the ear: the bench's words, as on the desktop.
  const state = el('span', { hidden: true, id: 'state-' + cell.id });
  cellNodes.set(cell.id, { node: control, kind: cell.kind, mark, state });
  if (control.tagName !== 'INPUT') return [node, mark];
  control.setAttribute('aria-describedby', state.id);
  const paper = el('span', { className: 'paper', id: control.id + '-paper' });
  return [node, paper, mark, state];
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
          const field = el('div', { className: 'field' }, el('span', { className: 'label' }, item.caption));
          field.append(...placeCell(item.field, item.caption));
          section.append(field);
          continue;
        }
        if (!item.rows.length) continue;
        const head = el('tr', {}, ...item.columns.map(c => el('th', { scope: 'col' }, c)));
        const body = item.rows.map((row, r) => el('tr', {}, ...row.map((cell, c) => {
          const td = el('td');
          td.append(...placeCell(cell, `${item.columns[c]}, строка ${r + 1}`));
          return td;
        })));
        section.append(el('table', {}, el('caption', {}, item.caption), el('thead', {}, head), el('tbody', {}, ...body)));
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
  document.getElementById('report-variant').textContent =
    `Вариант ${data.variant}, код ${data.code} (${data.codeName})`;
  const cells = data.experiments.flatMap(e => e.sections.flatMap(s => s.items.flatMap(
    i => i.field ? [i.field] : i.rows.flat())));
  for (const cell of cells) {
    const place = cellNodes.get(cell.id);
    if (!place) continue;
    if (place.node.tagName === 'INPUT') {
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
  }
  document.getElementById('report-missing').replaceChildren(
    ...(data.missing.length ? data.missing : ['Всё сделано.']).map(line => el('li', {}, line)));
  document.getElementById('report-checks').textContent = `«Проверить» нажата: ${data.checks}`;
  if (journalSection.open) showJournal();
}

function showJournal() {
  const time = t => new Date(t).toLocaleTimeString('ru-RU');
  document.getElementById('journal-rows').replaceChildren(...api.journal().map(e => el('tr', {},
    el('td', {}, time(e.time)), el('td', {}, e.action), el('td', {}, e.element),
    el('td', {}, e.keyboard ? 'клавиатура' : 'мышь'), el('td', {}, e.display.join(' / ')))));
}
journalSection.addEventListener('toggle', () => { if (journalSection.open) showJournal(); });

for (const key of ['student', 'group', 'date', 'checkedBy', 'grade']) {
  const input = document.getElementById('report-' + key);
  paperCopy(input);
  input.addEventListener('change', () => {
    api.setReport(key, input.value);
    snapshot();
    refresh();
  });
}

document.getElementById('report-check').addEventListener('click', () => {
  const found = api.checkReport();
  snapshot();  // the marks are kept whole: an autosave line holds an action or a typed cell
  refresh();
  document.getElementById('report-said').textContent = found;
});

// ----- the teacher's table of a group -----

function showGroup({ results, csv }) {
  const rows = results.map(r => el('tr', {},
    el('td', {}, r.file), el('td', {}, r.error || r.student), el('td', {}, r.group),
    el('td', {}, r.error ? '' : String(r.variant)),
    ...r.experiments.map(e => el('td', {}, r.error ? '' :
      `задач ${e.tasksDone} из ${e.tasks}; верно ${e.right}, неверно ${e.wrong}` +
      (e.unobserved ? `; не наблюдалось ${e.unobserved}` : ''))),
    el('td', {}, r.error ? '' : String(r.checks)),
    el('td', {}, r.sameJournalAs.join(', '))));
  document.getElementById('group-rows').replaceChildren(...rows);
  document.getElementById('group-csv').onclick = () => download('группа.csv', '\ufeff' + csv, 'text/csv');
  openModal(groupBox);
}

// ----- start: the unfinished report offered back once -----

export function startReport() {
  afterAction(() => {
    keepLines();
    if (!refreshQueued && !reportPane.hidden) {
      refreshQueued = true;
      requestAnimationFrame(() => {
        refreshQueued = false;
        refresh();
      });
    }
  });
  const kept = localStorage.getItem(SNAPSHOT);
  lineCount = Number(localStorage.getItem(COUNT)) || 0;
  if (kept === null) {
    snapshot();
    return;
  }
  const lines = storedLines();
  const found = api.peekAutosave(kept, lines);
  if (found.error || !found.owned) {
    snapshot();  // nothing worth offering: a fresh report takes its place
    return;
  }
  const when = found.time ? new Date(found.time).toLocaleString('ru-RU') : 'без действий на стенде';
  document.getElementById('resume-text').textContent =
    `Незаконченный отчёт: ${found.student || 'без имени'}` + (found.group ? `, группа ${found.group}` : '') +
    `, вариант ${found.variant}, последнее действие: ${when}. Продолжить его?`;
  offer.addEventListener('close', () => {
    if (offer.returnValue === 'resume' && !api.resumeAutosave(kept, lines)) {
      taken();
      showReport(true);
    } else {
      api.newReport(1);
      taken();
      if (offer.returnValue === 'new') commands.new();
    }
  }, { once: true });
  openModal(offer);
}

// The offer is answered with one of its buttons: Escape would throw the student's work away.
offer.addEventListener('cancel', e => e.preventDefault());
