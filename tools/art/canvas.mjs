// A small pixel canvas for drawing the art: colours are '#rrggbb' strings, null is transparent.

export class Canvas {
  constructor(w, h) {
    this.w = w;
    this.h = h;
    this.px = new Array(w * h).fill(null);
  }

  get(x, y) {
    return x < 0 || y < 0 || x >= this.w || y >= this.h ? null : this.px[y * this.w + x];
  }

  set(x, y, c) {
    x = Math.round(x);
    y = Math.round(y);
    if (x >= 0 && y >= 0 && x < this.w && y < this.h) this.px[y * this.w + x] = c;
  }

  rect(x, y, w, h, c) {
    for (let j = y; j < y + h; j++) for (let i = x; i < x + w; i++) this.set(i, j, c);
  }

  /** Filled ellipse; `shade` picks a colour per pixel from its place (nx, ny in -1..1). */
  ellipse(cx, cy, rx, ry, c, shade) {
    for (let y = Math.floor(cy - ry); y <= Math.ceil(cy + ry); y++) {
      for (let x = Math.floor(cx - rx); x <= Math.ceil(cx + rx); x++) {
        const nx = (x + 0.5 - cx) / rx;
        const ny = (y + 0.5 - cy) / ry;
        if (nx * nx + ny * ny <= 1) this.set(x, y, shade ? shade(nx, ny) : c);
      }
    }
  }

  /** Filled polygon by pixel centres. */
  poly(points, c) {
    const ys = points.map((p) => p[1]);
    for (let y = Math.floor(Math.min(...ys)); y <= Math.ceil(Math.max(...ys)); y++) {
      const yc = y + 0.5;
      const xs = [];
      for (let i = 0; i < points.length; i++) {
        const [x0, y0] = points[i];
        const [x1, y1] = points[(i + 1) % points.length];
        if ((y0 <= yc && y1 > yc) || (y1 <= yc && y0 > yc)) xs.push(x0 + ((yc - y0) / (y1 - y0)) * (x1 - x0));
      }
      xs.sort((a, b) => a - b);
      for (let k = 0; k + 1 < xs.length; k += 2) {
        for (let x = Math.ceil(xs[k] - 0.5); x <= Math.floor(xs[k + 1] - 0.5); x++) this.set(x, y, c);
      }
    }
  }

  /** A line of discs of radius r (0 gives single pixels). */
  line(x0, y0, x1, y1, c, r = 0) {
    const n = Math.max(1, Math.ceil(Math.hypot(x1 - x0, y1 - y0) * 2));
    for (let i = 0; i <= n; i++) {
      const x = x0 + ((x1 - x0) * i) / n;
      const y = y0 + ((y1 - y0) * i) / n;
      if (r === 0) this.set(x, y, c);
      else this.ellipse(x, y, r, r, c);
    }
  }

  /** A polyline through the points, with the radius of each point. */
  chain(points, c, radii) {
    for (let i = 0; i + 1 < points.length; i++) {
      const [x0, y0] = points[i];
      const [x1, y1] = points[i + 1];
      const n = Math.max(1, Math.ceil(Math.hypot(x1 - x0, y1 - y0) * 2));
      for (let k = 0; k <= n; k++) {
        const t = k / n;
        const r = radii[i] + (radii[i + 1] - radii[i]) * t;
        this.ellipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, r, c);
      }
    }
  }

  /** Rows of characters; each character maps through the legend, ' ' and '.' are left alone. */
  stamp(rows, legend, x, y, flip = false) {
    rows.forEach((row, j) => {
      [...row].forEach((ch, i) => {
        if (ch in legend) this.set(flip ? x + row.length - 1 - i : x + i, y + j, legend[ch]);
      });
    });
  }

  /** Rings the silhouette with one pixel of c (side neighbours only, so corners stay soft). */
  outline(c) {
    const add = [];
    for (let y = 0; y < this.h; y++) {
      for (let x = 0; x < this.w; x++) {
        if (this.get(x, y) !== null) continue;
        if (this.get(x - 1, y) || this.get(x + 1, y) || this.get(x, y - 1) || this.get(x, y + 1)) add.push([x, y]);
      }
    }
    for (const [x, y] of add) this.set(x, y, c);
    return this;
  }

  blit(src, ox, oy) {
    for (let y = 0; y < src.h; y++) {
      for (let x = 0; x < src.w; x++) {
        const c = src.get(x, y);
        if (c !== null) this.set(ox + x, oy + y, c);
      }
    }
  }

  /** A copy enlarged by a whole factor, for icons drawn on a coarse grid. */
  scaled(k) {
    const out = new Canvas(this.w * k, this.h * k);
    for (let y = 0; y < out.h; y++) for (let x = 0; x < out.w; x++) out.px[y * out.w + x] = this.get(Math.floor(x / k), Math.floor(y / k));
    return out;
  }
}

/** Draws a part on its own layer, rings it with ink and lays it over c, so parts read apart. */
export function part(c, ink, draw) {
  const layer = new Canvas(c.w, c.h);
  draw(layer);
  c.blit(layer.outline(ink), 0, 0);
}

/** Three-tone shading for round parts: light to the upper left, dark to the lower right. */
export const tones = (base, light, dark, bias = 0) => (nx, ny) =>
  nx + ny * 1.2 > 0.9 - bias ? dark : nx + ny < -0.9 ? light : base;

/** Frames side by side in one row. */
export function sheet(frames) {
  const { w, h } = frames[0];
  const out = new Canvas(w * frames.length, h);
  frames.forEach((f, i) => out.blit(f, i * w, 0));
  return out;
}
