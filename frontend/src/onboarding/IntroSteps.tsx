// Steps 1-10: welcome, study habits, the motivation screens, cadence and the global shortcut.
import { ArrowRight } from 'lucide-react';
import { CADENCE_PRESETS, CITATIONS, ONBOARDING_SHORTCUTS, type ShortcutPreset } from './choices';
import { openCitation } from './shellCalls';
import { ShortcutKeycaps } from './ShortcutKeycaps';
import type { Tour } from './useTour';
import {
  CheckBadge,
  ChoiceCard,
  CitationLink,
  ForwardButton,
  InfoCard,
  NoteStep,
  PetPicture,
  SourceRow,
  StepBlock,
  StepHeading,
} from './ui';

const STUDY_HOURS = [
  { answer: 'Under 1 hour / day', description: 'Starting out & building momentum' },
  { answer: '1 - 2 hours / day', description: 'Occasional flow & light focus' },
  { answer: '3 - 5 hours / day', description: 'Consistent daily deep work blocks' },
  { answer: '6+ hours / day', description: 'Intensive full-day study / work sessions' },
];

const DAILY_GOALS = [
  { answer: '1 - 2 hours / day', badge: 'Starter', description: 'Gentle starter routine' },
  { answer: '2 - 3 hours / day', badge: 'Habit Builder', description: 'Optimal balance between focus and rest' },
  { answer: '4 - 5 hours / day', badge: 'Accelerated', description: 'Serious academic or professional progress' },
  { answer: '6+ hours / day', badge: 'Hardcore', description: 'High-intensity exams, coding, or crunch' },
];

const HEATMAP_COLOURS = ['bg-[#f4f4f5]', 'bg-[#a7f3d0]', 'bg-[#6ee7b7]', 'bg-[#34d399]', 'bg-[#10b981]'];

/** The example streak: sparse early days, then a dense fortnight. */
export function heatmapLevel(k: number): number {
  if (k <= 14) return k % 3 === 0 ? 1 : 0;
  if (k % 4 === 0) return 3;
  if (k % 3 === 0) return 2;
  return k % 2 === 0 ? 4 : 1;
}

const WEEK_BARS = [
  { day: 'Mon', hours: '2.5h', height: '40%' },
  { day: 'Tue', hours: '3.0h', height: '50%' },
  { day: 'Wed', hours: '4.0h', height: '65%' },
  { day: 'Thu', hours: '3.5h', height: '55%' },
  { day: 'Fri', hours: '5.0h', height: '80%' },
  { day: 'Sat', hours: '4.5h', height: '70%' },
  { day: 'Sun', hours: '6.0h', height: '100%' },
];

const LABEL = 'text-[10px] font-bold uppercase tracking-wider text-[#a1a1aa]';

function Welcome({ tour }: { tour: Tour }) {
  return (
    <StepBlock className="gap-5">
      <div className="flex flex-col items-center">
        <span className="font-cursive text-4xl font-normal italic leading-none tracking-wide text-[#18181b] sm:text-5xl">
          Welcome to
        </span>
        <h1 className="-mt-2 font-sans text-6xl font-black leading-none tracking-tight text-[#18181b] sm:-mt-3 sm:text-7xl">
          Mirthlen
        </h1>
      </div>
      <p className="mt-2 max-w-md text-center text-sm font-medium leading-relaxed text-[#71717a] sm:text-base">
        Your aesthetic desktop study companion with live pixel pets, flow-state video loops, and study analytics.
      </p>
      <PetPicture type="cat-idle" scale={1.2} box={96} className="my-2" />
      <button
        type="button"
        onClick={() => tour.goNext(2)}
        className="group mt-4 inline-flex items-center gap-3 rounded-full bg-[#007AFF] px-10 py-4 text-base font-semibold text-white shadow-[0_6px_25px_rgba(0,122,255,0.35)] transition-all duration-150 hover:scale-[1.02] hover:bg-[#0071E3] hover:shadow-[0_8px_30px_rgba(0,122,255,0.5)] active:scale-[0.98] active:bg-[#0062C4]"
      >
        Get Started
        <ArrowRight size={18} className="transition-transform group-hover:translate-x-1" />
      </button>
    </StepBlock>
  );
}

function Baseline({ tour }: { tour: Tour }) {
  return (
    <StepBlock className="w-full gap-5">
      <PetPicture type="sleep-dog" scale={0.8} box={64} className="mb-1" />
      <StepHeading
        weight="bold"
        gap="gap-1"
        title="How much do you currently study or work daily?"
        subtitle="Select your average baseline session length."
      />
      <div className="mt-2 grid w-full max-w-md grid-cols-1 gap-3 sm:grid-cols-2">
        {STUDY_HOURS.map(({ answer, description }) => (
          <ChoiceCard
            key={answer}
            selected={tour.studyHours === answer}
            selectedBg={50}
            onClick={() => tour.chooseStudyHours(answer)}
            className="flex flex-col items-center gap-1 p-5"
          >
            <span className="text-sm font-bold text-[#18181b]">{answer}</span>
            <span className="text-[11px] text-[#71717a]">{description}</span>
          </ChoiceCard>
        ))}
      </div>
      <ForwardButton label="Continue" onClick={() => tour.goNext(3)} className="mt-5 px-8 py-3.5" />
    </StepBlock>
  );
}

function DailyTarget({ tour }: { tour: Tour }) {
  return (
    <StepBlock className="w-full gap-4">
      <PetPicture type="golden-barking" scale={0.8} box={56} />
      <StepHeading
        weight="bold"
        gap="gap-1"
        title="What daily focus target do you want to hit?"
        subtitle="We will calibrate your Pomodoro rounds and daily streaks to match this goal."
      />
      <div className="flex w-full max-w-md flex-col gap-2 text-left">
        {DAILY_GOALS.map(({ answer, badge, description }) => {
          const selected = tour.dailyGoal === answer;
          return (
            <ChoiceCard
              key={answer}
              selected={selected}
              selectedBg={60}
              onClick={() => tour.chooseDailyGoal(answer)}
              className="flex w-full items-center justify-between p-3 text-left"
            >
              <span className="flex flex-col gap-0.5">
                <span className="flex items-center gap-2">
                  <span className="text-sm font-bold text-[#18181b]">{answer}</span>
                  <span
                    className={`rounded-full px-2.5 py-0.5 text-[10px] font-semibold ${
                      selected ? 'bg-[#007AFF] text-white' : 'bg-[#f4f4f5] text-[#52525b]'
                    }`}
                  >
                    {badge}
                  </span>
                </span>
                <span className="text-[11px] text-[#71717a]">{description}</span>
              </span>
              {selected && <CheckBadge size={20} icon={12} />}
            </ChoiceCard>
          );
        })}
      </div>
      <ForwardButton label="Lock In Goal" onClick={() => tour.goNext(4)} className="mt-1 px-8 py-3" />
    </StepBlock>
  );
}

function ComparisonCard({
  highlighted,
  heading,
  pill,
  figure,
  caption,
  fill,
  lines,
}: {
  highlighted: boolean;
  heading: string;
  pill: string;
  figure: string;
  caption: string;
  fill: string;
  lines: string[];
}) {
  return (
    <div
      className={`flex flex-col gap-3 rounded-3xl p-4 ${
        highlighted
          ? 'border-2 border-[#007AFF] bg-[#eff6ff]/50 shadow-[0_4px_6px_-1px_rgba(0,0,0,0.1),0_2px_4px_-2px_rgba(0,0,0,0.1)]'
          : 'border border-[#e4e4e7] bg-[#f4f4f5]/80'
      }`}
    >
      <div className="flex items-center justify-between">
        <span
          className={`text-xs font-bold uppercase tracking-wider ${highlighted ? 'text-[#007AFF]' : 'text-[#71717a]'}`}
        >
          {heading}
        </span>
        <span
          className={`rounded-full px-2 py-0.5 text-[10px] font-bold ${
            highlighted ? 'bg-[#007AFF] text-white' : 'bg-[#e4e4e7] text-[#52525b]'
          }`}
        >
          {pill}
        </span>
      </div>
      <div>
        <div className={`text-3xl font-black ${highlighted ? 'text-[#007AFF]' : 'text-[#27272a]'}`}>{figure}</div>
        <div className={`text-[11px] ${highlighted ? 'font-medium text-[#52525b]' : 'text-[#71717a]'}`}>{caption}</div>
      </div>
      <div className={`h-2 rounded-full ${highlighted ? 'bg-[#dbeafe]' : 'bg-[#e4e4e7]'}`}>
        <div
          className={`h-full rounded-full ${highlighted ? 'bg-[#007AFF]' : 'bg-[#a1a1aa]'}`}
          style={{ width: fill }}
        />
      </div>
      <ul
        className={`flex flex-col gap-1.5 pt-1 text-[11px] ${highlighted ? 'font-medium text-[#3f3f46]' : 'text-[#71717a]'}`}
      >
        {lines.map((line) => (
          <li key={line}>{line}</li>
        ))}
      </ul>
    </div>
  );
}

function Comparison({ tour }: { tour: Tour }) {
  // 18 px between the parts rather than 20, and the pet boxed at the 72 px it is drawn at (unboxed it
  // keeps its unscaled 96 px of height): only so does the step fit the 980 × 720 dashboard window, with
  // half a pixel to spare in Chromium and 5 px in WebKitGTK.
  return (
    <StepBlock className="w-full max-w-lg gap-[18px]">
      <StepHeading
        weight="black"
        gap="gap-1"
        title="The Focus Difference"
        subtitle="Why studying in quiet isolation is so hard, and how a study bubble changes everything."
      />
      <div className="mt-2 grid w-full grid-cols-1 gap-3.5 text-left sm:grid-cols-2">
        <ComparisonCard
          highlighted={false}
          heading="Without Mirthlen"
          pill="Hard to Start"
          figure="12 mins"
          caption="Average time before checking your phone"
          fill="28%"
          lines={[
            '• Clicking away to YouTube, TikTok, or random tabs',
            '• Little room noises break your train of thought',
            '• Feels lonely and takes huge willpower to start',
          ]}
        />
        <ComparisonCard
          highlighted
          heading="With Mirthlen"
          pill="3.2x Boost"
          figure="48 mins"
          caption="Staying deeply in the zone without effort"
          fill="89%"
          lines={[
            '• Gentle video loops keep your eyes from wandering',
            '• Lo-fi beats block out noisy background sounds',
            '• Cute pixel pet keeps you company so you never feel alone',
          ]}
        />
      </div>
      <div className="flex items-center gap-3 pt-1">
        <PetPicture type="cat-idle" scale={0.75} box={72} />
        <p className="text-xs italic text-[#71717a]">
          “Making homework and study sessions feel fun, cozy, and completely effortless.”
        </p>
      </div>
      <ForwardButton label="See The Science" onClick={() => tour.goNext(5)} className="mt-2 px-9 py-3.5" />
    </StepBlock>
  );
}

function SilenceStudy({ tour }: { tour: Tour }) {
  return (
    <NoteStep
      pet="frog-idle"
      scale={0.85}
      title="Why Pure Silence Makes You Restless"
      subtitle="Your brain hates being bored. When it's too quiet, it starts looking for distractions."
      next="Configure Focus Time"
      onNext={() => tour.goNext(6)}
    >
      <p>
        Have you ever sat down in a quiet room to study, only to find yourself daydreaming or picking up your phone
        after five minutes? That is not laziness—that is your brain craving stimulation.
      </p>
      <p className="text-[#27272a]">
        In 1975, Dr. Sydney Zentall discovered{' '}
        <strong className="font-bold text-[#18181b]">Optimal Stimulation Theory</strong>: your brain actually
        concentrates best when there is a tiny, calm background anchor. A gentle animated pet and quiet lo-fi beats
        give your brain just enough sensory input to stay happy, so you can do your work without getting distracted.
      </p>
      <SourceRow source="Zentall, S. S. (1975), American Journal of Orthopsychiatry">
        <CitationLink label="Read Paper" onOpen={() => openCitation(CITATIONS.optimalStimulation)} />
      </SourceRow>
    </NoteStep>
  );
}

function Cadence({ tour }: { tour: Tour }) {
  const summary = [
    { label: 'Focus Sprint', value: `${tour.focusMinutes} min` },
    { label: 'Short Break', value: `${tour.shortBreakMinutes} min` },
    { label: 'Rounds / Set', value: `${tour.roundsPerSet} rounds` },
  ];
  return (
    <StepBlock className="w-full max-w-lg gap-5">
      <PetPicture type="jump-cat" scale={0.8} box={64} className="mb-1" />
      <StepHeading
        weight="bold"
        gap="gap-1.5"
        title="Customize your study cadence"
        subtitle="Choose how long your focus intervals, short breaks, and long breaks run."
      />
      <div className="grid w-full grid-cols-1 gap-2.5 text-left sm:grid-cols-2">
        {CADENCE_PRESETS.map((preset) => {
          const selected = tour.focusMinutes === preset.focus && tour.shortBreakMinutes === preset.sBreak;
          return (
            <ChoiceCard
              key={preset.name}
              selected={selected}
              selectedBg={60}
              onClick={() => tour.applyCadencePreset(preset)}
              className="flex flex-col gap-1 p-3.5 text-left"
            >
              <span className="flex w-full items-center justify-between">
                <span className="text-xs font-bold text-[#18181b]">{preset.name}</span>
                {selected && <CheckBadge size={16} icon={10} />}
              </span>
              {/* One line: the view rounds each monospace advance up to a whole pixel, and the longer
                  lines would wrap by a few pixels and push the footer out of the window. */}
              <span className="whitespace-nowrap font-mono text-[11px] font-semibold text-[#007AFF]">
                {preset.focus}m focus • {preset.sBreak}m break • {preset.rounds} rounds
              </span>
              <span className="text-[10px] text-[#71717a]">{preset.desc}</span>
            </ChoiceCard>
          );
        })}
      </div>
      <div className="grid w-full grid-cols-3 gap-2 rounded-2xl border border-[#e4e4e7] bg-white p-4 text-center text-xs shadow-[0_1px_2px_rgba(0,0,0,0.05)]">
        {summary.map(({ label, value }, i) => (
          <div key={label} className={i === 1 ? 'border-x border-[#f4f4f5]' : ''}>
            <span className="block text-[10px] font-bold uppercase text-[#a1a1aa]">{label}</span>
            <span className="font-mono text-base font-black text-[#18181b]">{value}</span>
          </div>
        ))}
      </div>
      <ForwardButton label="Continue" onClick={() => tour.goNext(7)} className="mt-2 px-9 py-3.5" />
    </StepBlock>
  );
}

function Streak({ tour }: { tour: Tour }) {
  return (
    <StepBlock className="w-full max-w-lg gap-4">
      <PetPicture type="golden-barking" scale={0.8} box={56} className="mb-0.5" />
      <StepHeading
        weight="black"
        gap="gap-1"
        title="Build Your Focus Streak"
        subtitle="Watch your contribution heatmap turn deep emerald as you stack daily Pomodoros."
      />
      {/* Side by side: stacked, the cards make the step some 55 px taller than the 980 × 720 dashboard window. */}
      <div className="grid w-full grid-cols-1 gap-3 text-left sm:grid-cols-2">
        <InfoCard className="flex flex-col gap-2 p-4">
          <div className="flex flex-wrap items-center justify-between gap-x-2 gap-y-1">
            <span className={LABEL}>35-Day Focus Heatmap</span>
            <span className="font-mono text-[11px] font-bold text-[#059669]">14-Day Streak 🔥</span>
          </div>
          <div className="grid grid-flow-col grid-rows-5 justify-center gap-1.5 py-1" data-testid="streak-heatmap">
            {Array.from({ length: 35 }, (_, k) => (
              <div
                key={k}
                data-level={heatmapLevel(k)}
                className={`h-3.5 w-3.5 rounded-sm transition-all duration-300 ${HEATMAP_COLOURS[heatmapLevel(k)]}`}
              />
            ))}
          </div>
        </InfoCard>
        <InfoCard className="flex flex-col gap-2 p-4">
          <div className="flex flex-wrap items-center justify-between gap-x-2 gap-y-1">
            <span className={LABEL}>Weekly Focus Velocity</span>
            <span className="font-mono text-[11px] font-bold text-[#007AFF]">24.5 hrs this week</span>
          </div>
          <div className="flex h-20 items-end gap-2 px-2 pt-2">
            {WEEK_BARS.map(({ day, hours, height }) => (
              <div key={day} className="flex h-full flex-1 flex-col items-center justify-end gap-1">
                <span className="font-mono text-[9px] text-[#a1a1aa]">{hours}</span>
                <div className="relative w-full flex-1 overflow-hidden rounded-t-md bg-[#f4f4f5]">
                  <div
                    className="absolute inset-x-0 bottom-0 rounded-t-md bg-[#007AFF] transition-all duration-500"
                    style={{ height }}
                  />
                </div>
                <span className="font-mono text-[9px] font-medium text-[#71717a]">{day}</span>
              </div>
            ))}
          </div>
        </InfoCard>
      </div>
      <p className="max-w-sm text-[11px] italic text-[#71717a]">
        “When you can see your streak growing every day, studying stops feeling like a chore. You naturally want to
        study today just to keep your streak unbroken!”
      </p>
      <ForwardButton label="Why Starting Is Easy" onClick={() => tour.goNext(8)} className="mt-1 px-9 py-3.5" />
    </StepBlock>
  );
}

function StartingStudy({ tour }: { tour: Tour }) {
  return (
    <NoteStep
      pet="jumping"
      scale={0.85}
      title="The 2-Second Trick for Starting"
      subtitle="When starting is hard, you procrastinate. When it takes 1 click, you just do it."
      next="Setup Quick Hotkey"
      onNext={() => tour.goNext(9)}
    >
      <p>
        Stanford University researcher Dr. BJ Fogg discovered that you only do something when three things meet: you
        want to do it, it is super easy to do, and you get an instant cue.
      </p>
      <p className="text-[#27272a]">
        If starting your homework means opening five browser tabs, searching for songs, and setting up timers, your
        brain gives up before you even begin.
      </p>
      <p>
        With Mirthlen, pressing{' '}
        <kbd className="rounded bg-[#f4f4f5] px-1.5 py-0.5 font-mono text-[11px] font-bold text-[#27272a]">
          Ctrl + Space
        </kbd>{' '}
        summons your timer in less than a second. When starting is that fast, procrastination simply disappears!
      </p>
      <SourceRow source="BJ Fogg, Stanford Behavior Design Lab">
        <CitationLink label="Fogg Model" onOpen={() => openCitation(CITATIONS.behaviorModel)} />
      </SourceRow>
    </NoteStep>
  );
}

function ShortcutGroup({ label, rows, tour }: { label: string; rows: ShortcutPreset[]; tour: Tour }) {
  return (
    <div className="flex flex-col gap-1.5">
      <span className="text-[9px] font-bold uppercase tracking-wider text-[#a1a1aa]">{label}</span>
      <div className="flex flex-wrap justify-center gap-1.5">
        {rows.map((row) => (
          <button
            key={row.id}
            type="button"
            aria-pressed={row.keys === tour.chosenShortcut}
            onClick={() => tour.chooseShortcut(row.keys)}
            className={`rounded-lg px-2.5 py-1.5 font-mono text-[11px] transition-colors ${
              row.keys === tour.chosenShortcut
                ? 'bg-[#007AFF] font-bold text-white shadow-sm'
                : 'border border-[#e4e4e7] bg-[#f4f4f5] text-[#3f3f46] hover:bg-[#e4e4e7]'
            }`}
          >
            {row.name}
          </button>
        ))}
      </div>
    </div>
  );
}

function ShortcutChoice({ tour }: { tour: Tour }) {
  return (
    // Tighter than its neighbours, with a shorter scrolling panel, so that it fits the dashboard window.
    <StepBlock className="w-full max-w-lg gap-4">
      <PetPicture type="bird-fly" scale={0.8} box={64} className="mb-1" />
      <StepHeading
        weight="bold"
        gap="gap-1.5"
        title="Choose your quick launch shortcut"
        subtitle="Summon or hide your desktop study companion with a single keystroke."
      />
      <ShortcutKeycaps shortcut={tour.chosenShortcut} />
      <div className="flex max-h-[200px] w-full flex-col gap-2.5 overflow-y-auto rounded-2xl border border-[#e4e4e7] bg-white p-4 text-left shadow-[0_1px_2px_rgba(0,0,0,0.05)]">
        <span className={`text-center ${LABEL}`}>Select Shortcut Key</span>
        <ShortcutGroup
          label="Cross-platform"
          rows={ONBOARDING_SHORTCUTS.filter((row) => row.category === 'popular')}
          tour={tour}
        />
        <div className="mt-1">
          <ShortcutGroup
            label="macOS"
            rows={ONBOARDING_SHORTCUTS.filter((row) => row.category === 'mac')}
            tour={tour}
          />
        </div>
      </div>
      <ForwardButton label="Continue" onClick={() => tour.goNext(10)} className="mt-2 px-9 py-3.5" />
    </StepBlock>
  );
}

function FirstPress({ tour }: { tour: Tour }) {
  return (
    <StepBlock className="w-full max-w-lg gap-4">
      <PetPicture type="cat-dracula" scale={0.8} box={56} />
      <div className="flex flex-col items-center gap-1.5">
        <h2 className="text-2xl font-black leading-tight tracking-tight text-[#18181b] sm:text-3xl">
          Press <span className="text-[#007AFF]">{tour.chosenShortcut}</span> to toggle Mirthlen
        </h2>
        <p className="max-w-md text-xs leading-relaxed text-[#71717a] sm:text-sm">
          Press your chosen hotkey on your keyboard right now to reveal your minimal study widget at the bottom-right
          corner!
        </p>
      </div>
      <InfoCard className="flex flex-col items-center gap-1.5 p-4">
        <ShortcutKeycaps shortcut={tour.chosenShortcut} />
        <span className="text-[11px] font-medium text-[#a1a1aa]">Global hotkey active system-wide</span>
      </InfoCard>
      <ForwardButton label="Next: Why Pets Help You Focus" onClick={() => tour.goNext(11)} className="mt-1 px-8 py-3" />
    </StepBlock>
  );
}

export const INTRO_STEPS: Record<number, (props: { tour: Tour }) => JSX.Element> = {
  1: Welcome,
  2: Baseline,
  3: DailyTarget,
  4: Comparison,
  5: SilenceStudy,
  6: Cadence,
  7: Streak,
  8: StartingStudy,
  9: ShortcutChoice,
  10: FirstPress,
};
