import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { TimerTab } from '../TimerTab';
import { fakeSettings } from './fixtures';

function renderTab() {
  const props = { settings: fakeSettings(), updateSettings: vi.fn(), flashSaved: vi.fn() };
  render(<TimerTab {...props} />);
  return props;
}

describe('TimerTab number fields', () => {
  it.each([
    // field label, field, typed text, stored value
    ['Study / Focus Session', 'focusDuration', '30', 30],
    ['Study / Focus Session', 'focusDuration', '0', 25],
    ['Short Break', 'shortBreakDuration', '0', 5],
    ['Long Break', 'longBreakDuration', '0', 15],
    ['Rounds Before Long Break', 'roundsBeforeLongBreak', '0', 4],
    ['Study / Focus Session', 'focusDuration', '-3', 1],
    ['Study / Focus Session', 'focusDuration', '2.9', 2],
    ['Study / Focus Session', 'focusDuration', '150', 150],
    ['Study / Focus Session', 'focusDuration', '1e2', 1],
    ['Study / Focus Session', 'focusDuration', '', 25],
    ['Long Break', 'longBreakDuration', '', 15],
  ])('%s typed %j stores %s = %d', (label, field, text, stored) => {
    const props = renderTab();
    const input = screen.getByLabelText(label);
    fireEvent.change(input, { target: { value: text } });
    expect(props.updateSettings.mock.calls).toEqual([[{ [field]: stored }]]);
    expect(props.flashSaved).toHaveBeenCalledTimes(1);
  });

  it('shows what the settings hold', () => {
    renderTab();
    expect(screen.getByLabelText('Study / Focus Session')).toHaveValue(25);
    expect(screen.getByLabelText('Rounds Before Long Break')).toHaveValue(4);
  });
});

describe('TimerTab check boxes', () => {
  it.each([
    ['Auto-start Breaks', 'autoStartBreaks', false],
    ['Auto-start Focus', 'autoStartFocus', false],
    ['Completion Chime Sound', 'soundEnabled', false],
  ])('%s writes %s and flashes', (label, field, next) => {
    const props = renderTab();
    fireEvent.click(screen.getByRole('checkbox', { name: label }));
    expect(props.updateSettings).toHaveBeenCalledWith({ [field]: next });
    expect(props.flashSaved).toHaveBeenCalledTimes(1);
  });
});
