import type { ReactNode } from 'react';
import { Clock, Flame, Layers, Target, type LucideIcon } from 'lucide-react';
import type { PomodoroContextValue } from '../engine/types';
import { formatHoursMinutes } from '../stats/durations';
import { StudyHeatmap } from '../stats/StudyHeatmap';
import type { FocusFigures } from '../stats/studyStats';
import { WeeklyBreakdown } from '../stats/WeeklyBreakdown';

type TimerView = Pick<PomodoroContextValue, 'sessions' | 'currentRound' | 'mode' | 'isRunning'> & {
  roundsBeforeLongBreak: number;
};

interface AnalyticsTabProps extends TimerView {
  figures: FocusFigures;
  streak: number;
}

function FigureCard(props: { title: string; icon: LucideIcon; iconClass: string; value: string; children: ReactNode }) {
  const Icon = props.icon;
  return (
    <div className="rounded-2xl border border-[#27272a] bg-[#18181b]/60 p-4">
      <div className="mb-2 flex items-center justify-between">
        <span className="text-xs font-medium text-[#a1a1aa]">{props.title}</span>
        <Icon size={14} className={props.iconClass} />
      </div>
      <div className="text-2xl font-bold text-white">{props.value}</div>
      <div className="mt-1 text-[11px] text-[#a1a1aa]">{props.children}</div>
    </div>
  );
}

function LiveBadge() {
  return (
    <span className="flex items-center gap-1 rounded border border-[#065f46]/60 bg-[#022c22]/60 px-1.5 py-0.5 text-[10px] font-semibold text-[#34d399]">
      <span className="relative flex h-1.5 w-1.5">
        <span className="absolute inline-flex h-full w-full animate-ping rounded-full bg-[#34d399]" />
        <span className="relative inline-flex h-1.5 w-1.5 rounded-full bg-[#34d399]" />
      </span>
      Live
    </span>
  );
}

/** "focus" → "Focus Interval", "shortBreak" → "ShortBreak Interval". */
const intervalName = (mode: string) =>
  `${mode} interval`.replace(/(^|\s)(\S)/g, (_all, space: string, first: string) => space + first.toUpperCase());

export function AnalyticsTab({ sessions, currentRound, mode, isRunning, roundsBeforeLongBreak, figures, streak }: AnalyticsTabProps) {
  return (
    <div className="flex flex-col gap-6">
      <div>
        <h2 className="text-lg font-bold text-white">Study Analytics</h2>
        <p className="text-xs text-[#a1a1aa]">Track your deep work sprints and daily consistency.</p>
      </div>
      <div className="grid grid-cols-4 gap-4">
        <FigureCard title="Total Study Time" icon={Clock} iconClass="text-[#d4d4d8]" value={formatHoursMinutes(figures.totalMinutes)}>
          <div className="flex flex-wrap items-center gap-1.5">
            <span>{figures.todayMinutes > 0 ? `+${figures.todayMinutes}m completed today` : '0m completed today'}</span>
            {isRunning && mode === 'focus' && <LiveBadge />}
          </div>
        </FigureCard>
        <FigureCard title="Sessions Finished" icon={Target} iconClass="text-[#d4d4d8]" value={String(figures.recordCount)}>
          Focus intervals logged
        </FigureCard>
        <FigureCard title="Current Streak" icon={Flame} iconClass="text-white" value={`${streak} Day${streak === 1 ? '' : 's'}`}>
          {streak > 0 ? 'Consistent study momentum' : 'Start studying to build a streak'}
        </FigureCard>
        <FigureCard title="Current Round" icon={Layers} iconClass="text-[#d4d4d8]" value={`${currentRound}/${roundsBeforeLongBreak}`}>
          {intervalName(mode)}
        </FigureCard>
      </div>
      <StudyHeatmap sessions={sessions} />
      <WeeklyBreakdown sessions={sessions} />
    </div>
  );
}
