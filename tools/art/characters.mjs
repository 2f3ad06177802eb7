// The characters: a vampire lord, a witch on her broom, a ballerina, Tralelo the sneaker shark and Tung Tung.
import { Canvas, part, tones } from './canvas.mjs';

const WHITE = '#ffffff';

const VAMP = { skin: '#e4dcef', skinDark: '#b9aecb', hair: '#1d1628', cape: '#1f1430', capeLight: '#35244f', lining: '#c4173f', eye: '#ff2e2e', ink: '#120a18', shirt: '#f4f1f8', gem: '#ffcc33' };

/** Front-on, the cape spreading wider with rage; the mouth snarls open and the body shakes. */
function vampireAngry() {
  const spread = [0, 0.5, 1, 1.5, 2, 2, 1.5, 1, 0.5];
  const snarl = [0, 0, 1, 1, 1, 1, 1, 0, 0];
  const shake = [0, 0, 1, -1, 1, -1, 1, 0, 0];
  return spread.map((s, i) => {
    const c = new Canvas(32, 32);
    const x = 16 + shake[i];
    part(c, VAMP.ink, (l) => {
      l.poly([[x - 5, 14], [x - 9 - s * 1.5, 18 - s], [x - 12 - s, 30], [x - 8, 28], [x - 4, 30], [x + 4, 30], [x + 8, 28], [x + 12 + s, 30], [x + 9 + s * 1.5, 18 - s], [x + 5, 14]], VAMP.cape);
      l.poly([[x - 5, 15], [x - 8 - s * 1.5, 19 - s], [x - 10.5 - s, 28.5], [x - 8, 27], [x - 4, 29], [x + 4, 29], [x + 8, 27], [x + 10.5 + s, 28.5], [x + 8 + s * 1.5, 19 - s], [x + 5, 15]], VAMP.lining);
      l.poly([[x - 4, 15], [x + 4, 15], [x + 5, 30], [x - 5, 30]], VAMP.cape);
      l.poly([[x - 2, 15], [x + 2, 15], [x, 22]], VAMP.shirt);
      l.rect(x - 1, 16, 2, 2, VAMP.gem);
      // The high collar stands up behind the head.
      l.poly([[x - 4, 15], [x - 9, 7], [x - 6, 14]], VAMP.lining);
      l.poly([[x + 4, 15], [x + 9, 7], [x + 6, 14]], VAMP.lining);
    });
    part(c, VAMP.ink, (l) => {
      l.ellipse(x, 10, 5, 5.5, null, tones(VAMP.skin, VAMP.skin, VAMP.skinDark));
      l.poly([[x - 5.5, 9], [x - 5, 4], [x, 3], [x + 5, 4], [x + 5.5, 9], [x + 3, 6], [x, 8], [x - 3, 6]], VAMP.hair);
      l.set(x - 6, 11, VAMP.skin);
      l.set(x + 5, 11, VAMP.skin);
    });
    c.rect(x - 3, 9, 2, 1, VAMP.ink);
    c.rect(x + 1, 9, 2, 1, VAMP.ink);
    c.set(x - 3, 8, VAMP.ink);
    c.set(x + 2, 8, VAMP.ink);
    c.rect(x - 3, 10, 2, 1, i % 2 === 0 || snarl[i] === 0 ? VAMP.eye : '#ffb3b3');
    c.rect(x + 1, 10, 2, 1, i % 2 === 0 || snarl[i] === 0 ? VAMP.eye : '#ffb3b3');
    if (snarl[i]) {
      c.rect(x - 2, 12, 4, 2, '#5a0f24');
      c.set(x - 2, 12, WHITE);
      c.set(x + 1, 12, WHITE);
    } else {
      c.rect(x - 2, 12, 4, 1, VAMP.ink);
      c.set(x - 2, 13, WHITE);
      c.set(x + 1, 13, WHITE);
    }
    return c;
  });
}

const WITCH = { skin: '#ffd9b8', hair: '#ff8a3d', hat: '#2b1f45', hatLight: '#463470', band: '#9b5de5', robe: '#5b3fa0', robeLight: '#7b5cc4', broom: '#8a5a32', straw: '#e8c06a', strawDark: '#c39a3f', ink: '#150d22', spark: '#fff3a3', buckle: '#ffd23f' };

/** Riding right on a broom: the robe hem, the hair and the straw flick; she bobs on the air; sparks trail. */
function witchFlying() {
  return Array.from({ length: 6 }, (_, i) => {
    const c = new Canvas(48, 64);
    const a = (2 * Math.PI * i) / 6;
    const y = Math.round(2 * Math.sin(a));
    const f = Math.sin(a * 2);
    part(c, WITCH.ink, (l) => {
      l.chain([[6, 44 + y], [44, 38 + y]], WITCH.broom, [1.1, 1.1]);
      l.poly([[8, 42 + y], [1, 38 + y - f], [0, 46 + y], [2, 51 + y + f], [9, 46 + y]], WITCH.straw);
      l.line(2, 42 + y, 8, 44 + y, WITCH.strawDark);
      l.line(2, 47 + y, 8, 45 + y, WITCH.strawDark);
    });
    part(c, WITCH.ink, (l) => {
      l.poly([[18, 30 + y], [28, 30 + y], [30, 40 + y], [25, 47 + y], [13 - 2 * f, 48 + y], [10 - f, 44 + y]], WITCH.robe);
      l.poly([[18, 30 + y], [22, 30 + y], [19, 42 + y], [13 - 2 * f, 47 + y], [11 - f, 44 + y]], WITCH.robeLight);
      l.chain([[26, 44 + y], [30, 50 + y]], WITCH.robe, [1.8, 1.5]);
      l.ellipse(31, 51 + y, 2.2, 1.3, WITCH.ink);
      l.chain([[27, 33 + y], [34, 37 + y]], WITCH.robe, [1.5, 1.3]);
      l.ellipse(35, 38 + y, 1.5, 1.5, WITCH.skin);
    });
    part(c, WITCH.ink, (l) => {
      l.chain([[20, 22 + y], [14 - f, 26 + y], [10 - 2 * f, 30 + y]], WITCH.hair, [2.5, 2, 1.4]);
      l.ellipse(24, 24 + y, 5, 5, WITCH.skin);
      l.ellipse(20, 23 + y, 3, 4, WITCH.hair);
      l.poly([[15, 20 + y], [33, 19 + y], [31, 21 + y], [16, 22 + y]], WITCH.hat);
      l.poly([[18, 20 + y], [30, 20 + y], [26, 10 + y], [20 - f, 4 + y], [14 - 2 * f, 6 + y], [22, 11 + y]], WITCH.hat);
      l.poly([[19, 18 + y], [29, 18 + y], [28.5, 20 + y], [19, 20 + y]], WITCH.band);
    });
    c.set(26, 24 + y, WITCH.ink);
    c.set(28, 26 + y, '#ff8fa3');
    c.set(25, 26 + y, '#e07a5f');
    c.rect(23, 18 + y, 2, 2, WITCH.buckle);
    c.set(23, 9 + y, WITCH.hatLight);
    c.set(22, 8 + y, WITCH.hatLight);
    // Sparks behind the straw, drifting back.
    for (let k = 0; k < 3; k++) {
      const p = ((i + 2 * k) % 6) / 6;
      const sx = Math.round(1 + 2 * k - 2 * p);
      const sy = Math.round(56 - 4 * k - 8 * p) + y;
      c.set(sx + 1, sy, WITCH.spark);
      if (p < 0.5) {
        c.set(sx, sy, WITCH.spark);
        c.set(sx + 2, sy, WITCH.spark);
        c.set(sx + 1, sy - 1, WITCH.spark);
        c.set(sx + 1, sy + 1, WITCH.spark);
      }
    }
    return c;
  });
}

const DANCER = { skin: '#ffe0c8', skinDark: '#f0b89a', hair: '#5a3825', leo: '#ff7eb3', leoDark: '#e0558f', tutu: '#ffc2dc', tutuDark: '#ff9cc6', tights: '#ffd6e2', shoe: '#ff5f9e', ink: '#3a1d2e' };

/** A pirouette in four views: front, turned right, back, turned left; the tutu's frills turn with her. */
function ballerina() {
  const views = [
    { face: 0, armL: 1, armR: 1 },
    { face: 1, armL: 1, armR: 0.4 },
    { face: null, armL: 1, armR: 1 },
    { face: -1, armL: 0.4, armR: 1 },
  ];
  return views.map(({ face, armL, armR }, i) => {
    const c = new Canvas(64, 64);
    const knee = i === 3 ? -1 : 1;
    part(c, DANCER.ink, (l) => {
      l.chain([[31, 36], [31, 57]], DANCER.tights, [1.6, 1.3]);
      l.chain([[33, 36], [32 + 7 * knee, 44], [32, 49]], DANCER.tights, [1.6, 1.4, 1.1]);
      l.ellipse(31, 59.5, 1.6, 2.5, DANCER.shoe);
    });
    part(c, DANCER.ink, (l) => {
      l.chain([[28, 21], [28 - 8 * armL, 19], [28 - 13 * armL, 14]], DANCER.skin, [1.4, 1.2, 1.1]);
      l.chain([[36, 21], [36 + 8 * armR, 19], [36 + 13 * armR, 14]], DANCER.skin, [1.4, 1.2, 1.1]);
    });
    part(c, DANCER.ink, (l) => {
      l.poly([[28, 19], [36, 19], [35, 31], [29, 31]], DANCER.leo);
      l.rect(34, 20, 1, 11, DANCER.leoDark);
      l.ellipse(32, 33, 16, 4.5, null, (nx, ny) => {
        const angle = Math.atan2(ny, nx) + (i * Math.PI) / 8;
        return Math.floor((angle / Math.PI) * 6 + 12) % 2 === 0 ? DANCER.tutu : DANCER.tutuDark;
      });
      l.ellipse(32, 31.5, 11, 2.5, DANCER.tutu);
    });
    part(c, DANCER.ink, (l) => {
      l.rect(31, 16, 2, 3, DANCER.skin);
      l.ellipse(32, 11, 5, 5.5, DANCER.skin);
      l.ellipse(32, 7.5, 5.5, 3.2, DANCER.hair);
      l.ellipse(32, 3.5, 2.6, 2.4, DANCER.hair);
      if (face === null) l.ellipse(32, 11, 5, 5.5, DANCER.hair);
    });
    if (face !== null) {
      const f = 32 + face;
      c.rect(f - 3, 12, 2, 1, DANCER.ink);
      c.rect(f + 1, 12, 2, 1, DANCER.ink);
      c.set(f - 4, 13, '#ff8fa3');
      c.set(f + 3, 13, '#ff8fa3');
      c.rect(f - 1, 14, 2, 1, '#d9546e');
    }
    c.set(31, 2, '#ff5f9e');
    return c;
  });
}

const SHARK = { base: '#6f9fc4', light: '#a3c8e4', dark: '#48739a', belly: '#f1f6fb', ink: '#18283a', shoe: '#2f6df6', shoeDark: '#1f4fc0', sole: '#ffffff', skin: '#8fb3cf' };

/** A shark standing on three legs in blue trainers, strutting in place. */
function tralelo() {
  return Array.from({ length: 4 }, (_, i) => {
    const c = new Canvas(64, 64);
    const a = (2 * Math.PI * i) / 4;
    const bob = i % 2 === 0 ? 0 : -1;
    const legs = [22, 31, 40].map((x, k) => {
      const swing = Math.round(3 * Math.sin(a + (k * 2 * Math.PI) / 3));
      const lift = Math.max(0, Math.round(2 * Math.cos(a + (k * 2 * Math.PI) / 3)));
      return { x, foot: x + swing, lift };
    });
    for (const { x, foot, lift } of legs) {
      part(c, SHARK.ink, (l) => {
        l.chain([[x, 34 + bob], [foot, 53 - lift]], SHARK.skin, [1.5, 1.3]);
        l.rect(foot - 2, 53 - lift, 7, 3, SHARK.shoe);
        l.rect(foot - 2, 53 - lift, 3, 1, SHARK.shoeDark);
        l.rect(foot - 2, 56 - lift, 7, 1, SHARK.sole);
        l.set(foot + 2, 54 - lift, SHARK.sole);
        l.set(foot + 3, 55 - lift, SHARK.sole);
      });
    }
    const y = 26 + bob;
    const flick = i % 2 === 0 ? 0 : 2;
    part(c, SHARK.ink, (l) => {
      l.poly([[14, y - 1], [3, y - 11 - flick], [7, y], [3, y + 10 + flick], [14, y + 2]], SHARK.dark);
      l.poly([[27, y - 8], [33, y - 19], [38, y - 8]], SHARK.dark);
      l.ellipse(32, y, 20, 10, null, (nx, ny) => (ny > 0.35 ? SHARK.belly : nx + ny < -0.9 ? SHARK.light : nx + ny > 1 ? SHARK.dark : SHARK.base));
      l.poly([[38, y + 6], [41, y + 13], [45, y + 6]], SHARK.dark);
    });
    c.rect(44, y - 4, 3, 3, WHITE);
    c.rect(45, y - 3, 2, 2, SHARK.ink);
    for (const gx of [36, 38, 40]) c.rect(gx, y - 2, 1, 4, SHARK.dark);
    c.line(43, y + 4, 51, y + 2, SHARK.ink);
    for (const tx of [44, 46, 48]) c.set(tx, y + 5 - (tx - 44) / 4, WHITE);
    return c;
  });
}

const LOG = { base: '#c98f57', light: '#e3ae78', dark: '#96612f', ring: '#f1cf9c', ringDark: '#b9834b', bat: '#e9c88f', batDark: '#b98f56', ink: '#2e1a0c' };

/** A wooden log with a face, beating time with its bat: raised, swinging, striking (tung!) and back. */
function tungTung() {
  const swings = [
    [44, 8],
    [54, 18],
    [56, 40],
    [52, 14],
  ];
  return swings.map(([tx, ty], i) => {
    const c = new Canvas(64, 64);
    const y = i === 2 ? 1 : 0;
    part(c, LOG.ink, (l) => {
      l.chain([[26, 46], [24, 58]], LOG.dark, [1.6, 1.4]);
      l.chain([[34, 46], [36, 58]], LOG.dark, [1.6, 1.4]);
      l.ellipse(23, 59, 3, 1.6, LOG.dark);
      l.ellipse(37, 59, 3, 1.6, LOG.dark);
      l.chain([[21, 30 + y], [15, 38 + y], [14, 44 + y]], LOG.dark, [1.3, 1.2, 1.2]);
    });
    part(c, LOG.ink, (l) => {
      l.rect(20, 10 + y, 20, 36, LOG.base);
      l.ellipse(30, 46 + y, 10, 3, LOG.base);
      l.rect(36, 12 + y, 4, 34, LOG.dark);
      l.rect(20, 12 + y, 2, 34, LOG.light);
      for (const gx of [25, 31]) for (let gy = 14; gy < 46; gy += 7) l.rect(gx + ((gy / 7) % 2), gy + y, 1, 4, LOG.dark);
      l.ellipse(30, 10 + y, 10, 3, LOG.ring);
      l.ellipse(30, 10 + y, 5, 1.4, LOG.ringDark);
    });
    for (const ex of [25, 34]) {
      c.ellipse(ex, 22 + y, 3.2, 3.6, WHITE);
      c.rect(ex - (i === 2 ? 0 : -1), 22 + y, 2, 2, LOG.ink);
    }
    c.line(22, 16 + y, 27, 18 + y, LOG.ink);
    c.line(32, 18 + y, 37, 16 + y, LOG.ink);
    c.ellipse(29.5, 31 + y, i === 2 ? 3 : 2, i === 2 ? 2.5 : 1.5, '#5a1f1f');
    part(c, LOG.ink, (l) => {
      l.chain([[39, 30 + y], [44, 27 + y]], LOG.dark, [1.3, 1.2]);
      l.chain([[44, 27 + y], [tx, ty + y]], LOG.bat, [1.3, 3]);
      l.ellipse(44, 27 + y, 1.8, 1.8, LOG.dark);
    });
    if (i === 2) {
      c.line(58, 45, 61, 48, '#fff3a3');
      c.line(54, 47, 54, 51, '#fff3a3');
      c.line(60, 40, 63, 40, '#fff3a3');
    }
    return c;
  });
}

export const GIFS = [
  { name: 'ballerina-idle', frames: ballerina(), delay: 150 },
  { name: 'tralelo-idle', frames: tralelo(), delay: 120 },
  { name: 'tung-tung-idle', frames: tungTung(), delay: 120 },
];

export const SPRITES = [
  { name: 'vampire-angry', frames: vampireAngry() },
  { name: 'witch-flying', frames: witchFlying() },
];
