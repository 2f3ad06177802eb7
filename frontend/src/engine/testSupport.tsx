import { act, render } from '@testing-library/react';
import { vi } from 'vitest';
import { PomodoroProvider } from './PomodoroProvider';
import { usePomodoro, useTimeLeft } from './context';
import type { PomodoroContextValue, PomodoroSettings } from './types';

/** A view's whole picture of the timer: the context's value and the seconds left. */
export type TimerView = PomodoroContextValue & { timeLeft: number };

/** Mounts a provider as the page at `search` would, and exposes its latest context value. */
export function renderPomodoro(search: string) {
  window.history.replaceState(null, '', `/index.html${search}`);
  const latest: { value: TimerView | null } = { value: null };
  function Probe() {
    latest.value = { ...usePomodoro(), timeLeft: useTimeLeft() };
    return null;
  }
  const view = render(
    <PomodoroProvider>
      <Probe />
    </PomodoroProvider>,
  );
  return { ctx: () => latest.value!, unmount: view.unmount };
}

export function storeSettings(settings: Partial<PomodoroSettings>): void {
  localStorage.setItem('vellisk_settings_v1', JSON.stringify(settings));
}

/**
 * Fake timers with `performance.now()` on the same clock. `lag` moves the monotonic clock ahead of
 * the timers, which is what a throttled or late timer looks like to the page.
 */
export function fakeEngineClock() {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'] });
  vi.setSystemTime(new Date(2026, 2, 7, 10, 0, 0));
  const origin = Date.now();
  const clock = { lag: 0 };
  vi.spyOn(performance, 'now').mockImplementation(() => Date.now() - origin + clock.lag);
  return clock;
}

/** Lets `n` one-second timer wake-ups happen, rendering after each. */
export function runSeconds(n: number): void {
  for (let i = 0; i < n; i++) act(() => vi.advanceTimersByTime(1000));
}

export type FakeTimerState = Omit<TimerView, 'settings' | 'updateSettings'>;

/** A stopped focus phase of round 1 whose operations are spies, for views tested without an engine. */
export function fakeTimerState(state: Partial<FakeTimerState> = {}): FakeTimerState {
  return {
    mode: 'focus',
    timeLeft: 1500,
    isRunning: false,
    currentRound: 1,
    totalCompletedSessions: 0,
    sessions: [],
    toggleTimer: vi.fn(),
    startTimer: vi.fn(),
    pauseTimer: vi.fn(),
    skipSession: vi.fn(),
    resetTimer: vi.fn(),
    refreshSessions: vi.fn(),
    clearAllSessions: vi.fn(),
    ...state,
  };
}
