import { invoke } from './core';

export const enable = (): Promise<void> => invoke('autostart:enable');
export const disable = (): Promise<void> => invoke('autostart:disable');
export const isEnabled = (): Promise<boolean> => invoke<boolean>('autostart:is_enabled');
