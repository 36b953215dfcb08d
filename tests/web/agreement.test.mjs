// The page against the independent oracle of tests/oracle: seeded storms of random presses,
// releases and double clicks with all three buttons anywhere on the panel, delivered as real
// mouse input or, for some clicks on a key or switch, by the keyboard on the focused control
// (Space down and up on a key, an arrow on a switch), with the state after every event compared
// to what the oracle says. Each storm
// starts on a freshly opened page. TREVALON_MONKEY_EVENTS sets the number of events (10,000
// unless told), TREVALON_MONKEY_SEED repeats a run; a failure names its seed.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { launch, restart, open, snapshot, panelToPage, panelDifferences } from './browser.mjs';

const EVENTS = Number(process.env.TREVALON_MONKEY_EVENTS ?? 10_000);
const SEED = process.env.TREVALON_MONKEY_SEED ??
             String(Math.floor(Math.random() * Number.MAX_SAFE_INTEGER));
const STORM = 1_000;

let browser;
before(async () => { browser = await launch(); });
after(() => browser?.close());

// Differences between the page and the oracle's state, one line each: the panel, and no dialog
// open that the oracle's window does not have open.
function differences(names, expected, seen) {
  const out = panelDifferences(names, expected, seen);
  if (seen.about === expected.enabled)
    out.push(seen.about ? 'the About window is open, expected closed' : 'the About window is closed, expected open');
  if (seen.warning !== null) out.push(`a warning box is still open: ${seen.warning}`);
  if (seen.manual) out.push('the manual is still open');
  return out;
}

const describe = e => e.kind === 'closeAbout' ? 'close the About window'
  : `${e.button} ${e.kind} at (${e.x}, ${e.y})` + (e.keys ? ` by ${e.keys}` : '');

// A small seeded generator, so that a seed repeats which clicks go by the keyboard.
function random(seed) {
  let a = Number(BigInt(seed) % 4294967296n);
  return () => {
    a = (a + 0x6D2B79F5) | 0;
    let t = Math.imul(a ^ (a >>> 15), 1 | a);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// The frontmost shown element at a point of the panel, in the state before an event.
function elementAt(names, state, x, y) {
  for (let i = names.length - 1; i >= 0; --i) {
    const [left, top, width, height] = state.places[i];
    if (state.visible[i] === '1' && x >= left && x < left + width && y >= top && y < top + height)
      return names[i];
  }
  return null;
}

// The keys that do what a click of `button` on `element` does, or null: Space on any key (a key
// takes every button), an arrow on a switch for the left or right button.
function keysFor(element, button, pick) {
  if (element?.startsWith('K')) return ' ';
  if (element?.startsWith('S') && button !== 'middle')
    return button === 'left' ? ['ArrowRight', 'ArrowUp'][pick] : ['ArrowLeft', 'ArrowDown'][pick];
  return null;
}

test(`${EVENTS} random mouse events agree with the oracle (seed ${SEED})`, async () => {
  const writer = spawn(process.env.TREVALON_ORACLE_SEQUENCES,
                       [SEED, String(EVENTS), String(STORM)], { stdio: ['ignore', 'pipe', 'inherit'] });
  const lines = createInterface({ input: writer.stdout })[Symbol.asyncIterator]();
  const { elements } = JSON.parse((await lines.next()).value);
  const names = elements.map(e => e.name);

  const exited = new Promise(done => writer.on('close', done));
  const items = [];
  for await (const line of { [Symbol.asyncIterator]: () => lines }) items.push(JSON.parse(line));
  const draw = random(SEED);
  const { context, page, requests, errors } = await open(browser);
  let at, storm, count = 0, recent = [], aboutBefore = false;
  const opened = { warnings: [], about: false, help: false };

  // Closes what an event opened that the oracle's window does not keep open: warning boxes
  // (as a student clicks OK) and the manual. The About window stays until the oracle closes it.
  async function closeBoxes(seen) {
    for (seen ??= await snapshot(page); seen.warning !== null || seen.manual; seen = await snapshot(page)) {
      if (seen.warning !== null) opened.warnings.push(seen.warning);
      else opened.help = true;
      if (opened.warnings.length > 4) {
        const focus = await page.evaluate(() => document.activeElement?.outerHTML.slice(0, 100));
        assert.fail(`a box does not close (${focus}) after ${describe(recent.at(-1))}`);
      }
      await page.keyboard.press(seen.warning !== null ? 'Enter' : 'Escape');
    }
    return seen;
  }

  // The mouse straight through the browser's input layer, one message per press, release or
  // move, with the buttons held as a real mouse reports them.
  const cdp = await context.newCDPSession(page);
  const BITS = { left: 1, right: 2, middle: 4 };
  let held = 0;
  const mouse = (type, x, y, button = 'none', clickCount = 0) =>
    cdp.send('Input.dispatchMouseEvent', { type, x, y, button, buttons: held, clickCount });
  const press = async (x, y, button, clickCount = 1) => {
    held |= BITS[button];
    await mouse('mousePressed', x, y, button, clickCount);
  };
  const release = async (x, y, button, clickCount = 1) => {
    held &= ~BITS[button];
    await mouse('mouseReleased', x, y, button, clickCount);
  };

  let before, viaKeys = null, byKeys = 0;  // the state before the event; the keys a click goes by
  // The keyboard's press and release on the focused control.
  const keyDown = async keys => {
    if (keys === ' ') await page.keyboard.down(' ');
    else await page.keyboard.press(keys);
  };
  const keyUp = async keys => { if (keys === ' ') await page.keyboard.up(' '); };
  for (const [index, item] of items.entries()) {
    if (item.storm !== undefined) {
      before = item.start;
      viaKeys = null;
      storm = item.storm;
      recent = [];
      held = 0;
      await restart(page);
      at = await panelToPage(page);
      const seen = await snapshot(page);
      aboutBefore = seen.about;
      assert.deepEqual(differences(names, item.start, seen), [], `storm ${storm} at start-up`);
      continue;
    }
    ++count;
    if (process.env.TREVALON_PROGRESS && count % 100 === 0) console.error(count);
    recent = [...recent.slice(-14), item];
    opened.warnings = [];
    opened.help = false;
    const { x, y } = at(item.x, item.y);
    const reacts = item.warnings.length > 0 || item.help;
    // A click on a key or switch with every button up, about a third of them, goes by the keys.
    const next = items[index + 1];
    const clicked = item.kind === 'dblclick' ||
      (item.kind === 'press' && next?.kind === 'release' && next.button === item.button);
    const element = elementAt(names, before, item.x, item.y);
    const keys = clicked && held === 0 && before.enabled && draw() < 0.35
      ? keysFor(element, item.button, draw() < 0.5 ? 0 : 1) : null;
    if (keys) {
      ++byKeys;
      item.keys = keys === ' ' ? `Space on ${element}` : `${keys} on ${element}`;
      await page.focus('#ctl-' + element);
    }
    if (keys && item.kind === 'press') {
      await keyDown(keys);
      viaKeys = keys;
    } else if (viaKeys && item.kind === 'release') {
      item.keys = 'its release';
      await keyUp(viaKeys);
      viaKeys = null;
    } else if (keys) {
      for (let twice = 0; twice < 2; ++twice) {
        await keyDown(keys);
        if (reacts) await closeBoxes();
        await keyUp(keys);
        if (reacts) await closeBoxes();
      }
    } else switch (item.kind) {
      case 'press':
        await press(x, y, item.button);
        break;
      case 'release':
        // The pointer goes where the release happens first, leaving the element it pressed.
        await mouse('mouseMoved', x, y);
        await release(x, y, item.button);
        break;
      case 'dblclick':
        for (const clickCount of [1, 2]) {
          await press(x, y, item.button, clickCount);
          if (reacts) await closeBoxes();
          await release(x, y, item.button, clickCount);
          if (reacts) await closeBoxes();
        }
        break;
      case 'closeAbout':
        await page.keyboard.press('Escape');
        break;
    }
    before = item;
    const seen = await closeBoxes();
    opened.about = !aboutBefore && seen.about;
    aboutBefore = seen.about;
    const wrong = differences(names, item, seen);
    if (JSON.stringify(opened.warnings) !== JSON.stringify(item.warnings))
      wrong.push(`warning boxes ${JSON.stringify(opened.warnings)}, expected ${JSON.stringify(item.warnings)}`);
    if (opened.about !== item.about) wrong.push(opened.about ? 'About opened unasked' : 'About did not open');
    if (opened.help !== item.help) wrong.push(opened.help ? 'the manual opened unasked' : 'the manual did not open');
    if (wrong.length) {
      writer.kill();
      assert.fail(`Storm ${storm} (seed ${SEED}) diverged at event ${count}: ${describe(item)}\n  ` +
                  wrong.slice(0, 10).join('\n  ') + '\nThe storm\'s last events:\n  ' +
                  recent.map(describe).join('\n  ') +
                  `\nRepeat with TREVALON_MONKEY_SEED=${SEED} TREVALON_MONKEY_EVENTS=${EVENTS}`);
    }
  }
  assert.equal(await exited, 0, 'the oracle\'s writer failed');
  assert.ok(count > EVENTS * 0.9, `only ${count} of ${EVENTS} events could be made`);
  // Else the run would not show that the keyboard agrees.
  if (count >= 1000) assert.ok(byKeys > count / 50, `only ${byKeys} clicks went by the keyboard`);
  if (process.env.TREVALON_PROGRESS) console.error(`${byKeys} clicks by the keyboard`);
  assert.deepEqual([...requests, ...errors], []);
  await context.close();
});
