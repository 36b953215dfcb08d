// The page inside a course site (a SCORM package's one SCO): it finds the site's run-time by the
// standard search of the parent and opener windows, and then keeps the lab session in the
// learner's state, sends the marks after each «Проверить» and ends the attempt when the page
// closes. What is kept and sent is the bench's C++ (unCompactSession through unWebBench.cpp);
// this only talks to the site's API object, the one thing the page speaks to. Without a site the
// page is as it always was.

import { api } from './bench.js';
import { openWarning } from './dialogs.js';
import { forgetAutosave, say, sessionTaken, today } from './report.js';

// The two run-times' words for the same things.
const SITE_VERSIONS = [
  { object: 'API_1484_11', version: '2004', room: 64000,
    calls: { init: 'Initialize', get: 'GetValue', set: 'SetValue', commit: 'Commit',
             finish: 'Terminate', error: 'GetLastError', errorText: 'GetErrorString' },
    learnerName: 'cmi.learner_name', learnerId: 'cmi.learner_id', exit: 'cmi.exit',
    sessionTime: 'cmi.session_time', response: 'learner_response', wrong: 'incorrect' },
  { object: 'API', version: '1.2', room: 4096,
    calls: { init: 'LMSInitialize', get: 'LMSGetValue', set: 'LMSSetValue', commit: 'LMSCommit',
             finish: 'LMSFinish', error: 'LMSGetLastError', errorText: 'LMSGetErrorString' },
    learnerName: 'cmi.core.student_name', learnerId: 'cmi.core.student_id', exit: 'cmi.core.exit',
    sessionTime: 'cmi.core.session_time', response: 'student_response', wrong: 'wrong' },
];
// A few minutes of work between commits, as the run-times' guides advise.
const SITE_COMMIT_MS = 180000;

// A window of another origin throws on a look; it has no API for this page.
const siteLook = (win, key) => {
  try {
    return win?.[key] ?? null;
  } catch {
    return null;
  }
};

// The search of the run-times' guides: this window and up to seven parents, then the opener's.
function siteSearch(from, key) {
  for (let win = from, tries = 0; win && tries <= 7; ++tries) {
    const found = siteLook(win, key);
    if (found) return found;
    const up = siteLook(win, 'parent');
    if (!up || up === win) break;
    win = up;
  }
  return null;
}

export function findSite(from = window) {
  for (const kind of SITE_VERSIONS) {
    const found = siteSearch(from, kind.object) ?? siteSearch(siteLook(siteLook(from, 'top'), 'opener'), kind.object);
    if (found) return { ...kind, api: found };
  }
  return null;
}

let site = null;
let siteStarted = 0;         // when this launch began, for the session's time
let siteSent = '';           // the learner's state as last committed
let siteLeftOutTold = false;
let siteRefusalTold = false;  // since the site last took the work
let siteEnded = false;
const siteIndex = new Map();  // a cell's interaction number on this site
let siteNextIndex = 0;
const siteAnswered = new Map();  // what the site has of each cell
let siteMarksDue = false;        // a «Проверить» whose marks the site does not have yet

const siteCall = (call, ...args) => String(site.api[site.calls[call]](...args));
const siteOk = result => result === 'true';
const siteGet = element => siteCall('get', element);
const siteSet = (element, value) => siteOk(siteCall('set', element, String(value)));

function siteError() {
  const code = siteCall('error');
  return `ошибка ${code}: ${siteCall('errorText', code)}`;
}

// What the student must know is said in the warning box, which he cannot miss; what holds for a
// while stays in the bar's status line.
const siteTell = text => { if (text) openWarning(text); };

function siteTime() {
  const seconds = Math.round((Date.now() - siteStarted) / 1000);
  if (site.version === '2004') return `PT${seconds}S`;
  const two = n => String(n).padStart(2, '0');
  return `${two(Math.floor(seconds / 3600))}:${two(Math.floor(seconds / 60) % 60)}:${two(seconds % 60)}`;
}

// The session and, after «Проверить», the marks; then the site is asked to keep them. A refusal
// is told in words; the browser's own autosave keeps the work meanwhile.
function siteCommit() {
  if (!site || siteEnded) return true;
  const state = api.siteState(site.room);
  let refused = '';
  const set = (element, value) => {
    if (!siteSet(element, value) && !refused) refused = `${element}: ${siteError()}`;
  };
  if (state.journalLeftOut && !siteLeftOutTold) {
    siteLeftOutTold = true;
    siteTell(state.leftOutSaid);
  }
  if (state.data !== siteSent) set('cmi.suspend_data', state.data);
  const answered = siteMarksDue ? siteMarks(state, set) : [];
  set(site.sessionTime, siteTime());
  if (!refused && !siteOk(siteCall('commit', ''))) refused = siteError();
  if (refused) {
    // Told once, not at every try of the next minutes.
    if (!siteRefusalTold) {
      siteTell('Сайт курса не принял сохранение работы (' + refused + '). Работа не потеряна: ' +
               'браузер хранит её у себя, и страница попробует снова через несколько минут; ' +
               'можно и сохранить отчёт в файл (Файл → Сохранить).');
    }
    siteRefusalTold = true;
    say('Сайт курса не принял работу: она хранится в браузере.');
    return false;
  }
  siteSent = state.data;
  siteMarksDue = false;
  for (const [id, sent] of answered) siteAnswered.set(id, sent);
  if (siteRefusalTold) say('Сайт курса сохранил работу.');
  siteRefusalTold = false;
  return true;
}

// Sets the marks; gives the cells' answers set, for the site has them once the commit is taken.
function siteMarks(state, set) {
  const v2004 = site.version === '2004';
  const prefix = v2004 ? 'cmi.' : 'cmi.core.';
  set(prefix + 'score.min', 0);
  // Under 100 typed cells in every variant, within SCORM 1.2's range of scores.
  set(prefix + 'score.max', state.typed);
  set(prefix + 'score.raw', state.right);
  if (v2004) {
    set('cmi.score.scaled', state.typed ? (state.right / state.typed).toFixed(4) : 0);
    set('cmi.completion_status', state.complete ? 'completed' : 'incomplete');
  } else {
    set('cmi.core.lesson_status', state.complete ? 'completed' : 'incomplete');
  }
  const answered = [];
  for (const { id, answer, right } of state.answers) {
    const sent = `${answer}\n${right}`;
    if (siteAnswered.get(id) === sent) continue;
    if (!siteIndex.has(id)) siteIndex.set(id, siteNextIndex++);
    const at = `cmi.interactions.${siteIndex.get(id)}.`;
    set(at + 'id', id);
    set(at + 'type', 'fill-in');
    set(at + site.response, answer);
    set(at + 'result', right ? 'correct' : site.wrong);
    answered.push([id, sent]);
  }
  return answered;
}

function siteEnd() {
  if (!site || siteEnded) return;
  // The attempt goes on at the next launch, from the state kept now.
  siteSet(site.exit, 'suspend');
  const kept = siteCommit();
  siteEnded = true;
  // Ended, the site has kept the work: the browser's copy would only be offered back twice.
  if (siteOk(siteCall('finish', '')) && kept) forgetAutosave();
}

// Starts the page's part in a course site, when one launched it; false when none did.
export function startSite() {
  site = findSite();
  if (!site) return false;
  if (!siteOk(siteCall('init', ''))) {
    siteTell('Сайт курса не начал попытку (' + siteError() + '): работа хранится только в браузере.');
    site = null;
    return false;
  }
  siteStarted = Date.now();
  // Interactions already on the site keep their numbers; new cells go after them.
  // (SCORM 1.2 writes them and cannot read them back: its cells start anew after them.)
  siteNextIndex = Number(siteGet('cmi.interactions._count')) || 0;
  if (site.version === '2004') {
    for (let i = 0; i < siteNextIndex; ++i) siteIndex.set(siteGet(`cmi.interactions.${i}.id`), i);
  }

  // The variant the teacher set: the launch data first, then the SCO's parameters in its address.
  const given = api.siteVariant(siteGet('cmi.launch_data') + '&' + location.search.slice(1),
                                siteGet(site.learnerId));
  const kept = siteGet('cmi.suspend_data');
  let said = [];
  const resumed = kept ? api.siteResume(kept) : null;
  if (resumed?.error) {
    said = [resumed.error + ' Начат новый отчёт.'];
  } else if (resumed) {
    said = resumed.said;
    siteSent = kept;
  }
  if (!siteSent && given) api.newReport(given, today());
  // A variant the site gives is the one a new report gets too.
  if (given) {
    for (const id of ['report-variant', 'new-variant']) document.getElementById(id).readOnly = true;
    document.getElementById('new-variant').value = String(given);
  }
  // The learner is who the site says: «Выполнил» is his name, not to be typed over.
  const learner = siteGet(site.learnerName).replace(/\s*,\s*/, ' ').trim();
  const student = document.getElementById('report-student');
  if (learner) {
    api.setReport('student', learner);
    student.readOnly = true;
  }
  // What there is to say of the session the site gave back is said once.
  sessionTaken('');
  siteTell(said.join(' '));

  document.getElementById('report-check').addEventListener('click', () => {
    siteMarksDue = true;
    siteCommit();
  });
  setInterval(() => {
    if (siteMarksDue || api.siteState(site.room).data !== siteSent) siteCommit();
  }, SITE_COMMIT_MS);
  addEventListener('pagehide', siteEnd);
  // A first launch keeps the learner's name and variant at once; a session the site could not
  // give back stays there until the student works on.
  if (!kept) siteCommit();
  return true;
}
