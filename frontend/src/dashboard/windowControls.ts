import { getOwnWindow, invoke, type AppCommand, type OwnWindow } from '../native';

// Each title-bar button asks the shell first; when that fails (an older shell, or a plain
// browser) it falls back to the framework's own operation on this window.
async function withFallback(command: AppCommand, fallback: (w: OwnWindow) => Promise<void>, warning: string) {
  try {
    await invoke(command);
  } catch {
    try {
      await fallback(await getOwnWindow());
    } catch (e) {
      console.warn(warning, e);
    }
  }
}

export const handleMinimize = () => withFallback('minimize_dashboard', (w) => w.minimize(), 'Minimize error:');

export const handleToggleMaximize = () =>
  withFallback('toggle_maximize_dashboard', (w) => w.toggleMaximize(), 'Maximize error:');

// Hiding, not closing: the dashboard window is reused by the tray.
export const handleClose = () => withFallback('close_dashboard', (w) => w.hide(), 'Close dashboard error:');

export async function handleShowWidget(): Promise<void> {
  try {
    await invoke('show_widget');
  } catch {
    // Outside the shell this window becomes the widget instead.
    window.location.search = '?win=widget';
  }
}
