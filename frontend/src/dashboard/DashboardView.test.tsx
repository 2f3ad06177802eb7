import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { PomodoroContext } from '../engine/context';
import { DEFAULT_SETTINGS } from '../engine/storage';
import { fakeTimerState } from '../engine/testSupport';
import type { PomodoroContextValue, SessionRecord } from '../engine/types';
import { focusRecord, setNow } from '../stats/testClock';
import { DashboardView } from './DashboardView';
import type { TabProps } from './tabProps';

const bridge = vi.hoisted(() => ({
  calls: [] as string[],
  refused: new Set<string>(),
  inShell: true,
}));

vi.mock('../native', () => {
  const attempt = async (name: string) => {
    bridge.calls.push(name);
    if (bridge.refused.has(name)) throw new Error(`${name} refused`);
  };
  return {
    invoke: attempt,
    getOwnWindow: async () => {
      if (!bridge.inShell) throw new Error('not in shell');
      return {
        label: 'main',
        minimize: () => attempt('window:minimize'),
        toggleMaximize: () => attempt('window:toggle_maximize'),
        hide: () => attempt('window:hide'),
      };
    },
  };
});

// Stands in for a settings tab that acknowledges its change.
vi.mock('./TimerTab', () => ({
  TimerTab: (props: TabProps) => (
    <button type="button" onClick={props.flashSaved}>
      change a setting
    </button>
  ),
}));

function context(overrides: Partial<PomodoroContextValue> = {}): PomodoroContextValue {
  return {
    settings: { ...DEFAULT_SETTINGS, roundsBeforeLongBreak: 4 },
    updateSettings: () => {},
    ...fakeTimerState(),
    ...overrides,
  };
}

const show = (overrides: Partial<PomodoroContextValue> = {}) =>
  render(
    <PomodoroContext.Provider value={context(overrides)}>
      <DashboardView />
    </PomodoroContext.Provider>,
  );

const card = (title: string) => screen.getByText(title).parentElement!.parentElement!;

beforeEach(() => {
  bridge.calls = [];
  bridge.refused = new Set();
  bridge.inShell = true;
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('figure cards', () => {
  // Today is Tuesday 15 Dec 2026.
  const days = (...spec: [string, number][]): SessionRecord[] => spec.map(([date, m]) => focusRecord(date, m));

  it.each<[string, SessionRecord[], string[]]>([
    ['no records', [], ['0h 0m', '0m completed today', '0', '0 Days', 'Start studying to build a streak']],
    [
      '125 minutes, 25 of them today',
      days(['2026-12-10', 100], ['2026-12-15', 25]),
      ['2h 5m', '+25m completed today', '2', '1 Day', 'Consistent study momentum'],
    ],
    ['60 minutes yesterday', days(['2026-12-14', 60]), ['1h 0m', '0m completed today', '1', '1 Day', 'Consistent study momentum']],
    [
      '59 minutes over two days and a 0-minute record',
      days(['2026-12-14', 29], ['2026-12-15', 30], ['2026-12-15', 0]),
      ['0h 59m', '+30m completed today', '3', '2 Days', 'Consistent study momentum'],
    ],
  ])('%s', (_name, sessions, [total, today, count, streak, streakLine]) => {
    setNow(2026, 12, 15, 9);
    show({ sessions });
    expect(card('Total Study Time')).toHaveTextContent(`Total Study Time${total}${today}`);
    expect(card('Sessions Finished')).toHaveTextContent(`Sessions Finished${count}Focus intervals logged`);
    expect(card('Current Streak')).toHaveTextContent(`Current Streak${streak}${streakLine}`);
  });

  it.each<[Partial<PomodoroContextValue>, string, boolean]>([
    [{ mode: 'focus', isRunning: true, currentRound: 1 }, '1/4Focus Interval', true],
    [{ mode: 'focus', isRunning: false, currentRound: 1 }, '1/4Focus Interval', false],
    [{ mode: 'shortBreak', isRunning: true, currentRound: 2 }, '2/4ShortBreak Interval', false],
    [{ mode: 'longBreak', isRunning: false, currentRound: 1 }, '1/4LongBreak Interval', false],
  ])('round card and Live badge for %j', (state, round, live) => {
    show(state);
    expect(card('Current Round')).toHaveTextContent(`Current Round${round}`);
    expect(screen.queryByText('Live') !== null).toBe(live);
  });
});

describe('navigation', () => {
  it.each([
    ['none', 'No Pet (Minimal)', false],
    ['golden-barking', 'Golden Retriever', true],
    ['hamster', 'Study Pet', true],
  ])('pet card for %s', (petType, name, drawn) => {
    show({ settings: { ...DEFAULT_SETTINGS, petType } });
    const nav = screen.getByRole('navigation');
    expect(nav).toHaveTextContent(`${name}Ready for next sprint`);
    expect(nav.querySelector('[aria-label="Study Pet"], img[alt="Study Pet"]') !== null).toBe(drawn);
  });

  it('says the pet is studying while the timer runs', () => {
    show({ isRunning: true, mode: 'shortBreak' });
    expect(screen.getByText('Currently studying')).toBeInTheDocument();
  });

  it('opens on the analytics tab and builds its cards afresh on return', () => {
    show();
    const tab = (name: string) => screen.getByRole('button', { name });
    expect(tab('Activity & Heatmap')).toHaveAttribute('aria-current', 'page');
    fireEvent.click(screen.getByTitle('Previous Week'));
    expect(screen.getByText('Last Week')).toBeInTheDocument();

    fireEvent.click(tab('Timer & Sessions'));
    expect(screen.queryByText('Study Analytics')).toBeNull();
    expect(tab('Timer & Sessions')).toHaveAttribute('aria-current', 'page');
    fireEvent.click(tab('Pets & Appearance'));
    expect(screen.getByText('Appearance & Companions')).toBeInTheDocument();
    fireEvent.click(tab('Activity & Heatmap'));
    expect(screen.getByText('This Week')).toBeInTheDocument();
  });

  it('opens every tab at its top, wherever the one before was scrolled', () => {
    show();
    for (const name of ['Pets & Appearance', 'Shortcuts & Startup', 'Activity & Heatmap']) {
      screen.getByRole('main').scrollTop = 400;
      fireEvent.click(screen.getByRole('button', { name }));
      expect(screen.getByRole('main').scrollTop).toBe(0);
    }
  });
});

describe('saved pill', () => {
  it('shows for 2 s from the first change of a burst', () => {
    vi.useFakeTimers();
    show({ sessions: [] });
    fireEvent.click(screen.getByRole('button', { name: 'Timer & Sessions' }));
    const change = screen.getByRole('button', { name: 'change a setting' });
    const pill = () => screen.queryByText('Saved');

    fireEvent.click(change);
    expect(pill()).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(1500));
    fireEvent.click(change);
    act(() => vi.advanceTimersByTime(499));
    expect(pill()).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(1));
    expect(pill()).toBeNull();
  });
});

describe('title bar', () => {
  it('marks the bar and its left area as drag regions', () => {
    show();
    const marked = document.querySelectorAll('[data-drag-region]');
    expect([...marked].map((el) => el.tagName)).toEqual(['HEADER', 'DIV']);
    expect(marked[1]).toContainElement(screen.getByAltText('Mirthlen'));
  });

  it.each([
    // button, shell command, fallback, warning
    ['Minimize', 'minimize_dashboard', 'window:minimize', 'Minimize error:'],
    ['Maximize / Restore', 'toggle_maximize_dashboard', 'window:toggle_maximize', 'Maximize error:'],
    ['Close', 'close_dashboard', 'window:hide', 'Close dashboard error:'],
  ])('%s asks the shell, then the window, then warns', async (title, command, fallback, warning) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    show();
    const button = screen.getByTitle(title);

    fireEvent.click(button);
    await waitFor(() => expect(bridge.calls).toEqual([command]));

    bridge.calls = [];
    bridge.refused.add(command);
    fireEvent.click(button);
    await waitFor(() => expect(bridge.calls).toEqual([command, fallback]));
    expect(warn).not.toHaveBeenCalled();

    bridge.calls = [];
    bridge.refused.add(fallback);
    fireEvent.click(button);
    await waitFor(() => expect(warn).toHaveBeenCalledWith(warning, new Error(`${fallback} refused`)));

    bridge.inShell = false;
    fireEvent.click(button);
    await waitFor(() => expect(warn).toHaveBeenLastCalledWith(warning, new Error('not in shell')));
  });

  it.each(['before', 'after'])(
    'Close is not red when shown again after a hide under the pointer (last move %s the hide)',
    (order) => {
      const visibility = (state: DocumentVisibilityState) => {
        vi.spyOn(document, 'visibilityState', 'get').mockReturnValue(state);
        act(() => void document.dispatchEvent(new Event('visibilitychange')));
      };
      show();
      const close = screen.getByTitle('Close');
      const red = () => close.className.includes('bg-[#ef4444]/80');
      fireEvent.pointerMove(close);
      expect(red()).toBe(true);

      fireEvent.click(close);
      if (order === 'before') fireEvent.pointerMove(close);
      visibility('hidden');
      if (order === 'after') fireEvent.pointerMove(close);
      visibility('visible');
      expect(red()).toBe(false);

      fireEvent.pointerMove(close);
      expect(red()).toBe(true);
    },
  );

  it('a double-click on Show Widget shows the widget twice and toggles maximise once', async () => {
    show();
    const button = screen.getByRole('button', { name: 'Show Widget' });
    fireEvent.click(button);
    fireEvent.click(button);
    fireEvent.doubleClick(button);
    await waitFor(() => expect(bridge.calls.sort()).toEqual(['show_widget', 'show_widget', 'toggle_maximize_dashboard']));
  });
});
