// The bench page in Chromium as a student uses it: the panel, the switches and keys with the
// mouse and by touch, the warning box, About and the manual, at 100 % and 200 % and on a phone.
// Every test fails on any request the page makes beyond itself, and on any script error.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { PAGE, launch, open, restart, snapshot, click, centre, panelToPage, panelDifferences }
  from './browser.mjs';

let browser;
before(async () => { browser = await launch(); });
after(() => browser?.close());

// The oracle's expected panels of the 21 pairs, reached by left clicks on S41, then on S42.
const oracle = execFileSync(process.env.TREVALON_ORACLE_SEQUENCES, ['--pairs'], { encoding: 'utf8' })
  .trim().split('\n').map(line => JSON.parse(line));
const ELEMENTS = oracle[0].elements;
// The credits list as the About window shows it: the file without its last line end.
const CREDITS = readFileSync(process.env.TREVALON_CREDITS, 'utf8').replace(/\n$/, '');
const PAIRS = oracle.slice(1);

// Runs a test body on a freshly opened page and checks that the page asked for nothing outside.
async function withPage(options, body) {
  const opened = await open(browser, options);
  try {
    await body(opened);
    assert.deepEqual(opened.requests, [], 'requests beyond the page');
    assert.deepEqual(opened.errors, [], 'script errors');
  } finally {
    await opened.context.close();
  }
}

const differences = (expected, seen) =>
  panelDifferences(ELEMENTS.map(e => e.name), expected, seen);

// Every shown picture is decoded from the set of the panel's effective scale.
async function picturesShown(page, ratio) {
  return page.evaluate(ratio => {
    const wrong = [];
    for (const img of document.querySelectorAll('#bench > img:not([hidden])')) {
      const w = parseFloat(img.style.width);
      if (!img.complete || img.naturalWidth !== w * ratio)
        wrong.push(`${img.id} shows ${img.dataset.picture} ${img.naturalWidth} px wide`);
    }
    return wrong;
  }, ratio);
}

const lamps = (seen, prefix, count) =>
  Array.from({ length: count }, (_, i) => seen.elements[prefix + (i + 1)].tag).join('');

async function turnTo(page, codeType, mode) {
  await restart(page);
  for (let i = 1; i < codeType; ++i) await click(page, 'S41');
  for (let i = 1; i < mode; ++i) await click(page, 'S42');
}

test('opens from file:// copied alone into an empty folder, and from a static web server', async () => {
  assert.ok(statSync(PAGE).size < 4_000_000, `${statSync(PAGE).size} bytes`);
  const folder = mkdtempSync(join(tmpdir(), 'trevalon-page-'));
  copyFileSync(PAGE, join(folder, 'Trevalon.html'));
  const alone = pathToFileURL(join(folder, 'Trevalon.html')).href;
  await withPage({ url: alone }, async ({ page, requests, errors }) => {
    // The watch itself must see a request, or the checks prove nothing.
    await page.evaluate(() => fetch('http://127.0.0.1:65535/probe').catch(() => {}));
    assert.deepEqual(requests.splice(0), ['http://127.0.0.1:65535/probe']);
    assert.ok(errors.splice(0).every(e => /ERR_CONNECTION_REFUSED/.test(e)));
    assert.equal(await page.title(), 'Trevalon v1.0 - Код с проверкой на чётность - Корректирующий код');
  });

  const html = readFileSync(PAGE);
  const server = createServer((request, response) => {
    response.writeHead(request.url === '/Trevalon.html' ? 200 : 404, { 'Content-Type': 'text/html' });
    response.end(request.url === '/Trevalon.html' ? html : '');
  });
  await new Promise(done => server.listen(0, '127.0.0.1', done));
  try {
    const url = `http://127.0.0.1:${server.address().port}/Trevalon.html`;
    await withPage({ url }, async ({ page }) => {
      assert.equal(await page.title(), 'Trevalon v1.0 - Код с проверкой на чётность - Корректирующий код');
    });
  } finally {
    server.close();
  }
});

test('the panel is 714 x 524 at zoom 1 with every element at its place and D5 as text', async () => {
  await withPage({}, async ({ page }) => {
    const bench = await page.locator('#bench').boundingBox();
    assert.deepEqual([bench.width, bench.height], [714, 524]);
    const boxes = await page.evaluate(() => [...document.querySelectorAll('#bench > :not([hidden])')]
      .map(node => { const r = node.getBoundingClientRect(); return [node.id, r.left, r.top, r.width, r.height]; }));
    for (const [name, left, top, width, height] of boxes) {
      const { place } = ELEMENTS.find(e => e.name === name);
      assert.deepEqual([left - bench.x, top - bench.y, width, height], place, name);
    }
    // The frontmost element at a point is the one the layout puts in front.
    assert.deepEqual(boxes.map(b => b[0]), ELEMENTS.map(e => e.name).filter(n => boxes.some(b => b[0] === n)));
    const d5 = await page.evaluate(() => {
      const node = document.getElementById('D5'), style = getComputedStyle(node);
      return { tag: node.tagName, font: style.fontFamily, weight: style.fontWeight, size: style.fontSize,
               loaded: document.fonts.check('700 13px "Trevalon Mono"'), background: style.backgroundColor };
    });
    assert.deepEqual(d5, { tag: 'DIV', font: '"Trevalon Mono", monospace', weight: '700', size: '13px',
                           loaded: true, background: 'rgb(200, 210, 219)' });
  });
});

test('the start of each of the 21 pairs, as the oracle has it', async () => {
  await withPage({}, async ({ page }) => {
    const first = await snapshot(page);
    assert.equal(first.display, 'Перв. код : 000\r\nКорр. код : 0000');
    for (const codeType of [1, 2, 3, 4, 5, 6, 7]) {
      await turnTo(page, codeType, 1);
      for (const mode of [1, 2, 3]) {
        if (mode > 1) await click(page, 'S42');
        const expected = PAIRS.find(p => p.pair[0] === codeType && p.pair[1] === mode);
        const seen = await snapshot(page);
        assert.deepEqual(differences(expected, seen), [], `pair (${codeType}, ${mode})`);
        assert.deepEqual(await picturesShown(page, 1), [], `pair (${codeType}, ${mode})`);
      }
    }
  });
});

// A worked example of each experiment, from the manual's own examples.
const EXAMPLES = [
  { name: 'corrective code, parity check: 001 gives 0011', pair: [1, 1], keys: ['K213'],
    rows: { L21: '001', L11: '0011' }, display: 'Перв. код : 001\r\nКорр. код : 0011' },
  { name: 'corrective code, systematic Hamming: 1000 gives 1000110', pair: [7, 1], keys: ['K211'],
    rows: { L11: '1000110' }, display: 'Перв. код : 1000\r\nКорр. код : 1000110' },
  { name: 'Hamming distance, parity check: 011 and 101 are 2 apart', pair: [1, 2],
    keys: ['K212', 'K213', 'K221', 'K223'], rows: { L11: '0110', L12: '1010', L23: '010' },
    lastLine: 'Хэм. расст. : 010[2]' },
  { name: 'Hamming distance, non-systematic Hamming: 0000 and 1111 are 7 apart', pair: [6, 2],
    keys: ['K221', 'K222', 'K223', 'K224'], rows: { L12: '1111111', L23: '111' },
    lastLine: 'Хэм. расст. : 111[7]' },
  { name: 'error syndrome, non-systematic Hamming: an error at symbol 3 is corrected', pair: [6, 3],
    keys: ['K223'], rows: { L12: '0010000', L13: '011' },
    lines: { 8: 'Иск. симв. : 0010000[3]', 9: 'Коммент.   : V=1', 10: 'Ошибка исправляется' } },
  { name: 'error syndrome, parity check: 011 with error 0001 is found', pair: [1, 3],
    keys: ['K212', 'K213', 'K224'], rows: { L12: '0111', L13: '1' },
    lines: { 6: 'Сущес. ош. : Да', 7: 'Обнар. ош. : Да' } },
];

test('a worked example in each experiment', async () => {
  await withPage({}, async ({ page }) => {
    for (const example of EXAMPLES) {
      await turnTo(page, ...example.pair);
      for (const key of example.keys) await click(page, key);
      const seen = await snapshot(page);
      for (const [prefix, word] of Object.entries(example.rows))
        assert.equal(lamps(seen, prefix, word.length), word, `${example.name}: ${prefix}`);
      if (example.display) assert.equal(seen.display, example.display, example.name);
      const lines = seen.display.split('\r\n');
      if (example.lastLine) assert.equal(lines.at(-1), example.lastLine, example.name);
      for (const [n, line] of Object.entries(example.lines ?? {}))
        assert.equal(lines[n - 1], line, `${example.name}: line ${n}`);
      // A lit lamp shows the lit picture.
      const lit = Object.keys(seen.elements).find(n => n.startsWith('L') && seen.elements[n].tag === 1);
      assert.equal(seen.elements[lit].picture, 'L1');
    }
  });
});

test('switches stop at their ends, and every click on them restarts the bench', async () => {
  await withPage({}, async ({ page }) => {
    const position = async () => { const s = await snapshot(page); return [s.elements.S41.tag, s.elements.S42.tag]; };
    await click(page, 'S41', 'right');
    assert.deepEqual(await position(), [1, 1]);
    await click(page, 'K213');
    await click(page, 'S41', 'middle');  // turns nothing, but starts the experiment afresh
    assert.deepEqual(await position(), [1, 1]);
    assert.equal((await snapshot(page)).elements.L213.tag, 0);
    const s41 = await centre(page, 'S41');
    await page.mouse.dblclick(s41.x, s41.y);  // a double click is two presses
    assert.deepEqual(await position(), [3, 1]);
    for (let i = 0; i < 6; ++i) await click(page, 'S41');
    assert.deepEqual(await position(), [7, 1]);
    for (let i = 0; i < 4; ++i) await click(page, 'S42');
    assert.deepEqual(await position(), [7, 3]);
    await click(page, 'K211');
    await click(page, 'S42');
    const seen = await snapshot(page);
    assert.deepEqual([seen.elements.S41.tag, seen.elements.S42.tag, seen.elements.L211.tag], [7, 3, 0]);
    assert.equal(seen.elements.S42.picture, 'S42_3');
    for (let i = 0; i < 3; ++i) await click(page, 'S42', 'right');
    assert.deepEqual(await position(), [7, 1]);
  });
});

test('a key is down while the button is, also when the pointer leaves the panel', async () => {
  await withPage({}, async ({ page }) => {
    const k = await centre(page, 'K211');
    await page.mouse.move(k.x, k.y);
    await page.mouse.down();
    let seen = await snapshot(page);
    assert.deepEqual([seen.elements.K211.tag, seen.elements.K211.picture, seen.elements.L211.tag], [1, 'K1', 1]);
    await page.mouse.move(790, 590);  // off the panel, into the page's corner
    await page.mouse.up();
    seen = await snapshot(page);
    assert.deepEqual([seen.elements.K211.tag, seen.elements.K211.picture, seen.elements.L211.tag], [0, 'K0', 1]);
    await page.mouse.dblclick(k.x, k.y);  // two presses: the lamp goes off and on again
    assert.equal((await snapshot(page)).elements.L211.tag, 1);
    // No context menu over the panel: the right button is the bench's.
    const menu = page.evaluate(() => new Promise(done => addEventListener(
      'contextmenu', e => done(e.defaultPrevented), { once: true })));
    const corner = (await panelToPage(page))(5, 5);
    await page.mouse.click(corner.x, corner.y, { button: 'right' });
    assert.equal(await menu, true);
  });
});

// The refused third one of the constant-weight code. The desktop's handler puts the key up and
// then opens its box, which holds the logic until it is closed: behind the box the page shows
// the key up and the word as it was, and closing it changes nothing more. The box closes with
// Enter, Escape or its OK button, and the bench takes no input while it is open.
for (const close of ['Enter', 'Escape', 'OK']) {
  test(`the constant-weight refusal: a box that ${close} closes`, async () => {
    await withPage({}, async ({ page }) => {
      await turnTo(page, 5, 1);
      const before = await snapshot(page);
      const k = await centre(page, 'K211');
      await page.mouse.move(k.x, k.y);
      await page.mouse.down();
      const box = await page.evaluate(() => {
        const dialog = document.getElementById('warning');
        return { open: dialog.open, modal: dialog.matches(':modal'),
                 caption: document.getElementById('warning-caption').textContent,
                 sign: !!dialog.querySelector('svg.sign'),
                 buttons: [...dialog.querySelectorAll('button')].map(b => b.textContent) };
      });
      assert.deepEqual(box, { open: true, modal: true, caption: 'ВНИМАНИЕ!!!', sign: true, buttons: ['ОК'] });
      let seen = await snapshot(page);
      assert.equal(seen.warning, 'Код с постоянным весом должен содержать только две единицы!');
      assert.deepEqual([seen.elements.K211.tag, seen.elements.K211.picture], [0, 'K0']);
      assert.deepEqual(differences(PAIRS.find(p => p.pair.join() === '5,1'), seen), []);
      await page.mouse.up();
      // The bench takes nothing while the box is open.
      const s41 = await centre(page, 'S41');
      await page.mouse.click(s41.x, s41.y);
      assert.deepEqual((await snapshot(page)).elements.S41.tag, 5);

      if (close === 'OK') await page.click('#warning button');
      else await page.keyboard.press(close);
      seen = await snapshot(page);
      assert.equal(seen.warning, null);
      for (const name of ['K211', 'L211', 'L114', 'L115', 'S41']) {
        assert.deepEqual(seen.elements[name], before.elements[name], name);
      }
      assert.equal(seen.display, 'Корр. код : 00011');
      await click(page, 'K215');  // the bench takes input again
      assert.equal((await snapshot(page)).display,
                   'ВНИМАНИЕ!!!\r\nКод с постоянным весом должен содержать две единицы!');
    });
  });
}

test('About: the About window\'s contents over the bench, which waits and is given back as it was', async () => {
  await withPage({}, async ({ page }) => {
    await turnTo(page, 6, 3);
    await click(page, 'K212');
    const before = await snapshot(page);
    await click(page, 'K62');
    const about = await page.evaluate(() => {
      const dialog = document.getElementById('about');
      const memo = document.getElementById('memParticipants'), style = getComputedStyle(memo);
      return {
        modal: dialog.matches(':modal'),
        caption: document.getElementById('about-caption').textContent,
        labels: [...dialog.querySelectorAll('.Label')].map(l => l.textContent),
        icon: document.getElementById('imgIcon').naturalWidth,
        credits: memo.value,
        colours: [style.color, style.backgroundColor, style.overflowY],
        focused: document.activeElement === memo,
      };
    });
    assert.deepEqual(about, {
      modal: true, caption: 'О Программе',
      labels: ['Trevalon v1.0', 'Эмулятор лабораторного стенда', 'для изучения корректирующих кодов',
               'Дисциплина : Теория Передачи Информации'],
      icon: 32, credits: CREDITS,
      colours: ['rgb(255, 255, 255)', 'rgb(0, 0, 0)', 'scroll'], focused: true,
    });
    // The bench takes no clicks meanwhile.
    const at = await panelToPage(page);
    for (const [x, y] of [[60, 130], [120, 320], [490, 440]]) {
      const p = at(x, y);
      await page.mouse.click(p.x, p.y);
    }
    await page.click('#about .close');
    const after = await snapshot(page);
    assert.deepEqual(after, before);
    await click(page, 'K62');
    assert.equal((await snapshot(page)).about, true);
    await page.keyboard.press('Escape');
    assert.equal((await snapshot(page)).about, false);
  });
});

// A page built without the manual (-DTREVALON_MANUAL=OFF) has none to open.
test('Help opens the manual inside the page, with its contents, all offline',
     { skip: process.env.TREVALON_WEB_MANUAL === '0' && 'the page was built without its manual' }, async () => {
  await withPage({}, async ({ page }) => {
    const k = await centre(page, 'K61');
    await page.mouse.move(k.x, k.y);
    await page.mouse.down();
    assert.equal((await snapshot(page)).manual, false, 'the help key acts on release');
    await page.mouse.up();
    const seen = await snapshot(page);
    assert.deepEqual([seen.manual, seen.elements.K61.tag], [true, 0]);
    const frame = page.frameLocator('#manual-page');
    await frame.locator('h1').waitFor();
    assert.equal(await frame.locator('h1').textContent(), 'Стенд Trevalon');
    const contents = await page.locator('#manual-contents a').allTextContents();
    assert.ok(contents.includes('Словарь терминов'), contents.join());
    // From the contents list, and by a link on a page.
    await page.locator('#manual-contents a', { hasText: 'Синдромы кодов Хэмминга' }).click();
    await frame.locator('h1', { hasText: 'Синдромы' }).waitFor();
    await page.locator('#manual-contents a', { hasText: 'Стенд Trevalon' }).click();
    await frame.locator('a[href="panel.html"]').first().click();
    await frame.locator('h1', { hasText: 'Лицевая панель' }).waitFor();
    // The manual's own style sheet came along.
    assert.equal(await frame.locator('body').evaluate(b => getComputedStyle(b).marginTop), '12px');
    // Every picture of the manual is shown from inside the page.
    const broken = await frame.locator('img').evaluateAll(imgs => imgs.filter(i => !i.complete || !i.naturalWidth).length);
    assert.equal(broken, 0);
    // Печать prints the page shown, alone, so a report form comes out with its own print style.
    const shown = page.locator('#manual-page');
    await shown.evaluate(f => { f.contentWindow.print = () => { f.dataset.printed = f.contentDocument.title; }; });
    await page.locator('#manual-print').click();
    assert.equal(await shown.getAttribute('data-printed'), await shown.evaluate(f => f.contentDocument.title));
    await page.keyboard.press('Escape');
    assert.equal((await snapshot(page)).manual, false);
  });
});

test('at 200 %: the 2x pictures, the same layout', async () => {
  await withPage({ deviceScaleFactor: 2 }, async ({ page }) => {
    assert.equal(await page.evaluate(() => devicePixelRatio), 2);
    assert.deepEqual(await picturesShown(page, 2), []);
    await click(page, 'K212');
    assert.equal((await snapshot(page)).elements.L212.tag, 1);
    assert.deepEqual(await picturesShown(page, 2), []);
    await click(page, 'K62');
    assert.equal(await page.evaluate(() => document.getElementById('imgIcon').naturalWidth), 64);
  });
});

test('moved to a screen of another ratio: the pictures drawn for that ratio', async () => {
  await withPage({}, async ({ page, context }) => {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setDeviceMetricsOverride',
                   { width: 800, height: 600, deviceScaleFactor: 2, mobile: false });
    // Chromium tells media queries nothing of an emulated ratio: the page hears of it as a
    // window moved to another screen does, by a resize.
    await page.evaluate(() => dispatchEvent(new Event('resize')));
    await page.waitForFunction(() => devicePixelRatio === 2 &&
      [...document.querySelectorAll('#bench > img:not([hidden])')].every(img => img.complete));
    assert.deepEqual(await picturesShown(page, 2), []);
    await click(page, 'K212');
    assert.deepEqual(await picturesShown(page, 2), []);
  });
});

test('on a phone: the panel fits the screen, a tap clicks and a long press turns a switch back', async () => {
  const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  await withPage(phone, async ({ page, context }) => {
    const width = await page.evaluate(() => document.documentElement.clientWidth);
    const box = await page.locator('#bench').boundingBox();
    assert.ok(box.x >= 0 && box.x + box.width <= width + 0.01, JSON.stringify(box));
    assert.ok(Math.abs(box.width / box.height - 714 / 524) < 0.001, 'distorted');
    // 0.55 x 3: the 2x set is sharp enough and the 1x set is not.
    assert.deepEqual(await picturesShown(page, 2), []);

    for (const name of ['S41', 'S41', 'K211']) {
      const p = await centre(page, name);
      await page.touchscreen.tap(p.x, p.y);
    }
    let seen = await snapshot(page);
    assert.deepEqual([seen.elements.S41.tag, seen.elements.L211.tag, seen.elements.K211.tag], [3, 1, 0]);

    const cdp = await context.newCDPSession(page);
    const p = await centre(page, 'S41');
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y }] });
    await page.waitForTimeout(700);
    seen = await snapshot(page);
    assert.equal(seen.elements.S41.tag, 2, 'turned back while still held');
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    seen = await snapshot(page);
    assert.equal(seen.elements.S41.tag, 2, 'the end of a long press is no tap');
  });
});
