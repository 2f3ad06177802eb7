// Steps 11-20: pet, background video and soundscape, each with a note and a confirmation, then the closing.
import type { MouseEvent } from 'react';
import { Pause, Play, VolumeX } from 'lucide-react';
import { parseVideoId } from '../media/addresses';
import { MUSIC_PRESETS, VIDEO_PRESETS, type MusicPreset } from '../media/presets';
import { StudyPet } from '../pets/StudyPet';
import { CITATIONS, ONBOARDING_PETS } from './choices';
import { openCitation } from './shellCalls';
import { VIDEO_AUDIO, type Tour } from './useTour';
import {
  CheckBadge,
  ChoiceCard,
  choiceCardClass,
  CitationLink,
  ConfirmationStep,
  ForwardButton,
  NoteStep,
  PetPicture,
  SourceRow,
  StepBlock,
  StepHeading,
} from './ui';

export const ONBOARDING_VIDEOS = VIDEO_PRESETS.slice(0, 4);

const HIGHLIGHT = 'font-bold text-[#007AFF]';

export function thumbnailUrl(videoUrl: string): string {
  const id = parseVideoId(videoUrl);
  return id === '' ? '' : `https://i.ytimg.com/vi/${id}/mqdefault.jpg`;
}

function PetsNote({ tour }: { tour: Tour }) {
  return (
    <NoteStep
      pet="cat-box"
      scale={0.85}
      title="Why Cute Pets Help You Focus"
      subtitle="Having a friendly animated buddy on your screen makes hard work feel easier."
      next="Choose My Companion"
      onNext={() => tour.goNext(12)}
    >
      <p>
        In a 2012 experiment, researchers at Hiroshima University found that looking at cute characters actually{' '}
        <strong className={HIGHLIGHT}>sharpens your attention</strong> and helps you make fewer mistakes!
      </p>
      <p className="text-[#27272a]">
        A small companion on your screen also works as a body double: working beside someone, even a tiny pixel pet,
        takes the loneliness out of studying and keeps you at your desk.
      </p>
      <SourceRow source="Nittono et al. (2012), PLOS ONE">
        <CitationLink label="PLOS ONE Paper" onOpen={() => openCitation(CITATIONS.kawaii)} />
      </SourceRow>
    </NoteStep>
  );
}

function PetChoice({ tour }: { tour: Tour }) {
  return (
    <StepBlock className="w-full gap-5">
      <StepHeading
        weight="bold"
        gap="gap-1"
        title="Choose your companion pet"
        subtitle="Click any pet below. It will appear live on your desktop widget in real time!"
      />
      <div className="grid max-h-[360px] w-full grid-cols-2 gap-3 overflow-y-auto p-1.5 sm:grid-cols-3 md:grid-cols-4">
        {ONBOARDING_PETS.map((pet) => {
          const selected = tour.petChoice === pet.type;
          return (
            <ChoiceCard
              key={pet.type}
              selected={selected}
              selectedBg={60}
              ring={2}
              onClick={() => tour.selectPet(pet.type)}
              className="relative flex min-w-0 flex-col items-center p-3"
            >
              {selected && <CheckBadge size={16} icon={10} className="absolute right-2 top-2" />}
              <span className="pointer-events-none flex h-24 w-full items-center justify-center overflow-hidden">
                {pet.type === 'none' ? (
                  <span className="flex h-12 w-12 items-center justify-center rounded-xl border border-dashed border-[#d4d4d8] font-mono text-xs text-[#a1a1aa]">
                    None
                  </span>
                ) : (
                  <StudyPet petType={pet.type} scale={0.8} isRunning isBreak={false} interactive={false} noOffset />
                )}
              </span>
              <span className="flex w-full flex-col border-t border-[#f4f4f5] pt-2">
                <span className="truncate text-xs font-semibold text-[#18181b]">{pet.name}</span>
                <span className="truncate text-[10px] text-[#71717a]">{pet.description}</span>
              </span>
            </ChoiceCard>
          );
        })}
      </div>
      <ForwardButton label="Confirm Companion" onClick={() => tour.goNext(13)} className="mt-2 px-8 py-3.5" />
    </StepBlock>
  );
}

function PetConfirmed({ tour }: { tour: Tour }) {
  const picture =
    tour.petChoice === 'none' ? (
      <div className="flex h-16 w-16 items-center justify-center rounded-2xl border-2 border-dashed border-[#d4d4d8] font-mono text-xs text-[#a1a1aa]">
        Minimal
      </div>
    ) : (
      <PetPicture type={tour.petChoice} scale={1.3} box={112} className="my-1 animate-float-slow" />
    );
  return (
    <ConfirmationStep
      picture={picture}
      title="Great companion choice!"
      text="Your partner is officially locked in and ready to study beside you. Look at the bottom-right corner of your desktop — it's already there!"
      next="Next: Background Focus Loops"
      onNext={() => tour.goNext(14)}
    />
  );
}

function MotionNote({ tour }: { tour: Tour }) {
  return (
    <NoteStep
      pet="vampire-angry"
      scale={0.8}
      title="Visual Loops: A Fidget Toy for Your Eyes"
      subtitle="Calm background movement keeps your eyes from wandering off."
      next="Choose Focus Loop"
      onNext={() => tour.goNext(15)}
    >
      <p>
        Staring at a big screen of text or homework for hours gets exhausting. Part of your brain is always looking
        around your room for movement.
      </p>
      <p className="text-[#27272a]">
        A gentle video loop running quietly in the corner works like a{' '}
        <strong className={HIGHLIGHT}>visual fidget spinner</strong>. Because the motion repeats smoothly and
        predictably, your eyes stay relaxed and satisfied in the background without pulling your thoughts away from
        your work.
      </p>
      <SourceRow source="Visual Anchoring & Attention Research">
        <span className="shrink-0 text-[10px] font-bold text-[#a1a1aa]">Zero Mental Strain</span>
      </SourceRow>
    </NoteStep>
  );
}

function VideoChoice({ tour }: { tour: Tour }) {
  return (
    <StepBlock className="w-full gap-5">
      <StepHeading
        weight="bold"
        gap="gap-1"
        title="Choose your focus video loop"
        subtitle="Movement in your peripheral vision keeps your brain stimulated without distraction."
      />
      <div className="grid max-h-[360px] w-full grid-cols-1 gap-3 overflow-y-auto p-1 text-left sm:grid-cols-2">
        {ONBOARDING_VIDEOS.map((video) => {
          const selected = tour.videoChoice === video.url;
          const thumbnail = thumbnailUrl(video.url);
          return (
            <ChoiceCard
              key={video.id}
              selected={selected}
              selectedBg={60}
              ring={2}
              onClick={() => tour.selectVideo(video)}
              className="flex min-w-0 flex-col gap-2 p-3 text-left"
            >
              <span className="relative flex h-24 w-full items-center justify-center overflow-hidden rounded-xl bg-[#18181b]">
                {thumbnail ? (
                  <img src={thumbnail} alt={video.name} className="h-full w-full object-cover" />
                ) : (
                  <span className="text-xs font-medium text-[#a1a1aa]">No Video (Minimal Dark)</span>
                )}
                {selected && <CheckBadge size={20} icon={12} className="absolute right-2 top-2 shadow" />}
              </span>
              <span className="flex w-full min-w-0 flex-col px-1">
                <span className="truncate text-xs font-semibold text-[#18181b]">{video.name}</span>
                <span className="text-[10px] text-[#71717a]">{video.category}</span>
              </span>
            </ChoiceCard>
          );
        })}
      </div>
      <ForwardButton label="Confirm Video Setup" onClick={() => tour.goNext(16)} className="mt-2 px-8 py-3.5" />
    </StepBlock>
  );
}

function VideoConfirmed({ tour }: { tour: Tour }) {
  return (
    <ConfirmationStep
      picture={<PetPicture type="witch-flying" scale={0.8} box={64} className="mb-1" />}
      title="Look at that setup!"
      text="Pure flow state unlocked. The seamless video loop running on your desktop eliminates the impulse to check social media or pick up your phone."
      next="Next: Why Lo-Fi Beats Help"
      onNext={() => tour.goNext(17)}
    />
  );
}

function LyricsNote({ tour }: { tour: Tour }) {
  return (
    <NoteStep
      pet="sleep-dog"
      scale={0.8}
      title="Why Songs With Lyrics Break Your Focus"
      subtitle="Singing steals your brainpower. Calm lo-fi beats protect it."
      next="Choose Soundscape"
      onNext={() => tour.goNext(18)}
    >
      <p>
        Memory scientist Dr. Alan Baddeley showed that your brain handles spoken words and song lyrics in the same place
        it uses for reading and writing. So when a song has vocals, your brain is busy decoding its words instead of
        your homework.
      </p>
      <p className="text-[#27272a]">
        Lo-fi instrumental beats have no words to distract you. Plus, their steady, relaxing rhythm covers up sudden
        noises in your house (like doors closing or people chatting) so your focus stays unbroken.
      </p>
      <SourceRow source="Baddeley & Hitch (1974), Psychology of Learning">
        <CitationLink label="Memory Model Paper" onOpen={() => openCitation(CITATIONS.workingMemory)} />
      </SourceRow>
    </NoteStep>
  );
}

function AuditionControl({ row, tour }: { row: MusicPreset; tour: Tour }) {
  // The control sits inside the clickable row; its click must not also choose the row.
  const onToggle = (event: MouseEvent) => {
    event.stopPropagation();
    tour.toggleRowAudition(row);
  };
  if (!row.isVideoAudio && row.url === '') {
    return (
      <span className="flex h-9 w-9 shrink-0 items-center justify-center rounded-full bg-[#f4f4f5] text-[#a1a1aa]">
        <VolumeX size={15} />
      </span>
    );
  }
  const address = row.isVideoAudio ? tour.videoChoice : row.url;
  if (address === '') {
    return (
      <button
        type="button"
        disabled
        title="Pick a video on step 15 first"
        className="flex h-9 w-9 shrink-0 cursor-not-allowed items-center justify-center rounded-full bg-[#f4f4f5] text-[#a1a1aa]"
      >
        <Play size={14} className="translate-x-0.5" />
      </button>
    );
  }
  const playing = tour.auditionAddress === address;
  const title = playing ? 'Stop Audition' : row.isVideoAudio ? 'Audition video audio' : 'Audition Soundscape';
  return (
    <button
      type="button"
      title={title}
      onClick={onToggle}
      className={`flex h-9 w-9 shrink-0 items-center justify-center rounded-full text-white shadow-sm transition-transform hover:scale-105 hover:bg-[#0071E3] active:scale-95 ${
        playing && row.isVideoAudio ? 'bg-[#0071E3]' : 'bg-[#007AFF]'
      }`}
    >
      {playing ? <Pause size={14} /> : <Play size={14} className="translate-x-0.5" />}
    </button>
  );
}

function SoundscapeChoice({ tour }: { tour: Tour }) {
  return (
    <StepBlock className="w-full gap-5">
      <StepHeading
        weight="bold"
        gap="gap-1"
        title="Choose your focus soundscape"
        subtitle="Click Play on any track to preview. Selecting an option saves your choice without playing audio."
      />
      <div
        role="listbox"
        aria-label="Soundscapes"
        className="flex max-h-[320px] w-full flex-col gap-2.5 overflow-y-auto p-1 text-left"
      >
        {MUSIC_PRESETS.map((row) => {
          const disabled = Boolean(row.isVideoAudio) && tour.videoChoice === '';
          const selected = tour.soundscapeChoice === (row.isVideoAudio ? VIDEO_AUDIO : row.url);
          const look = disabled
            ? 'rounded-2xl border border-[#e4e4e7] bg-[#fafafa] opacity-60 cursor-not-allowed'
            : `cursor-pointer ${choiceCardClass(selected, 60, 2)}`;
          const detail = row.isVideoAudio
            ? tour.videoChoice === ''
              ? 'Pick a video on step 15 first'
              : 'Use audio from the video you picked'
            : row.category;
          return (
            <div
              key={row.id}
              role="option"
              aria-selected={selected}
              aria-disabled={disabled}
              title={disabled ? 'Pick a background video on step 15 first' : undefined}
              onClick={disabled ? undefined : () => tour.selectSoundscape(row)}
              className={`flex items-center justify-between p-3.5 ${look}`}
            >
              <span className="flex min-w-0 items-center gap-3">
                <AuditionControl row={row} tour={tour} />
                <span className="flex min-w-0 flex-col">
                  <span className="text-xs font-semibold text-[#18181b]">{row.name}</span>
                  <span className="text-[10px] text-[#71717a]">{detail}</span>
                </span>
              </span>
              {selected && <CheckBadge size={20} icon={12} />}
            </div>
          );
        })}
      </div>
      <ForwardButton label="Confirm Soundscape" onClick={tour.confirmSoundscape} className="mt-2 px-8 py-3.5" />
    </StepBlock>
  );
}

function SoundscapeConfirmed({ tour }: { tour: Tour }) {
  return (
    <ConfirmationStep
      picture={<PetPicture type="ballerina" scale={1.6} box={128} className="mb-1" />}
      title="Soundscape Calibrated!"
      text="Notice how your companion, video backdrop, and soundscape harmonize on your desktop in real-time."
      next="Assemble My Setup"
      onNext={() => tour.goNext(20)}
    />
  );
}

function Closing({ tour }: { tour: Tour }) {
  const petName = tour.petChoice === 'none' ? 'minimal timer' : tour.petChoice;
  const rows = [
    `Pairing ${petName} companion with desktop frame`,
    'Configuring ambient background stream',
    'Calibrating focus sound frequencies',
    `Programmed ${tour.focusMinutes}m sprint & daily ${tour.dailyGoal} goal`,
  ];
  return (
    <StepBlock className="w-full max-w-md gap-6">
      <PetPicture
        type={tour.petChoice === 'none' ? 'cat-idle' : tour.petChoice}
        scale={1.4}
        box={112}
        className="my-1"
      />
      <StepHeading
        weight="bold"
        gap="gap-2"
        title="Crafting your study Pomodoro..."
        subtitle="Assembling your companion, flow loop, and daily target."
      />
      <div
        role="progressbar"
        aria-label="Assembling"
        aria-valuenow={tour.closingProgress}
        aria-valuemin={0}
        aria-valuemax={100}
        className="h-2 w-full rounded-full bg-[#e4e4e7]"
      >
        <div
          className="h-full rounded-full bg-[#007AFF] shadow-[0_0_8px_rgba(0,122,255,0.6)] transition-all duration-200"
          style={{ width: `${tour.closingProgress}%` }}
        />
      </div>
      <ul className="flex w-full flex-col gap-2.5 text-left text-xs">
        {rows.map((text, i) => {
          const done = i + 1 <= tour.closingPhase;
          return (
            <li
              key={i}
              data-done={done}
              className={`flex items-center gap-2.5 transition-opacity duration-300 ${
                done ? 'font-medium text-[#27272a] opacity-100' : 'text-[#a1a1aa] opacity-25'
              }`}
            >
              <span
                className={`flex h-4 w-4 shrink-0 items-center justify-center rounded-full text-[10px] ${
                  done ? 'bg-[#007AFF] font-bold text-white' : 'bg-[#e4e4e7] text-[#a1a1aa]'
                }`}
              >
                ✓
              </span>
              {text}
            </li>
          );
        })}
      </ul>
    </StepBlock>
  );
}

export const SETUP_STEPS: Record<number, (props: { tour: Tour }) => JSX.Element> = {
  11: PetsNote,
  12: PetChoice,
  13: PetConfirmed,
  14: MotionNote,
  15: VideoChoice,
  16: VideoConfirmed,
  17: LyricsNote,
  18: SoundscapeChoice,
  19: SoundscapeConfirmed,
  20: Closing,
};
