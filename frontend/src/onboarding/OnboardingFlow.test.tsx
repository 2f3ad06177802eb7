import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { PomodoroContext } from '../engine/context';
import { DEFAULT_SETTINGS } from '../engine/storage';
import type { PomodoroContextValue, PomodoroSettings } from '../engine/types';
import { OnboardingFlow, type OnboardingFlowProps } from './OnboardingFlow';

type Reply = (args: Record<string, unknown>) => unknown;

const bridge = vi.hoisted(() => ({
  calls: [] as [string, Record<string, unknown>][],
  windowCalls: [] as string[],
  /** A reply per command; a command without one fails, as it does outside the shell. */
  replies: {} as Record<string, Reply>,
  inShell: true,
  sounds: [] as string[],
}));

vi.mock('../native', () => ({
  invoke: async (cmd: string, args: Record<string, unknown> = {}) => {
    bridge.calls.push([cmd, args]);
    const reply = bridge.replies[cmd];
    if (!reply) throw new Error(`${cmd} refused`);
    return reply(args);
  },
  getOwnWindow: async () => {
    if (!bridge.inShell) throw new Error('not in shell');
    const op = (name: string) => async () => {
      bridge.windowCalls.push(name);
      throw new Error(`${name} not permitted`);
    };
    return { label: 'main', minimize: op('minimize'), toggleMaximize: op('toggleMaximize'), hide: op('hide'), center: op('center') };
  },
}));

vi.mock('./uiSounds', () => ({ playUiSound: (name: string) => bridge.sounds.push(name) }));

const STEP_KEY = 'mirthlen_onboarding_step';
const COMPLETED_KEY = 'mirthlen_onboarding_completed';
const ok = () => null;

let updates: Partial<PomodoroSettings>[];

function TimerContext({ initial, children }: { initial: Partial<PomodoroSettings>; children: React.ReactNode }) {
  const [settings, setSettings] = useState<PomodoroSettings>({ ...DEFAULT_SETTINGS, ...initial });
  const value = {
    settings,
    updateSettings: (partial: Partial<PomodoroSettings>) => {
      updates.push(partial);
      setSettings((s) => ({ ...s, ...partial }));
    },
  } as PomodoroContextValue;
  return <PomodoroContext.Provider value={value}>{children}</PomodoroContext.Provider>;
}

function openTour(props: Partial<OnboardingFlowProps> = {}, settings: Partial<PomodoroSettings> = {}) {
  const onComplete = vi.fn();
  render(
    <TimerContext initial={settings}>
      <OnboardingFlow forceStart={false} onComplete={onComplete} {...props} />
    </TimerContext>,
  );
  return { onComplete };
}

const currentStep = () => Number(screen.getByRole('progressbar', { name: 'Tour progress' }).getAttribute('aria-valuenow'));
const click = (name: string | RegExp) => fireEvent.click(screen.getByRole('button', { name }));
const hides = () => bridge.calls.filter(([cmd]) => cmd === 'hide_widget').length;
const commands = (name: string) => bridge.calls.filter(([cmd]) => cmd === name).map(([, args]) => args);

/** Lets the bridge's promise chains (command, then fallback) settle. */
async function settle() {
  for (let i = 0; i < 5; i++) await act(async () => {});
}

beforeEach(() => {
  bridge.calls = [];
  bridge.windowCalls = [];
  bridge.replies = { hide_widget: ok, register_custom_shortcut: ok, open_browser: ok };
  bridge.inShell = true;
  bridge.sounds = [];
  updates = [];
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('the first step', () => {
  it.each([
    // resumeAtStep, forceStart, stored step, opens at, stored afterwards
    [12, false, '3', 12, '12'],
    [12, true, '3', 12, null],
    [0, false, '5', 5, '5'],
    [21, false, null, 1, '1'],
    [undefined, true, '5', 1, null],
    [undefined, false, '7', 7, '7'],
    [undefined, false, '7 ', 7, '7'],
    [undefined, false, '20', 20, '20'],
    [undefined, false, '0', 1, '1'],
    [undefined, false, '25', 1, '1'],
    [undefined, false, 'abc', 1, '1'],
    [undefined, false, ' 7', 1, '1'],
    [undefined, false, '', 1, '1'],
    [undefined, false, null, 1, '1'],
  ])('resumeAtStep %s, forced %s, stored %j: step %i', (resumeAtStep, forceStart, stored, step, after) => {
    if (stored !== null) localStorage.setItem(STEP_KEY, stored);
    openTour({ resumeAtStep, forceStart });
    expect(currentStep()).toBe(step);
    expect(localStorage.getItem(STEP_KEY)).toBe(after);
  });

  it('stores every step it moves to unless forced', () => {
    localStorage.setItem(STEP_KEY, '2');
    openTour();
    click('Continue');
    expect(localStorage.getItem(STEP_KEY)).toBe('3');
    click(/Back/);
    click(/Back/);
    expect([currentStep(), localStorage.getItem(STEP_KEY)]).toEqual([1, '1']);
    expect(screen.queryByRole('button', { name: /Back/ })).toBeNull();
  });

  it('keeps nothing while forced', () => {
    openTour({ forceStart: true });
    click(/Get Started/);
    click('Continue');
    expect(currentStep()).toBe(3);
    expect(localStorage.getItem(STEP_KEY)).toBeNull();
  });
});

describe('effects of a step change', () => {
  it.each([
    ['8', 1, []],
    ['12', 0, []],
    ['7', 1, ['celebrate']],
    ['13', 0, ['companion']],
  ])('opening at step %s hides the widget %i times and plays %j', (stored, hidden, sounds) => {
    localStorage.setItem(STEP_KEY, stored);
    openTour();
    expect(hides()).toBe(hidden);
    expect(bridge.sounds).toEqual(sounds);
  });

  it('hides the widget at every change below step 10 only', () => {
    openTour({ resumeAtStep: 9 });
    click('Continue');
    expect([currentStep(), hides()]).toEqual([10, 1]);
    click(/Next: Why Pets/);
    expect(hides()).toBe(1);
    click(/Back/);
    click(/Back/);
    expect([currentStep(), hides()]).toEqual([9, 2]);
  });

  it.each([
    [6, 'Continue', ['next', 'celebrate']],
    [12, 'Confirm Companion', ['next', 'companion']],
    [8, /Setup Quick Hotkey/, ['next']],
  ])('going on from step %i plays %j', (from, button, sounds) => {
    openTour({ resumeAtStep: from });
    bridge.sounds = [];
    click(button);
    expect(bridge.sounds).toEqual(sounds);
  });

  it('stops the audition when going back from step 18, and only then', () => {
    openTour({ resumeAtStep: 18 });
    const lofi = screen.getByRole('option', { name: /Lofi Hip Hop Radio/ });
    fireEvent.click(lofi.querySelector('button')!);
    const frame = screen.getByTitle('Audio Preview');
    expect(frame.getAttribute('src')).toBe(
      'https://www.youtube.com/embed/rFZHOHl-L8A?autoplay=1&mute=0&controls=0&rel=0&modestbranding=1',
    );
    expect(lofi).toHaveAttribute('aria-selected', 'false');
    click(/Back/);
    expect(currentStep()).toBe(17);
    expect(screen.queryByTitle('Audio Preview')).toBeNull();
  });
});

describe('step 18 soundscape', () => {
  const row = (name: RegExp) => screen.getByRole('option', { name });
  const rowButton = (name: RegExp) => row(name).querySelector('button')!;

  it('auditions one address at a time and stops it for silence, not for a music choice', () => {
    openTour({ resumeAtStep: 18 });
    fireEvent.click(rowButton(/Synthwave/));
    fireEvent.click(row(/Calm Piano/));
    expect(screen.getByTitle('Audio Preview').getAttribute('src')).toContain('/embed/4xDzrJKXOOY?');
    fireEvent.click(rowButton(/Calm Piano/));
    expect(screen.getAllByTitle('Audio Preview')).toHaveLength(1);
    expect(screen.getByTitle('Audio Preview').getAttribute('src')).toContain('/embed/lTRiuFIWV54?');
    fireEvent.click(rowButton(/Calm Piano/));
    expect(screen.queryByTitle('Audio Preview')).toBeNull();
    fireEvent.click(rowButton(/Synthwave/));
    fireEvent.click(row(/No Soundscape/));
    expect(screen.queryByTitle('Audio Preview')).toBeNull();
    expect(bridge.sounds).toEqual(['toggle', 'select', 'toggle', 'toggle', 'toggle', 'select']);
  });

  it('disables the video-audio row until a video was picked in this run', () => {
    openTour({ resumeAtStep: 18 });
    const videoRow = row(/Play video's audio/);
    expect(videoRow).toHaveAttribute('aria-disabled', 'true');
    expect(rowButton(/Play video's audio/)).toBeDisabled();
    fireEvent.click(videoRow);
    expect(videoRow).toHaveAttribute('aria-selected', 'false');
    expect(bridge.sounds).toEqual([]);
  });

  it('auditions the picked video from past its intro', () => {
    openTour({ resumeAtStep: 15 });
    click(/Subway Surfers/);
    click(/Confirm Video Setup/);
    click(/Next: Why Lo-Fi/);
    click(/Choose Soundscape/);
    fireEvent.click(rowButton(/Play video's audio/));
    expect(screen.getByTitle('Audio Preview').getAttribute('src')).toBe(
      'https://www.youtube.com/embed/7ghSziUQnhs?autoplay=1&mute=0&controls=0&rel=0&modestbranding=1&start=120',
    );
  });
});

describe('settings written by the tour', () => {
  it.each([
    [6, 'Ultradian Rhythm', { focusDuration: 50, shortBreakDuration: 10, longBreakDuration: 30, roundsBeforeLongBreak: 2 }],
    [6, 'Classic Pomodoro', { focusDuration: 25, shortBreakDuration: 5, longBreakDuration: 15, roundsBeforeLongBreak: 4 }],
    [12, 'Zen Frog', { petType: 'frog-idle' }],
    [12, 'No Pet (Minimal)', { petType: 'none' }],
    [15, 'Lofi Hip Hop Radio (Live)', { videoUrl: 'https://www.youtube.com/watch?v=rFZHOHl-L8A' }],
    [15, 'No Video (Minimal Dark)', { videoUrl: '' }],
  ])('step %i, %s', (step, card, written) => {
    openTour({ resumeAtStep: step });
    fireEvent.click(screen.getAllByRole('button', { name: new RegExp(card.replace(/[()]/g, '\\$&')) })[0]);
    expect(updates).toEqual([written]);
  });

  it('marks the cadence that matches focus and short break, and none otherwise', () => {
    openTour({ resumeAtStep: 6 }, { focusDuration: 25, shortBreakDuration: 10 });
    expect(screen.queryAllByRole('button', { pressed: true })).toEqual([]);
    click(/Deep Work Sprint/);
    expect(screen.getByRole('button', { pressed: true })).toHaveTextContent('Deep Work Sprint');
    expect(screen.getByText('45 min')).toBeInTheDocument();
    expect(screen.getByText('3 rounds')).toBeInTheDocument();
  });

  it.each([
    ['Option + Q', 'Alt+Space', 'Alt+Q'],
    ['Ctrl + Space', 'Ctrl+Space', 'Ctrl+Space'],
  ])('choosing %s over %s stores and registers %s', (button, stored, keys) => {
    openTour({ resumeAtStep: 9 }, { globalShortcut: stored });
    click(button);
    expect(updates).toEqual([{ globalShortcut: keys }]);
    expect(commands('register_custom_shortcut')).toEqual([{ oldShortcut: stored, newShortcut: keys }]);
    expect(screen.getByRole('button', { name: button })).toHaveAttribute('aria-pressed', 'true');
    click('Continue');
    expect(screen.getByRole('heading', { name: `Press ${keys} to toggle Mirthlen` })).toBeInTheDocument();
  });

  const MUSIC_ON = {
    musicUrl: 'https://www.youtube.com/watch?v=4xDzrJKXOOY',
    musicEnabled: true,
    musicMuted: false,
    videoAudioEnabled: false,
    videoMuted: true,
    audioSource: 'music',
  };
  const VIDEO_SOUND = { musicUrl: '', musicEnabled: false, musicMuted: true, videoAudioEnabled: true, videoMuted: false, audioSource: 'video' };
  const SILENCE = { musicUrl: '', musicEnabled: false, musicMuted: true, videoAudioEnabled: false, videoMuted: true, audioSource: 'music' };

  it.each([
    [/Synthwave/, MUSIC_ON],
    [/Play video's audio/, VIDEO_SOUND],
    [null, SILENCE],
  ])('confirming soundscape %s', (choice, written) => {
    openTour({ resumeAtStep: 15 });
    click(/Minecraft Parkour/);
    for (const next of [/Confirm Video Setup/, /Next: Why Lo-Fi/, /Choose Soundscape/]) click(next);
    if (choice) fireEvent.click(screen.getByRole('option', { name: choice }));
    updates = [];
    click(/Confirm Soundscape/);
    expect(updates).toEqual([written]);
    expect(currentStep()).toBe(19);
  });

  it('writes nothing when a choice step is left untouched', () => {
    openTour({ resumeAtStep: 6 });
    for (const next of ['Continue', /Why Starting/, /Setup Quick/, 'Continue']) click(next);
    cleanup();
    openTour({ resumeAtStep: 12 });
    click('Confirm Companion');
    expect(updates).toEqual([]);
    expect(commands('register_custom_shortcut')).toEqual([]);
  });
});

describe('completion', () => {
  it('completes once, 4,900 ms after entering step 20', () => {
    vi.useFakeTimers();
    localStorage.setItem(STEP_KEY, '19');
    const { onComplete } = openTour();
    click(/Assemble My Setup/);
    expect(localStorage.getItem(STEP_KEY)).toBe('20');
    const bar = screen.getByRole('progressbar', { name: 'Assembling' });
    act(() => vi.advanceTimersByTime(4500));
    expect(bar).toHaveAttribute('aria-valuenow', '100');
    act(() => vi.advanceTimersByTime(399));
    expect(onComplete).not.toHaveBeenCalled();
    expect(localStorage.getItem(COMPLETED_KEY)).toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(onComplete).toHaveBeenCalledTimes(1);
    expect(localStorage.getItem(COMPLETED_KEY)).toBe('true');
    expect(localStorage.getItem(STEP_KEY)).toBeNull();
    act(() => vi.advanceTimersByTime(10_000));
    expect(onComplete).toHaveBeenCalledTimes(1);
  });

  it.each([
    [900, 1],
    [1899, 1],
    [1900, 2],
    [3900, 4],
  ])('at %i ms the closing check list has %i rows done', (ms, done) => {
    vi.useFakeTimers();
    openTour({ resumeAtStep: 20 });
    act(() => vi.advanceTimersByTime(ms));
    expect(document.querySelectorAll('li[data-done="true"]')).toHaveLength(done);
  });

  it('names the minimal timer, the cadence and the daily goal', () => {
    openTour({ resumeAtStep: 20 }, { focusDuration: 45 });
    expect(screen.getByText('Pairing minimal timer companion with desktop frame')).toBeInTheDocument();
    expect(screen.getByText('Programmed 45m sprint & daily 2 - 3 hours / day goal')).toBeInTheDocument();
  });

  it('stores nothing when the tour goes away before the end', () => {
    vi.useFakeTimers();
    const { onComplete } = openTour({ resumeAtStep: 20 });
    act(() => vi.advanceTimersByTime(4000));
    cleanup();
    act(() => vi.advanceTimersByTime(5000));
    expect(onComplete).not.toHaveBeenCalled();
    expect(localStorage.getItem(COMPLETED_KEY)).toBeNull();
  });
});

describe('the title bar', () => {
  it.each([
    ['its name', () => screen.getByText('Mirthlen'), []],
    ['Minimize', () => screen.getByRole('button', { name: 'Minimize' }), ['minimize_dashboard', 'minimize_dashboard']],
    ['Close', () => screen.getByRole('button', { name: 'Close' }), ['close_dashboard', 'close_dashboard']],
  ])('a double-click on %s toggles maximise once', async (_, target, clicks) => {
    bridge.replies = { ...bridge.replies, minimize_dashboard: ok, close_dashboard: ok, toggle_maximize_dashboard: ok };
    openTour({ resumeAtStep: 12 });
    const element = target();
    fireEvent.click(element);
    fireEvent.click(element);
    fireEvent.doubleClick(element);
    await settle();
    const windowCommands = bridge.calls.map(([cmd]) => cmd).filter((cmd) => cmd.endsWith('_dashboard'));
    expect(windowCommands.sort()).toEqual([...clicks, 'toggle_maximize_dashboard'].sort());
  });
});

describe('a failing world', () => {
  it('opens, walks and completes with storage that refuses access', () => {
    vi.useFakeTimers();
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    for (const method of ['getItem', 'setItem', 'removeItem'] as const) {
      vi.spyOn(Storage.prototype, method).mockImplementation(() => {
        throw new DOMException('denied', 'SecurityError');
      });
    }
    openTour();
    expect(currentStep()).toBe(1);
    click(/Get Started/);
    expect(currentStep()).toBe(2);
    cleanup();
    const { onComplete } = openTour({ resumeAtStep: 20 });
    act(() => vi.advanceTimersByTime(4900));
    expect(onComplete).toHaveBeenCalledTimes(1);
    expect(console.warn).toHaveBeenCalled();
  });

  it.each([
    ['Minimize', 'minimize_dashboard', 'minimize'],
    ['Maximize', 'toggle_maximize_dashboard', 'toggleMaximize'],
    ['Close', 'close_dashboard', 'hide'],
  ])('%s falls back to the own window when %s fails', async (button, command, fallback) => {
    openTour();
    click(button);
    await settle();
    expect(commands(command)).toHaveLength(1);
    expect(bridge.windowCalls).toContain(fallback);
  });

  it('opens a citation in a new browsing context when the shell cannot', async () => {
    delete bridge.replies.open_browser;
    const open = vi.spyOn(window, 'open').mockImplementation(() => null);
    openTour({ resumeAtStep: 5 });
    click(/Read Paper/);
    await settle();
    expect(commands('open_browser')).toEqual([{ url: 'https://pubmed.ncbi.nlm.nih.gov/1180338/' }]);
    expect(open).toHaveBeenCalledWith('https://pubmed.ncbi.nlm.nih.gov/1180338/', '_blank', 'noopener,noreferrer');
  });

  it('asks the shell alone when it opens the citation', async () => {
    const open = vi.spyOn(window, 'open').mockImplementation(() => null);
    openTour({ resumeAtStep: 17 });
    click(/Memory Model Paper/);
    await settle();
    expect(commands('open_browser')).toEqual([{ url: 'https://doi.org/10.1016/S0079-7421(08)60452-1' }]);
    expect(open).not.toHaveBeenCalled();
  });

  it('walks every step with a shell that fails every call or never answers', async () => {
    vi.spyOn(window, 'open').mockImplementation(() => null);
    bridge.replies = { hide_widget: () => new Promise(() => {}) };
    bridge.inShell = false;
    const { onComplete } = openTour();
    fireEvent.click(screen.getByRole('button', { name: /Get Started/ }));
    for (let step = 2; step < 20; step++) {
      const forward = screen.getAllByRole('button').filter((b) => b.querySelector('svg.lucide-arrow-right'));
      expect(forward).toHaveLength(1);
      fireEvent.click(forward[0]);
      expect(currentStep()).toBe(step + 1);
    }
    click(/Minimize/);
    await settle();
    expect(onComplete).not.toHaveBeenCalled();
  });
});
