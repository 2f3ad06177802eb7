// The two dogs: a barking golden retriever and a pup asleep on its cushion.
import { Canvas, part, tones } from './canvas.mjs';

const GOLD = { base: '#e0a546', light: '#f3c774', dark: '#b7782a', ear: '#c9862f', ink: '#3a2413' };
const NOSE = '#2a1a12';
const TONGUE = '#ff7a8a';
const MOUTH = '#6b1d2a';
const WHITE = '#ffffff';
// Light, so the bark shows on the dark timer card.
const BARK = '#fff3a3';

/** Standing in profile facing right; `open` (0..1) drops the jaw, `wag` (-1..1) swings the tail. */
function golden(c, { open, wag, bob, bark }) {
  const y = bob;
  const leg = (x0, x1) => {
    c.line(x0, 44 + y, x1, 57, GOLD.dark, 2);
    c.ellipse(x1 + 1, 58, 3, 1.8, GOLD.base);
  };
  leg(15, 14);
  leg(33, 34);
  // A feathered plume: a light fringe under a thick golden tail.
  c.chain([[12, 38 + y], [5, 33 + y - 2 * wag], [3 + 2 * wag, 24 + y - 3 * wag]], GOLD.light, [3.2, 3, 2.2]);
  c.chain([[12, 37 + y], [6, 31 + y - 2 * wag], [4 + 2 * wag, 23 + y - 3 * wag]], GOLD.base, [2.6, 2.4, 1.8]);
  c.ellipse(23, 39 + y, 14, 8.5, null, tones(GOLD.base, GOLD.light, GOLD.dark));
  leg(19, 20);
  leg(30, 31);
  c.poly([[30, 33 + y], [36, 22 + y], [44, 24 + y], [40, 44 + y], [31, 44 + y]], GOLD.base);
  c.ellipse(35, 40 + y, 5, 6, GOLD.light);
  const hy = 26 + y - open;
  c.ellipse(40, hy, 8, 7, null, tones(GOLD.base, GOLD.light, GOLD.dark, -0.3));
  // The lower jaw swings open below the muzzle.
  c.poly([[43, hy + 4], [53, hy + 4 + 4 * open], [52, hy + 6 + 5 * open], [44, hy + 7]], GOLD.base);
  if (open > 0) {
    c.poly([[45, hy + 4], [52, hy + 4], [51, hy + 4 + 4 * open], [45, hy + 5]], MOUTH);
    c.ellipse(49, hy + 3.5 + 3 * open, 2.5, 1.2, TONGUE);
  }
  c.ellipse(48, hy + 2, 6, 3.2, null, tones(GOLD.base, GOLD.light, GOLD.dark, -0.5));
  c.rect(53, hy, 2, 2, NOSE);
  c.rect(42, hy - 3, 2, 2, NOSE);
  c.set(42, hy - 3, WHITE);
  c.set(41, hy - 5, GOLD.dark);
  c.set(44, hy - 5, GOLD.dark);
  c.poly([[31, 31 + y], [36, 30 + y], [38, 35 + y], [33, 36 + y]], '#d93b3b');
  c.set(35, 35 + y, '#ffd23f');
  c.ellipse(36, hy + 1 - open, 3.2, 6.5, GOLD.ear);
  c.ellipse(36.5, hy + 3 - open, 1.6, 3.5, GOLD.dark);
  c.outline(GOLD.ink);
  if (bark) {
    c.line(57, hy - 4, 60, hy - 7, BARK);
    c.line(58, hy + 2, 62, hy + 2, BARK);
    c.line(57, hy + 7, 60, hy + 10, BARK);
  }
}

function goldenBarking() {
  const opens = [0, 0, 0.5, 1, 0.5, 0, 0.5, 1, 0.5, 0, 0];
  return opens.map((open, i) => {
    const c = new Canvas(64, 64);
    golden(c, { open, wag: Math.sin((4 * Math.PI * i) / 11), bob: open === 1 ? -1 : 0, bark: open === 1 });
    return c;
  });
}

const PUP = { base: '#f1e1c4', light: '#fff7e8', dark: '#d2b98f', spot: '#a8704a', ink: '#3b2a20' };
const BED = { base: '#6a8be0', light: '#94b0f2', dark: '#4a66b8' };

const Z_BIG = ['#####', '...#.', '..#..', '.#...', '#####'];
const Z_SMALL = ['####', '..#.', '.#..', '####'];

/** Curled up with the tail round the front; the body rises with each breath and Zs drift up. */
function sleepyPup(c, { breath, t }) {
  c.ellipse(32, 53, 28, 8, null, (nx, ny) => (ny < -0.4 ? BED.light : ny > 0.45 ? BED.dark : BED.base));
  c.ellipse(30, 42 - breath / 2, 17, 9 + breath / 2, null, tones(PUP.base, PUP.light, PUP.dark));
  c.ellipse(19, 44, 7, 6, null, tones(PUP.base, PUP.light, PUP.dark));
  c.ellipse(27, 37 - breath / 2, 5, 3, PUP.spot);
  c.chain([[14, 45], [16, 51], [26, 52], [36, 51]], PUP.base, [2.2, 2, 1.8, 1.4]);
  c.outline(PUP.ink);
  part(c, PUP.ink, (l) => l.ellipse(50, 48, 6, 2.5, PUP.light));
  part(c, PUP.ink, (l) => {
    l.ellipse(47, 40 - breath / 2, 8.5, 7, null, tones(PUP.base, PUP.light, PUP.dark, -0.3));
    l.ellipse(54, 43 - breath / 2, 4.5, 3.2, PUP.light);
  });
  const hy = -Math.round(breath / 2);
  c.rect(57, 41 + hy, 2, 2, NOSE);
  c.rect(48, 40 + hy, 3, 1, PUP.ink);
  c.set(47, 39 + hy, PUP.ink);
  c.set(51, 39 + hy, PUP.ink);
  c.rect(53, 46 + hy, 2, 1, '#f2a0a8');
  part(c, PUP.ink, (l) => l.ellipse(42, 41 + hy, 3.5, 5.5, PUP.spot));
  // Two Zs half a cycle apart drift up and to the right.
  for (const [phase, glyph] of [[0, Z_BIG], [0.5, Z_SMALL]]) {
    const p = (t + phase) % 1;
    c.stamp(glyph, { '#': '#c7d2fe' }, Math.round(50 + 6 * p), Math.round(27 - 23 * p));
  }
}

function sleepDog() {
  return Array.from({ length: 8 }, (_, i) => {
    const c = new Canvas(64, 64);
    sleepyPup(c, { breath: Math.round(1 - Math.cos((2 * Math.PI * i) / 8)), t: i / 8 });
    return c;
  });
}

export const ART = [
  { name: 'golden-barking', frames: goldenBarking() },
  { name: 'sleep-dog', frames: sleepDog() },
];
