import { getOwnWindow, invoke } from '../native';

export type ViewName = 'widget' | 'main' | 'onboarding';

const COMPLETED_KEY = 'mirthlen_onboarding_completed';
const STEP_KEY = 'mirthlen_onboarding_step';
const SETTINGS_KEY = 'vellisk_settings_v1';
const DEFAULT_SHORTCUT = 'Ctrl+Space';

export function clearTourProgress(): void {
  try {
    localStorage.removeItem(COMPLETED_KEY);
    localStorage.removeItem(STEP_KEY);
  } catch (e) {
    console.error('Failed to clear onboarding progress:', e);
  }
}

export function markTourCompleted(): void {
  try {
    localStorage.setItem(COMPLETED_KEY, 'true');
  } catch (e) {
    console.error('Failed to store onboarding completion:', e);
  }
}

function tourCompleted(): boolean {
  try {
    return localStorage.getItem(COMPLETED_KEY) === 'true';
  } catch {
    return false;
  }
}

/** What the page's address asks for before the shell has a say. */
export function viewFromQuery(search: string): { view?: ViewName; forceTour: boolean } {
  const query = new URLSearchParams(search);
  const win = query.get('win');
  if (win === 'main') return { view: 'main', forceTour: false };
  if (win === 'widget') return { view: 'widget', forceTour: false };
  if (win === 'onboard' || query.has('onboard')) return { view: 'onboarding', forceTour: true };
  return { forceTour: false };
}

export interface StartupHooks {
  setView(view: ViewName): void;
  setForceStart(force: boolean): void;
  setInsideShell(): void;
}

const ignore = () => {};

/** The calls every load makes once the page knows it runs in the shell (steps 2-5). */
export async function runShellStartup(hooks: StartupHooks): Promise<void> {
  let label: string;
  try {
    label = (await getOwnWindow()).label;
  } catch {
    return;
  }
  hooks.setInsideShell();
  if (label === 'main') hooks.setView('main');
  else if (label === 'widget') hooks.setView('widget');

  await arrangeForTour(label, hooks);
  await reapplyStoredChoices();
}

async function arrangeForTour(label: string, hooks: StartupHooks): Promise<void> {
  let requested: unknown;
  try {
    requested = await invoke<boolean>('is_onboard_flag');
  } catch (e) {
    console.warn('Could not auto-open dashboard on launch:', e);
    return;
  }
  if (requested === true) {
    clearTourProgress();
    hooks.setForceStart(true);
    if (label === 'widget') {
      hooks.setView('widget');
      await invoke('hide_widget').catch(ignore);
    } else {
      hooks.setView('onboarding');
      await invoke('open_dashboard').catch(ignore);
    }
  } else if (!tourCompleted()) {
    hooks.setForceStart(false);
    if (label === 'main') hooks.setView('onboarding');
    await invoke('open_dashboard').catch(ignore);
    await invoke('hide_widget').catch(ignore);
  }
}

async function reapplyStoredChoices(): Promise<void> {
  let enabled = true;
  try {
    const stored = readStoredSettings();
    if (stored !== null) {
      const parsed = JSON.parse(stored) as { globalShortcut?: unknown; launchOnStartup?: unknown } | null;
      const shortcut = parsed?.globalShortcut;
      if (shortcut && shortcut !== DEFAULT_SHORTCUT) {
        await invoke('register_custom_shortcut', {
          oldShortcut: DEFAULT_SHORTCUT,
          newShortcut: shortcut,
        });
      }
      enabled = parsed?.launchOnStartup !== false;
    }
  } catch (e) {
    console.warn('Startup shortcut register error:', e);
    return;
  }
  await invoke('set_launch_on_startup', { enabled }).catch(ignore);
}

function readStoredSettings(): string | null {
  return localStorage.getItem(SETTINGS_KEY);
}
