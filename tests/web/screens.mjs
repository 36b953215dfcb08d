// The panel of each of the 21 pairs as Chromium shows it, at 1x and at 2x, so that a change to
// how the page carries its pictures can be shown to leave every pixel as it was:
//   TREVALON_PAGE=old.html node screens.mjs DIR            writes DIR/pair-C-M-xS.png
//   TREVALON_PAGE=new.html node screens.mjs DIR BASELINE   and names each one BASELINE has otherwise
// Both runs must use the same Chromium: another version may draw the same pixels differently.
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launch, open, restart, click } from './browser.mjs';

const [out, baseline] = process.argv.slice(2);
if (!out) throw new Error('usage: screens.mjs DIR [BASELINE]');
mkdirSync(out, { recursive: true });

// Every shown picture decoded, so the screenshot holds them all.
const decoded = page => page.evaluate(() => Promise.all(
  [...document.querySelectorAll('#bench > img:not([hidden])')].map(img => img.decode())));

const browser = await launch();
try {
  for (const scale of [1, 2]) {
    // Room for the whole panel at full size, so the set drawn for the ratio is the one shown.
    const { context, page, requests, errors } = await open(browser, {
      viewport: { width: 1000, height: 800 }, deviceScaleFactor: scale });
    for (let codeType = 1; codeType <= 7; ++codeType) {
      await restart(page);
      for (let i = 1; i < codeType; ++i) await click(page, 'S41');
      for (let mode = 1; mode <= 3; ++mode) {
        if (mode > 1) await click(page, 'S42');
        // The pointer away from the panel, so no hover or press shows.
        await page.mouse.move(0, 0);
        await decoded(page);
        writeFileSync(join(out, `pair-${codeType}-${mode}-x${scale}.png`),
                      await page.locator('#bench').screenshot({ animations: 'disabled' }));
      }
    }
    await context.close();
    if (requests.length || errors.length) throw new Error(`${requests} ${errors}`);
  }
} finally {
  await browser.close();
}

if (baseline) {
  const names = readdirSync(baseline).filter(name => name.endsWith('.png')).sort();
  if (names.length !== 42) throw new Error(`${baseline}: ${names.length} screenshots, not 42`);
  const differing = names.filter(name => !readFileSync(join(out, name)).equals(readFileSync(join(baseline, name))));
  console.log(differing.length ? 'Differ from the baseline: ' + differing.join(' ')
                               : 'All 42 screenshots are identical to the baseline');
  process.exitCode = differing.length ? 1 : 0;
}
