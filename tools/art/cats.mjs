// The four cats: a blushing tabby, a caped vampire cat, a cat peeking from a box and a leaping cat.
import { Canvas, tones } from './canvas.mjs';

const INK = '#2a1a1f';
const PINK = '#ff8fa3';
const BLUSH = '#ff5d8f';
const WHITE = '#ffffff';

const TABBY = { base: '#f4a259', light: '#fbc98e', dark: '#d2773a', stripe: '#c0622b', chest: '#fde6c8' };

/** A cat's head drawn about (14 + dx, 13.5 + dy); `look` moves the pupils sideways. */
function catHead(c, dx, dy, { fur, blink = false, earTwitch = false, eye = INK, blush = true, fangs = false, look = 0 }) {
  const X = (x) => x + dx;
  const leftEarTip = earTwitch ? [X(6.5), 4.5 + dy] : [X(8), 3.5 + dy];
  c.poly([[X(6.5), 11 + dy], leftEarTip, [X(12), 8 + dy]], fur.base);
  c.poly([[X(16), 8 + dy], [X(20), 3.5 + dy], [X(21.5), 11 + dy]], fur.base);
  c.poly([[X(8), 9 + dy], [leftEarTip[0] + 0.8, leftEarTip[1] + 2.5], [X(10.5), 8.5 + dy]], PINK);
  c.poly([[X(17.5), 8.5 + dy], [X(19.4), 6 + dy], [X(20), 9 + dy]], PINK);
  c.ellipse(X(14), 13.5 + dy, 7.5, 6, null, tones(fur.base, fur.light, fur.dark, -0.3));
  for (const x of [12, 14, 16]) c.rect(X(x), 8 + dy, 1, 2, fur.stripe);
  c.ellipse(X(14), 16.5 + dy, 3, 2, fur.chest);
  if (blink) {
    c.rect(X(10), 14 + dy, 3, 1, INK);
    c.rect(X(16), 14 + dy, 3, 1, INK);
  } else {
    c.rect(X(10 + look), 12 + dy, 2, 3, eye);
    c.rect(X(17 + look), 12 + dy, 2, 3, eye);
    c.set(X(10 + look), 12 + dy, WHITE);
    c.set(X(17 + look), 12 + dy, WHITE);
  }
  if (blush) {
    c.rect(X(8), 15 + dy, 2, 1, BLUSH);
    c.rect(X(19), 15 + dy, 2, 1, BLUSH);
  }
  if (fangs) {
    c.set(X(13), 18 + dy, WHITE);
    c.set(X(15), 18 + dy, WHITE);
  }
  c.set(X(14), 15 + dy, PINK);
  c.set(X(14), 16 + dy, INK);
  c.set(X(13), 17 + dy, INK);
  c.set(X(15), 17 + dy, INK);
}

/** A cat sitting face-on; the tail sways by `sway` (-1..1), `blink` closes the eyes. */
function sittingCat(c, { fur, sway = 0, blink = false, dy = 0, earTwitch = false, eye = INK, blush = true, fangs = false }) {
  const tail = [
    [20, 27 + dy],
    [24, 26 + dy],
    [26 + 2 * sway, 21 + dy],
    [25 + 4 * sway, 16 + dy],
  ];
  c.chain(tail, fur.base, [1.6, 1.4, 1.3, 1.1]);
  c.set(tail[3][0], tail[3][1] - 1, fur.stripe);
  c.set(tail[2][0] + (sway > 0 ? 1 : 0), tail[2][1], fur.stripe);
  c.ellipse(14, 24 + dy, 7.5, 6.5, null, tones(fur.base, fur.light, fur.dark));
  c.ellipse(14, 23 + dy, 3.5, 4, fur.chest);
  c.ellipse(10.5, 29.5 + dy, 2.2, 1.5, fur.light);
  c.ellipse(17.5, 29.5 + dy, 2.2, 1.5, fur.light);
  catHead(c, 0, dy, { fur, blink, earTwitch, eye, blush, fangs });
  c.outline(INK);
}

function catIdle() {
  return Array.from({ length: 10 }, (_, i) => {
    const c = new Canvas(32, 32);
    sittingCat(c, {
      fur: TABBY,
      sway: Math.sin((2 * Math.PI * i) / 10),
      blink: i === 6 || i === 7,
      earTwitch: i === 3,
    });
    return c;
  });
}

const NIGHT = { base: '#3d3552', light: '#5b5275', dark: '#2b253b', stripe: '#2b253b', chest: '#e9e4f2' };
const CAPE = '#1c1226';
const LINING = '#c21d45';

/** The cape hangs from the shoulders; its hem flutters out to the right. */
function catDracula() {
  return Array.from({ length: 6 }, (_, i) => {
    const c = new Canvas(32, 32);
    const f = Math.sin((2 * Math.PI * i) / 6);
    const g = Math.cos((2 * Math.PI * i) / 6);
    c.poly([[4, 6], [8, 13], [20, 13], [25, 6], [23, 17], [27 + 2 * f, 22], [29 + 2 * f, 28 + g], [24, 27 - g], [20, 31], [8, 31], [3, 27 + g], [1 - f, 25], [4, 18]], CAPE);
    c.poly([[5.5, 8], [8.5, 13], [20, 13], [23.5, 8], [22, 17], [26 + 2 * f, 23], [27.5 + 2 * f, 27 + g], [23, 26 - g], [20, 30], [8, 30], [4, 26 + g], [3 - f, 25], [6, 18]], LINING);
    sittingCat(c, { fur: NIGHT, sway: f * 0.3, eye: '#ff4040', blush: false, fangs: true, blink: i === 4 });
    c.rect(13, 20, 3, 2, '#ffd23f');
    return c;
  });
}

const GREY = { base: '#9aa3b5', light: '#c3cad8', dark: '#737c90', stripe: '#69718a', chest: '#eef1f6' };
const CARD = { base: '#c99459', light: '#deb07a', dark: '#9f6b36', tape: '#ecd3a0', ink: '#5a3a1c' };

/** The box front covers the head; the cat rises from ear tips to a full peek, then ducks to look aside. */
function catBox() {
  const peeks = [
    { dy: 10, look: 0 },
    { dy: 3, look: 0 },
    { dy: 1, look: 0, paws: true },
    { dy: 3, look: 1 },
  ];
  return peeks.map(({ dy, look, paws }) => {
    const c = new Canvas(32, 32);
    c.poly([[2, 13], [8, 18], [8, 20], [3, 20]], CARD.dark);
    c.poly([[29, 12], [24, 18], [24, 20], [29, 20]], CARD.dark);
    catHead(c, 2, dy, { fur: GREY, look, blush: true });
    c.rect(4, 19, 24, 12, CARD.base);
    c.rect(4, 19, 24, 2, CARD.light);
    c.rect(4, 29, 24, 2, CARD.dark);
    c.rect(24, 21, 4, 8, CARD.dark);
    c.rect(14, 21, 4, 8, CARD.tape);
    c.rect(7, 24, 4, 1, CARD.ink);
    c.rect(7, 26, 3, 1, CARD.ink);
    if (paws) {
      c.ellipse(11.5, 19.5, 2.2, 1.6, GREY.light);
      c.ellipse(20.5, 19.5, 2.2, 1.6, GREY.light);
    }
    c.outline(INK);
    return c;
  });
}

const BROWN = { base: '#b9895f', light: '#dcb48a', dark: '#86593a', chest: '#f1dcc0' };

/** A cat in profile facing right. `stretch` (-1 crouched .. 1 stretched out) sets the body and the legs. */
function profileCat(c, { x, y, stretch, legs, tail }) {
  const rx = 6.5 + 1.5 * stretch;
  const ry = 4 - 0.8 * stretch;
  const hx = x + rx - 0.5;
  const hy = y - 3 + stretch;
  const leg = (x0, y0, x1, y1) => c.line(x0, y0, x1, y1, BROWN.dark, 0.9);
  const ground = y + ry;
  if (legs === 'stand') {
    leg(x - 4, y, x - 4, ground + 2.5);
    leg(x + 4, y, x + 4, ground + 2.5);
  } else if (legs === 'tuck') {
    leg(x - 4, y, x - 2, y + ry + 1);
    leg(x + 4, y, x + 5, y + ry + 1);
  } else {
    leg(x - 4, y, x - 8 - 2 * stretch, y + 2 + stretch);
    leg(x + 4, y, x + 8 + 2 * stretch, y + 1 - stretch);
  }
  c.chain([[x - rx + 1, y - 1], [x - rx - 3, y - 2 - tail], [x - rx - 4, y - 6 - 2 * tail]], BROWN.base, [1.3, 1.1, 1]);
  c.ellipse(x, y, rx, ry, null, tones(BROWN.base, BROWN.light, BROWN.dark));
  c.ellipse(x + 1, y + 1.5, rx - 3, ry - 2, BROWN.chest);
  c.poly([[hx - 4, hy - 2], [hx - 3.5, hy - 8], [hx + 0.5, hy - 4]], BROWN.base);
  c.poly([[hx, hy - 4], [hx + 2.5, hy - 8.2], [hx + 4, hy - 2]], BROWN.base);
  c.set(hx - 2.6, hy - 5.6, PINK);
  c.set(hx + 2.3, hy - 5.6, PINK);
  c.ellipse(hx, hy, 5, 4.4, null, tones(BROWN.base, BROWN.light, BROWN.dark, -0.4));
  c.ellipse(hx + 3, hy + 1.8, 2, 1.4, BROWN.chest);
  c.rect(Math.round(hx + 1), Math.round(hy - 1.5), 1, 2, INK);
  c.set(hx + 4.6, hy + 0.8, PINK);
  c.set(hx - 1.5, hy + 1.5, BLUSH);
  c.outline(INK);
}

/** Crouch, spring, tuck at the top, reach for the ground, land and settle. */
function jumpCat() {
  const poses = [
    [0, 0, 'stand', 0],
    [1, -0.6, 'tuck', 0.5],
    [2, -1, 'tuck', 1],
    [-2, 0.8, 'reach', 0],
    [-7, 1, 'reach', -0.5],
    [-10, 0.4, 'tuck', -1],
    [-11, 0, 'tuck', -1],
    [-10, 0.4, 'tuck', -0.5],
    [-7, 0.8, 'reach', 0],
    [-3, 1, 'reach', 0.5],
    [1, -0.8, 'tuck', 1],
    [2, -1, 'tuck', 0.5],
    [0, -0.3, 'stand', 0],
  ];
  return poses.map(([lift, stretch, legs, tail]) => {
    const c = new Canvas(32, 32);
    profileCat(c, { x: 13, y: 25 + lift, stretch, legs, tail });
    return c;
  });
}

export const ART = [
  { name: 'cat-idle', frames: catIdle() },
  { name: 'cat-dracula', frames: catDracula() },
  { name: 'cat-box', frames: catBox() },
  { name: 'jump-cat', frames: jumpCat() },
];
