// The panel's place in the page: the stage that holds the pictures and the layers over them,
// the panel's size as the program has it (written into the style by the page builder), and the
// pointer the panel holds while a button is down.

export const stage = document.getElementById('stage');
export const bench = document.getElementById('bench');
export const WIDTH = bench.offsetWidth;
export const HEIGHT = bench.offsetHeight;

let captured = null;  // the pointer the panel holds

// The mouse, as the window receives it: the panel keeps the events of a pressed button coming
// when the pointer leaves it (the window's mouse grab).
export function capturePointer(pointerId) {
  captured = pointerId;
  bench.setPointerCapture(pointerId);
}

export function freePointer() {
  if (captured !== null && bench.hasPointerCapture(captured)) bench.releasePointerCapture(captured);
  captured = null;
}
