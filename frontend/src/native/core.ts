import type { AppCommand, CommandArgs, FrameworkOperation } from './commands';
import { NOT_IN_SHELL } from './errors';

/**
 * What the shell injects into the top frame of its own pages before any script runs.
 * `key` is the per-run secret every call must carry; `label` is the window's label.
 */
export interface ShellGlobals {
  key: string;
  label: string;
}

interface MessageHandler {
  postMessage(message: unknown): Promise<unknown>;
}

declare global {
  interface Window {
    __BRINDLET_IPC__?: ShellGlobals;
    webkit?: { messageHandlers?: Record<string, MessageHandler | undefined> };
  }
}

export { NOT_IN_SHELL };

export function shellGlobals(): ShellGlobals | null {
  const g = window.__BRINDLET_IPC__;
  return g && typeof g.key === 'string' && typeof g.label === 'string' ? g : null;
}

/**
 * Sends one command to the shell and resolves with its reply. Rejects with an Error whose
 * message is the shell's error text, or at once when the page is not inside the shell.
 */
export async function invoke<T = unknown>(
  command: AppCommand | FrameworkOperation,
  args: CommandArgs = {},
): Promise<T> {
  const globals = shellGlobals();
  const handler = window.webkit?.messageHandlers?.brindlet;
  if (!globals || !handler) throw new Error(NOT_IN_SHELL);
  try {
    return (await handler.postMessage({ key: globals.key, cmd: command, args })) as T;
  } catch (e) {
    throw e instanceof Error ? e : new Error(String(e));
  }
}
