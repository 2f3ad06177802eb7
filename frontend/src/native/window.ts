import { invoke, NOT_IN_SHELL, shellGlobals } from './core';

/** The framework's handle of the page's own window. */
export interface OwnWindow {
  label: string;
  startDragging(): Promise<void>;
  minimize(): Promise<void>;
  toggleMaximize(): Promise<void>;
  hide(): Promise<void>;
  center(): Promise<void>;
}

export function getCurrentWindow(): OwnWindow {
  const globals = shellGlobals();
  if (!globals) throw new Error(NOT_IN_SHELL);
  return {
    label: globals.label,
    startDragging: () => invoke('window:start_dragging'),
    minimize: () => invoke('window:minimize'),
    toggleMaximize: () => invoke('window:toggle_maximize'),
    hide: () => invoke('window:hide'),
    center: () => invoke('window:center'),
  };
}
