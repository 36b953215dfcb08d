// The web page's performance figures in headless Chromium (a benchmark, not a test):
//   TREVALON_PAGE=build-web/Trevalon.html node build-web/tests/web/benchmark.mjs
// - opening the page from file:// to the first complete panel (every shown picture decoded and
//   the display's font loaded), as the page marks it, from the start of the navigation;
// - a click to the updated panel: from the press event's time stamp to the panel's elements
//   changed and laid out again, measured in the page right after its own handler;
// - the size of the file.
import { statSync } from 'node:fs';
import { launch, ready, PAGE, PAGE_URL, centre } from './browser.mjs';

const OPENINGS = 21, CLICKS = 301;
const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const range = values => `${Math.min(...values).toFixed(2)}–${Math.max(...values).toFixed(2)}`;

// A fresh context for each opening, so nothing is cached, and no watch on the network, which
// would cost the page time of its own.
const browser = await launch();
async function fresh() {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  const page = await context.newPage();
  await page.addInitScript(() => addEventListener('pointerdown', () => {
    window.benchStart = performance.now();
  }, true));
  await page.goto(PAGE_URL);
  await ready(page);
  return { context, page };
}
const openings = [];
for (let i = 0; i < OPENINGS; ++i) {
  const { context, page } = await fresh();
  openings.push(await page.evaluate(() => performance.getEntriesByName('trevalon-ready')[0].startTime));
  await context.close();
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

const { context, page } = await fresh();
const keys = await clicks(page, ['K211', 'K212', 'K213']);
await page.reload();
await ready(page);
const switches = await clicks(page, ['S41']);  // each click lays the whole bench out afresh
await context.close();
await browser.close();

const size = statSync(PAGE).size;
console.log(`| Measure | Median | Range | Goal |`);
console.log(`|---|---|---|---|`);
console.log(`| Opening from file:// to the first complete panel (${OPENINGS} openings) | ${median(openings).toFixed(0)} ms | ${range(openings)} ms | under 300 ms |`);
for (const [what, times] of [['key', keys], ['switch', switches]]) {
  console.log(`| A click on a ${what} to the updated panel, from the event (${CLICKS} clicks) | ${median(times.stamp).toFixed(2)} ms | ${range(times.stamp)} ms | under 2 ms |`);
  console.log(`| The page's own work for a click on a ${what} | ${median(times.work).toFixed(2)} ms | ${range(times.work)} ms | |`);
}
console.log(`| Size of Trevalon.html | ${(size / 1e6).toFixed(2)} MB (${size} bytes) | | under 4 MB |`);
console.log(`\nLoad average while it ran: ${(await import('node:os')).loadavg().map(l => l.toFixed(1)).join(', ')}`);
