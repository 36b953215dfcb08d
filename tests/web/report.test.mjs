// The lab report on the page, in Chromium: filled in, the tab closed and opened again with the
// report offered back, saved and opened, printed, a bad file refused, a group's files in one
// table, and axe-core on the new parts.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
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
    await page.close();

    const again = await context.newPage();
    await again.goto(PAGE_URL);
    await ready(again);
    assert.match(await again.textContent('#resume-text'), new RegExp(`${STUDENT}.*вариант 2`));
    await again.click('#resume button[value="resume"]');
    await again.waitForSelector('#report', { state: 'visible' });
    assert.deepEqual(await reportState(again, ids), before);
    assert.equal((await snapshot(again)).elements.S41.tag, bench);
    await again.close();

    // Declined, it is gone: the next start offers nothing.
    const third = await context.newPage();
    await third.goto(PAGE_URL);
    await ready(third);
    await third.click('#resume button[value="new"]');
    await third.click('#new-report button[value="cancel"]');
    await third.reload();
    await ready(third);
    assert.equal(await third.evaluate(() => document.getElementById('resume').open), false);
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

    const bad = [
      ['cut short', text.slice(0, text.length / 2)],
      ['a later version', text.replace(/"version": *1/, '"version": 99')],
      ['not a report', '[1, 2, 3]'],
    ];
    for (const [what, content] of bad) {
      await page.setInputFiles('#open-file', { name: 'bad.trevalon-report', mimeType: 'application/json',
                                               buffer: Buffer.from(content) });
      await page.waitForFunction(() => document.getElementById('warning').open);
      assert.match(await page.textContent('#warning-text'), /[а-яё]/i, what);
      await page.keyboard.press('Enter');
      assert.deepEqual(await reportState(page, ids), filled, what);
    }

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
    // The paper form with the values in it: the name, the typed and the free cell.
    const paper = execFileSync('pdftotext', ['-', '-'], { input: pdf, encoding: 'utf8' });
    for (const value of [STUDENT, 'ИБ-22', filled.typed, filled.free, 'Опыт 3'])
      assert.ok(paper.includes(value), `${value} on paper`);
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
    const [csv] = await Promise.all([page.waitForEvent('download'), command(page, '#menu-file', 'csv')]);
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
    assert.equal(await page.evaluate(() => document.activeElement.dataset.command), 'csv');
    await page.keyboard.press('Escape');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'menu-file');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    assert.equal(await page.isVisible('#report'), true);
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
