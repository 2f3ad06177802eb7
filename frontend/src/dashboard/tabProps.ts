import type { PomodoroSettings } from '../engine/types';

/** What the dashboard frame hands every settings tab. */
export interface TabProps {
  settings: PomodoroSettings;
  updateSettings: (partial: Partial<PomodoroSettings>) => void;
  flashSaved: () => void;
}
