import { DEFAULT_SETTINGS } from '../../engine/storage';
import type { PomodoroSettings } from '../../engine/types';

/** Settings as a fresh install holds them, with any field overridden. */
export function fakeSettings(overrides: Partial<PomodoroSettings> = {}): PomodoroSettings {
  return { ...DEFAULT_SETTINGS, customVideos: [], customMusic: [], ...overrides };
}
