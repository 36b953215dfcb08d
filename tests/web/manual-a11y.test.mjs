// Every page of the manual, and the teacher's booklet, in Chromium under axe-core with the
// WCAG 2.0–2.2 A and AA rules and best practice: a student with a screen reader, a keyboard or
// low vision reads the same manual, so no page may have a violation.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch } from './browser.mjs';

const PAGES = process.env.TREVALON_MANUAL_PAGES;
if (!PAGES) throw new Error('TREVALON_MANUAL_PAGES names no folder of manual pages');
const AXE = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];

const files = readdirSync(PAGES).filter(name => name.endsWith('.html')).sort()
  .map(name => join(PAGES, name));
if (process.env.TREVALON_TEACHER_BOOKLET) files.push(process.env.TREVALON_TEACHER_BOOKLET);

let browser, context;
before(async () => {
  browser = await launch();
  context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
});
after(() => browser?.close());

test('the manual has pages to check', () => assert.ok(files.length > 40, files.join(', ')));

for (const file of files) {
  test(file.slice(file.lastIndexOf('/') + 1), async () => {
    const page = await context.newPage();
    try {
      await page.goto(pathToFileURL(file).href);
      await page.addScriptTag({ path: AXE });
      const result = await page.evaluate(
        tags => window.axe.run(document, { runOnly: { type: 'tag', values: tags } }), TAGS);
      const found = result.violations.map(v =>
        `${v.id} (${v.impact}): ${v.help}\n` +
        v.nodes.slice(0, 5).map(n => `    ${n.target.join(' ')}: ${n.failureSummary}`).join('\n'));
      assert.deepEqual(found, [], found.join('\n'));
    } finally {
      await page.close();
    }
  });
}
