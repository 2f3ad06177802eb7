// Draws every picture the program ships: the pet sprite sheets and animated GIFs, the page logo and
// favicon, and the application icons. Deterministic: the same code writes the same bytes.
// Run from anywhere: node tools/art/generate.mjs
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { sheet } from './canvas.mjs';
import { gif, icns, ico, png } from './encode.mjs';
import { ART as CATS } from './cats.mjs';
import { ART as DOGS } from './dogs.mjs';
import { ART as CRITTERS } from './critters.mjs';
import { GIFS, SPRITES as CHARACTERS } from './characters.mjs';
import { pawIcon } from './icon.mjs';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '../..');
const PUBLIC = join(ROOT, 'frontend/public');

function write(path, bytes) {
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, bytes);
}

/** An animation only reads when no frame repeats the one before it (the last is followed by the first). */
function checkFramesDiffer(name, frames) {
  frames.forEach((f, i) => {
    const next = frames[(i + 1) % frames.length];
    if (f.px.every((c, k) => c === next.px[k])) throw new Error(`${name}: frame ${i} repeats in the next frame`);
  });
}

for (const { name, frames } of [...CATS, ...DOGS, ...CRITTERS, ...CHARACTERS]) {
  checkFramesDiffer(name, frames);
  write(join(PUBLIC, 'assets', `${name}.png`), png(sheet(frames)));
}
for (const { name, frames, delay } of GIFS) {
  checkFramesDiffer(name, frames);
  write(join(PUBLIC, 'assets', `${name}.gif`), gif(frames, frames.map(() => delay)));
}

const paw = pawIcon();
const pawPng = (size) => png(paw.scaled(size / paw.w));
write(join(PUBLIC, 'logo.png'), pawPng(512));
write(join(PUBLIC, 'favicon.png'), pawPng(512));
write(join(ROOT, 'icons/32x32.png'), pawPng(32));
write(join(ROOT, 'icons/128x128.png'), pawPng(128));
write(join(ROOT, 'icons/128x128@2x.png'), pawPng(256));
write(join(ROOT, 'icons/icon.ico'), ico([32, 64, 128, 256].map((size) => ({ size, data: pawPng(size) }))));
write(
  join(ROOT, 'icons/icon.icns'),
  icns([
    { type: 'icp5', data: pawPng(32) },
    { type: 'icp6', data: pawPng(64) },
    { type: 'ic07', data: pawPng(128) },
    { type: 'ic08', data: pawPng(256) },
    { type: 'ic09', data: pawPng(512) },
  ]),
);
