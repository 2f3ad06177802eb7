import { useId } from 'react';
import type { PomodoroSettings } from '../engine/types';
import type { TabProps } from './tabProps';
import { wholeNumberFromInput } from './tabs/numberInput';
import { CheckRow, PANEL, PanelHeading, TabHeader } from './tabs/ui';

type NumberField = 'focusDuration' | 'shortBreakDuration' | 'longBreakDuration' | 'roundsBeforeLongBreak';
type CheckField = 'autoStartBreaks' | 'autoStartFocus' | 'soundEnabled';

const NUMBER_ROWS: { field: NumberField; label: string; description: string; unit: string; max: number; fallback: number }[] = [
  { field: 'focusDuration', label: 'Study / Focus Session', description: 'Length of deep work session', unit: 'mins', max: 120, fallback: 25 },
  { field: 'shortBreakDuration', label: 'Short Break', description: 'Rest duration between rounds', unit: 'mins', max: 60, fallback: 5 },
  { field: 'longBreakDuration', label: 'Long Break', description: 'Extended rest after multiple rounds', unit: 'mins', max: 90, fallback: 15 },
  { field: 'roundsBeforeLongBreak', label: 'Rounds Before Long Break', description: 'Number of study intervals before long rest', unit: 'rounds', max: 12, fallback: 4 },
];

const CHECK_ROWS: { field: CheckField; label: string; description: string }[] = [
  { field: 'autoStartBreaks', label: 'Auto-start Breaks', description: 'Automatically begin countdown when focus ends' },
  { field: 'autoStartFocus', label: 'Auto-start Focus', description: 'Automatically start study timer when break ends' },
  { field: 'soundEnabled', label: 'Completion Chime Sound', description: 'Pleasant arpeggio chime when sessions complete' },
];

export function TimerTab({ settings, updateSettings, flashSaved }: TabProps) {
  const change = (partial: Partial<PomodoroSettings>) => {
    updateSettings(partial);
    flashSaved();
  };

  return (
    <div className="flex max-w-2xl flex-col gap-6">
      <TabHeader title="Session Durations" subtitle="Configure your study sprints and rest intervals." />
      <div className={PANEL}>
        {NUMBER_ROWS.map((row) => (
          <NumberRow
            key={row.field}
            {...row}
            value={settings[row.field]}
            onText={(text) => change({ [row.field]: wholeNumberFromInput(text, row.fallback) })}
          />
        ))}
      </div>
      <div className={PANEL}>
        <PanelHeading>Automation & Audio</PanelHeading>
        <div className="flex flex-col gap-4">
          {CHECK_ROWS.map((row) => (
            <CheckRow
              key={row.field}
              label={row.label}
              description={row.description}
              checked={settings[row.field]}
              onChange={(checked) => change({ [row.field]: checked })}
            />
          ))}
        </div>
      </div>
    </div>
  );
}

function NumberRow(props: {
  label: string;
  description: string;
  unit: string;
  max: number;
  value: number;
  onText: (text: string) => void;
}) {
  const id = useId();
  return (
    <div className="flex items-center justify-between gap-4 border-t border-[#27272a] pt-4 first:border-t-0 first:pt-0">
      <div className="flex flex-col">
        <label htmlFor={id} className="text-sm font-semibold text-[#e4e4e7]">
          {props.label}
        </label>
        <span className="text-xs text-[#a1a1aa]">{props.description}</span>
      </div>
      <div className="flex items-center gap-2">
        <input
          id={id}
          type="number"
          min={1}
          max={props.max}
          value={props.value}
          onChange={(e) => props.onText(e.target.value)}
          className="w-20 rounded-xl border border-[#3f3f46] bg-[#27272a] px-3 py-1.5 text-center text-sm font-bold text-white outline-none focus:border-white"
        />
        <span className="text-xs text-[#a1a1aa]">{props.unit}</span>
      </div>
    </div>
  );
}
