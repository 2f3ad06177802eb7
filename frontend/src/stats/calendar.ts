// Calendar stepping by local day of the month: adding a fixed number of milliseconds would skip or
// repeat a date on the days that daylight-saving time begins or ends.

/** The same local time of day, `days` calendar days later (earlier when negative). */
export function addDays(at: Date, days: number): Date {
  return new Date(
    at.getFullYear(),
    at.getMonth(),
    at.getDate() + days,
    at.getHours(),
    at.getMinutes(),
    at.getSeconds(),
    at.getMilliseconds(),
  );
}

/** A date key read back as that local calendar date (midnight). */
export function dateFromKey(key: string): Date {
  const [y, m, d] = key.split('-').map(Number);
  return new Date(y, m - 1, d);
}
