// Test helpers: a fixed local "now" and focus records on given dates.
import { vi } from 'vitest';
import type { SessionRecord } from '../engine/types';

export function setNow(y: number, m: number, d: number, h = 12, min = 0): void {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(y, m - 1, d, h, min));
}

let nextId = 0;

export function focusRecord(date: string, durationMinutes = 25): SessionRecord {
  return { id: `r${nextId++}`, date, timestamp: 0, mode: 'focus', durationMinutes };
}
