import type { TabProps } from './tabProps';

// Placeholder until the shortcuts and startup tab lands. The frame calls the hook once and keeps
// its state (capture, displayed shortcut, error) for as long as the dashboard lives.
export type SystemTabState = Record<string, never>;

export function useSystemTabState(_props: TabProps): SystemTabState {
  return {};
}

export function SystemTab(_props: TabProps & { state: SystemTabState }) {
  return <div data-testid="system-tab-placeholder">Shortcuts & Startup</div>;
}
