// The two ways the analytics cards write a number of minutes.

/** "2h 0m", "1h 30m", "45m". */
export function formatHeatmapDuration(minutes: number): string {
  const h = Math.floor(minutes / 60);
  const m = minutes % 60;
  return h > 0 ? `${h}h ${m}m` : `${m}m`;
}

/** "2h " (whole hours keep their trailing blank), "1h 30m", "45m". */
export function formatWeeklyDuration(minutes: number): string {
  const h = Math.floor(minutes / 60);
  const m = minutes % 60;
  if (h === 0) return `${m}m`;
  return m > 0 ? `${h}h ${m}m` : `${h}h `;
}

/** Hours shown even when there are none: "0h 59m". */
export function formatHoursMinutes(minutes: number): string {
  return `${Math.floor(minutes / 60)}h ${minutes % 60}m`;
}
