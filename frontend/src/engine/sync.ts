import { DEFAULT_SETTINGS } from './storage';
import type { PomodoroSettings, TimerMode } from './types';

export const SYNC_CHANNEL = 'vellisk_sync_bus';

/** The fields a window tells the others about; every one is optional. */
export interface SyncPayload {
  settings?: PomodoroSettings;
  mode?: TimerMode;
  timeLeft?: number;
  isRunning?: boolean;
  currentRound?: number;
  refreshSessions?: true;
}

export type SyncMessage = { type: 'REQUEST_SYNC' } | { type: 'STATE_UPDATE'; payload: SyncPayload };

const MODES: readonly unknown[] = ['focus', 'shortBreak', 'longBreak'];

const wholeAtLeast = (v: unknown, min: number): v is number => Number.isInteger(v) && (v as number) >= min;
const isObject = (v: unknown): v is Record<string, unknown> =>
  typeof v === 'object' && v !== null && !Array.isArray(v);

/**
 * The usable fields of a received state update. Another window (or anything else on the origin)
 * may send any shape; a field of the wrong type is left out rather than applied.
 */
export function readPayload(payload: unknown): SyncPayload {
  if (!isObject(payload)) return {};
  const out: SyncPayload = {};
  if (isObject(payload.settings)) out.settings = { ...DEFAULT_SETTINGS, ...payload.settings } as PomodoroSettings;
  if (MODES.includes(payload.mode)) out.mode = payload.mode as TimerMode;
  if (wholeAtLeast(payload.timeLeft, 0)) out.timeLeft = payload.timeLeft;
  if (typeof payload.isRunning === 'boolean') out.isRunning = payload.isRunning;
  if (wholeAtLeast(payload.currentRound, 1)) out.currentRound = payload.currentRound;
  if (payload.refreshSessions === true) out.refreshSessions = true;
  return out;
}

/** A received message in a form the engine can act on, or null when it is none of ours. */
export function readMessage(data: unknown): SyncMessage | null {
  if (!isObject(data)) return null;
  if (data.type === 'REQUEST_SYNC') return { type: 'REQUEST_SYNC' };
  if (data.type === 'STATE_UPDATE') return { type: 'STATE_UPDATE', payload: readPayload(data.payload) };
  return null;
}

/** Only the page whose address does not name the dashboard counts down. */
export function isTickerWindow(search = window.location.search): boolean {
  return !search.includes('win=main');
}

export function phaseDurationSeconds(mode: TimerMode, settings: PomodoroSettings): number {
  const minutes =
    mode === 'focus'
      ? settings.focusDuration
      : mode === 'shortBreak'
        ? settings.shortBreakDuration
        : settings.longBreakDuration;
  return minutes * 60;
}
