// The one place the page reaches the shell. Each module loads on demand, so it is its own
// chunk and costs nothing until a view calls it; outside the shell every call rejects.
import type { AppCommand, CommandArgs } from './commands';
import type { OwnWindow } from './window';

export type { AppCommand, CommandArgs } from './commands';
export type { OwnWindow } from './window';
export { shellRefusal } from './errors';

export async function invoke<T = unknown>(command: AppCommand, args: CommandArgs = {}): Promise<T> {
  const core = await import('./core');
  return core.invoke<T>(command, args);
}

export async function listen(
  event: string,
  handler: (event: { event: string; payload: unknown }) => void,
): Promise<() => void> {
  const events = await import('./event');
  return events.listen(event, handler);
}

/** Resolves with the page's own window, or rejects outside the shell. */
export async function getOwnWindow(): Promise<OwnWindow> {
  const win = await import('./window');
  return win.getCurrentWindow();
}

export const launchAtLogin = {
  enable: async (): Promise<void> => (await import('./autostart')).enable(),
  disable: async (): Promise<void> => (await import('./autostart')).disable(),
  isEnabled: async (): Promise<boolean> => (await import('./autostart')).isEnabled(),
};
