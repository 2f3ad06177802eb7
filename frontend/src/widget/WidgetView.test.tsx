import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { creditFocusMinute } from '../engine/storage';
import type { PomodoroSettings } from '../engine/types';
import type { FakeTimerState } from '../engine/testSupport';
import { formatTimeLeft, progressPercent } from './display';
import { renderWidget } from './widgetFixture';

const shell = vi.hoisted(() => ({
  calls: [] as [string, Record<string, unknown>][],
  window: null as null | { startDragging: () => Promise<void> },
  commandsFail: false,
}));

vi.mock('../native', () => ({
  invoke: async (cmd: string, args: Record<string, unknown> = {}) => {
    shell.calls.push([cmd, args]);
    if (shell.commandsFail) throw new Error('not in shell');
  },
  getOwnWindow: async () => {
    if (!shell.window) throw new Error('not in shell');
    return shell.window;
  },
}));

beforeEach(() => {
  shell.calls = [];
  shell.window = null;
  shell.commandsFail = false;
});

afterEach(() => {
  vi.useRealTimers();
});

const card = () => screen.getByTestId('timer-card');
const reports = () => shell.calls.filter(([cmd]) => cmd.startsWith('set_widget_'));

describe('a credited minute storage did not keep', () => {
  it('is marked on the card until a later credit is stored', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const refuse = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    const { id } = creditFocusMinute();
    const widget = renderWidget();
    expect(card()).toHaveTextContent('Focus (1/4) · not saved');
    refuse.mockRestore();
    // The next write carries the refused minute; the one after finds it stored.
    creditFocusMinute(id);
    creditFocusMinute(id);
    widget.setState({ timeLeft: 1499 });
    expect(card()).not.toHaveTextContent('not saved');
    vi.restoreAllMocks();
  });
});

describe('formatTimeLeft', () => {
  it.each([
    [0, '00:00'],
    [59, '00:59'],
    [1500, '25:00'],
    [3599, '59:59'],
    [3600, '1:00:00'],
    [36000, '10:00:00'],
  ])('%i s → %s', (seconds, text) => {
    expect(formatTimeLeft(seconds)).toBe(text);
  });
});

describe('progress overlay', () => {
  const lengths = { focusDuration: 25, shortBreakDuration: 5, longBreakDuration: 15 };
  it.each([
    ['focus', 750, 50],
    ['focus', 1500, 0],
    ['focus', 2000, 0],
    ['shortBreak', 0, 100],
    ['longBreak', 450, 50],
  ] as const)('%s with %i s left → %i %%', (mode, left, percent) => {
    expect(progressPercent(mode, left, lengths)).toBe(percent);
  });
});

describe('progress overlay width', () => {
  // 25 minutes of focus over the 320 px card: whole pixels, so it only changes when a pixel is crossed.
  it.each([
    [1, '0px'],
    [5, '1px'],
    [7, '1px'],
    [8, '2px'],
    [750, '160px'],
    [1500, '320px'],
  ])('%i s into a 25-minute focus → %s', (elapsed, width) => {
    renderWidget({ focusDuration: 25 }, { mode: 'focus', timeLeft: 1500 - elapsed });
    const overlay = card().querySelector<HTMLElement>('.mix-blend-hard-light');
    expect(overlay?.style.width).toBe(width);
  });
});

describe('progress overlay steps', () => {
  const overlay = () => card().querySelector<HTMLElement>('.mix-blend-hard-light')!;
  // Each case starts 5 s into a 25-minute focus (1 px) and changes the timer state step by step;
  // the overlay glides only to a width more than a pixel away, one step per screen pixel crossed,
  // and keeps gliding through redraws that leave its width alone.
  it.each<[string, Partial<FakeTimerState>[], string[]]>([
    ['one-pixel steps of a running phase', [{ timeLeft: 1492 }, { timeLeft: 1487 }], ['2px none', '3px none']],
    ['a redraw within a pixel', [{ timeLeft: 1494 }], ['1px none']],
    ['a reset, then a redraw for something else', [{ timeLeft: 750 }, { timeLeft: 1500 }, { isRunning: true }],
      ['160px width 1s steps(159, jump-start)', '0px width 1s steps(160, jump-start)', '0px width 1s steps(160, jump-start)']],
    ['a skip to a break, then its first step', [{ mode: 'shortBreak', timeLeft: 300 }, { timeLeft: 299 }],
      ['0px none', '1px none']],
    ['a phase change that jumps the bar', [{ mode: 'shortBreak', timeLeft: 150 }, { timeLeft: 149 }],
      ['160px width 1s steps(159, jump-start)', '161px none']],
  ])('%s', (_, steps, looks) => {
    const widget = renderWidget({ focusDuration: 25, shortBreakDuration: 5 }, { mode: 'focus', timeLeft: 1495 });
    expect(`${overlay().style.width} ${overlay().style.transition}`).toBe('1px none');
    steps.forEach((step, i) => {
      widget.setState(step);
      expect(`${overlay().style.width} ${overlay().style.transition}`).toBe(looks[i]);
    });
  });
});

describe('progress overlay in a one-minute phase', () => {
  // Every second moves the bar 5 px: it glides there in a step per pixel of the screen.
  it.each([
    [1, '5px width 1s steps(5, jump-start)'],
    [2, '5px width 1s steps(10, jump-start)'],
    [1.5, '5px width 1s steps(8, jump-start)'],
  ])('at widget scale %s: %s', (widgetScale, look) => {
    const widget = renderWidget({ focusDuration: 1, widgetScale }, { mode: 'focus', timeLeft: 60 });
    widget.setState({ timeLeft: 59 });
    const overlay = card().querySelector<HTMLElement>('.mix-blend-hard-light')!;
    expect(`${overlay.style.width} ${overlay.style.transition}`).toBe(look);
  });
});

describe('reports to the shell', () => {
  it.each<[string, Partial<PomodoroSettings>, number, boolean, boolean]>([
    ['no pet', { petType: 'none', widgetScale: 0.8 }, 0.8, false, false],
    ['custom pet without an image', { petType: 'custom', customPetUrl: '' }, 1, true, true],
    ['missing pet type and scale', { petType: undefined, widgetScale: undefined }, 1, true, false],
  ])('on start: %s', async (_, settings, scale, hasPet, drawn) => {
    renderWidget(settings);
    await waitFor(() => expect(reports()).toHaveLength(2));
    expect(reports()).toEqual([
      ['set_widget_scale', { scale }],
      ['set_widget_has_pet', { hasPet }],
    ]);
    expect(!!screen.queryByRole('img', { name: 'Study Pet' })).toBe(drawn);
  });

  it('re-sends only what changed, and a failing shell changes nothing', async () => {
    shell.commandsFail = true;
    renderWidget({ petType: 'none' });
    const handle = screen.getByTitle('Drag corner to scale widget size');
    fireEvent.mouseDown(handle, { clientX: 100, clientY: 100 });
    fireEvent.mouseMove(window, { clientX: 111, clientY: 100 });
    fireEvent.mouseMove(window, { clientX: 111, clientY: 100 });
    fireEvent.mouseUp(window);
    await waitFor(() => expect(reports()).toHaveLength(3));
    expect(reports()[2]).toEqual(['set_widget_scale', { scale: 1.05 }]);
  });
});

describe('corner scaling', () => {
  it.each([
    ['33 px right', 33, 0, 1.15],
    ['66 px right (limited)', 66, 0, 1.15],
    ['44 px left', -44, 0, 0.8],
    ['100 px up and 100 px left', -100, -100, 0.65],
  ])('from 1.0, %s → %d', (_, dx, dy, scale) => {
    const widget = renderWidget({ widgetScale: 1 });
    fireEvent.mouseDown(screen.getByTitle('Drag corner to scale widget size'), { clientX: 200, clientY: 300 });
    fireEvent.mouseMove(window, { clientX: 200 + dx, clientY: 300 + dy });
    expect(widget.updates).toEqual([{ widgetScale: scale }]);
    expect(card().parentElement!.style.transform).toBe(`scale(${scale})`);
    expect(card().parentElement!.style.transition).toBe('none');
    fireEvent.mouseUp(window);
    fireEvent.mouseMove(window, { clientX: 0, clientY: 0 });
    expect(widget.updates).toHaveLength(1);
    expect(card().parentElement!.style.transition).toBe('transform 0.15s ease-out');
  });

  it('never starts a window drag', async () => {
    shell.window = { startDragging: vi.fn(async () => {}) };
    renderWidget();
    fireEvent.mouseDown(screen.getByTitle('Drag corner to scale widget size'), { button: 0 });
    await Promise.resolve();
    expect(shell.window.startDragging).not.toHaveBeenCalled();
  });
});

describe('window drag', () => {
  it.each<[string, () => Element, number, boolean]>([
    ['the card, left button', card, 0, true],
    ['the pet, left button', () => screen.getByRole('img', { name: 'Study Pet' }), 0, true],
    ['the card, right button', card, 2, false],
    ['the card, middle button', card, 1, false],
    ['a control button', () => screen.getByRole('button', { name: 'Skip Session' }), 0, false],
    ['the icon inside a button', () => screen.getByRole('button', { name: 'Skip Session' }).firstElementChild!, 0, false],
    ['the time', () => screen.getByText('25:00'), 0, false],
  ])('a press on %s', async (_, target, button, drags) => {
    const startDragging = vi.fn(async () => {});
    shell.window = { startDragging };
    renderWidget({ petType: 'cat-idle' });
    fireEvent.mouseDown(target(), { button });
    await act(async () => {});
    expect(startDragging).toHaveBeenCalledTimes(drags ? 1 : 0);
    expect(shell.calls.map(([c]) => c)).not.toContain('drag_window');
  });

  it('never from the volume pill or an input', async () => {
    const startDragging = vi.fn(async () => {});
    shell.window = { startDragging };
    renderWidget();
    fireEvent.mouseEnter(screen.getByRole('button', { name: 'Unmute livestream music' }));
    fireEvent.mouseDown(screen.getByText('0'), { button: 0 });
    const input = card().appendChild(document.createElement('input'));
    fireEvent.mouseDown(input, { button: 0 });
    await act(async () => {});
    expect(startDragging).not.toHaveBeenCalled();
  });

  it.each([
    ['no framework window', null],
    ['start-dragging refused', { startDragging: () => Promise.reject(new Error('no button down')) }],
  ])('falls back to drag_window with %s', async (_, win) => {
    shell.window = win;
    shell.commandsFail = true;
    renderWidget();
    fireEvent.mouseDown(card(), { button: 0 });
    await waitFor(() => expect(shell.calls.map(([c]) => c)).toContain('drag_window'));
  });
});

describe('controls', () => {
  it('the time toggles the timer and Play/Pause names the state', () => {
    const widget = renderWidget();
    fireEvent.click(screen.getByTitle('Click to Play (Ctrl+Space)'));
    fireEvent.click(screen.getByRole('button', { name: 'Start (Ctrl+Space)' }));
    expect(widget.state().toggleTimer).toHaveBeenCalledTimes(2);
    widget.setState({ isRunning: true });
    expect(screen.getByTitle('Click to Pause (Ctrl+Space)')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Pause (Ctrl+Space)' })).toBeInTheDocument();
  });

  it.each<[string, Partial<PomodoroSettings>, string, number]>([
    ['music', { audioSource: 'music', musicMuted: false, musicVolume: 30 }, 'Mute livestream music', 30],
    ['music, muted', { audioSource: 'music', musicMuted: true }, 'Unmute livestream music', 0],
    ['video', { audioSource: 'video', videoMuted: false, videoVolume: 45 }, 'Mute video audio', 45],
    ['video, muted', { audioSource: 'video', videoMuted: true }, 'Unmute video audio', 0],
    ['both, only the video muted', { audioSource: 'both', videoMuted: true, musicMuted: false, musicVolume: 70 }, 'Mute / Unmute all audio', 70],
  ])('volume button and pop-up, %s', (_, settings, title, shown) => {
    renderWidget(settings);
    fireEvent.mouseEnter(screen.getByRole('button', { name: title }));
    const slider = screen.getByRole('slider', { name: 'Volume' });
    expect(slider).toHaveAttribute('aria-valuenow', String(shown));
    expect(slider).toHaveAttribute('title', `Volume: ${shown}%`);
    expect(screen.getByRole('button', { name: shown === 0 ? 'Unmute' : 'Mute' })).toBeInTheDocument();
  });

  it('Hide asks the shell and ignores a failure', async () => {
    shell.commandsFail = true;
    renderWidget();
    fireEvent.click(screen.getByRole('button', { name: 'Hide to background (Press Ctrl+Space to restore)' }));
    await waitFor(() => expect(shell.calls.map(([c]) => c)).toContain('hide_widget'));
  });
});

describe('volume pop-up', () => {
  const openPopup = (settings: Partial<PomodoroSettings> = {}) => {
    const widget = renderWidget({ audioSource: 'music', musicMuted: false, musicVolume: 50, ...settings });
    const button = screen.getByRole('button', { name: /livestream music/ });
    fireEvent.mouseEnter(button);
    return { widget, button, pill: () => screen.queryByRole('slider')?.parentElement ?? null };
  };

  it.each<[string, number, Partial<PomodoroSettings>, Partial<PomodoroSettings>]>([
    ['up', -1, {}, { musicVolume: 55, musicMuted: false }],
    ['down', 120, {}, { musicVolume: 45, musicMuted: false }],
    ['with no vertical movement (down)', 0, {}, { musicVolume: 45, musicMuted: false }],
    ['up from muted', -400, { musicMuted: true }, { musicVolume: 5, musicMuted: false }],
    ['down at 0', 1, { musicVolume: 0 }, { musicVolume: 0, musicMuted: true }],
    ['up at 100', -1, { musicVolume: 100 }, { musicVolume: 100, musicMuted: false }],
  ])('wheel %s', (_, deltaY, settings, stored) => {
    const { widget, pill } = openPopup(settings);
    fireEvent.wheel(pill()!, { deltaY });
    expect(widget.updates).toEqual([stored]);
  });

  it.each([
    ['ArrowUp', 55],
    ['ArrowRight', 55],
    ['ArrowDown', 45],
    ['ArrowLeft', 45],
    ['Enter', null],
    ['a', null],
  ])('key %s', (key, volume) => {
    const { widget } = openPopup();
    const handled = fireEvent.keyDown(screen.getByRole('slider'), { key });
    expect(widget.updates).toEqual(volume === null ? [] : [{ musicVolume: volume, musicMuted: false }]);
    expect(handled).toBe(volume === null);
  });

  it('the track maps the pointer to a volume and follows it until release', () => {
    const { widget } = openPopup();
    const track = screen.getByRole('slider');
    // 60 px tall at 1.15 scale: 69 px on screen.
    track.getBoundingClientRect = () => ({ top: 100, bottom: 169, height: 69, left: 0, right: 9, width: 9 }) as DOMRect;
    fireEvent.pointerDown(track, { clientY: 134.5, pointerId: 1 });
    fireEvent.pointerMove(window, { clientY: 90 });
    fireEvent.pointerMove(window, { clientY: 200 });
    fireEvent.pointerUp(window);
    fireEvent.pointerMove(window, { clientY: 150 });
    expect(widget.updates.map((u) => u.musicVolume)).toEqual([50, 100, 0]);
  });

  it('stays open while the pointer crosses to the pill within 250 ms, closes 250 ms after leaving', () => {
    vi.useFakeTimers();
    const { button, pill } = openPopup();
    fireEvent.mouseLeave(button);
    act(() => vi.advanceTimersByTime(200));
    fireEvent.mouseEnter(pill()!);
    act(() => vi.advanceTimersByTime(1000));
    expect(pill()).not.toBeNull();
    fireEvent.mouseLeave(pill()!);
    act(() => vi.advanceTimersByTime(249));
    expect(pill()).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(pill()).toBeNull();
  });
});

describe('look', () => {
  it.each<[Partial<PomodoroSettings>, string, string]>([
    [{ fontFamily: 'Press Start 2P', timerFontSize: 40 }, '"Press Start 2P", sans-serif', '40px'],
    [{ fontFamily: '', timerFontSize: 0 }, '"Inter", sans-serif', '60px'],
  ])('time text typeface %o', (settings, family, size) => {
    renderWidget(settings);
    const time = screen.getByText('25:00');
    expect(time.style.fontFamily).toBe(family);
    expect(time.style.fontSize).toBe(size);
  });

  it.each([
    ['focus', 2, 'Focus (2/4)'],
    ['shortBreak', 2, 'Short Break (2/4)'],
    ['longBreak', 4, 'Long Break'],
  ] as const)('subtitle in %s', (mode, currentRound, text) => {
    renderWidget({ roundsBeforeLongBreak: 4 }, { mode, currentRound });
    expect(screen.getByText(text)).toBeInTheDocument();
  });
});
