// What the page carries: the blocks of text after the script, apart from what the first panel
// needs, which comes before it; the built-in faces; the panel pictures at 1x and 2x.

// A block is whole once the browser has read past it: only after the whole page has been read
// may the script take anything from the rest.
export const block = id => document.getElementById(id);
export const whole = node => node && (node.nextSibling !== null || document.readyState !== 'loading');
export const pageRead = new Promise(done => {
  if (document.readyState !== 'loading') done();
  else addEventListener('DOMContentLoaded', done, { once: true });
});

export function bytes(base64) {
  // The browser's own decoder where it has one: a few times faster for the WebAssembly.
  if (Uint8Array.fromBase64) return Uint8Array.fromBase64(base64);
  const text = atob(base64);
  const out = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) out[i] = text.charCodeAt(i);
  return out;
}

// The bytes of a gzipped block, unpacked by the browser.
export function unpack(node) {
  const packed = new Blob([bytes(node.textContent)]).stream();
  return new Response(packed.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
}

// The built-in faces, each added when first needed: the display's at once, the others once the
// page has been read. A face's block names its family and weight.
const faces = new Map();
export function addFace(node) {
  if (!faces.has(node.id)) {
    faces.set(node.id, unpack(node).then(buffer => {
      const face = new FontFace(node.dataset.family, buffer, { weight: node.dataset.weight });
      document.fonts.add(face);
      return face.load();
    }));
  }
  return faces.get(node.id);
}
export function faceOf(node) {
  const style = getComputedStyle(node);
  const family = style.fontFamily.split(',')[0].replaceAll('"', '').trim();
  return [...document.querySelectorAll('script[data-family]')]
    .find(b => b.dataset.family === family && b.dataset.weight === style.fontWeight);
}

// Pictures, lossless WebP, as data URLs made once, so that an element showing a picture again gets
// the very same URL and the browser draws it from the image it already has. Undefined for a
// picture the page does not have, or whose block the browser has not read yet.
export let pictureSet = 'x1';
const urls = { x1: new Map(), x2: new Map() };
export function usePictureSet(set) {
  pictureSet = set;
}
export function pictureUrl(name, set = pictureSet) {
  let url = urls[set].get(name);
  const node = url === undefined && block(`picture-${set}-${name}`);
  if (whole(node)) {
    url = 'data:image/webp;base64,' + node.textContent;
    urls[set].set(name, url);
  }
  return url;
}

export const iconUrl = () => pictureSet === 'x2' && whole(block('icon-x2'))
  ? 'data:image/png;base64,' + block('icon-x2').textContent
  : document.querySelector('link[rel="icon"]').href;
