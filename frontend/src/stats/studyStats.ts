import type { SessionRecord } from '../engine/types';
import { toDateKey } from '../engine/storage';
import { addDays } from './calendar';

export interface HeatmapDay {
  date: string;
  minutes: number;
  sessions: number;
  level: number;
}

export interface WeekDay {
  dayName: string;
  dayShort: string;
  date: string;
  minutes: number;
  isToday: boolean;
}

const DAY_NAMES = ['Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday', 'Sunday'];
const DAY_SHORT = ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun'];

interface DayGroup {
  minutes: number;
  sessions: number;
}

const focusOnly = (records: readonly SessionRecord[]) => records.filter((r) => r.mode === 'focus');

/** Focus minutes and record count per date key, in one pass over the records. */
function groupByDate(records: readonly SessionRecord[]): Map<string, DayGroup> {
  const groups = new Map<string, DayGroup>();
  for (const r of focusOnly(records)) {
    const g = groups.get(r.date);
    if (g) {
      g.minutes += r.durationMinutes;
      g.sessions += 1;
    } else {
      groups.set(r.date, { minutes: r.durationMinutes, sessions: 1 });
    }
  }
  return groups;
}

/** Consecutive study days ending today, or yesterday while today has none yet. */
export function computeStreak(records: readonly SessionRecord[]): number {
  const studyDays = new Set(focusOnly(records).filter((r) => r.durationMinutes > 0).map((r) => r.date));
  if (studyDays.size === 0) return 0;
  let cursor = new Date();
  if (!studyDays.has(toDateKey(cursor))) cursor = addDays(cursor, -1);
  let streak = 0;
  while (studyDays.has(toDateKey(cursor))) {
    streak += 1;
    cursor = addDays(cursor, -1);
  }
  return streak;
}

export function heatmapLevel(minutes: number): number {
  if (minutes > 120) return 4;
  if (minutes > 60) return 3;
  if (minutes > 25) return 2;
  if (minutes > 0) return 1;
  return 0;
}

/** The 365 days ending today, oldest first. */
export function buildHeatmapDays(records: readonly SessionRecord[]): HeatmapDay[] {
  const groups = groupByDate(records);
  const today = new Date();
  const days: HeatmapDay[] = [];
  for (let n = 364; n >= 0; n--) {
    const date = toDateKey(addDays(today, -n));
    const { minutes, sessions } = groups.get(date) ?? { minutes: 0, sessions: 0 };
    days.push({ date, minutes, sessions, level: heatmapLevel(minutes) });
  }
  return days;
}

/** Monday to Sunday of the week `weekOffset` weeks from the current one. */
export function buildWeekBreakdown(records: readonly SessionRecord[], weekOffset = 0): WeekDay[] {
  const groups = groupByDate(records);
  const now = new Date();
  const todayKey = toDateKey(now);
  const reference = addDays(now, 7 * weekOffset);
  const weekday = reference.getDay();
  const monday = addDays(reference, weekday === 0 ? -6 : 1 - weekday);
  return DAY_NAMES.map((dayName, i) => {
    const date = toDateKey(addDays(monday, i));
    return { dayName, dayShort: DAY_SHORT[i], date, minutes: groups.get(date)?.minutes ?? 0, isToday: date === todayKey };
  });
}

export interface FocusFigures {
  /** Lifetime focus minutes, every record included. */
  totalMinutes: number;
  /** Focus records, those of 0 minutes included. */
  recordCount: number;
  todayMinutes: number;
}

export function focusFigures(records: readonly SessionRecord[]): FocusFigures {
  const todayKey = toDateKey();
  const figures: FocusFigures = { totalMinutes: 0, recordCount: 0, todayMinutes: 0 };
  for (const r of focusOnly(records)) {
    figures.totalMinutes += r.durationMinutes;
    figures.recordCount += 1;
    if (r.date === todayKey) figures.todayMinutes += r.durationMinutes;
  }
  return figures;
}
