// The page with the keyboard alone and as a screen reader gets it, in Chromium: every shown key,
// switch and lamp of every pair read through the browser's accessibility tree against the bench
// logic's own list (a second bench, from the same WebAssembly, in the page) and the independent
// oracle; the Tab order; a worked example of each experiment done by keys and read back from
// the tree; the focus after a box, About and the manual; a tap beside a key on a phone; and
// axe-core on every pair and with every dialog open.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { launch, restart, open, snapshot, click, panelToPage } from './browser.mjs';

const WASM = readFileSync(process.env.TREVALON_WASM).toString('base64');
const AXE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const oracle = execFileSync(process.env.TREVALON_ORACLE_SEQUENCES, ['--pairs'], { encoding: 'utf8' })
  .trim().split('\n').map(line => JSON.parse(line));
const NAMES = oracle[0].elements.map(e => e.name);
const PAIRS = oracle.slice(1);
const ROLES = { K: 'button', S: 'slider', L: 'image', D: 'status' };

let browser;
before(async () => { browser = await launch(); });
after(() => browser?.close());

async function withPage(options, body) {
  const opened = await open(browser, options);
  try {
    await body(opened);
    assert.deepEqual([...opened.requests, ...opened.errors], [], 'requests or script errors');
  } finally {
    await opened.context.close();
  }
}

// What the bench logic says of each element the pair presents, in reading order, from a second
// bench started in the page and turned to the pair: element, name, Tab place, state, switch
// value text and last position.
async function expectedAccess(page, codeType, mode) {
  return page.evaluate(async ([wasm, codeType, mode]) => {
    /* global createTrevalonBench -- the page's own, from its emscripten glue */
    window.expectedBench ??= await createTrevalonBench({
      wasmBinary: Uint8Array.from(atob(wasm), c => c.charCodeAt(0)) });
    const b = window.expectedBench;
    b._trv_start();
    const turn = b.cwrap('trv_press_switch', null, ['string', 'number']);
    for (let i = 1; i < codeType; ++i) turn('S41', 1);
    for (let i = 1; i < mode; ++i) turn('S42', 1);
    return JSON.parse(b.UTF8ToString(b._trv_access()))
      .map(({ element, name, tabIndex, tag, valueText, lastPosition }) =>
        ({ element, name, tab: tabIndex, tag, valueText, last: lastPosition }));
  }, [WASM, codeType, mode]);
}

// The panel as the accessibility tree has it, depth first: the buttons, sliders, images and
// status regions with role, name, value, focus and the live setting, each with its element.
async function tree(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map(n => [n.nodeId, n]));
  const out = [];
  const walk = async node => {
    if (!node) return;
    const role = node.role?.value;
    if (!node.ignored && ['button', 'slider', 'image', 'status'].includes(role)) {
      const props = Object.fromEntries((node.properties ?? []).map(p => [p.name, p.value.value]));
      const { node: dom } = await cdp.send('DOM.describeNode', { backendNodeId: node.backendDOMNodeId });
      const attrs = {};
      for (let i = 0; i < dom.attributes.length; i += 2) attrs[dom.attributes[i]] = dom.attributes[i + 1];
      out.push({ element: (attrs.id ?? '').replace(/^ctl-/, ''), role, name: node.name?.value ?? '',
                 value: node.value?.value, valueText: attrs['aria-valuetext'], max: props.valuemax,
                 min: props.valuemin, focused: !!props.focused, live: attrs['aria-live'] });
    }
    for (const child of node.childIds ?? []) await walk(byId.get(child));
  };
  await walk(nodes[0]);
  await cdp.detach();
  return out;
}

// Where the tree differs from the bench logic's list and from the oracle's state, one line each.
function treeDifferences(seen, expected, state) {
  const out = [];
  // The panel's own: the bar's status line and the menus' buttons are not.
  const panel = seen.filter(n => NAMES.includes(n.element));
  if (panel.map(n => n.element).join() !== expected.map(e => e.element).join())
    out.push(`order ${panel.map(n => n.element)}, expected ${expected.map(e => e.element)}`);
  for (const e of expected) {
    const n = panel.find(p => p.element === e.element);
    if (!n) continue;
    const i = NAMES.indexOf(e.element);
    if (n.role !== ROLES[e.element[0]]) out.push(`${e.element} is a ${n.role}`);
    if (n.name !== e.name) out.push(`${e.element} is named ${JSON.stringify(n.name)}, expected ${JSON.stringify(e.name)}`);
    if (state.visible[i] !== '1') out.push(`${e.element} is presented but the oracle has it hidden`);
    if (e.element.startsWith('L') && n.name.endsWith(': горит') !== (state.tags[i] === 1))
      out.push(`${e.element} reads ${n.name}, the oracle has it ${state.tags[i] ? 'lit' : 'dark'}`);
    if (e.element.startsWith('S') && [n.value, n.min, n.max, n.valueText].join() !==
        [state.tags[i], 1, e.last, e.valueText].join())
      out.push(`${e.element} reads ${n.value} of ${n.min}..${n.max} "${n.valueText}", the oracle has ${state.tags[i]}`);
    if (e.element === 'D5' && n.live !== 'off') out.push('the display is a live region itself');
  }
  // Every key, switch and lamp the oracle shows is presented.
  NAMES.forEach((name, i) => {
    if (/^[KSL]/.test(name) && state.visible[i] === '1' && !panel.some(n => n.element === name))
      out.push(`${name} is shown but not presented`);
  });
  return out;
}

const focused = page => page.evaluate(() => document.activeElement?.id ?? '');
const said = page => page.evaluate(() => document.getElementById('said').textContent);

// Turns the switches with the arrows from the first pair, focusing them by Tab.
async function turnByKeys(page, codeType, mode) {
  await restart(page);
  await tabTo(page, 'S41');
  for (let i = 1; i < codeType; ++i) await page.keyboard.press('ArrowRight');
  await page.keyboard.press('Tab');
  for (let i = 1; i < mode; ++i) await page.keyboard.press('ArrowUp');
}

async function tabTo(page, element) {
  for (let i = 0; i < 20 && await focused(page) !== 'ctl-' + element; ++i) await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'ctl-' + element, `Tab does not reach ${element}`);
}

test('every pair as a screen reader gets it, as the bench logic names it and the oracle has it', async () => {
  await withPage({}, async ({ page }) => {
    for (const { pair: [codeType, mode], ...expectedState } of PAIRS) {
      await turnByKeys(page, codeType, mode);
      const seen = await tree(page);
      const expected = await expectedAccess(page, codeType, mode);
      assert.deepEqual(treeDifferences(seen, expected, expectedState), [], `pair (${codeType}, ${mode})`);
      // The focus stayed on the switch turned last, and only the one announcer speaks.
      assert.equal(seen.find(n => n.focused)?.element, 'S42');
      const live = await page.evaluate(() => [...document.querySelectorAll('[aria-live]:not([aria-live="off"])')].map(n => n.id));
      assert.deepEqual(live, ['said']);
    }
  });
});

test('Tab and Shift+Tab reach the shown keys and switches of every pair in the bench\'s order', async () => {
  await withPage({}, async ({ page }) => {
    for (const { pair: [codeType, mode] } of PAIRS) {
      await turnByKeys(page, codeType, mode);
      // The bar's menus come first, then the panel in the bench's order.
      const order = ['menu-file', 'menu-report', 'menu-help', ...(await expectedAccess(page, codeType, mode))
        .filter(e => e.tab >= 0).sort((a, b) => a.tab - b.tab).map(e => 'ctl-' + e.element)];
      const at = order.indexOf('ctl-S42');
      const expected = [...order.slice(at + 1), ...order.slice(0, at + 1)];
      // Round and round to S42 again, past the page's end where nothing has the focus.
      const round = async key => {
        const seen = [];
        do {
          await page.keyboard.press(key);
          seen.push(await focused(page));
        } while (seen.at(-1) !== 'ctl-S42' && seen.length < 40);
        return seen.filter(id => id !== '');
      };
      assert.deepEqual(await round('Tab'), expected, `pair (${codeType}, ${mode})`);
      const back = await round('Shift+Tab');
      assert.deepEqual(back, [...expected].reverse().slice(1).concat('ctl-S42'),
                       `pair (${codeType}, ${mode}) backwards`);
    }
  });
});

// One worked example of each experiment, from the manual's own, done by keys alone and read
// back from the tree: the lamps' names and the display, and what was said after the last key.
const EXAMPLES = [
  { name: 'corrective code, parity check: 001 gives 0011', pair: [1, 1], keys: ['K213'],
    lit: { L21: '001', L11: '0011' }, said: 'Первичный код: 0 0 1. Корректирующий код: 0 0 1 1' },
  { name: 'Hamming distance, non-systematic Hamming: 0000 and 1111 are 7 apart', pair: [6, 2],
    keys: ['K221', 'K222', 'K223', 'K224'], lit: { L12: '1111111', L23: '111' },
    said: /Хэммингово расстояние: 1 1 1, то есть 7/ },
  { name: 'error syndrome, non-systematic Hamming: an error at symbol 3 is corrected', pair: [6, 3],
    keys: ['K223'], lit: { L12: '0010000', L13: '011' }, said: /Ошибка исправляется/ },
];

test('a worked example of each experiment by keys alone, read through the tree', async () => {
  await withPage({}, async ({ page }) => {
    for (const example of EXAMPLES) {
      await turnByKeys(page, ...example.pair);
      // A turn of a switch says the new caption without the program's name; a fresh page nothing.
      const turned = example.pair.join() !== '1,1';
      // Said a moment after the switch's own new position.
      const caption = turned ? (await page.title()).replace(/^Trevalon v1\.0 - /, '') : '';
      await page.waitForFunction(c => document.getElementById('said').textContent === c, caption);
      for (const key of example.keys) {
        await tabTo(page, key);
        await page.keyboard.down(' ');
        assert.equal((await snapshot(page)).elements[key].tag, 1, `${key} is down while Space is`);
        await page.keyboard.down(' ');  // the auto-repeat presses nothing again
        await page.keyboard.up(' ');
        assert.equal((await snapshot(page)).elements[key].tag, 0);
      }
      const seen = await tree(page);
      for (const [prefix, word] of Object.entries(example.lit)) {
        const read = [...word].map((_, i) => seen.find(n => n.element === `${prefix}${i + 1}`)?.name ?? '?')
          .map(name => name.endsWith(': горит') ? '1' : name.endsWith(': не горит') ? '0' : '?').join('');
        assert.equal(read, word, `${example.name}: ${prefix}`);
      }
      const display = seen.find(n => n.element === 'D5');
      assert.equal(display.name, 'Дисплей');
      if (typeof example.said === 'string') assert.equal(await said(page), example.said, example.name);
      else assert.match(await said(page), example.said, example.name);
      assert.equal(seen.find(n => n.focused)?.element, example.keys.at(-1));
    }
  });
});

test('the keys of the keyboard: Enter, the switch\'s ends, F1, and a click takes no focus', async () => {
  await withPage({}, async ({ page }) => {
    await tabTo(page, 'K212');
    await page.keyboard.press('Enter');
    assert.equal((await snapshot(page)).elements.L212.tag, 1);
    await tabTo(page, 'S41');
    await page.keyboard.press('ArrowLeft');  // at its first position: a restart, as a right click
    let seen = await snapshot(page);
    assert.deepEqual([seen.elements.S41.tag, seen.elements.L212.tag], [1, 0]);
    for (let i = 0; i < 8; ++i) await page.keyboard.press('ArrowUp');
    assert.equal((await snapshot(page)).elements.S41.tag, 7);
    await page.keyboard.press('ArrowDown');
    assert.equal((await snapshot(page)).elements.S41.tag, 6);
    await page.keyboard.press('F1');
    assert.equal((await snapshot(page)).manual, true);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.activeElement?.id === 'ctl-S41');  // a moment later
    seen = await snapshot(page);
    assert.equal(seen.manual, false);
    // A screen reader's activation clicks the button itself: a press and release.
    await page.locator('#ctl-K213').dispatchEvent('click');
    assert.equal((await snapshot(page)).elements.L213.tag, 1);
    await page.evaluate(() => document.activeElement.blur());
    await click(page, 'K211');
    assert.equal(await focused(page), '');
    assert.equal(await page.evaluate(() => document.querySelector(':focus-visible')), null);
  });
});

test('the focus goes into the warning box and About and comes back to the key that opened them', async () => {
  await withPage({}, async ({ page }) => {
    await turnByKeys(page, 5, 1);
    await tabTo(page, 'K211');
    await page.keyboard.down(' ');
    const box = await page.evaluate(() => ({
      role: document.getElementById('warning').getAttribute('role'),
      focus: document.getElementById('warning').contains(document.activeElement),
    }));
    assert.deepEqual(box, { role: null, focus: true });
    const alert = (await page.locator('body').ariaSnapshot()).split('\n').find(l => l.includes('dialog'));
    assert.match(alert, /dialog "ВНИМАНИЕ!!!"/);
    await page.keyboard.up(' ');
    assert.equal((await snapshot(page)).warning, 'Код с постоянным весом должен содержать только две единицы!');
    await page.keyboard.press('Enter');
    // Given back a moment after the box closes, so that a screen reader says it.
    await page.waitForFunction(() => document.activeElement?.id === 'ctl-K211');
    let seen = await snapshot(page);
    assert.deepEqual([seen.warning, seen.elements.K211.tag], [null, 0]);

    await tabTo(page, 'K62');
    await page.keyboard.press('Enter');
    assert.equal(await focused(page), 'memParticipants');
    const dialog = await page.locator('#about').ariaSnapshot();
    assert.match(dialog, /dialog "О Программе"/);
    assert.match(dialog, /textbox "Участники проекта"/);
    await page.keyboard.press('Control+End');  // the credits scroll by keys
    await page.waitForFunction(() => document.getElementById('memParticipants').scrollTop > 0, null,
                               { timeout: 5000 });
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.activeElement?.id === 'ctl-K62');  // a moment later
    seen = await snapshot(page);
    assert.equal(seen.about, false);
  });
});

test('on a phone, a tap on the plate beside a key counts as a tap on it; at full size it does not', async () => {
  const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  for (const [options, lit] of [[phone, [1, 1]], [{ hasTouch: true }, [0, 0]]]) {
    await withPage(options, async ({ page }) => {
      const at = await panelToPage(page);
      // Below K211 on its board, and in the gap between K211 and K212, nearer K212.
      for (const [x, y] of [[37, 170], [53, 140]]) {
        const p = at(x, y);
        await page.touchscreen.tap(p.x, p.y);
      }
      const seen = await snapshot(page);
      assert.deepEqual([seen.elements.L211.tag, seen.elements.L212.tag], lit, JSON.stringify(options));
      // Nothing keeps the browser from zooming: neither the page's viewport nor the panel.
      const zoom = await page.evaluate(() => [document.querySelector('meta[name=viewport]').content,
                                              getComputedStyle(document.getElementById('stage')).touchAction]);
      assert.doesNotMatch(zoom[0], /user-scalable|maximum-scale/);
      assert.match(zoom[1], /pinch-zoom|auto|manipulation/);
    });
  }
});

const AXE_TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];

async function axe(page) {
  if (!await page.evaluate(() => 'axe' in window)) await page.addScriptTag({ content: AXE });
  const found = await page.evaluate(async tags => {
    const result = await window.axe.run(document, { runOnly: { type: 'tag', values: tags }, iframes: false });
    return result.violations.map(v => `${v.id}: ${v.nodes.map(n => n.target.join(' ')).join(', ')}`);
  }, AXE_TAGS);
  return found;
}

test('axe-core finds nothing on any pair, nor with the box, About or the manual open', async () => {
  await withPage({}, async ({ page }) => {
    for (const { pair: [codeType, mode] } of PAIRS) {
      await turnByKeys(page, codeType, mode);
      assert.deepEqual(await axe(page), [], `pair (${codeType}, ${mode})`);
    }
    await turnByKeys(page, 5, 1);
    await tabTo(page, 'K211');
    await page.keyboard.press('Enter');
    assert.notEqual((await snapshot(page)).warning, null);
    assert.deepEqual(await axe(page), [], 'the warning box');
    await page.keyboard.press('Enter');
    await tabTo(page, 'K62');
    await page.keyboard.press('Enter');
    assert.deepEqual(await axe(page), [], 'About');
    await page.keyboard.press('Escape');
    await page.keyboard.press('F1');
    await page.frameLocator('#manual-page').locator('h1').waitFor();
    assert.deepEqual(await axe(page), [], 'the manual');
  });
});
