// The SCORM packages in a course site played by a real run-time (scorm-again) in Chromium: the
// package's page launched in a frame of the site's page, a task done and checked, the page
// closed, the attempt launched again from what the site committed on a fresh profile; and a site
// that refuses to commit. Every request stays inside the pretend site.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { launch } from './browser.mjs';

const SITE = 'http://course.test/';
const PACKAGES = { '1.2': process.env.TREVALON_SCORM_12, '2004': process.env.TREVALON_SCORM_2004 };
// The run-times' browser builds, which set Scorm12API and Scorm2004API on the window.
const RUN_TIMES = { '1.2': 'scorm12.js', '2004': 'scorm2004.js' };
const HOST = readFileSync(new URL('./scorm-host.html', import.meta.url));
const LEARNER = { id: 'st-2041', name: { '1.2': 'Соколова, Мария', '2004': 'Соколова Мария' } };

const unzip = (zip, name) => execFileSync('python3', ['-c',
  'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))',
  zip, name], { maxBuffer: 1 << 28 });

let browser;
before(async () => { browser = await launch(); });
after(() => browser?.close());

// The site's page in a fresh profile, with what the site holds for the learner; the page's frame
// once it is ready.
async function launchSite(version, initial, { clock = false } = {}) {
  const context = await browser.newContext({ viewport: { width: 1100, height: 800 } });
  if (clock) await context.clock.install();
  const outside = [], errors = [];
  const files = {
    '': HOST,
    'run-time.js': readFileSync(new URL(`./node_modules/scorm-again/dist/${RUN_TIMES[version]}`, import.meta.url)),
    'package/Trevalon.html': unzip(PACKAGES[version], 'Trevalon.html'),
  };
  await context.route('**/*', route => {
    const url = new URL(route.request().url());
    const file = url.origin + '/' === SITE ? files[url.pathname.slice(1)] : undefined;
    if (file === undefined) {
      outside.push(url.href);
      return route.abort();
    }
    return route.fulfill({ body: file, contentType: url.pathname.endsWith('.js') ? 'text/javascript' : 'text/html' });
  });
  const page = await context.newPage();
  page.on('pageerror', e => errors.push(e.message));
  await page.addInitScript(data => { if (window === window.top) window.siteInitial = data; }, initial);
  await page.goto(`${SITE}?version=${version}`);
  const frame = page.frame({ url: /Trevalon\.html/ });
  await frame.waitForFunction(() => document.documentElement.dataset.state === 'ready', null, { timeout: 20000 });
  return { context, page, frame, outside, errors };
}

function firstLaunch(version) {
  const core = version === '2004'
    ? { learner_id: LEARNER.id, learner_name: LEARNER.name[version], launch_data: 'variant=learner' }
    : { core: { student_id: LEARNER.id, student_name: LEARNER.name[version] }, launch_data: 'variant=learner' };
  return core;
}

// What the site committed last, made into what it holds for the next launch of the attempt.
function relaunchFrom(version, cmi) {
  const held = structuredClone(cmi);
  if (version === '2004') held.entry = 'resume';
  else held.core.entry = 'resume';
  return held;
}

// The report as the page shows it: its title, every typed and free cell, the marks and what is
// still to do, and where S41 stands.
const shown = frame => frame.evaluate(() => {
  const cells = {};
  for (const input of document.querySelectorAll('#report-forms input')) {
    const id = input.id.replace(/^cell-/, '');
    cells[id] = { kind: input.classList.contains('typed') ? 'typed' : 'free', value: input.value,
                  mark: document.getElementById('mark-' + id).textContent };
  }
  return {
    student: document.getElementById('report-student').value,
    studentReadOnly: document.getElementById('report-student').readOnly,
    variantReadOnly: document.getElementById('report-variant').readOnly,
    variant: document.getElementById('report-variant').value,
    cells,
    missing: [...document.querySelectorAll('#report-missing li')].map(li => li.textContent),
    s41: document.getElementById('S41').dataset.tag,
    // The warning box's words while it is open, and the bar's status line.
    said: [document.getElementById('warning').open ? document.getElementById('warning-text').textContent : '',
           document.getElementById('bar-said').textContent].join(' ').trim(),
  };
});

// A task of the report done at the bench and typed, and «Проверить».
async function work(frame) {
  await frame.locator('#S41').click();
  const typed = frame.locator('#report-forms input.typed');
  await typed.nth(0).fill('1011');
  await typed.nth(0).press('Tab');
  await typed.nth(1).fill('3');
  await typed.nth(1).press('Tab');
  const free = frame.locator('#report-forms input.free').first();
  await free.fill('код обнаруживает одиночные ошибки');
  await free.press('Tab');
  await frame.click('#report-check');
}

// The site's marks against the report's: the score, the completion and an interaction per
// marked cell with the student's answer and its result.
function assertMarks(version, cmi, report) {
  const typed = Object.values(report.cells).filter(c => c.kind === 'typed');
  const marked = Object.entries(report.cells).filter(([, c]) => c.kind === 'typed' && c.mark);
  const right = marked.filter(([, c]) => c.mark === 'верно').length;
  const score = version === '2004' ? cmi.score : cmi.core.score;
  assert.equal(Number(score.raw), right);
  assert.equal(Number(score.max), typed.length);
  const done = report.missing.length === 1 && report.missing[0] === 'Всё сделано.';
  if (version === '2004') {
    assert.equal(cmi.completion_status, done ? 'completed' : 'incomplete');
    assert.equal(Number(cmi.score.scaled), Number((right / typed.length).toFixed(4)));
  } else {
    assert.equal(cmi.core.lesson_status, done ? 'completed' : 'incomplete');
  }
  const interactions = Object.values(cmi.interactions).filter(i => i && typeof i === 'object' && i.id);
  const sent = Object.fromEntries(interactions.map(i => [i.id, i]));
  assert.deepEqual(Object.keys(sent).sort(), marked.map(([id]) => id).sort());
  for (const [id, cell] of marked) {
    assert.equal(sent[id].type, 'fill-in');
    if (version === '2004') assert.equal(sent[id].learner_response, cell.value);
    assert.equal(sent[id].result, cell.mark === 'верно' ? 'correct' : version === '2004' ? 'incorrect' : 'wrong');
  }
}

for (const version of ['1.2', '2004']) {
  test(`SCORM ${version}: checked work reaches the site and comes back on a fresh profile`, async () => {
    const first = await launchSite(version, firstLaunch(version));
    let committed, before;
    try {
      before = await shown(first.frame);
      assert.equal(before.student, LEARNER.name['2004']);
      assert.ok(before.studentReadOnly);
      assert.ok(before.variantReadOnly, 'the site gives the variant');
      await work(first.frame);
      before = await shown(first.frame);
      assert.ok(Object.values(before.cells).some(c => c.mark), 'the check marked the typed cells');
      const checked = await first.page.evaluate(() => window.siteCommits.at(-1));
      assertMarks(version, checked, before);
      // The page closed: the attempt is suspended and ended.
      await first.page.evaluate(() => { document.getElementById('sco').src = 'about:blank'; });
      await first.page.waitForFunction(() => window.siteFinished);
      committed = await first.page.evaluate(() => window.siteCommits.at(-1));
      assert.equal(version === '2004' ? committed.exit : committed.core.exit, 'suspend');
      // The site has the work: the browser's copy is not offered back on this computer.
      const slots = await first.page.evaluate(() => Object.keys(localStorage).filter(k => /report$/.test(k)));
      assert.deepEqual(slots, []);
      assert.deepEqual(first.outside, []);
      assert.deepEqual(first.errors, []);
    } finally {
      await first.context.close();
    }

    const second = await launchSite(version, relaunchFrom(version, committed));
    try {
      const after = await shown(second.frame);
      assert.deepEqual({ ...after, said: null }, { ...before, said: null });
      assert.equal(after.variant, before.variant, 'the learner keeps his variant');
      // Checked again, the marks the site gets are the same report's.
      await second.frame.click('#report-check');
      assertMarks(version, await second.page.evaluate(() => window.siteCommits.at(-1)), await shown(second.frame));
      assert.deepEqual(second.outside, []);
      assert.deepEqual(second.errors, []);
    } finally {
      await second.context.close();
    }
  });
}

for (const [version, refusal, code] of [['2004', 'commit', '391'], ['1.2', 'set', '101']]) {
  test(`SCORM ${version}, a site that refuses every ${refusal}: told, the work kept, sent later`, async () => {
    const site = await launchSite(version, firstLaunch(version));
    let committed;
    try {
      await site.page.evaluate(refusal => { window.siteRefuses = refusal; }, refusal);
      await work(site.frame);
      const refused = await shown(site.frame);
      assert.match(refused.said, new RegExp(`не принял.*ошибка ${code}.*Работа не потеряна`, 's'));
      await site.frame.click('#warning .ok');
      // The browser's own autosave holds the typed answer meanwhile.
      const kept = await site.frame.evaluate(() => Object.values(localStorage).join('\n'));
      assert.ok(kept.includes('1011'));

      await site.page.evaluate(() => { window.siteRefuses = ''; });
      await site.frame.click('#report-check');
      await site.frame.waitForFunction(() => document.getElementById('bar-said').textContent);
      assert.equal((await shown(site.frame)).said, 'Сайт курса сохранил работу.');
      committed = await site.page.evaluate(() => window.siteCommits.at(-1));
    } finally {
      await site.context.close();
    }
    const again = await launchSite(version, relaunchFrom(version, committed));
    try {
      const back = await shown(again.frame);
      assert.equal(Object.values(back.cells).find(c => c.kind === 'typed').value, '1011');
    } finally {
      await again.context.close();
    }
  });
}

test('a session the site gives back damaged: told, and a new report of the learner\'s variant', async () => {
  const version = '2004';
  const first = await launchSite(version, firstLaunch(version));
  const variant = (await shown(first.frame)).variant;
  await first.context.close();
  const site = await launchSite(version, { ...firstLaunch(version), suspend_data: 'T1.7.AAAA' });
  try {
    const state = await shown(site.frame);
    assert.match(state.said, /повреждена.*Начат новый отчёт/s);
    assert.equal(state.variant, variant);
    assert.equal(state.student, LEARNER.name['2004']);
  } finally {
    await site.context.close();
  }
});

test('a few minutes of work are committed without a check, and come back', async () => {
  const version = '1.2';
  const site = await launchSite(version, firstLaunch(version), { clock: true });
  let committed, s41;
  try {
    const commits = await site.page.evaluate(() => window.siteCommits.length);
    await site.frame.locator('#S41').click();
    s41 = (await shown(site.frame)).s41;
    await site.page.clock.runFor(60000);
    assert.equal(await site.page.evaluate(() => window.siteCommits.length), commits, 'not yet');
    await site.page.clock.runFor(180000);
    committed = await site.page.evaluate(() => window.siteCommits.at(-1));
    assert.ok(await site.page.evaluate(() => window.siteCommits.length) > commits);
  } finally {
    await site.context.close();
  }
  const again = await launchSite(version, relaunchFrom(version, committed));
  try {
    assert.equal((await shown(again.frame)).s41, s41);
  } finally {
    await again.context.close();
  }
});
