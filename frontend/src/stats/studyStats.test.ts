import { afterEach, describe, expect, it, vi } from 'vitest';
import { toDateKey } from '../engine/storage';
import { addDays } from './calendar';
import { buildHeatmapDays, buildWeekBreakdown, computeStreak, focusFigures, heatmapLevel } from './studyStats';
import { focusRecord, setNow } from './testClock';
import { formatHeatmapDuration, formatHoursMinutes, formatWeeklyDuration } from './durations';

// These run under two zones (New York and Auckland); every "now" below is a local time, and the
// daylight-saving days of both zones are among them.
afterEach(() => {
  vi.useRealTimers();
});

const rec = focusRecord;

/** Date keys `n` days from today, computed independently of local clock changes. */
function keyFromToday(n: number): string {
  const now = new Date();
  return new Date(Date.UTC(now.getFullYear(), now.getMonth(), now.getDate() + n)).toISOString().slice(0, 10);
}

// Times next to a clock change in one of the two zones: 00:30 the day after a 23-hour day and
// 23:30 on a 25-hour day are where stepping by 24 hours skips or repeats a date.
const CLOCK_CHANGES: [string, number, number, number, number, number][] = [
  ['New York spring forward', 2026, 3, 9, 0, 30],
  ['New York fall back', 2026, 11, 1, 23, 30],
  ['Auckland spring forward', 2026, 9, 28, 0, 30],
  ['Auckland fall back', 2026, 4, 5, 23, 30],
  ['year end', 2027, 1, 1, 0, 30],
  ['leap day', 2028, 3, 1, 23, 30],
];

describe('computeStreak', () => {
  it.each([
    ['no records', [], 0],
    ['today and the two days before', [0, -1, -2], 3],
    ['yesterday and the day before, none yet today', [-1, -2], 2],
    ['only two days ago', [-2], 0],
    ['a gap breaks the run', [0, -1, -3, -4], 2],
    ['a day counts once', [0, 0, 0, -1], 2],
    ['tomorrow does not extend it', [1, 0], 1],
    ['tomorrow alone', [1], 0],
  ])('%s', (_name, offsets, streak) => {
    setNow(2026, 6, 10);
    expect(computeStreak(offsets.map((n) => rec(keyFromToday(n))))).toBe(streak);
  });

  it('ignores records of 0 minutes', () => {
    setNow(2026, 6, 10);
    expect(computeStreak([rec(keyFromToday(0), 0), rec(keyFromToday(-1))])).toBe(1);
    expect(computeStreak([rec(keyFromToday(0), 0)])).toBe(0);
  });

  it.each(CLOCK_CHANGES)('walks across the %s without a gap', (_name, y, m, d, h, min) => {
    setNow(y, m, d, h, min);
    const records = Array.from({ length: 10 }, (_, i) => rec(keyFromToday(-i)));
    expect(computeStreak(records)).toBe(10);
  });
});

describe('buildHeatmapDays', () => {
  it.each(CLOCK_CHANGES)('lists 365 consecutive dates ending today at the %s', (_name, y, m, d, h, min) => {
    setNow(y, m, d, h, min);
    const days = buildHeatmapDays([]);
    expect(days.map((day) => day.date)).toEqual(Array.from({ length: 365 }, (_, i) => keyFromToday(i - 364)));
    expect(days.every((day) => day.minutes === 0 && day.sessions === 0 && day.level === 0)).toBe(true);
  });

  it('sums each date, keeps 0-minute records in the count and leaves tomorrow out', () => {
    setNow(2026, 12, 31, 23, 30);
    const days = buildHeatmapDays([
      rec(keyFromToday(0), 20),
      rec(keyFromToday(0), 30),
      rec(keyFromToday(-364), 0),
      rec(keyFromToday(-365), 90),
      rec(keyFromToday(1), 200),
      rec('not a key', 40),
    ]);
    expect(days[364]).toEqual({ date: '2026-12-31', minutes: 50, sessions: 2, level: 2 });
    expect(days[0]).toEqual({ date: '2026-01-01', minutes: 0, sessions: 1, level: 0 });
    expect(days.reduce((sum, day) => sum + day.minutes, 0)).toBe(50);
  });

  it.each([
    [0, 0],
    [-5, 0],
    [1, 1],
    [25, 1],
    [26, 2],
    [60, 2],
    [61, 3],
    [120, 3],
    [121, 4],
  ])('%i minutes give level %i', (minutes, level) => {
    expect(heatmapLevel(minutes)).toBe(level);
  });
});

describe('buildWeekBreakdown', () => {
  const keys = (week: { date: string }[]) => week.map((day) => day.date);

  it.each([
    // now, offset, Monday, Sunday
    ['a Sunday (New York spring forward)', [2026, 3, 8, 23, 30], 0, '2026-03-02', '2026-03-08'],
    ['a Sunday (Auckland fall back)', [2026, 4, 5, 23, 30], 0, '2026-03-30', '2026-04-05'],
    ['a Monday', [2026, 12, 14, 0, 30], 0, '2026-12-14', '2026-12-20'],
    ['the year end', [2027, 1, 2, 12, 0], 0, '2026-12-28', '2027-01-03'],
    ['the week before, across a month end', [2026, 10, 7, 12, 0], -1, '2026-09-28', '2026-10-04'],
    ['ten weeks back across two clock changes', [2026, 11, 20, 0, 30], -10, '2026-09-07', '2026-09-13'],
  ])('runs Monday to Sunday on %s', (_name, now, offset, monday, sunday) => {
    const [y, m, d, h, min] = now as number[];
    setNow(y, m, d, h, min);
    const week = buildWeekBreakdown([], offset);
    expect(week.map((day) => day.dayShort)).toEqual(['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun']);
    expect(week[0].date).toBe(monday);
    expect(week[6].date).toBe(sunday);
    const utc = keys(week).map((k) => Date.parse(k));
    expect(utc.slice(1).map((t, i) => t - utc[i])).toEqual(Array(6).fill(86_400_000));
  });

  it('marks only today and counts a record dated tomorrow in its week', () => {
    setNow(2026, 12, 16, 9);
    const week = buildWeekBreakdown([rec('2026-12-17', 30), rec('2026-12-17', 5), rec('2026-12-14', 0)]);
    expect(week.map((day) => [day.dayName, day.minutes, day.isToday])).toEqual([
      ['Monday', 0, false],
      ['Tuesday', 0, false],
      ['Wednesday', 0, true],
      ['Thursday', 35, false],
      ['Friday', 0, false],
      ['Saturday', 0, false],
      ['Sunday', 0, false],
    ]);
    expect(buildWeekBreakdown([], -1).some((day) => day.isToday)).toBe(false);
  });

  it('on a Sunday only the last day is today', () => {
    setNow(2026, 11, 1, 23, 30);
    expect(buildWeekBreakdown([]).map((day) => day.isToday)).toEqual([false, false, false, false, false, false, true]);
  });
});

describe('focusFigures', () => {
  it('totals every record, counts 0-minute ones and picks out today', () => {
    setNow(2026, 12, 15, 0, 30);
    const old = toDateKey(addDays(new Date(), -400));
    expect(focusFigures([rec(old, 100), rec('2026-12-15', 25), rec('2026-12-15', 0), rec('2026-12-14', 5)])).toEqual({
      totalMinutes: 130,
      recordCount: 4,
      todayMinutes: 25,
    });
    expect(focusFigures([])).toEqual({ totalMinutes: 0, recordCount: 0, todayMinutes: 0 });
  });
});

describe('duration formats', () => {
  it.each([
    // minutes, heatmap, weekly, hours and minutes
    [0, '0m', '0m', '0h 0m'],
    [59, '59m', '59m', '0h 59m'],
    [60, '1h 0m', '1h ', '1h 0m'],
    [90, '1h 30m', '1h 30m', '1h 30m'],
    [120, '2h 0m', '2h ', '2h 0m'],
    [125, '2h 5m', '2h 5m', '2h 5m'],
  ])('%i minutes', (minutes, heatmap, weekly, hoursMinutes) => {
    expect(formatHeatmapDuration(minutes)).toBe(heatmap);
    expect(formatWeeklyDuration(minutes)).toBe(weekly);
    expect(formatHoursMinutes(minutes)).toBe(hoursMinutes);
  });
});
