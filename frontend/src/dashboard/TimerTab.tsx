import type { TabProps } from './tabProps';

// Placeholder until the timer tab lands.
export function TimerTab(_props: TabProps) {
  return <div data-testid="timer-tab-placeholder">Timer & Sessions</div>;
}
