import { invoke } from './core';

type Handler = (event: { event: string; payload: unknown }) => void;

declare global {
  interface Window {
    /** Called by the shell to deliver an event to this page. */
    __brindletEvent?: (event: string, payload: unknown) => void;
  }
}

const handlers = new Map<string, Set<Handler>>();

function dispatch(event: string, payload: unknown): void {
  for (const h of [...(handlers.get(event) ?? [])]) {
    try {
      h({ event, payload });
    } catch (e) {
      console.error(`Event handler for ${event} failed:`, e);
    }
  }
}

/** Listens for a shell event; resolves with the function that stops listening. */
export async function listen(event: string, handler: Handler): Promise<() => void> {
  await invoke('event:listen', { event });
  window.__brindletEvent = dispatch;
  let set = handlers.get(event);
  if (!set) handlers.set(event, (set = new Set()));
  set.add(handler);
  return () => {
    set.delete(handler);
    invoke('event:unlisten', { event }).catch(() => {});
  };
}

export function emit(event: string, payload: unknown = null): Promise<void> {
  return invoke('event:emit', { event, payload });
}
