import { memo, useCallback, useEffect, useMemo, useRef, useState, type MouseEvent } from 'react';
import { createPortal } from 'react-dom';
import type { SessionRecord } from '../engine/types';
import { dateFromKey } from './calendar';
import { formatHeatmapDuration } from './durations';
import { buildHeatmapDays, focusFigures, type HeatmapDay } from './studyStats';

export const PALETTE_KEY = 'vellisk_heatmap_palette';

export interface MonthLabel {
  name: string;
  index: number;
}

/** Seven consecutive days a column, oldest first; the last column holds what is left. */
export function toColumns(days: readonly HeatmapDay[]): HeatmapDay[][] {
  const columns: HeatmapDay[][] = [];
  for (let i = 0; i < days.length; i += 7) columns.push(days.slice(i, i + 7));
  return columns;
}

/** A label only on every fourth column, naming the month of that column's oldest day. */
export function buildMonthLabels(columns: readonly HeatmapDay[][]): MonthLabel[] {
  const labels: MonthLabel[] = [];
  let lastMonth: number | null = null;
  columns.forEach((column, index) => {
    const first = dateFromKey(column[0].date);
    if (first.getMonth() !== lastMonth && index % 4 === 0) {
      labels.push({ name: first.toLocaleDateString(undefined, { month: 'short' }), index });
      lastMonth = first.getMonth();
    }
  });
  return labels;
}

function readPalette(): string {
  try {
    return localStorage.getItem(PALETTE_KEY) || 'green';
  } catch {
    return 'green';
  }
}

// Level 0 and its hover border are the same in both palettes; a ring shows only on hover.
const CELL_GREEN = [
  'bg-[#18181b] border border-[#27272a]/80 hover:border-[#3f3f46]',
  'bg-[#0e4429] border border-[#065f46]/80 hover:ring-1 hover:ring-[#34d399]',
  'bg-[#006d32] border border-[#047857]/80 hover:ring-1 hover:ring-[#6ee7b7]',
  'bg-[#26a641] hover:ring-1 hover:ring-[#bbf7d0]',
  'bg-[#39d353] shadow-[0_0_8px_rgba(57,211,83,0.5)] hover:ring-1 hover:ring-white',
];
const CELL_ZINC = [
  'bg-[#18181b] border border-[#27272a] hover:border-[#3f3f46]',
  'bg-[#3f3f46] hover:ring-1 hover:ring-[#a1a1aa]',
  'bg-[#71717a] hover:ring-1 hover:ring-[#d4d4d8]',
  'bg-[#d4d4d8] hover:ring-1 hover:ring-white',
  'bg-white shadow-[0_0_8px_rgba(255,255,255,0.7)] hover:ring-1 hover:ring-white',
];
const LEGEND_GREEN = ['bg-[#0e4429] border border-[#065f46]/80', 'bg-[#006d32] border border-[#047857]/80', 'bg-[#26a641]', 'bg-[#39d353]'];
const LEGEND_ZINC = ['bg-[#3f3f46]', 'bg-[#71717a]', 'bg-[#d4d4d8]', 'bg-white'];

interface GridProps {
  columns: HeatmapDay[][];
  zinc: boolean;
  onEnter: (day: HeatmapDay, e: MouseEvent<HTMLDivElement>) => void;
  onLeave: () => void;
}

// Hovering redraws the card; the 365 cells stay as they are.
const HeatmapGrid = memo(function HeatmapGrid({ columns, zinc, onEnter, onLeave }: GridProps) {
  const cells = zinc ? CELL_ZINC : CELL_GREEN;
  return (
    <div className="flex gap-1">
      {columns.map((column) => (
        <div key={column[0].date} className="flex flex-col gap-1">
          {column.map((day) => (
            <div
              key={day.date}
              data-testid={`heatmap-cell-${day.date}`}
              data-level={day.level}
              className={`h-[10px] w-[10px] cursor-pointer rounded-[2px] transition-all duration-150 ${cells[day.level]}`}
              onMouseEnter={(e) => onEnter(day, e)}
              onMouseLeave={onLeave}
            />
          ))}
        </div>
      ))}
    </div>
  );
});

export function StudyHeatmap({ sessions }: { sessions: SessionRecord[] }) {
  const [hovered, setHovered] = useState<HeatmapDay | null>(null);
  const [anchor, setAnchor] = useState({ x: 0, y: 0 });
  const [palette, setPalette] = useState(readPalette);
  const scrollRef = useRef<HTMLDivElement>(null);

  const { days, columns, figures, monthLabels } = useMemo(() => {
    const built = buildHeatmapDays(sessions);
    const cols = toColumns(built);
    return { days: built, columns: cols, figures: focusFigures(sessions), monthLabels: buildMonthLabels(cols) };
  }, [sessions]);

  // Today's column is at the right end; the layout may still grow after the first frame.
  useEffect(() => {
    const toEnd = () => {
      const box = scrollRef.current;
      if (box) box.scrollLeft = box.scrollWidth;
    };
    toEnd();
    const frame = requestAnimationFrame(toEnd);
    const timer = setTimeout(toEnd, 100);
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [days]);

  const onEnter = useCallback((day: HeatmapDay, e: MouseEvent<HTMLDivElement>) => {
    const box = e.currentTarget.getBoundingClientRect();
    setAnchor({ x: box.left + box.width / 2, y: box.top - 8 });
    setHovered(day);
  }, []);
  const onLeave = useCallback(() => setHovered(null), []);

  const choosePalette = (next: 'green' | 'zinc') => {
    setPalette(next);
    try {
      localStorage.setItem(PALETTE_KEY, next);
    } catch (e) {
      console.warn('Failed to save palette:', e);
    }
  };

  const zinc = palette === 'zinc';
  const legend = zinc ? LEGEND_ZINC : LEGEND_GREEN;

  return (
    <section className="w-full rounded-2xl border border-[#27272a] bg-[#18181b]/60 p-5 shadow-xl backdrop-blur-xl">
      <div className="mb-4 flex items-center justify-between">
        <div>
          <div className="flex items-center gap-2">
            <span className="h-[10px] w-[10px] rounded-full bg-white shadow-[0_0_8px_rgba(255,255,255,0.7)]" />
            <h3 className="text-sm font-semibold text-white">Study Activity Heatmap</h3>
          </div>
          <p className="mt-0.5 text-xs text-[#a1a1aa]">
            {formatHeatmapDuration(figures.totalMinutes)} focused across {figures.recordCount} recorded sessions
          </p>
        </div>
        <div className="flex items-center gap-4">
          <div className="flex gap-1 rounded-lg border border-[#27272a] bg-[#09090b] p-1 text-[10px]">
            {(['green', 'zinc'] as const).map((option) => {
              const selected = palette === option;
              const selectedText = option === 'green' ? 'text-[#34d399]' : 'text-white';
              return (
                <button
                  key={option}
                  type="button"
                  aria-pressed={selected}
                  onClick={() => choosePalette(option)}
                  className={`rounded px-2 py-0.5 font-medium transition-colors duration-150 ${
                    selected ? `bg-[#27272a] font-bold ${selectedText}` : 'text-[#71717a] hover:text-[#d4d4d8]'
                  }`}
                >
                  {option === 'green' ? 'Green' : 'Zinc'}
                </button>
              );
            })}
          </div>
          <div className="flex items-center gap-2 text-[11px] text-[#a1a1aa]">
            <span>Less</span>
            <div className="flex gap-1">
              <span className="h-[10px] w-[10px] rounded-[2px] border border-[#27272a] bg-[#18181b]" />
              {legend.map((fill) => (
                <span key={fill} className={`h-[10px] w-[10px] rounded-[2px] ${fill}`} />
              ))}
            </div>
            <span>More</span>
          </div>
        </div>
      </div>

      <div ref={scrollRef} data-testid="heatmap-scroll" className="overflow-x-auto pb-1">
        <div className="min-w-[700px]">
          <div className="relative mb-1 h-4 text-[10px] font-medium text-[#71717a]">
            {monthLabels.map((label) => (
              <span key={label.index} className="absolute" style={{ left: 13.5 * label.index + 24 }}>
                {label.name}
              </span>
            ))}
          </div>
          <div className="flex items-start gap-1.5">
            <div className="flex h-[88px] select-none flex-col justify-between pr-1 font-mono text-[9px] text-[#71717a]">
              <span>Mon</span>
              <span>Wed</span>
              <span>Fri</span>
            </div>
            <HeatmapGrid columns={columns} zinc={zinc} onEnter={onEnter} onLeave={onLeave} />
          </div>
        </div>
      </div>

      {/* In the body: the card's backdrop blur would make it, not the viewport, the box a fixed
          element is placed in. */}
      {hovered &&
        createPortal(
        <div
          role="tooltip"
          className="pointer-events-none fixed z-50 -translate-x-1/2 -translate-y-full whitespace-nowrap rounded-lg border border-[#3f3f46] bg-[#09090b] px-2.5 py-1.5 text-[11px] shadow-2xl"
          style={{ left: anchor.x, top: anchor.y }}
        >
          <div className="font-semibold text-white">
            {hovered.minutes > 0 ? `${hovered.minutes} mins studied` : 'No study time'}
          </div>
          <div className="text-[10px] text-[#a1a1aa]">
            {dateFromKey(hovered.date).toLocaleDateString(undefined, {
              weekday: 'short',
              month: 'short',
              day: 'numeric',
              year: 'numeric',
            })}
            {' • '}
            {hovered.sessions} sessions
          </div>
        </div>,
          document.body,
        )}
    </section>
  );
}
