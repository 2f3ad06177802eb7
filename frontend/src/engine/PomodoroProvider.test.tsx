import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from 'vitest';
import { PomodoroProvider } from './PomodoroProvider';
import { usePomodoro, useTimeLeft } from './context';
import { loadSessions, saveSessions } from './storage';
import { clearStorage } from '../clearStorage';
import { fakeEngineClock, renderPomodoro, runSeconds, storeSettings, type TimerView } from './testSupport';
import type { PomodoroContextValue } from './types';

const chimes = vi.hoisted(() => ({ played: [] as [string, number | undefined][] }));
vi.mock('./chimes', () => ({
  playChime: (name: string, volume?: number) => chimes.played.push([name, volume]),
}));

const tray = vi.hoisted(() => ({ handlers: [] as (() => void)[] }));
vi.mock('../native', () => ({
  listen: async (_event: string, handler: () => void) => {
    tray.handlers.push(handler);
    return () => {};
  },
}));

/** The sync bus as one window sees it: what it posts, and a way to hand it a message. */
class FakeChannel {
  static open: FakeChannel[] = [];
  posted: unknown[] = [];
  onmessage: ((event: { data: unknown }) => void) | null = null;
  constructor(readonly name: string) {
    FakeChannel.open.push(this);
  }
  postMessage(message: unknown) {
    this.posted.push(message);
  }
  close() {
    FakeChannel.open = FakeChannel.open.filter((c) => c !== this);
  }
}

function bus() {
  return FakeChannel.open[0];
}

/** The payloads this window has sent since the last call. */
function sent(): unknown[] {
  const out = bus().posted.map((m) => (m as { payload?: unknown }).payload ?? m);
  bus().posted = [];
  return out;
}

function deliver(data: unknown) {
  act(() => bus().onmessage?.({ data }));
}

let clock: { lag: number };
let engine: () => TimerView;

function mount(search = '?win=widget') {
  engine = renderPomodoro(search).ctx;
  sent();
}

function call(op: keyof PomodoroContextValue, ...args: unknown[]) {
  act(() => (engine()[op] as (...a: unknown[]) => void)(...args));
}

const minutes = () => loadSessions().map((r) => r.durationMinutes);

beforeEach(() => {
  vi.stubGlobal('BroadcastChannel', FakeChannel);
  FakeChannel.open = [];
  chimes.played = [];
  tray.handlers = [];
  clock = fakeEngineClock();
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

it('refuses a view outside the provider', () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  const quiet = (e: ErrorEvent) => e.preventDefault();
  window.addEventListener('error', quiet);
  onTestFinished(() => window.removeEventListener('error', quiet));
  function Lost() {
    usePomodoro();
    return null;
  }
  expect(() => render(<Lost />)).toThrow('usePomodoro must be used within PomodoroProvider');
});

describe('renders for the seconds left', () => {
  /** A view that shows the seconds left and one that does not, with the renders of the latter. */
  function mountViews(search: string) {
    window.history.replaceState(null, '', `/index.html${search}`);
    const seen = { shown: [] as number[], otherRenders: 0 };
    function Seconds() {
      seen.shown.push(useTimeLeft());
      return null;
    }
    function Other() {
      const { startTimer } = usePomodoro();
      seen.otherRenders += 1;
      return <button onClick={startTimer} />;
    }
    const view = render(
      <PomodoroProvider>
        <Seconds />
        <Other />
      </PomodoroProvider>,
    );
    return { seen, start: () => act(() => view.container.querySelector('button')!.click()) };
  }

  it.each([
    ['the counting window', '?win=widget', () => runSeconds(10)],
    ['a window told the seconds', '?win=main', () => [1495, 1490, 1485].forEach((timeLeft) =>
      deliver({ type: 'STATE_UPDATE', payload: { timeLeft } }))],
  ])('%s renders only what shows them', (_, search, seconds) => {
    const { seen, start } = mountViews(search);
    start();
    const before = { shown: seen.shown.length, otherRenders: seen.otherRenders };
    seconds();
    expect(seen.shown.length).toBeGreaterThan(before.shown);
    expect(seen.shown.at(-1)).toBeLessThan(1500);
    expect(seen.otherRenders).toBe(before.otherRenders);
  });
});

describe('credited minutes', () => {
  it('credits a whole 25-minute focus phase to one record, the last minute at the end', () => {
    mount();
    call('startTimer');
    runSeconds(24 * 60);
    expect(minutes()).toEqual([24]);
    runSeconds(59);
    expect(minutes()).toEqual([24]);
    expect(engine().timeLeft).toBe(1);
    runSeconds(1);
    expect(minutes()).toEqual([25]);
    expect(engine()).toMatchObject({ mode: 'shortBreak', currentRound: 2, timeLeft: 300, isRunning: true });
    expect(engine().sessions).toHaveLength(1);
  });

  it.each([
    // remaining seconds at start, credited at the phase end
    [10, []],
    [11, [1]],
  ])('ends a focus phase started at %i s with %j', (start, credited) => {
    mount();
    deliver({ type: 'STATE_UPDATE', payload: { timeLeft: start } });
    call('startTimer');
    runSeconds(start);
    expect(engine().mode).toBe('shortBreak');
    expect(minutes()).toEqual(credited);
  });

  it.each([
    // operation, focus seconds counted before it, minutes afterwards, minutes after 60 more counted seconds
    ['pauseTimer', 29, [], [1]],
    ['pauseTimer', 30, [1], [2]],
    ['toggleTimer', 45, [1], [2]],
    ['resetTimer', 29, [], [1]],
    ['resetTimer', 30, [1], [1, 1]],
  ] as const)('%s after %i s gives %j, then %j', (op, counted, now, later) => {
    mount();
    call('startTimer');
    runSeconds(counted);
    call(op);
    expect(minutes()).toEqual(now);
    call('startTimer');
    runSeconds(60);
    expect(minutes()).toEqual(later);
  });

  it.each([
    [29, []],
    [30, [1]],
  ])('skipping focus after %i s credits %j and closes the record', (counted, credited) => {
    mount();
    call('startTimer');
    runSeconds(counted);
    call('skipSession');
    expect(minutes()).toEqual(credited);
    expect(engine()).toMatchObject({ mode: 'shortBreak', currentRound: 1, isRunning: true });
    call('skipSession');
    runSeconds(60);
    expect(minutes()).toEqual([...credited, 1]);
  });

  it('credits nothing and sounds nothing on the tray event', () => {
    mount();
    call('startTimer');
    runSeconds(45);
    act(() => tray.handlers.forEach((h) => h()));
    expect(engine().isRunning).toBe(false);
    expect(minutes()).toEqual([]);
    expect(sent()).toContainEqual({ isRunning: false });
    act(() => tray.handlers.forEach((h) => h()));
    runSeconds(15);
    expect(minutes()).toEqual([1]);
    expect(chimes.played).toEqual([]);
  });
});

describe('messages by trigger', () => {
  const settings = expect.objectContaining({ focusDuration: 25 });
  it.each<[string, () => void, unknown[]]>([
    ['start', () => call('startTimer'), [{ isRunning: true, timeLeft: 1500 }]],
    ['ticks up to a multiple of 5', () => (call('startTimer'), sent(), runSeconds(6)), [{ timeLeft: 1495 }]],
    ['tick that credits', () => (call('startTimer'), runSeconds(59), sent(), runSeconds(1)), [{ refreshSessions: true, timeLeft: 1440 }]],
    ['pause', () => (call('startTimer'), runSeconds(3), sent(), call('pauseTimer')), [{ isRunning: false, timeLeft: 1497 }]],
    ['pause that credits', () => (call('startTimer'), runSeconds(31), sent(), call('toggleTimer')), [{ isRunning: false, timeLeft: 1469, refreshSessions: true }]],
    ['reset', () => call('resetTimer'), [{ isRunning: false, timeLeft: 1500, refreshSessions: true }]],
    ['skip from focus', () => call('skipSession'), [{ mode: 'shortBreak', timeLeft: 300, isRunning: false, refreshSessions: true }]],
    ['skip from a break', () => (call('skipSession'), sent(), call('skipSession')), [{ mode: 'focus', timeLeft: 1500, isRunning: false }]],
    ['focus end', () => (deliver({ type: 'STATE_UPDATE', payload: { timeLeft: 2 } }), call('startTimer'), sent(), runSeconds(2)),
      [{ mode: 'shortBreak', currentRound: 2, timeLeft: 300, isRunning: true, refreshSessions: true }]],
    ['break end', () => (call('skipSession'), deliver({ type: 'STATE_UPDATE', payload: { timeLeft: 1 } }), call('startTimer'), sent(), runSeconds(1)),
      [{ mode: 'focus', timeLeft: 1500, isRunning: true }]],
    ['settings', () => call('updateSettings', { petType: 'cat-idle' }), [{ settings }]],
    ['clearing the log', () => call('clearAllSessions'), [{ refreshSessions: true }]],
    ['tray', () => act(() => tray.handlers.forEach((h) => h())), [{ isRunning: true }]],
    ['sync request', () => deliver({ type: 'REQUEST_SYNC' }),
      [{ settings, mode: 'focus', timeLeft: 1500, isRunning: false, currentRound: 1, refreshSessions: true }]],
  ])('%s', (_name, trigger, payloads) => {
    mount();
    trigger();
    expect(sent()).toEqual(payloads);
  });

  it('asks for the state from the dashboard, answers no request there and does not count', () => {
    engine = renderPomodoro('?win=main').ctx;
    expect(sent()).toEqual([{ type: 'REQUEST_SYNC' }]);
    deliver({ type: 'REQUEST_SYNC' });
    call('startTimer');
    sent();
    runSeconds(10);
    expect(sent()).toEqual([]);
    expect(engine().timeLeft).toBe(1500);
  });

  it('reports a failing send and keeps the change', () => {
    mount();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    bus().postMessage = () => {
      throw new Error('closed');
    };
    call('startTimer');
    call('clearAllSessions');
    expect(engine().isRunning).toBe(true);
    expect(console.error).toHaveBeenCalledWith('Error broadcasting state:', expect.any(Error));
    expect(console.error).toHaveBeenCalledWith('Error broadcasting session reset:', expect.any(Error));
  });
});

describe('received updates', () => {
  it.each([
    null,
    'STATE_UPDATE',
    { type: 'OTHER', payload: { timeLeft: 5 } },
    { type: 'STATE_UPDATE' },
    { type: 'STATE_UPDATE', payload: null },
    { type: 'STATE_UPDATE', payload: [1, 2] },
    { type: 'STATE_UPDATE', payload: { timeLeft: '5', mode: 'nap', isRunning: 1, currentRound: 0, settings: [1], refreshSessions: 'yes' } },
    { type: 'STATE_UPDATE', payload: { timeLeft: -3, currentRound: 1.5, settings: null } },
  ])('ignores %j', (data) => {
    mount();
    const before = engine();
    deliver(data);
    expect(engine()).toBe(before);
  });

  it('applies the usable fields of an update and reloads the records when told', () => {
    mount();
    saveSessions([{ id: 'a', date: '2026-03-07', timestamp: 1, mode: 'focus', durationMinutes: 3 }]);
    deliver({
      type: 'STATE_UPDATE',
      payload: { mode: 'longBreak', timeLeft: 42, isRunning: 'yes', currentRound: 3, settings: { focusDuration: 50 }, refreshSessions: true },
    });
    expect(engine()).toMatchObject({ mode: 'longBreak', timeLeft: 42, isRunning: false, currentRound: 3, totalCompletedSessions: 1 });
    expect(engine().settings).toMatchObject({ focusDuration: 50, shortBreakDuration: 5 });
    expect(localStorage.getItem('vellisk_settings_v1')).toBeNull();
    expect(sent()).toEqual([]);
  });

  it('ends a phase it is told reached zero while running, in any window', () => {
    engine = renderPomodoro('?win=main').ctx;
    deliver({ type: 'STATE_UPDATE', payload: { isRunning: true, timeLeft: 0 } });
    expect(engine()).toMatchObject({ mode: 'shortBreak', currentRound: 2, timeLeft: 300 });
    expect(chimes.played).toEqual([['focus_complete', 0.6]]);
  });
});

describe('phases', () => {
  const phase = () => [engine().mode, engine().currentRound];

  it.each([
    [4, [['shortBreak', 2], ['focus', 2], ['shortBreak', 3], ['focus', 3], ['shortBreak', 4], ['focus', 4], ['longBreak', 1], ['focus', 1]]],
    [1, [['longBreak', 1], ['focus', 1], ['longBreak', 1], ['focus', 1]]],
  ])('runs a cycle of %i rounds', (rounds, expected) => {
    storeSettings({ focusDuration: 1, shortBreakDuration: 1, longBreakDuration: 2, roundsBeforeLongBreak: rounds });
    mount();
    call('startTimer');
    const seen = [];
    for (const _ of expected) {
      runSeconds(engine().timeLeft);
      seen.push(phase());
      expect(engine().timeLeft).toBe(engine().mode === 'longBreak' ? 120 : 60);
    }
    expect(seen).toEqual(expected);
    expect(minutes()).toEqual(Array(expected.filter(([m]) => m !== 'focus').length).fill(1));
  });

  it('waits at a full long break when breaks do not start by themselves', () => {
    storeSettings({ focusDuration: 1, roundsBeforeLongBreak: 1, autoStartBreaks: false, autoStartFocus: false });
    mount();
    call('startTimer');
    runSeconds(60);
    expect(engine()).toMatchObject({ mode: 'longBreak', currentRound: 1, timeLeft: 900, isRunning: false });
    runSeconds(5);
    expect(engine().timeLeft).toBe(900);
  });

  it('stops at a phase without length instead of ending phases without end', () => {
    storeSettings({ focusDuration: 0, shortBreakDuration: 0, longBreakDuration: 0 });
    mount();
    call('startTimer');
    expect(engine()).toMatchObject({ mode: 'shortBreak', currentRound: 2, timeLeft: 0, isRunning: false });
    call('startTimer');
    expect(engine()).toMatchObject({ mode: 'focus', currentRound: 2, isRunning: false });
  });

  it('skips the last focus of a cycle to a long break without advancing the round', () => {
    storeSettings({ roundsBeforeLongBreak: 1 });
    mount();
    call('skipSession');
    expect(engine()).toMatchObject({ mode: 'longBreak', currentRound: 1, timeLeft: 900, isRunning: false });
  });

  it('resets a running short break to its full length, stopped', () => {
    mount();
    call('skipSession');
    call('startTimer');
    runSeconds(7);
    call('resetTimer');
    expect(engine()).toMatchObject({ mode: 'shortBreak', currentRound: 1, timeLeft: 300, isRunning: false });
  });

  it.each([
    // sound on, chimes heard for: toggle, skip to a break, the end of that break
    [true, [['click', 0.2], ['click', 0.3], ['break_complete', 0.6]]],
    [false, [['click', 0.2], ['click', 0.3]]],
  ])('sound %s: chimes %j', (soundEnabled, played) => {
    storeSettings({ soundEnabled });
    mount();
    call('toggleTimer');
    call('skipSession');
    runSeconds(300);
    expect(chimes.played).toEqual(played);
  });
});

describe('updateSettings', () => {
  const settings = expect.any(Object);
  it.each<[string, () => void, Record<string, number>, number, unknown[]]>([
    // situation, setup, change, remaining time afterwards, payloads sent
    ['stopped focus, new focus length', () => {}, { focusDuration: 30 }, 1800, [{ settings, timeLeft: 1800 }]],
    ['stopped focus, same focus length', () => {}, { focusDuration: 25 }, 1497, [{ settings }]],
    ['stopped focus, new break length', () => {}, { shortBreakDuration: 10 }, 1497, [{ settings }]],
    ['running focus, new focus length', () => call('startTimer'), { focusDuration: 30 }, 1497, [{ settings }]],
    ['stopped short break, new break length', () => call('skipSession'), { shortBreakDuration: 10 }, 600, [{ settings, timeLeft: 600 }]],
  ])('%s', (_name, setup, partial, timeLeft, payloads) => {
    mount();
    call('startTimer');
    runSeconds(3);
    call('pauseTimer');
    setup();
    sent();
    call('updateSettings', partial);
    expect(engine().timeLeft).toBe(timeLeft);
    expect(engine().settings).toMatchObject(partial);
    expect(JSON.parse(localStorage.getItem('vellisk_settings_v1')!)).toMatchObject(partial);
    expect(sent()).toEqual(payloads);
  });

  it('applies a new focus length at the next focus phase', () => {
    mount();
    call('startTimer');
    call('updateSettings', { focusDuration: 2 });
    call('skipSession');
    call('skipSession');
    expect(engine().timeLeft).toBe(120);
  });
});

describe('late timers', () => {
  function countdown(late: boolean, before: number, span: number, settings = {}) {
    storeSettings(settings);
    const view = renderPomodoro('?win=widget');
    engine = view.ctx;
    call('startTimer');
    runSeconds(before);
    sent();
    if (late) {
      clock.lag += (span - 1) * 1000;
      runSeconds(1);
    } else {
      runSeconds(span);
    }
    const { mode, timeLeft, isRunning, currentRound } = engine();
    const seen = { messages: sent(), minutes: minutes(), phase: [mode, timeLeft, isRunning, currentRound], chimes: chimes.played };
    view.unmount();
    clearStorage();
    chimes.played = [];
    return seen;
  }

  it.each([
    ['with a credited minute', 55, 10],
    ['up to the end of the phase', 1490, 10],
    ['over a whole throttled minute', 100, 60],
  ])('one late wake-up counts what punctual ones would, %s', (_name, before, span) => {
    const punctual = countdown(false, before, span);
    const late = countdown(true, before, span);
    expect(late).toEqual(punctual);
    expect(late.messages.length).toBeGreaterThan(1);
  });

  const short = { focusDuration: 1, shortBreakDuration: 1, longBreakDuration: 2, roundsBeforeLongBreak: 2 };
  it.each<[string, number, number, object, unknown[]]>([
    // case, seconds before, length of the late wake-up, settings, phase afterwards
    ['7 s past the end of a focus', 1497, 10, {}, ['shortBreak', 293, true, 2]],
    ['past a whole break into the next focus', 30, 100, short, ['focus', 50, true, 2]],
    ['past four phase ends', 10, 300, short, ['focus', 50, true, 1]],
    ['to a break that waits for a start', 30, 40, { ...short, autoStartBreaks: false }, ['shortBreak', 60, false, 2]],
    ['past the end of a fractional focus', 55, 10, { focusDuration: 1.01 }, ['shortBreak', 296, true, 2]],
    ['past a negative focus and a fractional break', 0, 40, { ...short, focusDuration: -1, shortBreakDuration: 0.51 }, ['focus', -60, false, 2]],
  ])('a late wake-up %s chains the phases as punctual ones would, with one chime', (_name, before, span, settings, phase) => {
    const punctual = countdown(false, before, span, settings);
    const late = countdown(true, before, span, settings);
    expect(late.phase).toEqual(phase);
    expect({ ...late, chimes: [] }).toEqual({ ...punctual, chimes: [] });
    expect(late.chimes).toEqual(punctual.chimes.slice(-1));
  });

  it('counts an auto-started phase on the clock from the moment the last was due to end', () => {
    storeSettings({ focusDuration: 1 });
    mount();
    call('startTimer');
    clock.lag += 64_400;
    runSeconds(1);
    expect(engine()).toMatchObject({ mode: 'shortBreak', timeLeft: 295, isRunning: true });
    // 66 s after the start: the break's sixth second, not one second after the late wake-up.
    act(() => vi.advanceTimersByTime(600));
    expect(engine().timeLeft).toBe(294);
    expect(minutes()).toEqual([1]);
    expect(chimes.played).toEqual([['focus_complete', 0.6]]);
  });

  it('keeps counting whole seconds on the monotonic clock after a late wake-up', () => {
    mount();
    call('startTimer');
    clock.lag += 2500;
    runSeconds(1);
    expect(engine().timeLeft).toBe(1497);
    runSeconds(1);
    expect(engine().timeLeft).toBe(1496);
    act(() => vi.advanceTimersByTime(500));
    expect(engine().timeLeft).toBe(1495);
  });
});
