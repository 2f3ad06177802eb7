// The tour's shell calls. None is awaited by its caller and every failure is ignored: outside the
// shell each one fails, and the tour goes on regardless.
import { getOwnWindow, invoke, type AppCommand, type OwnWindow } from '../native';

const ignore = () => {};

export function hideWidget(): void {
  invoke('hide_widget').catch(ignore);
}

export function registerShortcut(oldShortcut: string, newShortcut: string): void {
  invoke('register_custom_shortcut', { oldShortcut, newShortcut }).catch(ignore);
}

export function centerOwnWindow(): void {
  getOwnWindow()
    .then((w) => w.center())
    .catch(ignore);
}

/** The shell's command for the dashboard window, else the framework's own operation on this window. */
function windowAction(command: AppCommand, fallback: (w: OwnWindow) => Promise<void>): () => void {
  return () => {
    invoke(command)
      .catch(() => getOwnWindow().then(fallback))
      .catch(ignore);
  };
}

export const minimizeTourWindow = windowAction('minimize_dashboard', (w) => w.minimize());
export const toggleMaximizeTourWindow = windowAction('toggle_maximize_dashboard', (w) => w.toggleMaximize());
export const closeTourWindow = windowAction('close_dashboard', (w) => w.hide());

/** Opens a cited study in the system browser, else in a new browsing context of the page. */
export function openCitation(url: string): void {
  invoke('open_browser', { url }).catch(() => {
    try {
      window.open(url, '_blank', 'noopener,noreferrer');
    } catch {
      // Nowhere left to open it.
    }
  });
}
