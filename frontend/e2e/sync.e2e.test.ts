import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { launchBrowser, serveDist, trackErrors, type BrowserSession } from './harness';

let server: Awaited<ReturnType<typeof serveDist>>;
let session: BrowserSession;

beforeAll(async () => {
  server = await serveDist();
  session = await launchBrowser();
});

afterAll(async () => {
  await session?.close();
  await server?.close();
});

interface Seen {
  type: string;
  payload?: Record<string, unknown>;
}

/** A blank page of the app's origin that records everything on the sync bus and can post to it. */
async function openObserver(): Promise<Page> {
  const url = `${server.origin}/observer.html`;
  await session.context.route(url, (route) =>
    route.fulfill({ contentType: 'text/html', body: '<!doctype html><title>observer</title>' }),
  );
  const page = await session.context.newPage();
  await page.goto(url);
  await page.evaluate(() => {
    const w = window as unknown as { seen: unknown[]; bus: BroadcastChannel };
    w.seen = [];
    w.bus = new BroadcastChannel('vellisk_sync_bus');
    w.bus.onmessage = (e) => w.seen.push(e.data);
  });
  return page;
}

const WAIT = { timeout: 10_000 };

const seen = (observer: Page) => observer.evaluate(() => (window as unknown as { seen: Seen[] }).seen);
const forget = (observer: Page) => observer.evaluate(() => ((window as unknown as { seen: Seen[] }).seen = []));
const post = (observer: Page, message: unknown) =>
  observer.evaluate((m) => (window as unknown as { bus: BroadcastChannel }).bus.postMessage(m), message);

describe('two windows on the sync bus in the browser', () => {
  it('answers the dashboard’s sync request and counts and mirrors a start from the bus', async () => {
    const observer = await openObserver();
    const widget = await session.context.newPage();
    const errors = { widget: trackErrors(widget), observer: trackErrors(observer) };
    await widget.goto(`${server.origin}/index.html?win=widget`);
    // The widget page answers once its engine listens; only then can a sync request reach it.
    await expect
      .poll(async () => {
        await post(observer, { type: 'REQUEST_SYNC' });
        return (await seen(observer)).some((m) => m.type === 'STATE_UPDATE');
      }, WAIT)
      .toBe(true);
    await forget(observer);

    const main = await session.context.newPage();
    const mainErrors = trackErrors(main);
    await main.goto(`${server.origin}/index.html?win=main`);
    // Late answers to the observer's own requests may still come in first; the dashboard's answer follows its request.
    const answerToMain = async () => {
      const messages = await seen(observer);
      const request = messages.findIndex((m) => m.type === 'REQUEST_SYNC');
      return request < 0 ? undefined : messages.slice(request + 1).find((m) => m.type === 'STATE_UPDATE');
    };
    await expect.poll(answerToMain, WAIT).toBeDefined();
    const answer = (await answerToMain())!;
    expect(answer.payload).toEqual({
      settings: expect.objectContaining({ focusDuration: 25, roundsBeforeLongBreak: 4 }),
      mode: 'focus',
      timeLeft: 1500,
      isRunning: false,
      currentRound: 1,
      refreshSessions: true,
    });
    expect(Object.keys(answer.payload!.settings as object)).toHaveLength(35);

    await forget(observer);
    await post(observer, { type: 'STATE_UPDATE', payload: { isRunning: true } });
    const countdown = async () => (await seen(observer)).map((m) => m.payload?.timeLeft);
    await expect.poll(countdown, { timeout: 15_000 }).toEqual([1495, 1490]);

    // With the counting window gone, only a dashboard that mirrors the running state ends the phase.
    await widget.close();
    await forget(observer);
    await post(observer, { type: 'STATE_UPDATE', payload: { timeLeft: 0 } });
    await expect
      .poll(async () => (await seen(observer)).map((m) => m.payload), WAIT)
      .toEqual([{ mode: 'shortBreak', currentRound: 2, timeLeft: 300, isRunning: true, refreshSessions: true }]);

    expect({ ...errors, main: mainErrors }).toEqual({ widget: [], observer: [], main: [] });
    await main.close();
    await observer.close();
  });
});
