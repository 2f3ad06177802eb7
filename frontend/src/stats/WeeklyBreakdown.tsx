import { useMemo, useState } from 'react';
import { ChevronLeft, ChevronRight, Clock, Flame, RotateCcw, TrendingUp } from 'lucide-react';
import type { SessionRecord } from '../engine/types';
import { dateFromKey } from './calendar';
import { formatWeeklyDuration } from './durations';
import { buildWeekBreakdown, type WeekDay } from './studyStats';

const GOAL_MINUTES = 100;

export interface WeekSummary {
  week: WeekDay[];
  scale: number;
  total: number;
  average: number;
  best: WeekDay;
  range: string;
}

const shortMonth = (d: Date) => d.toLocaleDateString(undefined, { month: 'short' });

/** "Dec 8 – 14" within one month, "Dec 29 – Jan 4" across two. */
export function weekRangeTitle(firstKey: string, lastKey: string): string {
  const first = dateFromKey(firstKey);
  const last = dateFromKey(lastKey);
  const sameMonth = first.getMonth() === last.getMonth() && first.getFullYear() === last.getFullYear();
  return sameMonth
    ? `${shortMonth(first)} ${first.getDate()} – ${last.getDate()}`
    : `${shortMonth(first)} ${first.getDate()} – ${shortMonth(last)} ${last.getDate()}`;
}

export function summarizeWeek(sessions: readonly SessionRecord[], weekOffset: number): WeekSummary {
  const week = buildWeekBreakdown(sessions, weekOffset);
  const largest = Math.max(...week.map((day) => day.minutes));
  const total = week.reduce((sum, day) => sum + day.minutes, 0);
  return {
    week,
    scale: Math.max(120, largest),
    total,
    average: Math.round(total / 7),
    best: week.find((day) => day.minutes === largest)!,
    range: weekRangeTitle(week[0].date, week[6].date),
  };
}

export function periodWord(weekOffset: number): string {
  if (weekOffset === 0) return 'This week';
  if (weekOffset === -1) return 'Last week';
  return `${-weekOffset} weeks ago`;
}

export function periodLabel(weekOffset: number): string {
  if (weekOffset === 0) return 'This Week';
  if (weekOffset === -1) return 'Last Week';
  return `${-weekOffset}w Ago`;
}

function barBackground(day: WeekDay): string {
  if (day.isToday) return '#ffffff';
  return day.minutes > 0 ? 'linear-gradient(180deg, #d4d4d8 0%, #71717a 100%)' : 'rgba(255, 255, 255, 0.06)';
}

const chip = 'flex items-center gap-1.5 rounded-xl border border-[#3f3f46]/60 bg-[#27272a]/80 px-2.5 py-1.5 text-xs';
const arrow =
  'flex h-7 w-7 items-center justify-center rounded-lg text-[#a1a1aa] hover:bg-[#27272a] hover:text-white disabled:cursor-not-allowed disabled:text-[#3f3f46] disabled:opacity-40 disabled:hover:bg-transparent';

export function WeeklyBreakdown({ sessions }: { sessions: SessionRecord[] }) {
  const [hovered, setHovered] = useState<WeekDay | null>(null);
  const [weekOffset, setWeekOffset] = useState(0);
  const { week, scale, total, average, best, range } = useMemo(
    () => summarizeWeek(sessions, weekOffset),
    [sessions, weekOffset],
  );

  return (
    <section className="flex w-full flex-col justify-between rounded-2xl border border-[#27272a] bg-[#18181b]/60 p-5 shadow-xl backdrop-blur-xl">
      <div className="mb-6 flex flex-wrap items-center justify-between gap-3">
        <div>
          <div className="flex items-center gap-2">
            <TrendingUp size={16} className="text-[#a1a1aa]" />
            <h3 className="text-sm font-semibold text-white">Weekly Focus Breakdown</h3>
            {weekOffset < 0 && (
              <button
                type="button"
                title="Return to current week"
                onClick={() => setWeekOffset(0)}
                className="flex items-center gap-1 rounded-full bg-[#27272a] px-2 py-0.5 text-[10px] text-[#d4d4d8] hover:bg-[#3f3f46] hover:text-white"
              >
                <RotateCcw size={10} /> Current Week
              </button>
            )}
          </div>
          <p className="mt-0.5 text-xs text-[#a1a1aa]" data-testid="weekly-subtitle">
            {periodWord(weekOffset)} <span className="text-[#71717a]">({range})</span>:{' '}
            <span className="font-medium text-white">{formatWeeklyDuration(total)}</span> studied
          </p>
        </div>
        <div className="flex items-center gap-3">
          <div className="flex items-center rounded-xl border border-[#27272a] bg-[#09090b] p-1 shadow-inner">
            <button type="button" title="Previous Week" className={arrow} onClick={() => setWeekOffset((o) => o - 1)}>
              <ChevronLeft size={15} />
            </button>
            <span className="min-w-[70px] select-none px-2 text-center text-[11px] font-medium text-[#d4d4d8]">
              {periodLabel(weekOffset)}
            </span>
            <button
              type="button"
              title="Next Week"
              className={arrow}
              disabled={weekOffset >= 0}
              onClick={() => setWeekOffset((o) => Math.min(0, o + 1))}
            >
              <ChevronRight size={15} />
            </button>
          </div>
          <div className={`${chip} text-[#d4d4d8]`}>
            <Clock size={12} className="text-[#a1a1aa]" />
            <span>
              Avg: <b className="font-bold text-white">{formatWeeklyDuration(average)}</b>/day
            </span>
          </div>
          {best.minutes > 0 && (
            <div className={`${chip} text-[#e4e4e7]`}>
              <Flame size={12} className="text-white" />
              <span>
                Best: <b className="font-bold text-white">{best.dayShort}</b>
              </span>
            </div>
          )}
        </div>
      </div>

      <div
        data-testid="weekly-chart"
        className="relative flex h-[176px] items-end gap-3 border-b border-[#27272a] px-3 pb-2 pt-6"
      >
        <div
          data-testid="goal-line"
          className="pointer-events-none absolute inset-x-0 z-0 border-t border-dashed border-[#3f3f46]/60"
          style={{ bottom: `${(GOAL_MINUTES / scale) * 100}%` }}
        >
          <span className="absolute -top-4 right-2 font-mono text-[10px] text-[#71717a]">
            Goal {GOAL_MINUTES}m
          </span>
        </div>
        {week.map((day) => (
          <div
            key={day.date}
            data-testid={`week-day-${day.dayShort}`}
            className="group relative flex h-full flex-1 cursor-pointer flex-col items-center justify-end"
            onMouseEnter={() => setHovered(day)}
            onMouseLeave={() => setHovered(null)}
          >
            {hovered?.date === day.date && (
              <div
                role="tooltip"
                className="absolute -top-10 z-20 whitespace-nowrap rounded-lg border border-[#3f3f46] bg-[#09090b] px-2.5 py-1 text-xs font-semibold text-white shadow-xl"
              >
                {day.dayName}: {formatWeeklyDuration(day.minutes)}
              </div>
            )}
            <div
              data-testid="week-bar"
              className="relative w-full max-w-[36px] overflow-hidden rounded-t-lg transition-all duration-300"
              style={{
                height: `${Math.max((day.minutes / scale) * 100, 6)}%`,
                background: barBackground(day),
                boxShadow: day.isToday && day.minutes > 0 ? '0 0 16px rgba(255, 255, 255, 0.45)' : undefined,
              }}
            >
              <div className="absolute inset-x-0 top-0 h-1 bg-white/40" />
            </div>
            <span
              className={`mt-2 text-xs font-medium ${
                day.isToday ? 'font-bold text-white' : 'text-[#71717a] group-hover:text-[#d4d4d8]'
              }`}
            >
              {day.dayShort}
            </span>
          </div>
        ))}
      </div>
    </section>
  );
}
