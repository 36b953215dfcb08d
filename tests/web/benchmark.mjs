// The web page's performance figures in headless Chromium (a benchmark, not a test):
//   TREVALON_PAGE=$PWD/build-web/Trevalon.html node build-web/tests/web/benchmark.mjs
// - opening from file:// to the first complete panel, at 1x and at 2x, beside a page that shows
//   one line of text, opened the same way in the same run, in turn with the bench: the floor of
//   any page, and the ratio to it holds where the machine's load moves the times;
// - a click to the updated panel: from the press event's time stamp to the panel's elements
//   changed and laid out again, measured in the page right after its own handler;
// - the size of the file.
// With TREVALON_BEFORE naming an earlier build of the page, that page is opened in turn with the
// two, so a change is measured side by side in one run. With TREVALON_FLOORS=1, three pages made
// from the bench's own file say where its opening goes: its bytes up to the script, read and
// nothing run; those bytes with the WebAssembly compiled and instantiated; its whole file, read
// and nothing run.
import { mkdtempSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch, restart, ready, PAGE, PAGE_URL, centre } from './browser.mjs';

const OPENINGS = Number(process.env.TREVALON_OPENINGS ?? 21), CLICKS = 301;
const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const range = (values, digits = 2) =>
  `${Math.min(...values).toFixed(digits)}–${Math.max(...values).toFixed(digits)}`;

// The floor: the bench's title and the display's first line, marked as soon as it is read, as
// the bench marks its panel once complete.
const folder = mkdtempSync(join(tmpdir(), 'trevalon-benchmark-'));
writeFileSync(join(folder, 'line.html'),
              '<!DOCTYPE html>\n<html lang="ru"><meta charset="utf-8"><title>Trevalon v1.0</title>\n' +
              '<p>Перв. код : 000</p>\n<script>performance.mark("trevalon-ready")</script>\n');
const LINE_URL = pathToFileURL(join(folder, 'line.html')).href;

const BEFORE = process.env.TREVALON_BEFORE;
const BEFORE_URL = BEFORE && pathToFileURL(BEFORE).href;
const URLS = { line: LINE_URL, bench: PAGE_URL, before: BEFORE_URL };

const FLOORS = {
  bytes: 'its bytes before the script, nothing run',
  module: 'those bytes and the WebAssembly instantiated',
  file: 'its whole file, nothing run',
};
if (process.env.TREVALON_FLOORS) {
  const html = readFileSync(PAGE, 'latin1');
  const script = html.indexOf('<script>');  // emscripten's glue, right after what the start needs
  const head = html.slice(0, script), mark = '<script>performance.mark("trevalon-ready")</script>';
  // Any import the module asks for is a function doing nothing: only compiling and linking count.
  const instantiate = `<script>
const none = new Proxy({}, { get: () => () => 0 });
WebAssembly.instantiate(Uint8Array.from(atob(document.getElementById('wasm').textContent), c => c.charCodeAt(0)),
                        { env: none, wasi_snapshot_preview1: none })
  .finally(() => performance.mark('trevalon-ready'));
</script>`;
  const rest = html.slice(html.indexOf('<script type="application/octet-stream"', script));
  const pages = { bytes: head + mark, module: head + instantiate, file: head + rest.replace('</body>', mark + '</body>') };
  for (const [name, text] of Object.entries(pages)) {
    writeFileSync(join(folder, name + '.html'), text, 'latin1');
    URLS[name] = pathToFileURL(join(folder, name + '.html')).href;
  }
}
const browser = await launch();

// One opening as a student's double click makes it: a new tab in a browser that is already
// running, here a fresh context so that nothing is cached. The time runs from the start of the
// navigation to the page's mark: for the bench, its title set, every shown picture decoded and
// the display's font loaded. What the previous opening left to the browser (closing its tab,
// the pictures the bench decodes after its panel is complete) is over before the next begins,
// and no watch on the network costs the page time of its own.
async function opening(url, scale) {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 },
                                             deviceScaleFactor: scale });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName('trevalon-ready').length);
  const time = await page.evaluate(() => performance.getEntriesByName('trevalon-ready')[0].startTime);
  await context.close();
  await new Promise(done => setTimeout(done, 300));
  return time;
}

const pages = ['line', 'bench', ...(BEFORE ? ['before'] : []),
               ...(process.env.TREVALON_FLOORS ? Object.keys(FLOORS) : [])];
const openings = { 1: {}, 2: {} };
for (const scale of [1, 2]) for (const which of pages) openings[scale][which] = [];
for (let i = 0; i < OPENINGS; ++i) {
  for (const scale of [1, 2]) {
    // In turn, each first in its round, so that none always follows another.
    const order = pages.map((_, j) => pages[(i + j) % pages.length]);
    for (const which of order) openings[scale][which].push(await opening(URLS[which], scale));
  }
}

// Times taken in the page: from the press event's time stamp (which includes the browser
// handing the event over), and from the start of the page's handling, to the panel changed and
// laid out. A listener added before the page's script starts the clock, one added after its own
// listener stops it.
async function clicks(page, names) {
  await page.evaluate(() => {
    window.benchTimes = { stamp: [], work: [] };
    addEventListener('pointerdown', e => {
      void document.getElementById('bench').offsetHeight;  // style and layout of the change
      const now = performance.now();
      window.benchTimes.stamp.push(now - e.timeStamp);
      window.benchTimes.work.push(now - window.benchStart);
    }, true);
  });
  for (let i = 0; i < CLICKS; ++i) {
    const { x, y } = await centre(page, names[i % names.length]);
    await page.mouse.click(x, y);
  }
  return page.evaluate(() => window.benchTimes);
}

const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
const page = await context.newPage();
await page.addInitScript(() => addEventListener('pointerdown', () => {
  window.benchStart = performance.now();
}, true));
await page.goto(PAGE_URL);
await ready(page);
const keys = await clicks(page, ['K211', 'K212', 'K213']);
await restart(page);
const switches = await clicks(page, ['S41']);  // each click lays the whole bench out afresh
await context.close();
await browser.close();

const size = statSync(PAGE).size;
console.log(`| Measure | Median | Range | Goal |`);
console.log(`|---|---|---|---|`);
for (const scale of [1, 2]) {
  const { line } = openings[scale];
  console.log(`| The page with one line of text, at ${scale}x (${OPENINGS} openings) | ${median(line).toFixed(0)} ms | ${range(line, 0)} ms | |`);
  for (const which of pages.slice(1)) {
    const times = openings[scale][which];
    // The ratio of each opening of the bench to the line page's opening in the same round.
    const ratios = times.map((time, i) => time / line[i]);
    const what = { bench: 'the bench', before: 'the bench before' }[which] ??
                 `a page of the bench's file: ${FLOORS[which]},`;
    const until = which in FLOORS ? 'its mark' : 'the first complete panel';
    console.log(`| Opening ${what} at ${scale}x from file:// to ${until} | ${median(times).toFixed(0)} ms | ${range(times, 0)} ms | |`);
    console.log(`| ratio, medians (each opening to the line page's in its round) | ${(median(times) / median(line)).toFixed(2)} (${median(ratios).toFixed(2)}) | ${range(ratios)} | under 2 |`);
  }
}
for (const [what, times] of [['key', keys], ['switch', switches]]) {
  console.log(`| A click on a ${what} to the updated panel, from the event (${CLICKS} clicks) | ${median(times.stamp).toFixed(2)} ms | ${range(times.stamp)} ms | under 2 ms |`);
  console.log(`| The page's own work for a click on a ${what} | ${median(times.work).toFixed(2)} ms | ${range(times.work)} ms | |`);
}
console.log(`| Size of Trevalon.html | ${(size / 1e6).toFixed(2)} MB (${size} bytes) | | at most 1.8 MB |`);
if (BEFORE) console.log(`| Size of the page before | ${(statSync(BEFORE).size / 1e6).toFixed(2)} MB | | |`);
console.log(`\nLoad average while it ran: ${loadavg().map(l => l.toFixed(1)).join(', ')}`);
