// Building blocks every tour step is made of.
import type { ReactNode } from 'react';
import { ArrowRight, Check, ExternalLink } from 'lucide-react';
import { StudyPet } from '../pets/StudyPet';

export function StepBlock({ className, children }: { className: string; children: ReactNode }) {
  return <div className={`flex animate-pop-in flex-col items-center ${className}`}>{children}</div>;
}

const TITLE_WEIGHT = { bold: 'font-bold', black: 'font-black' } as const;

export function StepHeading({
  title,
  subtitle,
  weight,
  gap,
  fixedSize = false,
}: {
  title: ReactNode;
  subtitle?: ReactNode;
  weight: keyof typeof TITLE_WEIGHT;
  /** Tailwind gap class between title and subtitle. */
  gap: string;
  /** Some closing screens keep the large title on narrow windows too. */
  fixedSize?: boolean;
}) {
  return (
    <div className={`flex flex-col ${gap}`}>
      <h2
        className={`${fixedSize ? 'text-3xl' : 'text-2xl sm:text-3xl'} ${TITLE_WEIGHT[weight]} tracking-tight text-[#18181b]`}
      >
        {title}
      </h2>
      {subtitle && <p className="text-xs text-[#71717a] sm:text-sm">{subtitle}</p>}
    </div>
  );
}

/** A non-interactive pet, centred in a square box of `box` pixels (no box: its own size). */
export function PetPicture({
  type,
  scale,
  box,
  className = '',
}: {
  type: string;
  scale: number;
  box?: number;
  className?: string;
}) {
  const pet = <StudyPet petType={type} scale={scale} isRunning isBreak={false} interactive={false} noOffset />;
  if (box === undefined) return pet;
  return (
    <div className={`flex shrink-0 items-center justify-center ${className}`} style={{ width: box, height: box }}>
      {pet}
    </div>
  );
}

export function ForwardButton({
  label,
  onClick,
  className,
}: {
  label: string;
  onClick: () => void;
  /** Padding and top margin of this step's button. */
  className: string;
}) {
  return (
    <button
      type="button"
      onClick={onClick}
      className={`inline-flex items-center gap-2 rounded-full bg-[#007AFF] text-sm font-semibold text-white shadow-[0_4px_20px_rgba(0,122,255,0.3)] transition-all duration-150 hover:scale-[1.02] hover:bg-[#0071E3] active:scale-[0.98] active:bg-[#0062C4] ${className}`}
    >
      {label}
      <ArrowRight size={16} />
    </button>
  );
}

const SELECTED_BG = { 50: 'bg-[#eff6ff]/50', 60: 'bg-[#eff6ff]/60' } as const;

export function choiceCardClass(selected: boolean, selectedBg: keyof typeof SELECTED_BG, ring: 1 | 2 = 1): string {
  const base = 'rounded-2xl border shadow-[0_1px_2px_rgba(0,0,0,0.05)] transition-all';
  if (!selected) return `${base} border-[#e4e4e7] bg-white text-[#3f3f46] hover:border-[#d4d4d8] hover:bg-[#fafafa]`;
  return `${base} border-[#007AFF] ${SELECTED_BG[selectedBg]} ${ring === 2 ? 'ring-2' : 'ring-1'} ring-[#007AFF]`;
}

export function ChoiceCard({
  selected,
  selectedBg,
  ring,
  onClick,
  className,
  children,
}: {
  selected: boolean;
  selectedBg: keyof typeof SELECTED_BG;
  ring?: 1 | 2;
  onClick: () => void;
  className: string;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      aria-pressed={selected}
      onClick={onClick}
      className={`${choiceCardClass(selected, selectedBg, ring)} ${className}`}
    >
      {children}
    </button>
  );
}

export function CheckBadge({ size, icon, className = '' }: { size: number; icon: number; className?: string }) {
  return (
    <span
      className={`flex shrink-0 items-center justify-center rounded-full bg-[#007AFF] text-white ${className}`}
      style={{ width: size, height: size }}
    >
      <Check size={icon} strokeWidth={3} />
    </span>
  );
}

export function InfoCard({ className, children }: { className: string; children: ReactNode }) {
  return (
    <div
      className={`rounded-3xl border border-[#e4e4e7] bg-white shadow-[0_1px_2px_rgba(0,0,0,0.05)] ${className}`}
    >
      {children}
    </div>
  );
}

/** The text of a research note: a card of paragraphs ending in the study's source. */
function ResearchCard({ children }: { children: ReactNode }) {
  return (
    <InfoCard className="flex w-full flex-col gap-3 p-5 text-left text-xs leading-relaxed text-[#52525b]">
      {children}
    </InfoCard>
  );
}

export function SourceRow({ source, children }: { source: string; children: ReactNode }) {
  return (
    <div className="flex items-center justify-between gap-3 border-t border-[#f4f4f5] pt-2">
      <span className="font-mono text-[11px] text-[#a1a1aa]">{source}</span>
      {children}
    </div>
  );
}

export function CitationLink({ label, onOpen }: { label: string; onOpen: () => void }) {
  return (
    <button
      type="button"
      onClick={onOpen}
      className="inline-flex shrink-0 items-center gap-1 text-[11px] font-semibold text-[#007AFF] hover:underline"
    >
      {label}
      <ExternalLink size={11} />
    </button>
  );
}

/** A research note: a pet, the heading, the note's card and the way on. */
export function NoteStep({
  pet,
  scale,
  title,
  subtitle,
  next,
  onNext,
  children,
}: {
  pet: string;
  scale: number;
  title: string;
  subtitle: string;
  next: string;
  onNext: () => void;
  children: ReactNode;
}) {
  return (
    <StepBlock className="w-full max-w-lg gap-5">
      <PetPicture type={pet} scale={scale} box={64} className="mb-1" />
      <StepHeading weight="black" gap="gap-1.5" title={title} subtitle={subtitle} />
      <ResearchCard>{children}</ResearchCard>
      <ForwardButton label={next} onClick={onNext} className="mt-2 px-9 py-3.5" />
    </StepBlock>
  );
}

/** A confirmation after a choice: a picture, a large title, a line of text and the way on. */
export function ConfirmationStep({
  picture,
  title,
  text,
  next,
  onNext,
}: {
  picture: ReactNode;
  title: string;
  text: string;
  next: string;
  onNext: () => void;
}) {
  return (
    <StepBlock className="w-full max-w-md gap-5">
      {picture}
      <div className="flex flex-col gap-2">
        <StepHeading weight="black" gap="" fixedSize title={title} />
        <p className="text-sm leading-relaxed text-[#52525b]">{text}</p>
      </div>
      <ForwardButton label={next} onClick={onNext} className="mt-2 px-8 py-3.5" />
    </StepBlock>
  );
}
