// A bouncing slime, a breathing frog, a mimic chest and a small bird.
import { Canvas, part, tones } from './canvas.mjs';

const WHITE = '#ffffff';
const BLUSH = '#ff7aa8';

const SLIME = { base: '#5ec8f2', light: '#b0ecff', dark: '#2f8fc4', ink: '#163a5c', leaf: '#6fd66f' };

/** Squash on the ground, stretch on take-off and landing, round at the top. */
function jumping() {
  const poses = [
    [0, 9.5, 5],
    [1, 6.5, 8.5],
    [5, 6.5, 8],
    [9, 7, 7.5],
    [11, 7.5, 7],
    [10, 7.5, 7],
    [7, 7, 7.5],
    [3, 6.5, 8.5],
    [0, 10, 4.5],
    [0, 9, 5.5],
    [0, 8, 6.5],
  ];
  return poses.map(([lift, rx, ry]) => {
    const c = new Canvas(32, 32);
    const cx = 16;
    const cy = 30.5 - lift - ry;
    c.line(cx, cy - ry, cx + 1, cy - ry - 2, SLIME.leaf, 0);
    c.ellipse(cx + 2.5, cy - ry - 2.5, 1.8, 1.1, SLIME.leaf);
    c.ellipse(cx, cy, rx, ry, null, (nx, ny) => (nx + ny > 0.95 ? SLIME.dark : ny < -0.45 && nx < 0 ? SLIME.light : SLIME.base));
    c.rect(Math.round(cx - rx / 2) + 1, Math.round(cy - ry / 2), 2, 1, WHITE);
    const ey = Math.round(cy + ry * 0.1);
    c.rect(cx - 4, ey - 1, 2, 2, SLIME.ink);
    c.rect(cx + 2, ey - 1, 2, 2, SLIME.ink);
    c.set(cx - 4, ey - 1, WHITE);
    c.set(cx + 2, ey - 1, WHITE);
    c.rect(cx - 6, ey + 1, 2, 1, BLUSH);
    c.rect(cx + 4, ey + 1, 2, 1, BLUSH);
    c.rect(cx - 1, ey + 1, 2, 1, SLIME.ink);
    c.outline(SLIME.ink);
    return c;
  });
}

const FROG = { base: '#6cbf4f', light: '#a3e07a', dark: '#3f8a32', belly: '#e2f2a8', sac: '#f6e7a0', ink: '#1f3a1c', pad: '#2e8f58', padDark: '#1f6b41' };

/** A frog on a lily pad, eyes half shut, its throat filling and emptying. */
function frogIdle() {
  return [0, 1, 2, 1].map((breath) => {
    const c = new Canvas(32, 32);
    part(c, FROG.ink, (l) => {
      l.ellipse(16, 28.5, 14.5, 3.2, null, (_, ny) => (ny > 0.3 ? FROG.padDark : FROG.pad));
      l.poly([[16, 28.5], [28, 26], [30, 28]], null);
    });
    const dy = breath === 2 ? -1 : 0;
    part(c, FROG.ink, (l) => {
      l.ellipse(16, 22 + dy, 9.5 + breath * 0.3, 6.5, null, tones(FROG.base, FROG.light, FROG.dark));
      l.ellipse(16, 24 + dy, 5.5, 4, FROG.belly);
      l.ellipse(16, 15 + dy, 9.5, 5.5, null, tones(FROG.base, FROG.light, FROG.dark, -0.4));
      l.ellipse(10, 11 + dy, 3.4, 3.2, FROG.base);
      l.ellipse(22, 11 + dy, 3.4, 3.2, FROG.base);
    });
    for (const x of [8, 20]) {
      c.rect(x, 11 + dy, 4, 2, WHITE);
      c.rect(x, 11 + dy, 4, 1, FROG.ink);
      c.rect(x + 1, 12 + dy, 2, 1, FROG.ink);
    }
    c.rect(12, 17 + dy, 8, 1, FROG.ink);
    c.set(11, 16 + dy, FROG.ink);
    c.set(20, 16 + dy, FROG.ink);
    c.rect(8, 16 + dy, 2, 1, BLUSH);
    c.rect(22, 16 + dy, 2, 1, BLUSH);
    if (breath > 0) part(c, FROG.dark, (l) => l.ellipse(16, 19.6 + dy, 1.6 + breath * 1.2, 0.9 + breath * 0.8, FROG.sac));
    part(c, FROG.ink, (l) => {
      l.ellipse(9, 28, 2.8, 1.4, FROG.light);
      l.ellipse(23, 28, 2.8, 1.4, FROG.light);
    });
    return c;
  });
}

const CHEST = { base: '#9c5c2e', light: '#bd7a42', dark: '#6c3b1b', gold: '#f2c14e', goldDark: '#c28e24', ink: '#2b140a', mouth: '#2a0d1a', tongue: '#ff5f86', eye: '#fff275' };

/** Closed and rattling, then the lid lifts on glowing eyes, gapes with teeth and tongue, and shuts. */
function evilBox() {
  const opens = [0, 0, 1, 0, 2, 3, 5, 7, 6, 4, 2, 0];
  const shake = [0, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0, -1];
  return opens.map((open, i) => {
    const c = new Canvas(32, 32);
    const x = 5 + shake[i];
    const lidBottom = 18 - open;
    if (open > 0) {
      c.rect(x + 1, lidBottom, 20, open + 1, CHEST.mouth);
      for (let t = x + 2; t < x + 20; t += 4) {
        c.poly([[t, lidBottom], [t + 3, lidBottom], [t + 1.5, lidBottom + Math.min(3, open)]], WHITE);
        if (open >= 3) c.poly([[t + 2, 19], [t + 5, 19], [t + 3.5, 19 - Math.min(3, open - 1)]], WHITE);
      }
      if (open >= 2 && open <= 5) {
        c.rect(x + 6, lidBottom + Math.floor(open / 2), 2, 1, CHEST.eye);
        c.rect(x + 14, lidBottom + Math.floor(open / 2), 2, 1, CHEST.eye);
      }
    }
    // Lid: a rounded top over a straight band.
    c.ellipse(x + 11, lidBottom - 4, 11, 4.5, null, tones(CHEST.base, CHEST.light, CHEST.dark));
    c.rect(x, lidBottom - 4, 22, 4, CHEST.base);
    c.rect(x, lidBottom - 1, 22, 1, CHEST.gold);
    c.rect(x + 3, lidBottom - 8, 2, 8, CHEST.gold);
    c.rect(x + 17, lidBottom - 8, 2, 8, CHEST.gold);
    // Base.
    c.rect(x, 19, 22, 11, CHEST.base);
    c.rect(x, 19, 22, 1, CHEST.light);
    c.rect(x, 28, 22, 2, CHEST.dark);
    c.rect(x + 3, 19, 2, 11, CHEST.gold);
    c.rect(x + 17, 19, 2, 11, CHEST.gold);
    c.rect(x + 9, 19, 4, 5, CHEST.gold);
    c.rect(x + 10, 21, 2, 2, CHEST.goldDark);
    if (open >= 5) {
      c.chain([[x + 11, 19], [x + 12, 24], [x + 11, 27]], CHEST.tongue, [1.6, 1.6, 1.4]);
      c.rect(x + 11, 20, 1, 5, '#d63e66');
    }
    c.outline(CHEST.ink);
    return c;
  });
}

const BIRD = { base: '#4aa3ff', light: '#a2d2ff', dark: '#2a6fc9', belly: '#ffe8a3', ink: '#1b2a4a', beak: '#ffb23e' };

/** A side-on bird beating its wing; the body lifts on the down-stroke. */
function birdFly() {
  const wing = [
    [5, 1],
    [3, 2],
    [1, 5],
    [2, 12],
    [4, 14],
    [2, 12],
    [1, 5],
    [3, 2],
  ];
  const bob = [0, 0, 0, -1, -1, -1, 0, 0];
  return wing.map(([tx, ty], i) => {
    const c = new Canvas(16, 16);
    const y = bob[i];
    // The wing is drawn behind the body, so only the part beyond it shows: above on the up-stroke, below on the down-stroke.
    c.chain([[8, 8.5 + y], [(8 + tx) / 2, (8.5 + ty) / 2 + y], [tx, ty + y]], BIRD.light, [1.6, 1.3, 0.7]);
    c.poly([[4, 8 + y], [0.5, 7 + y], [0.5, 10 + y], [4, 10 + y]], BIRD.dark);
    c.ellipse(7.5, 9 + y, 4.5, 3.2, null, tones(BIRD.base, BIRD.light, BIRD.dark));
    c.ellipse(8.5, 10.5 + y, 2.5, 1.5, BIRD.belly);
    c.ellipse(11, 6.5 + y, 2.6, 2.5, BIRD.base);
    c.rect(13, 6 + y, 2, 1, BIRD.beak);
    c.set(13, 7 + y, BIRD.beak);
    c.outline(BIRD.ink);
    c.set(11, 6 + y, BIRD.ink);
    c.rect(5, 9 + y, 3, 1, BIRD.dark);
    return c;
  });
}

export const ART = [
  { name: 'jumping', frames: jumping() },
  { name: 'frog-idle', frames: frogIdle() },
  { name: 'evil-box', frames: evilBox() },
  { name: 'bird-fly', frames: birdFly() },
];
