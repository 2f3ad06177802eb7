import type { TabProps } from './tabProps';

// Placeholder until the appearance tab lands. The frame calls the hook once and keeps its state
// for as long as the dashboard lives, so half-typed inputs survive a switch of tabs.
export type AppearanceTabState = Record<string, never>;

export function useAppearanceTabState(_props: TabProps): AppearanceTabState {
  return {};
}

export function AppearanceTab(_props: TabProps & { state: AppearanceTabState }) {
  return <div data-testid="appearance-tab-placeholder">Pets & Appearance</div>;
}
