import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { trackErrors, useServedBrowser } from './harness';

// Sheet layouts: frames side by side, each frame drawn enlarged to the box.
const SPRITES: [type: string, frames: number, frameW: number, frameH: number, boxW: number, boxH: number][] = [
  ['cat-idle', 10, 32, 32, 96, 96],
  ['cat-dracula', 6, 32, 32, 96, 96],
  ['cat-box', 4, 32, 32, 96, 96],
  ['golden-barking', 11, 64, 64, 128, 128],
  ['sleep-dog', 8, 64, 64, 128, 128],
  ['jump-cat', 13, 32, 32, 96, 96],
  ['jumping', 11, 32, 32, 96, 96],
  ['frog-idle', 4, 32, 32, 96, 96],
  ['evil-box', 12, 32, 32, 96, 96],
  ['vampire-angry', 9, 32, 32, 96, 96],
  ['witch-flying', 6, 48, 64, 96, 128],
  ['bird-fly', 8, 16, 16, 112, 112],
];

const GIFS: [path: string, frameMs: number][] = [
  ['/assets/ballerina-idle.gif', 150],
  ['/assets/tralelo-idle.gif', 120],
  ['/assets/tung-tung-idle.gif', 120],
];

const app = useServedBrowser();
let page: Page;
let errors: string[];

beforeAll(async () => {
  page = await app.context.newPage();
  errors = trackErrors(page);
  await page.goto(`${app.origin}/index.html?win=widget`);
});

afterAll(async () => {
  expect(errors).toEqual([]);
});

const naturalSize = (path: string) =>
  page.evaluate(
    (src) =>
      new Promise<[number, number]>((ok, fail) => {
        const img = new Image();
        img.onload = () => ok([img.naturalWidth, img.naturalHeight]);
        img.onerror = () => fail(new Error(`${src} did not load`));
        img.src = src;
      }),
    path,
  );

describe('pet art in the built page', () => {
  it.each(SPRITES)('%s sheet loads at its layout size', async (type, frames, frameW, frameH) => {
    expect(await naturalSize(`/assets/${type}.png`)).toEqual([frames * frameW, frameH]);
  });

  it.each([...GIFS.map(([p]) => p), '/logo.png', '/favicon.png'])('%s loads at its size', async (path) => {
    expect(await naturalSize(path)).toEqual(path.endsWith('.gif') ? [64, 64] : [512, 512]);
  });

  it.each(GIFS)('%s has four timed frames, loops forever and is transparent', async (path, frameMs) => {
    const gif = await page.evaluate(async (src) => {
      const data = await (await fetch(src)).arrayBuffer();
      const decoder = new ImageDecoder({ data, type: 'image/gif' });
      await decoder.tracks.ready;
      const track = decoder.tracks.selectedTrack!;
      const durations: number[] = [];
      let cornerAlpha = -1;
      for (let frameIndex = 0; frameIndex < track.frameCount; frameIndex++) {
        const { image } = await decoder.decode({ frameIndex });
        durations.push((image.duration ?? 0) / 1000);
        if (frameIndex === 0) {
          const canvas = new OffscreenCanvas(image.displayWidth, image.displayHeight);
          const context = canvas.getContext('2d')!;
          context.drawImage(image, 0, 0);
          cornerAlpha = context.getImageData(0, 0, 1, 1).data[3];
        }
        image.close();
      }
      return { frames: track.frameCount, repetition: track.repetitionCount, durations, cornerAlpha };
    }, path);
    expect(gif).toEqual({ frames: 4, repetition: Infinity, durations: Array(4).fill(frameMs), cornerAlpha: 0 });
  });
});

describe('sprite animation in Chromium, from the page\'s own stylesheet', () => {
  it('steps every sprite through all its frames and never past the last', async () => {
    const seen = await page.evaluate(async (sprites) => {
      const elements = sprites.map(([type]) => {
        const el = document.createElement('div');
        el.className = `sprite-${type} pixelated`;
        document.body.append(el);
        return el;
      });
      const positions = sprites.map(() => new Set<string>());
      const box = elements.map((el) => [el.offsetWidth, el.offsetHeight, getComputedStyle(el).backgroundSize]);
      // Sample until every frame has shown (or give up after many periods on a slow machine).
      for (let round = 0; round < 2000; round++) {
        elements.forEach((el, i) => positions[i].add(getComputedStyle(el).backgroundPosition));
        if (positions.every((set, i) => set.size >= sprites[i][1])) break;
        await new Promise((ok) => setTimeout(ok, 5));
      }
      return { box, positions: positions.map((set) => [...set]) };
    }, SPRITES);

    SPRITES.forEach(([type, frames, , , boxW, boxH], i) => {
      expect([type, ...seen.box[i]]).toEqual([type, boxW, boxH, `${frames * boxW}px ${boxH}px`]);
      const shown = seen.positions[i].map((p) => p.split(' ')[0]).sort();
      const expected = Array.from({ length: frames }, (_, k) => (k === 0 ? '0px' : `${-k * boxW}px`)).sort();
      expect([type, ...shown]).toEqual([type, ...expected]);
    });
  });
});
