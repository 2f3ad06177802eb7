import { afterEach, describe, expect, it, vi } from 'vitest';
import { fireEvent, render, screen } from '@testing-library/react';
import { summarizeWeek, weekRangeTitle, WeeklyBreakdown } from './WeeklyBreakdown';
import { focusRecord, setNow } from './testClock';

afterEach(() => {
  vi.useRealTimers();
});

// Today is Wednesday 16 Dec 2026; the week runs Mon 14 – Sun 20.
const onDays = (...minutes: number[]) => minutes.map((m, i) => focusRecord(`2026-12-${14 + i}`, m));

describe('summarizeWeek', () => {
  it.each([
    // minutes Mon.., scale, total, average, best day
    [[], 120, 0, 0, 'Mon'],
    [[10], 120, 10, 1, 'Mon'],
    [[11], 120, 11, 2, 'Mon'],
    [[0, 200, 10], 200, 210, 30, 'Tue'],
    [[30, 90, 0, 90], 120, 210, 30, 'Tue'],
    [[0, 0, 0, 0, 0, 0, 3.5 * 7], 120, 24.5, 4, 'Sun'],
  ])('%j', (minutes, scale, total, average, best) => {
    setNow(2026, 12, 16);
    const summary = summarizeWeek(onDays(...minutes), 0);
    expect([summary.scale, summary.total, summary.average, summary.best.dayShort]).toEqual([scale, total, average, best]);
  });

  it.each([
    ['2026-12-08', '2026-12-14', 'Dec 8 – 14'],
    ['2026-12-29', '2027-01-04', 'Dec 29 – Jan 4'],
    ['2026-09-28', '2026-10-04', 'Sep 28 – Oct 4'],
  ])('range %s to %s', (first, last, title) => {
    expect(weekRangeTitle(first, last)).toBe(title);
  });
});

describe('WeeklyBreakdown', () => {
  const bars = () => screen.getAllByTestId('week-bar').map((b) => b.style.height);
  const subtitle = () => screen.getByTestId('weekly-subtitle').textContent;

  it('shows the empty week', () => {
    setNow(2026, 12, 16);
    render(<WeeklyBreakdown sessions={[]} />);
    expect(bars()).toEqual(Array(7).fill('6%'));
    expect(screen.getAllByTestId('week-bar').map((b) => b.style.background)).toEqual(
      ['', '', 'rgb(255, 255, 255)', '', '', '', ''].map((c) => c || 'rgba(255, 255, 255, 0.06)'),
    );
    expect(screen.getByTestId('goal-line').style.bottom).toBe(`${(100 / 120) * 100}%`);
    expect(screen.getByText(/Avg:/).textContent).toBe('Avg: 0m/day');
    expect(screen.queryByText(/Best:/)).toBeNull();
    expect(subtitle()).toBe('This week (Dec 14 – 20): 0m studied');
  });

  it('scales to the largest day and names the best one', () => {
    setNow(2026, 12, 16);
    render(<WeeklyBreakdown sessions={onDays(10, 200, 120)} />);
    expect(bars()).toEqual(['6%', '100%', '60%', '6%', '6%', '6%', '6%']);
    expect(screen.getByTestId('goal-line').style.bottom).toBe('50%');
    expect(screen.getByText(/Best:/).textContent).toBe('Best: Tue');
    expect(screen.getByText(/Avg:/).textContent).toBe('Avg: 47m/day');
    expect(subtitle()).toBe('This week (Dec 14 – 20): 5h 30m studied');
    expect(screen.getAllByTestId('week-bar')[2].style.boxShadow).toBe('0 0 16px rgba(255, 255, 255, 0.45)');
    fireEvent.mouseEnter(screen.getByTestId('week-day-Wed'));
    expect(screen.getByRole('tooltip').textContent).toBe('Wednesday: 2h ');
    fireEvent.mouseLeave(screen.getByTestId('week-day-Wed'));
    expect(screen.queryByRole('tooltip')).toBeNull();
  });

  it('steps back through weeks and returns to the current one', () => {
    setNow(2026, 12, 16);
    render(<WeeklyBreakdown sessions={[focusRecord('2026-12-01', 90)]} />);
    const previous = screen.getByTitle('Previous Week');
    const next = screen.getByTitle('Next Week');
    const label = () => previous.nextElementSibling?.textContent;

    expect(next).toBeDisabled();
    expect(screen.queryByTitle('Return to current week')).toBeNull();

    fireEvent.click(previous);
    expect([label(), subtitle()]).toEqual(['Last Week', 'Last week (Dec 7 – 13): 0m studied']);
    expect(next).toBeEnabled();
    fireEvent.click(previous);
    expect([label(), subtitle()]).toEqual(['2w Ago', '2 weeks ago (Nov 30 – Dec 6): 1h 30m studied']);
    fireEvent.click(next);
    expect(label()).toBe('Last Week');

    fireEvent.click(previous);
    fireEvent.click(screen.getByTitle('Return to current week'));
    expect(label()).toBe('This Week');
    expect(next).toBeDisabled();
    expect(screen.queryByTitle('Return to current week')).toBeNull();
  });
});
