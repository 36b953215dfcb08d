// The lab report on the page, in Chromium: filled in, the tab closed and opened again with the
// report offered back, saved and opened, printed, a bad file refused, a group's files in one
// table, and axe-core on the new parts.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { launch, open, ready, click, snapshot, PAGE_URL } from './browser.mjs';

const AXE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const STUDENT = 'Петрова Анна';

let browser;
before(async () => { browser = await launch(); });
after(() => browser?.close());

async function command(page, menu, name) {
  if (menu) await page.click(menu);
  await page.click(`[data-command="${name}"]`);
}

// A report of variant 2 with the student's name, a turn of S41 in its journal, a typed cell
// that «Проверить» marks and a free one.
async function fill(page) {
  await command(page, '#menu-file', 'new');
  await page.fill('#new-variant', '2');
  await page.click('#new-report button[value="ok"]');
  await page.waitForSelector('#report', { state: 'visible' });
  await page.fill('#report-student', STUDENT);
  await page.press('#report-student', 'Tab');
  await page.fill('#report-group', 'ИБ-22');
  await page.press('#report-group', 'Tab');
  await click(page, 'S41');
  const typed = page.locator('#report-forms input.typed').first();
  await typed.fill('101');
  await typed.press('Tab');
  const free = page.locator('#report-forms input.free').first();
  await free.fill('код обнаруживает одиночные ошибки');
  await free.press('Tab');
  await page.click('#report-check');
  return { typedId: await typed.getAttribute('id'), freeId: await free.getAttribute('id') };
}

async function reportState(page, { typedId, freeId }) {
  return page.evaluate(([typedId, freeId]) => ({
    student: document.getElementById('report-student').value,
    typed: document.getElementById(typedId).value,
    mark: document.getElementById(typedId.replace('cell-', 'mark-')).textContent,
    free: document.getElementById(freeId).value,
  }), [typedId, freeId]);
}

// The text as Windows-1251 writes it: Cyrillic a byte each.
function windows1251(text) {
  const special = { 'ё': 0xb8, 'Ё': 0xa8, '«': 0xab, '»': 0xbb, '—': 0x97, '№': 0xb9 };
  return Buffer.from([...text].map(c => {
    const code = c.codePointAt(0);
    if (code < 0x80) return code;
    if (code >= 0x410 && code <= 0x44f) return code - 0x350;
    return special[c] ?? 0x3f;
  }));
}

async function saved(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), command(page, '#menu-file', 'save')]);
  return readFileSync(await download.path(), 'utf8');
}

test('a filled report survives the tab closed and comes back once, with the bench as it was', async () => {
  const { context, page, errors } = await open(browser);
  try {
    const ids = await fill(page);
    const before = await reportState(page, ids);
    assert.equal(before.student, STUDENT);
    assert.match(before.mark, /^(верно|неверно)$/);
    const bench = (await snapshot(page)).elements.S41.tag;
    const tally = await page.textContent('#report-said');
    assert.match(tally, /^Проверено: /);
    await page.close();

    const again = await context.newPage();
    await again.goto(PAGE_URL);
    await ready(again);
    assert.match(await again.textContent('#resume-text'), new RegExp(`${STUDENT}.*вариант 2`));
    await again.click('#resume button[value="resume"]');
    await again.waitForSelector('#report', { state: 'visible' });
    assert.deepEqual(await reportState(again, ids), before);
    assert.equal((await snapshot(again)).elements.S41.tag, bench);
    // The last «Проверить»'s tally is shown again.
    assert.equal(await again.textContent('#report-said'), tally);
    await again.close();

    // Put aside, it is offered no more, but the menu opens it again, and deletes it.
    const third = await context.newPage();
    await third.goto(PAGE_URL);
    await ready(third);
    await third.click('#resume button[value="new"]');
    assert.match(await dismissWarning(third), /Файл → «Открыть отложенный…»/);
    await third.reload();
    await ready(third);
    assert.equal(await third.evaluate(() => document.getElementById('resume').open), false);
    await command(third, '#menu-file', 'open-aside');
    assert.match(await third.textContent('#aside-rows'), new RegExp(`${STUDENT}ИБ-222`));
    await third.click('#aside-rows button:text("Открыть")');
    await third.waitForSelector('#report', { state: 'visible' });
    await third.waitForFunction(() => document.getElementById('bar-said').textContent !== '');
    assert.equal(await third.textContent('#bar-said'), 'Открыт отложенный отчёт.');
    assert.deepEqual(await reportState(third, ids), before);
    third.once('dialog', dialog => dialog.accept());
    await command(third, '#menu-file', 'open-aside');
    await third.click('#aside-rows button:text("Удалить")');
    assert.equal(await third.locator('#aside-rows tr').count(), 0);
    assert.equal(await third.isVisible('#aside-none'), true);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('saved, opened again, printed on A4 with its values; a bad file changes nothing', async () => {
  const { context, page, errors } = await open(browser, { acceptDownloads: true });
  try {
    const ids = await fill(page);
    const text = await saved(page);
    if (process.env.TREVALON_WRITE_PAGE_REPORT) writeFileSync(process.env.TREVALON_WRITE_PAGE_REPORT, text);
    const filled = await reportState(page, ids);

    await command(page, '#menu-file', 'new');
    await page.click('#new-report button[value="ok"]');
    await page.waitForFunction(() => document.getElementById('report-student').value === '');
    await page.setInputFiles('#open-file', { name: 'anna.trevalon-report', mimeType: 'application/json',
                                             buffer: Buffer.from(text) });
    await page.waitForFunction(name => document.getElementById('report-student').value === name, STUDENT);
    assert.deepEqual(await reportState(page, ids), filled);
    await page.waitForFunction(() => document.getElementById('bar-said').textContent.startsWith('Открыт'));
    assert.equal(await page.textContent('#bar-said'), 'Открыт отчёт из файла «anna.trevalon-report».');

    // Each refused with a message, whatever its size, and the report in hand stays as it was.
    const bad = [
      ['cut short', text.slice(0, text.length / 2), /[а-яё]/i],
      ['a later version', text.replace(/"version": *1/, '"version": 99'), /[а-яё]/i],
      ['not a report', '[1, 2, 3]', /[а-яё]/i],
      ['Windows-1251', windows1251(text), /UTF-8/],
      ['20 MB', Buffer.alloc(20 << 20, '{"a":['), /[а-яё]/i],
      ['over the limit', Buffer.alloc(33 << 20, ' '), /[а-яё]/i],
    ];
    const dir = mkdtempSync(join(tmpdir(), 'trevalon-bad-'));
    for (const [what, content, message] of bad) {
      // Written to disk: the browser is handed a large file far faster by its path.
      const path = join(dir, 'bad.trevalon-report');
      writeFileSync(path, content);
      await page.setInputFiles('#open-file', path);
      await page.waitForFunction(() => document.getElementById('warning').open, null, { timeout: 60000 });
      assert.match(await page.textContent('#warning-text'), message, what);
      await page.keyboard.press('Enter');
      assert.deepEqual(await reportState(page, ids), filled, what);
    }
    rmSync(dir, { recursive: true, force: true });
    // And the page still works: «Проверить» is counted.
    const checks = await page.textContent('#report-checks');
    await page.click('#report-check');
    assert.notEqual(await page.textContent('#report-checks'), checks);

    await page.emulateMedia({ media: 'print' });
    const printed = await page.evaluate(() => ({
      panel: getComputedStyle(document.getElementById('stage')).display,
      bar: getComputedStyle(document.getElementById('bar')).display,
      report: getComputedStyle(document.getElementById('report')).display,
    }));
    assert.deepEqual(printed, { panel: 'none', bar: 'none', report: 'block' });
    const pdf = await page.pdf({ preferCSSPageSize: true });
    const size = pdf.toString('latin1').match(/\/MediaBox \[0 0 ([\d.]+) ([\d.]+)\]/);
    assert.deepEqual([Math.round(size[1]), Math.round(size[2])], [595, 842], 'A4 in points');
    // The paper form with the values in it: the name, the typed and the free cell; no list of
    // what is still to do, and every word of the tables' captions whole on its line.
    const paper = execFileSync('pdftotext', ['-', '-'], { input: pdf, encoding: 'utf8' });
    for (const value of [STUDENT, 'ИБ-22', filled.typed, filled.free, 'Опыт 3'])
      assert.ok(paper.includes(value), `${value} on paper`);
    assert.ok(!paper.includes('Ещё не сделано'), 'no task list on the form');
    const words = new Set(paper.split(/[\s,:()«»]+/));
    const captions = await page.$$eval('#report-forms th, #report-forms .value.given', nodes =>
      nodes.flatMap(node => node.textContent.split(/[\s,:()«»]+/)).filter(word => /^[а-яё]{4,}\??$/i.test(word)));
    assert.deepEqual([...new Set(captions)].filter(word => !words.has(word)), [], 'words broken on paper');
    // The summary's parameter columns, as the paper lays them out, leave room to write «N₀ =».
    await page.setViewportSize({ width: 680, height: 960 });  // A4 within its margins
    const room = await page.evaluate(() => {
      const summary = [...document.querySelectorAll('#report-forms table')]
        .find(t => t.caption.textContent.startsWith('Сводная'));
      const probe = summary.rows[1].cells[2].appendChild(document.createElement('span'));
      probe.textContent = 'N₀ =';
      const needed = probe.offsetWidth;
      probe.remove();
      return [...summary.rows[0].cells].filter(th => /^[krnd]$/.test(th.textContent))
        .map(th => th.clientWidth - needed);
    });
    assert.equal(room.length, 4);
    assert.ok(room.every(r => r >= 0), `room beside «N₀ =»: ${room}`);
    // And every row, an empty one too, at least 5 mm high to write in (96 px to the inch).
    const low = await page.$$eval('#report-forms tbody tr', rows => rows.filter(tr => tr.offsetHeight < 5 / 25.4 * 96).length);
    assert.equal(low, 0, 'rows too low to write in');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// Written by the desktop program (its report probe: a name typed, S41 turned twice, 1 0 1
// entered, then «Сохранить»): the page opens it with the bench as the desktop left it.
test('a report saved by the desktop program opens on the page, bench and all', async () => {
  const { context, page, errors } = await open(browser);
  try {
    await page.setInputFiles('#open-file', new URL('./desktop-saved.trevalon-report', import.meta.url).pathname);
    await page.waitForFunction(() => document.getElementById('report-student').value === 'Иванов И. И.');
    const shown = await snapshot(page);
    assert.match(shown.display.replace(/\s+/g, ' '), /Перв\. код : 101 Корр\. код : 101101/);
    assert.equal(shown.caption, 'Trevalon v1.0 - Код с повторением и инверсией - Корректирующий код');
    assert.equal(await page.locator('#report-forms :text("не наблюдалось")').count(), 0);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('several files opened at once make the group table; the journal exports as CSV', async () => {
  const { context, page, errors } = await open(browser, { acceptDownloads: true });
  try {
    await fill(page);
    const text = await saved(page);
    const [csv] = await Promise.all([page.waitForEvent('download'), command(page, '#menu-report', 'csv')]);
    assert.match(readFileSync(await csv.path(), 'utf8'), /^\ufeffВремя \(UTC\),Действие.*\r\n.*,переключатель вперёд,S41,мышь,/s);

    await page.setInputFiles('#open-file', [
      { name: 'a.trevalon-report', mimeType: 'application/json', buffer: Buffer.from(text) },
      { name: 'b.trevalon-report', mimeType: 'application/json', buffer: Buffer.from(text) },
      { name: 'c.trevalon-report', mimeType: 'application/json', buffer: Buffer.from('{') },
    ]);
    await page.waitForFunction(() => document.getElementById('group').open);
    const rows = await page.$$eval('#group-rows tr', trs => trs.map(tr => [...tr.cells].map(td => td.textContent)));
    assert.deepEqual(rows.map(r => [r[0], r[1] === STUDENT, r[8]]),
                     [['a.trevalon-report', true, 'b.trevalon-report'],
                      ['b.trevalon-report', true, 'a.trevalon-report'],
                      ['c.trevalon-report', false, '']]);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('the bar and the report by keyboard alone, and axe-core finds nothing on them', async () => {
  const { context, page, errors } = await open(browser);
  try {
    await page.focus('#menu-file');
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.command), 'new');
    await page.keyboard.press('ArrowUp');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.command), 'print');
    await page.keyboard.press('Escape');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'menu-file');
    // Right goes on to the next menu, Tab too; its first item shows the report.
    await page.keyboard.press('ArrowRight');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'menu-report');
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.command), 'report');
    await page.keyboard.press('ArrowRight');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.command), 'help');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('Enter');
    assert.equal(await page.isVisible('#report'), true);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'report-student');
    await fill(page);
    await page.addScriptTag({ content: AXE });
    const found = await page.evaluate(async () => {
      document.getElementById('journal-section').open = true;
      const result = await window.axe.run(['#bar', '#report'], {
        runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] },
      });
      return result.violations.map(v => `${v.id}: ${v.nodes.map(n => n.target.join(' ')).join(', ')}`);
    });
    assert.deepEqual(found, []);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// A table is one stop of Tab and the arrows go from cell to cell; a cell says its column, value
// digit by digit and state, the reader its row (the header row hidden from it, so its count is
// the rows' numbers); typing edits a cell, Enter keeps and Escape takes back.
test('the report\'s tables by the arrows: each cell said once with its column, value and mark', async () => {
  const { context, page, errors } = await open(browser);
  try {
    await page.keyboard.press('Control+Alt+R');
    const stops = await page.$$eval('#report-forms table', tables => tables.map(t =>
      [...t.querySelectorAll('input, textarea, td, th')].filter(n => n.tabIndex >= 0).length));
    assert.deepEqual(new Set(stops), new Set([1]), 'one Tab stop a table');
    assert.deepEqual(await page.$$eval('#report-forms table', tables => [...new Set(tables.map(t =>
      [t.tHead.rows[0], ...t.querySelectorAll('tbody th')].every(n => n.getAttribute('aria-hidden') === 'true')))]), [true]);
    // The focused element, its row and its words (an editor: its value).
    const where = () => page.evaluate(() => {
      const at = document.activeElement;
      return [at.tagName, at.closest('tr')?.rowIndex, at.tagName === 'TD' ? at.getAttribute('aria-label') : at.value];
    });
    const waiting = 'Строка G: пусто, вводится, проверяется кнопкой «Проверить»';
    // The generator matrix's first row: a typed cell of one column.
    await page.focus('#report-forms td[tabindex="0"]');
    assert.deepEqual(await where(), ['TD', 1, waiting]);
    const steps = [
      [['1', '0', '0', '1', 'Enter'], 'TD', 1, 'Строка G: 1 0 0 1, вводится, проверяется кнопкой «Проверить»'],
      [['ArrowDown'], 'TD', 2, waiting],
      [['F2'], 'INPUT', 2, ''],
      [['1', '1', 'Escape'], 'TD', 2, waiting],
      [['ArrowUp', 'Enter'], 'INPUT', 1, '1001'],
      [['Escape', 'ArrowLeft', 'ArrowRight', 'ArrowDown', 'ArrowDown', 'ArrowDown'], 'TD', 3, waiting],
      [['Control+Home'], 'TD', 1, 'Строка G: 1 0 0 1, вводится, проверяется кнопкой «Проверить»'],
    ];
    for (const [keys, ...seen] of steps) {
      for (const key of keys) await page.keyboard.press(key);
      assert.deepEqual(await where(), seen, keys.join(' '));
    }
    // «Проверить»: the mark is in the cell's words, and the first row's is right or wrong.
    await page.keyboard.press('Control+Alt+K');
    await page.focus('#report-forms td[tabindex="0"]');
    assert.match((await where())[2], /^Строка G: 1 0 0 1, (верно|неверно)$/);
    // The answers' rows are numbered, as every table's.
    const answers = await page.$$eval('#report-forms table', tables => tables
      .filter(t => t.caption.textContent.startsWith('Ответы'))
      .map(t => [...t.querySelectorAll('th.number')].map(th => th.textContent).join(' ')));
    assert.ok(answers.length > 0 && answers.every(numbers => /^№ 1 2 3( \d+)*$/.test(numbers)), answers.join('; '));
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// Each of the page's shortcuts does what its menu item says, from the panel and from a field of
// the report, and none reloads the page, leaves it or opens another.
test('the shortcuts open what their menu items say and never leave the page', async () => {
  const { context, page, errors, requests } = await open(browser, { acceptDownloads: true });
  try {
    const dialogOpen = id => page.evaluate(id => document.getElementById(id).open, id);
    await page.evaluate(() => {
      window.stayed = true;  // gone if the page is loaded again
      window.print = () => { window.printed = (window.printed ?? 0) + 1; };
    });
    let loads = 0;
    page.on('load', () => ++loads);
    page.on('framenavigated', () => ++loads);
    // The keys, their menu item, and what is seen once they are pressed.
    const cases = [
      ['Control+Alt+R', 'report', async () => {
        assert.equal(await page.isVisible('#report'), true);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'report-student');
      }],
      ['Control+Alt+K', 'check', async () => {
        await page.waitForFunction(() => document.getElementById('report-said').textContent !== '');
        assert.match(await page.textContent('#report-said'), /^Проверено: верно 0, неверно 0/);
      }],
      ['Control+Alt+Shift+S', 'save-as', async () => {
        assert.equal(await dialogOpen('save-as'), true);
        assert.match(await page.inputValue('#save-as-name'), /\.trevalon-report$/);
        await page.fill('#save-as-name', 'моя работа');
        const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
        assert.equal(download.suggestedFilename(), 'моя работа.trevalon-report');
        await page.waitForFunction(() => document.getElementById('bar-said').textContent !== '');
        assert.equal(await page.textContent('#bar-said'), 'Отчёт сохранён в файл «моя работа.trevalon-report».');
      }],
      ['Control+Alt+S', 'save', null],  // under the name given last
      ['Control+Alt+O', 'open', null],
      ['Control+Alt+P', 'print', async () => {
        assert.equal(await page.evaluate(() => window.printed), 1);
      }],
    ];
    assert.deepEqual(await page.$$eval('#bar [aria-keyshortcuts^="Control"]', items => items.map(i => i.dataset.command).sort()),
                     cases.map(c => c[1]).sort(), 'every shortcut tried');
    const places = { 'the panel': () => page.focus('#controls [tabindex="0"], #controls button'),
                     'a field of the report': () => page.focus('#report-group') };
    for (const [keys, command, seen] of cases) {
      const item = page.locator(`[data-command="${command}"]`);
      assert.equal(await item.getAttribute('aria-keyshortcuts'), keys, command);
      assert.ok((await item.textContent()).endsWith(keys.replace('Control', 'Ctrl')), `${command} shows its keys`);
      // The first from the panel, where the report is still hidden; the rest from a field of it.
      await places[command === 'report' ? 'the panel' : 'a field of the report']();
      if (command === 'save') {
        const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press(keys)]);
        assert.equal(download.suggestedFilename(), 'моя работа.trevalon-report');
      } else if (command === 'open') {
        const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.keyboard.press(keys)]);
        assert.equal(chooser.isMultiple(), true);
      } else {
        await page.keyboard.press(keys);
        await seen();
      }
      assert.deepEqual([loads, await page.evaluate(() => window.stayed)], [0, true], keys);
    }
    assert.deepEqual(requests, []);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// ----- the session's beginnings, its storage and its files -----

// How many turns of S41 the journal shows, and how many this tab's autosave holds (the slot
// whose heartbeat is freshest).
async function turnsOfS41(page) {
  return page.evaluate(() => {
    if (document.getElementById('report').hidden) document.querySelector('[data-command="report"]').click();
    const journal = document.getElementById('journal-section');
    journal.open = true;
    journal.dispatchEvent(new Event('toggle'));
    const shown = [...document.querySelectorAll('#journal-rows tr')]
      .filter(tr => tr.cells[1].textContent.includes('S41')).length;
    const slots = Object.keys(localStorage).filter(key => /^trevalon-s[0-9a-z]+-alive$/.test(key))
      .map(key => key.slice(0, -'alive'.length));
    const prefix = slots.sort((a, b) => localStorage.getItem(b + 'alive') - localStorage.getItem(a + 'alive'))[0];
    let kept = localStorage.getItem(prefix + 'report');
    const count = Number(localStorage.getItem(prefix + 'report-lines'));
    for (let i = 0; i < count; ++i) kept += localStorage.getItem(prefix + 'report-line-' + i);
    return { shown, kept: (kept.match(/"element": *"S41"/g) ?? []).length };
  });
}

// The warning's text, once it has opened, and the box closed.
async function dismissWarning(page) {
  await page.waitForFunction(() => document.getElementById('warning').open);
  const text = await page.textContent('#warning-text');
  await page.keyboard.press('Enter');
  return text;
}

async function typeStudent(page, name) {
  await command(page, '#menu-report', 'report');
  await page.fill('#report-student', name);
  await page.press('#report-student', 'Tab');
}

test('each way of beginning a session keeps the next action in the journal and the autosave', async () => {
  const fixture = new URL('./desktop-saved.trevalon-report', import.meta.url).pathname;
  // Each way leaves the page ready to act and says how many turns of S41 came before.
  const offered = async (page, answer) => {
    await typeStudent(page, STUDENT);
    await click(page, 'S41');
    await page.reload();
    await ready(page);
    await page.click(`#resume button[value="${answer}"]`);
    if (answer === 'new') await dismissWarning(page);
    return answer === 'resume' ? 1 : 0;
  };
  const ways = {
    'new': async page => {
      await command(page, '#menu-file', 'new');
      await page.click('#new-report button[value="ok"]');
      return 0;
    },
    'open': async page => {
      await page.setInputFiles('#open-file', fixture);
      await page.waitForFunction(() => document.getElementById('report-student').value === 'Иванов И. И.');
      return 2;
    },
    'resume': page => offered(page, 'resume'),
    'put aside': page => offered(page, 'new'),
    'decided later': async page => {
      await offered(page, 'later');
      return 0;
    },
    // The previous version kept one slot under these keys: it is offered as any other.
    'the previous version\'s autosave': async page => {
      await page.evaluate(text => {
        localStorage.setItem('trevalon-report', text);
        localStorage.setItem('trevalon-report-lines', '0');
      }, readFileSync(fixture, 'utf8'));
      await page.reload();
      await ready(page);
      await page.click('#resume button[value="resume"]');
      assert.equal(await page.evaluate(() => localStorage.getItem('trevalon-report')), null);
      return 2;
    },
    'reload': async page => {
      await page.reload();
      await ready(page);
      return 0;
    },
  };
  for (const [way, begin] of Object.entries(ways)) {
    const { context, page, errors } = await open(browser);
    try {
      const before = await begin(page);
      await click(page, 'S41');
      assert.deepEqual(await turnsOfS41(page), { shown: before + 1, kept: before + 1 }, way);
      assert.deepEqual(errors, [], way);
    } finally {
      await context.close();
    }
  }
});

test('Escape on the offer leaves the report to be offered again; two tabs keep their own work', async () => {
  const { context, page, errors } = await open(browser);
  try {
    await typeStudent(page, 'Первый');
    const other = await context.newPage();
    await other.goto(PAGE_URL);
    await ready(other);
    // The first tab still runs: its report is not offered.
    assert.equal(await other.evaluate(() => document.getElementById('resume').open), false);
    await typeStudent(other, 'Второй');
    const cell = page.locator('#report-forms input.typed').first();
    await cell.fill('111');
    await cell.press('Tab');
    const id = await cell.getAttribute('id');
    await other.fill(`[id="${id}"]`, '222');
    await other.press(`[id="${id}"]`, 'Tab');
    await click(page, 'S41');
    await other.close();
    await page.close();

    const third = await context.newPage();
    await third.goto(PAGE_URL);
    await ready(third);
    assert.match(await third.textContent('#resume-text'), /Первый/, 'the newest action first');
    await third.keyboard.press('Escape');
    assert.equal(await third.evaluate(() => document.getElementById('resume').open), false);
    await third.reload();
    await ready(third);
    assert.match(await third.textContent('#resume-text'), /Первый/, 'offered again');
    await third.click('#resume button[value="resume"]');
    assert.equal(await third.inputValue(`[id="${id}"]`), '111');
    await third.close();

    // The first put aside, the second tab's work is offered next, kept apart.
    const fourth = await context.newPage();
    await fourth.goto(PAGE_URL);
    await ready(fourth);
    assert.match(await fourth.textContent('#resume-text'), /Первый/);
    await fourth.click('#resume button[value="new"]');
    await dismissWarning(fourth);
    await fourth.reload();
    await ready(fourth);
    assert.match(await fourth.textContent('#resume-text'), /Второй/);
    await fourth.click('#resume button[value="resume"]');
    assert.equal(await fourth.inputValue(`[id="${id}"]`), '222');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('an action taken just before the browser closes is offered back', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'trevalon-profile-'));
  const persistent = () => chromium.launchPersistentContext(dir, {
    executablePath: process.env.TREVALON_CHROMIUM ?? '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run'], viewport: { width: 800, height: 600 },
  });
  try {
    let context = await persistent();
    let page = context.pages()[0] ?? await context.newPage();
    await page.goto(PAGE_URL);
    await ready(page);
    await typeStudent(page, STUDENT);
    await click(page, 'S41');
    await context.close();  // at once

    context = await persistent();
    page = context.pages()[0] ?? await context.newPage();
    await page.goto(PAGE_URL);
    await ready(page);
    assert.match(await page.textContent('#resume-text'), new RegExp(STUDENT));
    await page.click('#resume button[value="resume"]');
    assert.equal((await turnsOfS41(page)).shown, 1);
    await context.close();
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a long valid file opens; a forged observation and observed cell are named and flagged', async () => {
  const { context, page, errors } = await open(browser, { acceptDownloads: true });
  try {
    // A journal of 1.5 MB: a key pressed twice brings the bench back where it was, so the
    // sequence repeats with later times and the bench still bears out every observation.
    await command(page, '#menu-file', 'new');
    await page.click('#new-report button[value="ok"]');
    await click(page, 'K211');
    await click(page, 'K211');
    const small = JSON.parse(await saved(page));
    const cycle = small.journal;
    const span = cycle.at(-1).t - cycle[0].t + 10;
    const long = structuredClone(small);
    long.journal = [];
    for (let round = 0; JSON.stringify(long).length < 1.5e6; ++round)
      long.journal.push(...cycle.map(e => ({ ...e, t: e.t + round * span })));
    const text = JSON.stringify(long);
    await page.setInputFiles('#open-file', { name: 'long.trevalon-report', mimeType: 'application/json',
                                             buffer: Buffer.from(text) });
    await page.waitForFunction(n => {
      document.getElementById('journal-section').open = true;
      return document.querySelectorAll('#journal-rows tr').length === n;
    }, long.journal.length, { timeout: 60000 });
    assert.equal(await page.evaluate(() => document.getElementById('warning').open), false);
    assert.equal(await page.textContent('#report-said'), '', 'nothing to name');
    assert.equal((await turnsOfS41(page)).shown, 0);

    // The desktop's file with one observed cell and one journal observation edited.
    const desktop = JSON.parse(readFileSync(new URL('./desktop-saved.trevalon-report', import.meta.url), 'utf8'));
    await page.setInputFiles('#open-file', { name: 'clean.trevalon-report', mimeType: 'application/json',
                                             buffer: Buffer.from(JSON.stringify(desktop)) });
    await page.waitForFunction(() => document.getElementById('report-student').value === 'Иванов И. И.');
    const observed = await page.evaluate(() => [...document.querySelectorAll('#report-forms .value.observed')]
      .find(node => node.textContent)?.nextElementSibling.id.slice('mark-'.length));
    assert.ok(observed, 'an observed cell to forge');
    const forged = structuredClone(desktop);
    forged.report.cells[observed] = forged.report.cells[observed].replace(/^./, c => c === '0' ? '1' : '0');
    forged.journal[2].observation.entered = '111';
    // Saved first: the clean file just opened holds nothing unsaved, so nothing is asked.
    await page.setInputFiles('#open-file', { name: 'forged.trevalon-report', mimeType: 'application/json',
                                             buffer: Buffer.from(JSON.stringify(forged)) });
    await page.waitForFunction(() => document.getElementById('report-said').textContent !== '');
    const said = await page.textContent('#report-said');
    assert.match(said, /Записи журнала 3:/);
    assert.ok(said.includes(observed), said);
    assert.deepEqual(errors, []);
    // The forged cell is shown as the file has it, flagged, so saving again keeps the evidence.
    const mark = await page.evaluate(id => {
      const node = document.getElementById('mark-' + id);
      return { value: node.previousElementSibling.textContent, wrong: node.classList.contains('wrong') };
    }, observed);
    assert.deepEqual(mark, { value: forged.report.cells[observed], wrong: true });
  } finally {
    await context.close();
  }
});

test('«Новый отчёт» and «Открыть» with unsaved work ask first; the variant is chosen in the title block', async () => {
  const { context, page, errors } = await open(browser, { acceptDownloads: true });
  try {
    await typeStudent(page, STUDENT);
    // Cancelled, nothing changes; not saved, the new report comes.
    await command(page, '#menu-file', 'new');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Отмена');
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => document.getElementById('new-report').open), false);
    assert.equal(await page.inputValue('#report-student'), STUDENT);
    const [download] = await Promise.all([page.waitForEvent('download'), (async () => {
      await page.setInputFiles('#open-file', new URL('./desktop-saved.trevalon-report', import.meta.url).pathname);
      await page.click('#unsaved button[value="save"]');
    })()]);
    assert.match(readFileSync(await download.path(), 'utf8'), new RegExp(STUDENT));
    await page.waitForFunction(() => document.getElementById('report-student').value === 'Иванов И. И.');
    await click(page, 'S41');
    await command(page, '#menu-file', 'new');
    await page.click('#unsaved button[value="discard"]');
    await page.click('#new-report button[value="ok"]');
    assert.equal(await page.inputValue('#report-student'), '');
    assert.equal(await page.inputValue('#report-date'), new Date().toLocaleDateString('ru-RU'));

    // Typed into, the variant's field takes the new number whole.
    await page.focus('#report-variant');
    await page.keyboard.type('7');
    await page.keyboard.press('Tab');
    assert.equal(await page.inputValue('#report-variant'), '7');
    assert.match(await page.textContent('#report-code'), /^код \d/);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
