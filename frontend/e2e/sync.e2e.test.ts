import { describe, expect, it } from 'vitest';
import { openBusObserver, trackErrors, useServedBrowser } from './harness';

const app = useServedBrowser();

const WAIT = { timeout: 30_000 };

describe('two windows on the sync bus in the browser', () => {
  it('answers the dashboard’s sync request and counts and mirrors a start from the bus', async () => {
    const observer = await openBusObserver(app);
    const widget = await app.context.newPage();
    const errors = { widget: trackErrors(widget), observer: trackErrors(observer.page) };
    await widget.goto(`${app.origin}/index.html?win=widget`);
    // The widget page answers once its engine listens; only then can a sync request reach it.
    await expect
      .poll(async () => {
        await observer.post({ type: 'REQUEST_SYNC' });
        return (await observer.seen()).some((m) => m.type === 'STATE_UPDATE');
      }, WAIT)
      .toBe(true);
    await observer.forget();

    const main = await app.context.newPage();
    const mainErrors = trackErrors(main);
    await main.goto(`${app.origin}/index.html?win=main`);
    // Late answers to the observer's own requests may still come in first; the dashboard's answer follows its request.
    const answerToMain = async () => {
      const messages = await observer.seen();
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

    await observer.forget();
    await observer.post({ type: 'STATE_UPDATE', payload: { isRunning: true } });
    const countdown = async () => (await observer.seen()).map((m) => m.payload?.timeLeft);
    await expect.poll(countdown, WAIT).toEqual([1495, 1490]);

    // With the counting window gone, only a dashboard that mirrors the running state ends the phase.
    await widget.close();
    await observer.forget();
    await observer.post({ type: 'STATE_UPDATE', payload: { timeLeft: 0 } });
    await expect
      .poll(async () => (await observer.seen()).map((m) => m.payload), WAIT)
      .toEqual([{ mode: 'shortBreak', currentRound: 2, timeLeft: 300, isRunning: true, refreshSessions: true }]);

    expect({ ...errors, main: mainErrors }).toEqual({ widget: [], observer: [], main: [] });
    await main.close();
    await observer.page.close();
  });
});
