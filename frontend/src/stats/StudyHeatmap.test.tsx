import { afterEach, describe, expect, it, vi } from 'vitest';
import { fireEvent, render, screen } from '@testing-library/react';
import { buildHeatmapDays } from './studyStats';
import { buildMonthLabels, PALETTE_KEY, StudyHeatmap, toColumns } from './StudyHeatmap';
import { focusRecord, setNow } from './testClock';

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('heatmap columns and month labels', () => {
  it('labels every fourth column where the month changed, with that column’s month', () => {
    // The oldest day is 25 Dec 2025: February begins inside column 5 and is labelled at column 8;
    // column 40 begins on 1 October, which must read as October west of UTC too.
    setNow(2026, 12, 24);
    const columns = toColumns(buildHeatmapDays([]));
    expect(columns.map((c) => c.length)).toEqual([...Array(52).fill(7), 1]);
    expect(columns[52][0].date).toBe('2026-12-24');
    expect(buildMonthLabels(columns).map((l) => `${l.name}@${l.index}`)).toEqual([
      'Dec@0', 'Jan@4', 'Feb@8', 'Mar@12', 'Apr@16', 'May@20', 'Jun@24',
      'Jul@28', 'Aug@32', 'Sep@36', 'Oct@40', 'Nov@48', 'Dec@52',
    ]);
  });
});

describe('StudyHeatmap', () => {
  const cell = (date: string) => screen.getByTestId(`heatmap-cell-${date}`);

  it('shows the empty state', () => {
    setNow(2026, 12, 14);
    render(<StudyHeatmap sessions={[]} />);
    expect(screen.getByText('0m focused across 0 recorded sessions')).toBeInTheDocument();
    expect(document.querySelectorAll('[data-level="0"]')).toHaveLength(365);
  });

  it('totals every record, not only the last year', () => {
    setNow(2026, 12, 14);
    render(<StudyHeatmap sessions={[focusRecord('2020-01-01', 100), focusRecord('2026-12-14', 20)]} />);
    expect(screen.getByText('2h 0m focused across 2 recorded sessions')).toBeInTheDocument();
  });

  it.each([
    [[focusRecord('2026-12-14', 1)], '1 mins studied', 'Mon, Dec 14, 2026 • 1 sessions'],
    [[focusRecord('2026-12-14', 0), focusRecord('2026-12-14', 0)], 'No study time', 'Mon, Dec 14, 2026 • 2 sessions'],
    [[], 'No study time', 'Mon, Dec 14, 2026 • 0 sessions'],
  ])('tooltip for %j', (sessions, first, second) => {
    setNow(2026, 12, 14);
    render(<StudyHeatmap sessions={sessions} />);
    fireEvent.mouseEnter(cell('2026-12-14'));
    const tip = screen.getByRole('tooltip');
    expect(tip.children[0]).toHaveTextContent(first);
    expect(tip.children[1].textContent).toBe(second);
    fireEvent.mouseLeave(cell('2026-12-14'));
    expect(screen.queryByRole('tooltip')).toBeNull();
  });

  it('places the tooltip 8 px above the cell’s top centre, outside the blurred card', () => {
    setNow(2026, 12, 14);
    render(<StudyHeatmap sessions={[]} />);
    const target = cell('2026-12-14');
    vi.spyOn(target, 'getBoundingClientRect').mockReturnValue(new DOMRect(100, 50, 10, 10));
    fireEvent.mouseEnter(target);
    expect(screen.getByRole('tooltip')).toHaveStyle({ left: '105px', top: '42px' });
    expect(screen.getByRole('tooltip').closest('section')).toBeNull();
  });

  it.each([
    // stored text, Green pressed, Zinc pressed, fill of a level-4 cell
    [null, true, false, 'bg-[#39d353]'],
    ['', true, false, 'bg-[#39d353]'],
    ['zinc', false, true, 'bg-white'],
    ['purple', false, false, 'bg-[#39d353]'],
  ])('stored palette %j', (stored, green, zinc, fill) => {
    setNow(2026, 12, 14);
    if (stored !== null) localStorage.setItem(PALETTE_KEY, stored);
    render(<StudyHeatmap sessions={[focusRecord('2026-12-14', 200)]} />);
    expect(screen.getByRole('button', { name: 'Green' })).toHaveAttribute('aria-pressed', String(green));
    expect(screen.getByRole('button', { name: 'Zinc' })).toHaveAttribute('aria-pressed', String(zinc));
    expect(cell('2026-12-14').className).toContain(fill);
  });

  it('stores the chosen palette and keeps it when storage fails', () => {
    setNow(2026, 12, 14);
    render(<StudyHeatmap sessions={[]} />);
    fireEvent.click(screen.getByRole('button', { name: 'Zinc' }));
    expect(localStorage.getItem(PALETTE_KEY)).toBe('zinc');

    const failure = new Error('quota');
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw failure;
    });
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    fireEvent.click(screen.getByRole('button', { name: 'Green' }));
    expect(warn).toHaveBeenCalledWith('Failed to save palette:', failure);
    expect(screen.getByRole('button', { name: 'Green' })).toHaveAttribute('aria-pressed', 'true');
  });

  it('reads green when storage cannot be read', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    render(<StudyHeatmap sessions={[]} />);
    expect(screen.getByRole('button', { name: 'Green' })).toHaveAttribute('aria-pressed', 'true');
  });

  it('scrolls to today now, at the next frame and 100 ms later, and a rebuild cancels what is pending', () => {
    vi.useFakeTimers();
    const scrolls: number[] = [];
    vi.spyOn(HTMLElement.prototype, 'scrollWidth', 'get').mockImplementation(() => {
      scrolls.push(Date.now());
      return 900;
    });
    const { rerender, unmount } = render(<StudyHeatmap sessions={[]} />);
    expect(screen.getByTestId('heatmap-scroll').scrollLeft).toBe(900);
    rerender(<StudyHeatmap sessions={[focusRecord('2026-01-01')]} />);
    const start = Date.now();
    vi.advanceTimersByTime(1000);
    expect(scrolls.map((t) => t - start)).toEqual([0, 0, 16, 100]);
    unmount();
  });
});
