import { act } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { saveSessions } from './storage';
import { fakeEngineClock, renderPomodoro, runSeconds } from './testSupport';

vi.mock('./chimes', () => ({ playChime: () => {} }));

const tray = vi.hoisted(() => ({ handlers: new Set<() => void>() }));
vi.mock('../native', () => ({
  listen: async (_event: string, handler: () => void) => {
    tray.handlers.add(handler);
    return () => tray.handlers.delete(handler);
  },
}));

/** Lets the real channel deliver what was posted, and renders the result. */
async function settle() {
  await act(async () => {
    for (let i = 0; i < 10; i++) await new Promise((done) => setImmediate(done));
  });
}

async function count(seconds: number, each: () => void = () => {}) {
  for (let i = 0; i < seconds; i++) {
    runSeconds(1);
    await settle();
    each();
  }
}

/** The widget window (counting) and the dashboard window, on one origin and one real sync bus. */
async function twoWindows() {
  const widget = renderPomodoro('?win=widget').ctx;
  const main = renderPomodoro('?win=main').ctx;
  await settle();
  return { widget, main };
}

beforeEach(() => {
  fakeEngineClock();
  tray.handlers.clear();
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('two windows on the sync bus', () => {
  it('gives a dashboard that opens late the counting window’s whole state and records', async () => {
    const widget = renderPomodoro('?win=widget').ctx;
    act(() => widget().skipSession());
    act(() => widget().startTimer());
    runSeconds(7);
    const main = renderPomodoro('?win=main').ctx;
    saveSessions([{ id: 'r', date: '2026-03-07', timestamp: 1, mode: 'focus', durationMinutes: 4 }]);
    expect(main()).toMatchObject({ mode: 'focus', timeLeft: 1500, isRunning: false, sessions: [] });
    await settle();
    expect(main()).toMatchObject({ mode: 'shortBreak', timeLeft: 293, isRunning: true, currentRound: 1 });
    expect(main().sessions).toHaveLength(1);
    expect(main().settings).toEqual(widget().settings);
  });

  it('mirrors the countdown at every fifth second and the credited minute', async () => {
    const { widget, main } = await twoWindows();
    act(() => widget().startTimer());
    await settle();
    expect(main().isRunning).toBe(true);
    const mirrored: number[] = [];
    await count(12, () => mirrored.push(main().timeLeft));
    expect(widget().timeLeft).toBe(1488);
    expect(mirrored).toEqual([1500, 1500, 1500, 1500, 1495, 1495, 1495, 1495, 1495, 1490, 1490, 1490]);
    await count(48);
    expect(main()).toMatchObject({ timeLeft: 1440, totalCompletedSessions: 1 });
    expect(main().sessions[0].durationMinutes).toBe(1);
  });

  it('replaces the counting window’s settings and refills its stopped phase', async () => {
    const { widget, main } = await twoWindows();
    act(() => main().updateSettings({ focusDuration: 30, petType: 'cat-idle' }));
    await settle();
    expect(widget().settings).toEqual(main().settings);
    expect(widget()).toMatchObject({ timeLeft: 1800, settings: { focusDuration: 30, petType: 'cat-idle' } });
  });

  it('starts and pauses both windows from the tray', async () => {
    const { widget, main } = await twoWindows();
    act(() => tray.handlers.forEach((h) => h()));
    await settle();
    expect([widget().isRunning, main().isRunning]).toEqual([true, true]);
    await count(5);
    expect(main().timeLeft).toBe(1495);
    act(() => tray.handlers.forEach((h) => h()));
    await settle();
    expect([widget().isRunning, main().isRunning]).toEqual([false, false]);
    await count(5);
    expect(widget().timeLeft).toBe(1495);
  });
});
