// The web page's performance figures in headless Chromium (a benchmark, not a test):
//   TREVALON_PAGE=build-web/Trevalon.html node build-web/tests/web/benchmark.mjs
// - opening the page from file:// to the first complete panel (every shown picture decoded and
//   the display's font loaded), as the page marks it, from the start of the navigation;
// - a click to the updated panel: from the press event's time stamp to the panel's elements
//   changed and laid out again, measured in the page right after its own handler;
// - the size of the file.
import { statSync } from 'node:fs';
import { launch, open, PAGE, centre } from './browser.mjs';

const OPENINGS = 21, CLICKS = 301;
const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const range = values => `${Math.min(...values).toFixed(2)}–${Math.max(...values).toFixed(2)}`;

const browser = await launch();
const openings = [];
for (let i = 0; i < OPENINGS; ++i) {
  const { context, page } = await open(browser);
  openings.push(await page.evaluate(() => performance.getEntriesByName('trevalon-ready')[0].startTime));
  await context.close();
}

// Times taken in the page: its own pointer listener runs first, this one right after it.
async function clicks(page, names) {
  await page.evaluate(() => {
    window.benchTimes = [];
    addEventListener('pointerdown', e => {
      void document.getElementById('bench').offsetHeight;  // style and layout of the change
      window.benchTimes.push(performance.now() - e.timeStamp);
    }, true);
  });
  for (let i = 0; i < CLICKS; ++i) {
    const { x, y } = await centre(page, names[i % names.length]);
    await page.mouse.click(x, y);
  }
  return page.evaluate(() => window.benchTimes);
}

const { context, page, requests } = await open(browser);
const keys = await clicks(page, ['K211', 'K212', 'K213']);
await page.reload();
await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
const switches = await clicks(page, ['S41']);  // each click lays the whole bench out afresh
await context.close();
await browser.close();

const size = statSync(PAGE).size;
console.log(`| Measure | Median | Range | Goal |`);
console.log(`|---|---|---|---|`);
console.log(`| Opening from file:// to the first complete panel (${OPENINGS} openings) | ${median(openings).toFixed(0)} ms | ${range(openings)} ms | under 300 ms |`);
console.log(`| A click on a key to the updated panel (${CLICKS} clicks) | ${median(keys).toFixed(2)} ms | ${range(keys)} ms | under 2 ms |`);
console.log(`| A click on a switch to the updated panel (${CLICKS} clicks) | ${median(switches).toFixed(2)} ms | ${range(switches)} ms | under 2 ms |`);
console.log(`| Size of Trevalon.html | ${(size / 1e6).toFixed(2)} MB (${size} bytes) | | under 4 MB |`);
if (requests.length) console.log('requests beyond the page:', requests);
