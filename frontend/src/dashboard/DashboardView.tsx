import { useMemo, useState } from 'react';
import { ChartColumn, Check, ExternalLink, Keyboard, Minus, Palette, Square, Timer, X, type LucideIcon } from 'lucide-react';
import { WindowButton } from '../app/WindowButton';
import { usePomodoro } from '../engine/context';
import { PET_OPTIONS } from '../pets/catalog';
import { StudyPet } from '../pets/StudyPet';
import { computeStreak, focusFigures } from '../stats/studyStats';
import { AnalyticsTab } from './AnalyticsTab';
import { AppearanceTab, useAppearanceTabState } from './AppearanceTab';
import { SystemTab, useSystemTabState } from './SystemTab';
import type { TabProps } from './tabProps';
import { TimerTab } from './TimerTab';
import { useFlashSaved } from './useFlashSaved';
import { handleClose, handleMinimize, handleShowWidget, handleToggleMaximize } from './windowControls';

type TabId = 'analytics' | 'timer' | 'appearance' | 'system';

const TABS: { id: TabId; label: string; icon: LucideIcon }[] = [
  { id: 'analytics', label: 'Activity & Heatmap', icon: ChartColumn },
  { id: 'timer', label: 'Timer & Sessions', icon: Timer },
  { id: 'appearance', label: 'Pets & Appearance', icon: Palette },
  { id: 'system', label: 'Shortcuts & Startup', icon: Keyboard },
];

const WINDOW_BUTTONS = [
  { title: 'Minimize', icon: <Minus size={13} />, hover: 'bg-[#27272a]', run: handleMinimize },
  { title: 'Maximize / Restore', icon: <Square size={11} />, hover: 'bg-[#27272a]', run: handleToggleMaximize },
  { title: 'Close', icon: <X size={14} />, hover: 'bg-[#ef4444]/80', run: handleClose },
];

export function DashboardView() {
  const { settings, updateSettings, sessions, currentRound, mode, isRunning } = usePomodoro();
  const [activeTab, setActiveTab] = useState<TabId>('analytics');
  const [saved, flashSaved] = useFlashSaved();

  const tabProps = useMemo<TabProps>(
    () => ({ settings, updateSettings, flashSaved }),
    [settings, updateSettings, flashSaved],
  );
  // The tabs' input state lives here, so it survives a visit to another tab.
  const appearanceState = useAppearanceTabState(tabProps);
  const systemState = useSystemTabState(tabProps);

  const figures = focusFigures(sessions);
  const streak = computeStreak(sessions);
  const petName = PET_OPTIONS.find((p) => p.type === settings.petType)?.name ?? 'Study Pet';

  return (
    <div className="flex h-screen flex-col overflow-hidden bg-[#09090b] text-[#f4f4f5] antialiased selection:bg-[#27272a] selection:text-white">
      {/* The shell starts a window drag on a press whose target is a marked element itself. */}
      <header
        data-drag-region
        onDoubleClick={() => void handleToggleMaximize()}
        className="relative z-40 flex h-14 shrink-0 cursor-grab select-none items-center justify-between border-b border-[#27272a] bg-[#09090b] px-5 active:cursor-grabbing"
      >
        <div data-drag-region className="flex h-full flex-1 items-center">
          <div className="flex items-center gap-2 rounded-xl border border-[#27272a] bg-[#18181b] px-2.5 py-1 shadow-sm">
            <img src="/logo.png" alt="Mirthlen" className="h-5 w-5 rounded-md object-contain" />
            <span className="text-xs font-extrabold text-white">Mirthlen</span>
          </div>
        </div>
        <div className="flex items-center gap-3">
          {saved && (
            <span className="flex items-center gap-1.5 rounded-full border border-[#3f3f46] bg-[#27272a] px-3 py-1 text-xs text-white">
              <Check size={12} /> Saved
            </span>
          )}
          <button
            type="button"
            onClick={() => void handleShowWidget()}
            className="flex items-center gap-2 rounded-xl bg-white px-3.5 py-1.5 text-xs font-semibold text-[#09090b] shadow-md transition-all duration-150 hover:bg-[#e4e4e7] active:scale-95"
          >
            <ExternalLink size={13} />
            Show Widget
          </button>
          <div className="ml-1 flex items-center gap-1 border-l border-[#27272a]/80 pl-3">
            {WINDOW_BUTTONS.map((b) => (
              <WindowButton
                key={b.title}
                title={b.title}
                onClick={() => void b.run()}
                className="flex h-7 w-7 items-center justify-center rounded-lg"
                idle="text-[#a1a1aa]"
                hovered={`text-white ${b.hover}`}
              >
                {b.icon}
              </WindowButton>
            ))}
          </div>
        </div>
      </header>

      <div className="flex flex-1 overflow-hidden">
        <nav className="flex w-60 shrink-0 flex-col gap-1.5 border-r border-[#27272a] bg-[#09090b] p-4">
          {TABS.map(({ id, label, icon: Icon }) => {
            const selected = id === activeTab;
            return (
              <button
                key={id}
                type="button"
                aria-current={selected ? 'page' : undefined}
                onClick={() => setActiveTab(id)}
                className={`group flex items-center gap-3 rounded-xl border px-3.5 py-2.5 text-xs font-medium transition-all duration-150 ${
                  selected
                    ? 'border-[#3f3f46] bg-[#27272a] text-white shadow-sm'
                    : 'border-transparent text-[#a1a1aa] hover:bg-[#18181b] hover:text-white'
                }`}
              >
                <Icon size={16} className={selected ? 'text-white' : 'text-[#a1a1aa]'} />
                {label}
              </button>
            );
          })}
          <div className="mt-auto flex flex-col items-center rounded-2xl border border-[#27272a] bg-[#18181b]/60 p-3.5">
            <StudyPet
              petType={settings.petType}
              customUrl={settings.customPetUrl}
              isRunning={isRunning}
              isBreak={mode !== 'focus'}
              scale={0.75}
              interactive={false}
            />
            <span className="mt-1.5 text-xs font-semibold text-white">{petName}</span>
            <span className="mt-0.5 text-[10px] text-[#a1a1aa]">
              {isRunning ? 'Currently studying' : 'Ready for next sprint'}
            </span>
          </div>
        </nav>

        {/* A main area of its own per tab, so each tab opens at its top, not where the last one was scrolled. */}
        <main key={activeTab} className="flex max-w-[1024px] flex-1 flex-col gap-6 overflow-y-auto p-8">
          {activeTab === 'analytics' && (
            <AnalyticsTab
              sessions={sessions}
              currentRound={currentRound}
              mode={mode}
              isRunning={isRunning}
              roundsBeforeLongBreak={settings.roundsBeforeLongBreak}
              figures={figures}
              streak={streak}
            />
          )}
          {activeTab === 'timer' && <TimerTab {...tabProps} />}
          {activeTab === 'appearance' && <AppearanceTab {...tabProps} state={appearanceState} />}
          {activeTab === 'system' && <SystemTab {...tabProps} state={systemState} />}
        </main>
      </div>
    </div>
  );
}
