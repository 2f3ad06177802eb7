import type { PomodoroSettings, TimerMode } from '../engine/types';

const pad = (n: number) => String(n).padStart(2, '0');

/** H:MM:SS from an hour up, else MM:SS. */
export function formatTimeLeft(seconds: number): string {
  const hours = Math.floor(seconds / 3600);
  const minutes = Math.floor((seconds % 3600) / 60);
  const secs = seconds % 60;
  return hours > 0 ? `${hours}:${pad(minutes)}:${pad(secs)}` : `${pad(minutes)}:${pad(secs)}`;
}

type Durations = Pick<PomodoroSettings, 'focusDuration' | 'shortBreakDuration' | 'longBreakDuration'>;

/** How much of the current phase has passed, 0..100; a phase shortened below `timeLeft` shows 0. */
export function progressPercent(mode: TimerMode, timeLeft: number, durations: Durations): number {
  const minutes =
    mode === 'focus'
      ? durations.focusDuration
      : mode === 'shortBreak'
        ? durations.shortBreakDuration
        : durations.longBreakDuration;
  const length = minutes * 60;
  return Math.min(100, Math.max(0, (Math.max(0, length - timeLeft) / length) * 100));
}

export function phaseSubtitle(mode: TimerMode, round: number, rounds: number): string {
  if (mode === 'focus') return `Focus (${round}/${rounds})`;
  if (mode === 'shortBreak') return `Short Break (${round}/${rounds})`;
  return 'Long Break';
}

export const MIN_WIDGET_SCALE = 0.65;
export const MAX_WIDGET_SCALE = 1.15;
/** Pixels of combined right/down pointer travel that change the widget scale by 1. */
const PIXELS_PER_UNIT = 220;

/** The widget scale a corner drag gives: two decimals, kept within 0.65..1.15. */
export function cornerScaleFactor(start: number, dx: number, dy: number): number {
  const f = Math.round((start + (dx + dy) / PIXELS_PER_UNIT) * 100) / 100;
  return Math.min(MAX_WIDGET_SCALE, Math.max(MIN_WIDGET_SCALE, f));
}
