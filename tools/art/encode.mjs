// Image files from canvases: PNG (8-bit RGBA), looping GIF with a transparent colour, ICO and ICNS.
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const require = createRequire(fileURLToPath(new URL('../../frontend/package.json', import.meta.url)));
const { PNG } = require('pngjs');
const { GIFEncoder } = require('gifenc');

const rgb = (hex) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));

export function png(canvas) {
  const image = new PNG({ width: canvas.w, height: canvas.h });
  canvas.px.forEach((c, i) => {
    const [r, g, b] = c ? rgb(c) : [0, 0, 0];
    image.data.set([r, g, b, c ? 255 : 0], i * 4);
  });
  return PNG.sync.write(image, { colorType: 6, inputHasAlpha: true, bitDepth: 8 });
}

/** One palette for all frames, index 0 transparent; each frame shows for its delay (ms); loops forever. */
export function gif(frames, delays) {
  const colours = [...new Set(frames.flatMap((f) => f.px.filter((c) => c !== null)))].sort();
  if (colours.length > 255) throw new Error(`too many colours for a GIF: ${colours.length}`);
  const palette = [[0, 0, 0], ...colours.map(rgb)];
  const lookup = new Map(colours.map((c, i) => [c, i + 1]));
  const encoder = GIFEncoder();
  frames.forEach((f, i) => {
    const index = Uint8Array.from(f.px, (c) => (c === null ? 0 : lookup.get(c)));
    encoder.writeFrame(index, f.w, f.h, {
      palette: i === 0 ? palette : undefined,
      delay: delays[i],
      transparent: true,
      transparentIndex: 0,
      repeat: 0,
    });
  });
  encoder.finish();
  return Buffer.from(encoder.bytes());
}

/** Windows icon holding PNG images (square, up to 256 px). */
export function ico(pngs) {
  const header = Buffer.alloc(6 + 16 * pngs.length);
  header.writeUInt16LE(0, 0);
  header.writeUInt16LE(1, 2);
  header.writeUInt16LE(pngs.length, 4);
  let offset = header.length;
  pngs.forEach(({ size, data }, i) => {
    const e = 6 + 16 * i;
    header.writeUInt8(size >= 256 ? 0 : size, e);
    header.writeUInt8(size >= 256 ? 0 : size, e + 1);
    header.writeUInt16LE(1, e + 4);
    header.writeUInt16LE(32, e + 6);
    header.writeUInt32LE(data.length, e + 8);
    header.writeUInt32LE(offset, e + 12);
    offset += data.length;
  });
  return Buffer.concat([header, ...pngs.map((p) => p.data)]);
}

/** Apple icon: PNG entries under their four-letter types. */
export function icns(entries) {
  const parts = entries.map(({ type, data }) => {
    const head = Buffer.alloc(8);
    head.write(type, 0, 'ascii');
    head.writeUInt32BE(data.length + 8, 4);
    return Buffer.concat([head, data]);
  });
  const head = Buffer.alloc(8);
  head.write('icns', 0, 'ascii');
  head.writeUInt32BE(8 + parts.reduce((n, p) => n + p.length, 0), 4);
  return Buffer.concat([head, ...parts]);
}
