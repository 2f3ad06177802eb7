// The first-run tour: its window frame around one step at a time.
import { useEffect } from 'react';
import { ChevronLeft, Minus, Square, X } from 'lucide-react';
import { WindowButton } from '../app/WindowButton';
import { buildAuditionUrl } from './audition';
import { INTRO_STEPS } from './IntroSteps';
import { FIRST_STEP, LAST_STEP } from './progress';
import { SETUP_STEPS } from './SetupSteps';
import { centerOwnWindow, closeTourWindow, minimizeTourWindow, toggleMaximizeTourWindow } from './shellCalls';
import { useTour, type TourOptions } from './useTour';

export type OnboardingFlowProps = TourOptions;

const STEP_VIEWS = { ...INTRO_STEPS, ...SETUP_STEPS };

const WINDOW_BUTTONS = [
  { title: 'Minimize', icon: <Minus size={13} />, hover: 'bg-[#e4e4e7]/60 text-[#18181b]', run: minimizeTourWindow },
  { title: 'Maximize', icon: <Square size={11} />, hover: 'bg-[#e4e4e7]/60 text-[#18181b]', run: toggleMaximizeTourWindow },
  { title: 'Close', icon: <X size={13} />, hover: 'bg-[#ef4444] text-white', run: closeTourWindow },
];

function TitleBar() {
  return (
    <div
      data-drag-region
      onDoubleClick={toggleMaximizeTourWindow}
      className="relative z-50 flex h-10 w-full shrink-0 cursor-grab items-center justify-between bg-[#FAFAFA] px-4 active:cursor-grabbing"
    >
      <div data-drag-region className="flex items-center gap-2">
        <img src="/logo.png" alt="Mirthlen" className="pointer-events-none h-4 w-4 rounded object-contain" />
        <span data-drag-region className="text-xs font-semibold tracking-tight text-[#27272a]">
          Mirthlen
        </span>
      </div>
      <div className="flex items-center gap-1">
        {WINDOW_BUTTONS.map((b) => (
          <WindowButton
            key={b.title}
            title={b.title}
            onClick={b.run}
            className="flex h-7 w-7 items-center justify-center rounded transition-colors"
            idle="text-[#71717a]"
            hovered={b.hover}
          >
            {b.icon}
          </WindowButton>
        ))}
      </div>
    </div>
  );
}

function Progress({ step }: { step: number }) {
  const percent = Math.round(((step - FIRST_STEP) / (LAST_STEP - FIRST_STEP)) * 100);
  return (
    <div
      role="progressbar"
      aria-label="Tour progress"
      aria-valuemin={FIRST_STEP}
      aria-valuemax={LAST_STEP}
      aria-valuenow={step}
      className="flex items-center gap-2"
    >
      <div className="flex items-center gap-1">
        {Array.from({ length: LAST_STEP }, (_, i) => {
          const n = i + 1;
          const look =
            n === step
              ? 'w-4 bg-[#007AFF] shadow-[0_0_6px_rgba(0,122,255,0.4)]'
              : n < step
                ? 'w-1 bg-[#a1a1aa]'
                : 'w-1 bg-[#e4e4e7]';
          return <span key={n} className={`h-1.5 rounded-full transition-all duration-300 ${look}`} />;
        })}
      </div>
      <span className="font-mono text-[11px] font-bold tracking-tight text-[#71717a]">{percent}%</span>
    </div>
  );
}

export function OnboardingFlow(props: OnboardingFlowProps) {
  const tour = useTour(props);
  const { step } = tour;
  const StepView = STEP_VIEWS[step];
  const auditionUrl = tour.auditionAddress === null ? '' : buildAuditionUrl(tour.auditionAddress);
  const showBack = step > FIRST_STEP && step < LAST_STEP;

  useEffect(centerOwnWindow, []);

  return (
    <div className="relative flex h-screen select-none flex-col overflow-hidden bg-[#FAFAFA] text-[#18181b]">
      <div className="pointer-events-none absolute left-1/2 top-1/4 h-[400px] w-[600px] -translate-x-1/2 -translate-y-1/2 rounded-full bg-[#007AFF]/5 blur-[120px]" />
      {auditionUrl && <iframe title="Audio Preview" src={auditionUrl} allow="autoplay" className="hidden" />}
      <TitleBar />
      <header className="relative z-10 mx-auto flex w-full max-w-2xl shrink-0 items-center justify-between px-6 py-2">
        {showBack ? (
          <button
            type="button"
            onClick={tour.goBack}
            className="flex items-center gap-1.5 rounded-xl border border-[#e4e4e7] bg-white px-3 py-1.5 text-xs text-[#71717a] shadow-sm transition-colors hover:bg-[#f4f4f5] hover:text-[#18181b]"
          >
            <ChevronLeft size={14} />
            Back
          </button>
        ) : (
          <div className="w-16" />
        )}
        <Progress step={step} />
        <div className="w-16" />
      </header>
      <main className="scrollbar-hide relative z-10 mx-auto min-h-0 w-full max-w-xl flex-1 overflow-y-auto p-4 text-center">
        <div className="flex min-h-full flex-col items-center justify-center">
          <StepView key={step} tour={tour} />
          <footer className="mb-3 mt-4 text-[11px] font-medium text-[#a1a1aa]">
            Mirthlen • Designed for high focus & deep study
          </footer>
        </div>
      </main>
    </div>
  );
}
