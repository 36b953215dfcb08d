// Opens the bench page in Debian's Chromium and reads back what it shows. Every request the page
// makes is watched at the browser's network layer: only the page itself and data: and blob: URLs
// inside it may be asked for.
import { chromium } from 'playwright-core';
import { pathToFileURL } from 'node:url';

export const PAGE = process.env.TREVALON_PAGE;
if (!PAGE) throw new Error('TREVALON_PAGE names no page to test');
export const PAGE_URL = pathToFileURL(PAGE).href;
const INSIDE = /^(data|blob|about):/;

export function launch() {
  return chromium.launch({
    executablePath: process.env.TREVALON_CHROMIUM ?? '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

// A fresh browser context with the page open and the bench started. `requests` collects every
// request beyond the page, `errors` every script error and console error.
export async function open(browser, { url = PAGE_URL, ...options } = {}) {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 },
                                             deviceScaleFactor: 1, ...options });
  const requests = [], errors = [];
  const watch = async page => {
    const cdp = await context.newCDPSession(page);
    cdp.on('Network.requestWillBeSent', e => {
      if (!INSIDE.test(e.request.url) && e.request.url !== url) requests.push(e.request.url);
    });
    await cdp.send('Network.enable');
    page.on('pageerror', e => errors.push(e.message));
    page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
  };
  const page = await context.newPage();
  await watch(page);
  context.on('page', other => { requests.push('a new page: ' + other.url()); watch(other); });
  await page.goto(url);
  await ready(page);
  return { context, page, requests, errors };
}

export async function ready(page) {
  await page.waitForFunction(() => document.documentElement.dataset.state !== 'starting', null,
                             { timeout: 15000 });
  const state = await page.evaluate(() => document.documentElement.dataset.state);
  if (state !== 'ready') throw new Error('the page did not start: ' + await page.textContent('body'));
}

// The page started afresh, as a new student starts it: the browser's autosave of the last one's
// work is forgotten first, so no report is offered back.
export async function restart(page) {
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await ready(page);
}

// What the page shows: every element of the panel in stacking order, the display, the
// caption and which dialog is open.
export async function snapshot(page) {
  return JSON.parse(await page.evaluate(() => {
    const px = value => Math.round(parseFloat(value));
    const bench = document.getElementById('bench');
    const elements = {};
    for (const node of bench.children) {
      elements[node.id] = {
        tag: node.dataset.tag === undefined ? null : Number(node.dataset.tag),
        visible: !node.hidden,
        place: [px(node.style.left), px(node.style.top), px(node.style.width), px(node.style.height)],
        picture: node.dataset.picture ?? null,
      };
    }
    const open = id => document.getElementById(id).open;
    // One string, which crosses to the test far faster than an object.
    return JSON.stringify({
      order: [...bench.children].map(node => node.id),
      elements,
      display: document.getElementById('D5').textContent.replaceAll('\n', '\r\n'),
      caption: document.title,
      warning: open('warning') ? document.getElementById('warning-text').textContent : null,
      about: open('about'),
      manual: open('manual'),
    });
  }));
}

// Where a pixel of the panel is on the page, in CSS pixels: its top-left corner, which the
// browser's hit test counts to that pixel (a point a quarter into the pixel before an element's
// edge already hits the element).
export async function panelToPage(page) {
  const { x, y, scale } = await page.evaluate(() => {
    const box = document.getElementById('bench').getBoundingClientRect();
    return { x: box.left, y: box.top, scale: box.width / 714 };
  });
  return (px, py) => ({ x: x + px * scale, y: y + py * scale });
}

// The middle of an element, in page coordinates.
export async function centre(page, name) {
  const box = await page.locator('#' + name).boundingBox();
  if (!box) throw new Error(name + ' is not shown');
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

export async function click(page, name, button = 'left') {
  const { x, y } = await centre(page, name);
  await page.mouse.click(x, y, { button });
}

// Where the panel a snapshot shows differs from the oracle's state, one line each: every element
// of `names` (the oracle's order) shown or hidden, its tag and its place, the display and the
// caption.
export function panelDifferences(names, expected, seen) {
  const out = [];
  names.forEach((name, i) => {
    const e = seen.elements[name];
    if (!e) return out.push(`${name} is missing`);
    if (e.visible !== (expected.visible[i] === '1'))
      out.push(`${name} is ${e.visible ? 'shown' : 'hidden'}, expected ${e.visible ? 'hidden' : 'shown'}`);
    if (name !== 'D5' && e.tag !== expected.tags[i])
      out.push(`${name} has tag ${e.tag}, expected ${expected.tags[i]}`);
    if (e.place.join() !== expected.places[i].join())
      out.push(`${name} stands at ${e.place}, expected ${expected.places[i]}`);
  });
  if (seen.display !== expected.display)
    out.push(`display ${JSON.stringify(seen.display)}, expected ${JSON.stringify(expected.display)}`);
  if (seen.caption !== expected.caption)
    out.push(`caption ${JSON.stringify(seen.caption)}, expected ${JSON.stringify(expected.caption)}`);
  return out;
}
