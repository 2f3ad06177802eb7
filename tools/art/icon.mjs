// The application mark: a pixel-art cat paw on a cyan rounded square, drawn on a 32 × 32 grid.
import { Canvas } from './canvas.mjs';

const CYAN = { base: '#22c7e6', light: '#6ee4f7', dark: '#0e8fb0', edge: '#0b6f8a' };
const PAW = '#ffffff';
const PAW_SHADE = '#d7f3fa';
const BEAN = '#ff9fbf';

function roundedSquare(c, x0, y0, size, radius, colour) {
  for (let y = y0; y < y0 + size; y++) {
    for (let x = x0; x < x0 + size; x++) {
      const dx = Math.max(x0 + radius - (x + 0.5), x + 0.5 - (x0 + size - radius), 0);
      const dy = Math.max(y0 + radius - (y + 0.5), y + 0.5 - (y0 + size - radius), 0);
      if (dx * dx + dy * dy <= radius * radius) c.set(x, y, colour(x, y));
    }
  }
}

export function pawIcon() {
  const c = new Canvas(32, 32);
  roundedSquare(c, 1, 1, 30, 8, (x, y) => {
    if (x === 1 || y === 1 || x === 30 || y === 30) return CYAN.edge;
    if (y >= 27) return CYAN.dark;
    return y <= 3 || x <= 3 ? CYAN.light : CYAN.base;
  });
  const paw = new Canvas(32, 32);
  const pad = (cx, cy, rx, ry) => paw.ellipse(cx, cy, rx, ry, null, (nx, ny) => (nx + ny > 1.1 ? PAW_SHADE : PAW));
  pad(16, 20.5, 6.5, 5.5);
  pad(8, 13.5, 2.4, 3);
  pad(12.8, 8.5, 2.4, 3.1);
  pad(19.2, 8.5, 2.4, 3.1);
  pad(24, 13.5, 2.4, 3);
  paw.ellipse(16, 21.5, 3.5, 2.6, BEAN);
  for (const [x, y] of [[8, 14], [12.8, 9], [19.2, 9], [24, 14]]) paw.ellipse(x, y, 1.1, 1.4, BEAN);
  c.blit(paw.outline(CYAN.edge), 0, 0);
  return c;
}
