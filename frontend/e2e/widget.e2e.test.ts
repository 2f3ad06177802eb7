import { mkdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import type { Frame, Locator, Page } from 'playwright-core';
import { beforeAll, describe, expect, it } from 'vitest';
import { trackErrors, useServedBrowser } from './harness';

const SHOTS = resolve(__dirname, '../../build/screenshots');
const FAKE_PLAYER = readFileSync(resolve(__dirname, 'fixtures/fake-player.html'), 'utf8');
const SUBWAY = 'https://www.youtube.com/watch?v=7ghSziUQnhs';
const LOFI = 'https://www.youtube.com/watch?v=rFZHOHl-L8A';

const app = useServedBrowser();

beforeAll(() => {
  mkdirSync(SHOTS, { recursive: true });
});

/** The widget page in a 380 × 380 viewport, the widget window's size, with these settings stored. */
async function openWidget(settings: Record<string, unknown>): Promise<{ page: Page; errors: string[] }> {
  const page = await app.context.newPage();
  await page.setViewportSize({ width: 380, height: 380 });
  // The player frames get our fake player; every other outside request stays empty (harness).
  await page.route(/^https:\/\/www\.youtube\.com\/embed\//, (route) =>
    route.fulfill({ status: 200, contentType: 'text/html', body: FAKE_PLAYER }),
  );
  const errors = trackErrors(page);
  await page.goto(`${app.origin}/index.html?win=widget`);
  await page.evaluate((s) => {
    localStorage.clear();
    localStorage.setItem('mirthlen_onboarding_completed', 'true');
    localStorage.setItem('vellisk_settings_v1', JSON.stringify(s));
  }, settings);
  await page.reload();
  await page.getByTestId('timer-card').waitFor();
  return { page, errors };
}

type Box = { left: number; top: number; right: number; bottom: number };
const boxOf = (target: Locator): Promise<Box> =>
  target.evaluate((el) => {
    const r = el.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  });

function expectBox(actual: Box, expected: Box) {
  for (const side of ['left', 'top', 'right', 'bottom'] as const) expect(actual[side]).toBeCloseTo(expected[side], 1);
}

describe('widget layout in the 380 × 380 window', () => {
  it.each([
    [0.65, 'none'],
    [0.65, 'cat-idle'],
    [1, 'none'],
    [1, 'golden-barking'],
    [1.15, 'none'],
    [1.15, 'cat-idle'],
    [1.15, 'ballerina'],
  ])('scale %d, pet %s: the card and pet sit where the click-through areas expect', async (s, petType) => {
    const { page, errors } = await openWidget({ widgetScale: s, petType, petScale: 1.5 });
    // Card: x 190 ± 160·s, y from 372 − 140·s to 372, scaled about (190, 372).
    expectBox(await boxOf(page.getByTestId('timer-card')), {
      left: 190 - 160 * s,
      right: 190 + 160 * s,
      top: 372 - 140 * s,
      bottom: 372,
    });
    const pet = page.getByRole('img', { name: 'Study Pet' });
    if (petType === 'none') {
      await expect(pet.count()).resolves.toBe(0);
    } else if (petType === 'ballerina') {
      // The animated image: 150 × 150 drawn 1.5 times as large, moved down by 30 px before scaling.
      const p = 1.5;
      expectBox(await boxOf(pet), {
        left: 190 - 75 * p * s,
        right: 190 + 75 * p * s,
        top: 372 - (132 + 120 * p) * s,
        bottom: 372 - (132 - 30 * p) * s,
      });
    } else {
      // A sprite's unscaled box is w × w, drawn 1.5 times as large about its bottom centre,
      // which stands 8·s below the card's top edge.
      const drawn = (petType === 'cat-idle' ? 96 : 128) * 1.5;
      expectBox(await boxOf(pet), {
        left: 190 - (drawn / 2) * s,
        right: 190 + (drawn / 2) * s,
        top: 372 - (132 + drawn) * s,
        bottom: 372 - 132 * s,
      });
    }
    await page.screenshot({ path: join(SHOTS, `widget-${s}-${petType}.png`) });
    await page.hover('[data-testid="timer-card"]', { position: { x: 40, y: 30 } });
    await page.waitForTimeout(400);
    await page.screenshot({ path: join(SHOTS, `widget-${s}-${petType}-hover.png`) });
    expect(errors).toEqual([]);
    await page.close();
  });

  it('outside the shell the Dashboard button turns the page into the dashboard', async () => {
    const { page, errors } = await openWidget({ petType: 'none' });
    await page.hover('[data-testid="timer-card"]');
    await page.getByRole('button', { name: 'Open Dashboard & Settings' }).click();
    await page.waitForURL(/\?win=main$/);
    expect(errors).toEqual([]);
    await page.close();
  });
});

describe('faces with no network', () => {
  // The font service is out of reach here (harness): what loads comes from the page's own assets.
  it.each(['Space Grotesk', 'Press Start 2P'])('the time is drawn in %s', async (family) => {
    const { page, errors } = await openWidget({ petType: 'none', fontFamily: family });
    const loaded = await page.evaluate(async () => {
      await document.fonts.ready;
      return [...document.fonts].filter((f) => f.status === 'loaded').map((f) => f.family.replace(/"/g, ''));
    });
    expect(loaded).toContain(family);
    expect(errors).toEqual([]);
    await page.close();
  });

  it('the faces Debian lacks load from the asset set, in the weights the online stylesheet names', async () => {
    const { page } = await openWidget({ petType: 'none' });
    const faces = await page.evaluate(async () => {
      const wanted = ['500 16px "Space Grotesk"', '700 16px "Space Grotesk"', '16px "Press Start 2P"',
        'italic 400 16px "Playfair Display"', 'italic 600 16px "Playfair Display"'];
      const loaded = await Promise.all(wanted.map((font) => document.fonts.load(font)));
      return loaded.map((list) => list.map((f) => `${f.style} ${f.weight} ${f.family.replace(/"/g, '')}`));
    });
    expect(faces).toEqual([
      ['normal 500 Space Grotesk'],
      ['normal 700 Space Grotesk'],
      ['normal 400 Press Start 2P'],
      ['italic 400 Playfair Display'],
      ['italic 600 Playfair Display'],
    ]);
    await page.close();
  });
});

/** The fake player's log of what the widget posted to it. */
const received = (frame: Frame) => frame.evaluate(() => (window as unknown as { received: string[] }).received);

async function playerFrame(page: Page, videoId: string, mute?: number): Promise<Frame> {
  const match = (f: Frame) => f.url().includes(`/embed/${videoId}?`) && (mute === undefined || f.url().includes(`mute=${mute}&`));
  await expect.poll(() => page.frames().some(match)).toBe(true);
  const frame = page.frames().find(match)!;
  await frame.waitForFunction(() => 'received' in window);
  return frame;
}

const ANNOUNCE = (id: string) => [`listening ${id}`, 'addEventListener(onStateChange)', 'setLoop(true)'];

describe('background video and music against a fake player', () => {
  it('loads, routes, mutes, and rewinds the video to its start offset', async () => {
    const { page, errors } = await openWidget({
      petType: 'none',
      videoUrl: SUBWAY,
      musicEnabled: true,
      musicUrl: LOFI,
      musicMuted: false,
      audioSource: 'music',
    });
    const video = await playerFrame(page, '7ghSziUQnhs');
    const music = await playerFrame(page, 'rFZHOHl-L8A', 0);

    // Load handlers, then the two later announcements.
    const videoLoad = [...ANNOUNCE('widget-video'), 'seekTo(120,true)', 'pauseVideo', 'mute'];
    const musicLoad = [...ANNOUNCE('widget-music'), 'pauseVideo', 'unMute', 'setVolume(60)'];
    await expect
      .poll(() => received(video))
      .toEqual([...videoLoad, ...ANNOUNCE('widget-video'), ...ANNOUNCE('widget-video')]);
    await expect
      .poll(() => received(music))
      .toEqual([...musicLoad, ...ANNOUNCE('widget-music'), ...ANNOUNCE('widget-music')]);
    const settled = { video: (await received(video)).length, music: (await received(music)).length };

    // Start the timer: both players play, the video stays silent in music mode.
    await page.getByTitle('Click to Play (Ctrl+Space)').click();
    await expect.poll(async () => (await received(video)).slice(settled.video, settled.video + 2)).toEqual(['playVideo', 'mute']);
    await expect
      .poll(async () => (await received(music)).slice(settled.music, settled.music + 3))
      .toEqual(['playVideo', 'unMute', 'setVolume(60)']);

    // The player loops back to the beginning: the widget seeks past the intro again.
    const beforeLoop = (await received(video)).length;
    await video.evaluate(() => (window as unknown as { deliver: (i: object) => void }).deliver({ currentTime: 130 }));
    await video.evaluate(() => (window as unknown as { deliver: (i: object) => void }).deliver({ currentTime: 2 }));
    await expect
      .poll(async () => (await received(video)).slice(beforeLoop).filter((m) => !m.startsWith('get')))
      .toEqual(['seekTo(120,true)', 'playVideo']);

    // Untrusted: our own page posting as if it were the player is ignored.
    const beforeForged = (await received(video)).filter((m) => m.startsWith('seekTo')).length;
    await page.evaluate(() => window.postMessage(JSON.stringify({ event: 'onStateChange', info: 0, id: 'widget-video' }), '*'));

    // Muting the music replaces its frame with a muted one, which loads playing but muted.
    await page.hover('[data-testid="timer-card"]');
    const volume = page.getByRole('button', { name: 'Mute livestream music' });
    await volume.hover();
    await page.getByRole('slider', { name: 'Volume' }).waitFor();
    await page.screenshot({ path: join(SHOTS, 'widget-volume-popup.png') });
    await volume.click();
    const mutedMusic = await playerFrame(page, 'rFZHOHl-L8A', 1);
    await expect.poll(async () => (await received(mutedMusic)).slice(0, 5)).toEqual([...ANNOUNCE('widget-music'), 'playVideo', 'mute']);
    expect((await received(video)).filter((m) => m.startsWith('seekTo')).length).toBe(beforeForged);

    // While running, the poll asks the players where they are.
    await expect.poll(() => received(video)).toEqual(
      expect.arrayContaining(['getPlayerState', 'getCurrentTime', 'getDuration']),
    );
    expect(errors).toEqual([]);
    await page.close();
  });
});
