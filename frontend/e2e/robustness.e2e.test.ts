import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { launchBrowser, serveDist, trackErrors, type BrowserSession } from './harness';

const SETTINGS_KEY = 'vellisk_settings_v1';
const SESSIONS_KEY = 'vellisk_sessions_v2';
const UNREADABLE_KEY = 'vellisk_sessions_v2_unreadable';
// Hang guards only: a busy two-core machine takes many times what a quiet one does.
const WAIT = { timeout: 30_000 };
const LARGE_LOG_WAIT = { timeout: 90_000 };

let server: Awaited<ReturnType<typeof serveDist>>;
// Each case gets its own browser profile, so its storage holds exactly what the case put there.
let session: BrowserSession | undefined;

beforeAll(async () => {
  server = await serveDist();
});

afterEach(async () => {
  await session?.close();
  session = undefined;
});

afterAll(async () => {
  await server?.close();
});

/** What a page of the app's origin reads from storage for each of `keys`. */
const readBack = (page: Page, keys: string[]) =>
  page.evaluate((ks) => Object.fromEntries(ks.map((k) => [k, localStorage.getItem(k)])), keys);

/**
 * A fresh profile whose storage for the app's origin holds `items` (the tour already done).
 * Chromium hands a page's writes to the origin's storage after the call returns, and drops them
 * when the page closes first (seen with logs of any size), so the seeding page stays open until
 * another page of the origin reads every item back whole.
 */
async function profileWith(items: Record<string, string>): Promise<BrowserSession> {
  session = await launchBrowser();
  const url = `${server.origin}/seed.html`;
  await session.context.route(url, (route) => route.fulfill({ contentType: 'text/html', body: '<!doctype html>' }));
  const seeded = { mirthlen_onboarding_completed: 'true', ...items };
  const seed = await session.context.newPage();
  await seed.goto(url);
  await seed.evaluate((entries) => entries.forEach(([k, v]) => localStorage.setItem(k, v)), Object.entries(seeded));
  const reader = await session.context.newPage();
  await reader.goto(url);
  await expect.poll(() => readBack(reader, Object.keys(seeded)), WAIT).toEqual(seeded);
  await reader.close();
  await seed.close();
  return session;
}

interface Opened {
  page: Page;
  /** Uncaught errors. */
  errors: string[];
  /** What the page wrote to its console as errors (a failed save among them). */
  consoleErrors: string[];
}

async function open(s: BrowserSession, win: 'main' | 'widget'): Promise<Opened> {
  const page = await s.context.newPage();
  const errors = trackErrors(page);
  const consoleErrors: string[] = [];
  page.on('console', (m) => m.type() === 'error' && consoleErrors.push(m.text()));
  await page.goto(`${server.origin}/index.html?win=${win}`);
  return { page, errors, consoleErrors };
}

const stored = (page: Page, key: string) => page.evaluate((k) => localStorage.getItem(k), key);
const storedLog = async (page: Page) => JSON.parse((await stored(page, SESSIONS_KEY)) ?? 'null') as unknown;

/**
 * Starts the focus phase with the widget's play control and moves the clock on until the widget has credited a minute,
 * then reloads the dashboard; answers the widget it opened. The clock moves in steps, as the widget counts only once its
 * clock has started. The reload is there because in Chromium the widget's "sessions
 * changed" message can reach the dashboard before its write to storage does.
 */
async function creditOneMinute(s: BrowserSession, dashboard: Page): Promise<Opened> {
  const before = await stored(dashboard, SESSIONS_KEY);
  const opened = await open(s, 'widget');
  const { page: widget, errors } = opened;
  await widget.getByTitle('Click to Play (Ctrl+Space)').click();
  await expect
    .poll(async () => {
      await s.context.clock.fastForward(10_000);
      return (await stored(dashboard, SESSIONS_KEY)) !== before;
    }, WAIT)
    .toBe(true);
  await dashboard.reload();
  expect(errors).toEqual([]);
  return opened;
}

/**
 * A focus record with a short id: 50,000 records with the program's own ids (about 118 characters
 * each) do not fit in the browser's storage quota.
 */
function record(n: number, date: string) {
  return { id: `s${n}`, date, timestamp: 1_700_000_000_000 + n, mode: 'focus', durationMinutes: 25 };
}

describe('a page started over bad stored data', () => {
  it.each([
    ['an object', '{"0":{"id":"a","date":"2026-01-02","mode":"focus","durationMinutes":5}}'],
    ['a cut-off list', '[{"id":"a","date":"2026-01-02","mode":"fo'],
    ['a number', '42'],
  ])('shows the dashboard over broken settings and a log that is %s, and keeps that log once a minute is credited', async (_name, log) => {
    const s = await profileWith({ [SETTINGS_KEY]: '{"focusDuration":40,', [SESSIONS_KEY]: log });
    await s.context.clock.install();
    const { page, errors } = await open(s, 'main');
    await page.getByText('Study Analytics').waitFor();
    await page.getByText('0m focused across 0 recorded sessions').waitFor();
    // Broken settings read as the defaults: four rounds a cycle.
    await page.getByText('1/4').waitFor();
    expect(await stored(page, SESSIONS_KEY)).toBe(log);

    await creditOneMinute(s, page);
    await page.getByText('1m focused across 1 recorded sessions').waitFor();
    expect(await stored(page, UNREADABLE_KEY)).toBe(log);
    expect(await storedLog(page)).toEqual([expect.objectContaining({ mode: 'focus', durationMinutes: 1 })]);
    expect(errors).toEqual([]);
  });

  it('drops the records of wrong types and keeps every readable one, in order, through a credited minute', async () => {
    const today = new Date().toISOString().slice(0, 10);
    const readable = [
      { id: 'r1', date: today, timestamp: 1, mode: 'focus', durationMinutes: 3 },
      { durationMinutes: 4 },
      { id: 9, date: 20261215, timestamp: 'noon', mode: 'focus', durationMinutes: 5 },
      { id: null, date: null, timestamp: null, mode: 'focus', durationMinutes: 6 },
      { id: 'r5', date: ['2026-01-01'], mode: 'focus', durationMinutes: -2 },
      { id: 'r6', date: { y: 2026 }, mode: 'break', durationMinutes: 1e9 },
      { id: 'r7', date: '2026-13-45', mode: 'focus', durationMinutes: 0.5 },
    ];
    const junk = [null, false, 0, '', 'text', 7, true, [], [1, 2], {}, { durationMinutes: '3' }, { durationMinutes: null },
      { id: 'seed-1', durationMinutes: 5 }, { id: 'today-1', durationMinutes: 5 }];
    // Junk before, between and after the readable records.
    const log = readable.flatMap((r, i) => [junk[2 * i], r, junk[2 * i + 1]]);
    expect(log.filter((r) => junk.includes(r as never))).toHaveLength(junk.length);

    const s = await profileWith({ [SESSIONS_KEY]: JSON.stringify(log) });
    await s.context.clock.install();
    const { page, errors } = await open(s, 'main');
    await page.getByText('Study Analytics').waitFor();
    await page.getByText(/focused across 5 recorded sessions$/).waitFor();
    expect(await storedLog(page)).toEqual(readable);

    await creditOneMinute(s, page);
    await page.getByText(/focused across 6 recorded sessions$/).waitFor();
    expect(await storedLog(page)).toEqual([...readable, expect.objectContaining({ date: expect.any(String), durationMinutes: 1 })]);
    expect(await stored(page, UNREADABLE_KEY)).toBeNull();
    expect(errors).toEqual([]);
  });

  it('loads a log of 50,000 records and credits a minute without losing one', { timeout: 300_000 }, async () => {
    const log = Array.from({ length: 50_000 }, (_, n) => record(n, `2025-${String((n % 12) + 1).padStart(2, '0')}-${String((n % 28) + 1).padStart(2, '0')}`));
    const s = await profileWith({ [SESSIONS_KEY]: JSON.stringify(log) });
    await s.context.clock.install();
    const { page, errors, consoleErrors } = await open(s, 'main');
    await page.getByText('Study Analytics').waitFor(LARGE_LOG_WAIT);
    const headline = page.getByText(/focused across 50000 recorded sessions$/);
    await headline.waitFor(LARGE_LOG_WAIT);
    expect(await headline.textContent()).toBe(`${Math.floor((50_000 * 25) / 60)}h ${(50_000 * 25) % 60}m focused across 50000 recorded sessions`);

    const widget = await creditOneMinute(s, page);
    await page.getByText(/focused across 50001 recorded sessions$/).waitFor(LARGE_LOG_WAIT);
    const after = (await storedLog(page)) as unknown[];
    expect(after).toHaveLength(50_001);
    expect(after.slice(0, 50_000)).toEqual(log);
    expect({ errors, consoleErrors, widget: widget.consoleErrors }).toEqual({ errors: [], consoleErrors: [], widget: [] });
  });
});

describe('settings changed in a burst', () => {
  it('carries 1,000 changes made in the dashboard to the widget, the last one winning', { timeout: 180_000 }, async () => {
    const s = await profileWith({});
    const { page: widget, errors: widgetErrors } = await open(s, 'widget');
    await widget.getByTestId('timer-card').waitFor();
    const { page: main, errors } = await open(s, 'main');
    await main.getByRole('button', { name: 'Timer & Sessions' }).click();

    const fields = [
      { label: 'Study / Focus Session', key: 'focusDuration', max: 120 },
      { label: 'Short Break', key: 'shortBreakDuration', max: 60 },
      { label: 'Long Break', key: 'longBreakDuration', max: 90 },
      { label: 'Rounds Before Long Break', key: 'roundsBeforeLongBreak', max: 12 },
    ] as const;
    const last: Record<string, number> = {};
    for (let i = 0; i < 1000; i++) {
      const field = fields[i % fields.length];
      const value = ((i * 7) % field.max) + 1;
      await main.getByLabel(field.label, { exact: true }).fill(String(value));
      last[field.key] = value;
    }

    // The widget's engine answers a sync request with what it holds.
    const widgetState = () =>
      main.evaluate(
        () =>
          new Promise<Record<string, unknown>>((resolve) => {
            const bus = new BroadcastChannel('vellisk_sync_bus');
            bus.onmessage = (e: MessageEvent) => {
              if (e.data?.payload?.settings) {
                bus.close();
                resolve(e.data.payload);
              }
            };
            bus.postMessage({ type: 'REQUEST_SYNC' });
          }),
      );
    const state = await widgetState();
    expect(state.settings).toEqual(expect.objectContaining(last));
    // The widget stands stopped in focus, so each new focus length refilled its countdown.
    expect(state.timeLeft).toBe(last.focusDuration * 60);
    await widget.getByText(`${String(last.focusDuration).padStart(2, '0')}:00`, { exact: true }).waitFor();
    expect(JSON.parse((await stored(main, SETTINGS_KEY))!)).toEqual(expect.objectContaining(last));
    expect({ widget: widgetErrors, main: errors }).toEqual({ widget: [], main: [] });
  });
});
