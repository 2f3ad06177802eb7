import { useRef, useState, type ReactNode } from 'react';
import { Ban, Music, Video, X } from 'lucide-react';
import type { AudioSource, MediaPreset, PomodoroSettings } from '../engine/types';
import { MUSIC_PRESETS, VIDEO_PRESETS } from '../media/presets';
import { PET_OPTIONS } from '../pets/catalog';
import { StudyPet } from '../pets/StudyPet';
import type { TabProps } from './tabProps';
import { musicPresetChosen, newPreset, videoPresetChosen } from './tabs/mediaPresets';
import { PANEL, PanelHeading, TabHeader } from './tabs/ui';

const SUBWAY_SURFERS_URL = VIDEO_PRESETS.find((p) => p.id === 'subway-surfers')!.url;

const FONT_FAMILIES = [
  { value: 'Inter', label: 'Inter (Requested Default)' },
  { value: 'JetBrains Mono', label: 'JetBrains Mono' },
  { value: 'Space Grotesk', label: 'Space Grotesk' },
  { value: 'Press Start 2P', label: 'Press Start 2P (Retro Pixel)' },
  { value: 'system-ui', label: 'System UI' },
];

const LETTER_SPACINGS = [
  { value: '-0.06em', label: '-6% (-0.06em, User Requested)' },
  { value: '-0.08em', label: '-8% (Ultra Tight)' },
  { value: '-0.03em', label: '-3% (Tight)' },
  { value: '0em', label: '0% (Normal)' },
  { value: '0.05em', label: '+5% (Spaced)' },
];

const FONT_SIZES = [
  { label: 'Compact', size: 48 },
  { label: 'Medium', size: 56 },
  { label: 'Default (Big)', size: 62 },
  { label: 'Extra Large', size: 70 },
];

const AUDIO_MODES: { source: AudioSource; title: string; line: string; fields: Partial<PomodoroSettings> }[] = [
  { source: 'music', title: '🎵 Livestream Music', line: 'Video muted', fields: { audioSource: 'music', musicEnabled: true, musicMuted: false, videoMuted: true } },
  { source: 'video', title: '🎬 Video Audio Only', line: 'Actual video sound', fields: { audioSource: 'video', videoMuted: false, musicMuted: true } },
  { source: 'both', title: '🔊 Both Simultaneous', line: 'Plays music & video', fields: { audioSource: 'both', musicEnabled: true, musicMuted: false, videoMuted: false } },
];

type StopsPropagation = { stopPropagation(): void };

export interface AppearanceTabState {
  videoPresetName: string;
  setVideoPresetName: (text: string) => void;
  videoPresetUrl: string;
  setVideoPresetUrl: (text: string) => void;
  musicPresetName: string;
  setMusicPresetName: (text: string) => void;
  musicPresetUrl: string;
  setMusicPresetUrl: (text: string) => void;
  saveCustomVideo: () => void;
  deleteCustomVideo: (id: string, event: StopsPropagation) => void;
  saveCustomMusic: () => void;
  deleteCustomMusic: (id: string, event: StopsPropagation) => void;
}

/** Lives in the dashboard frame, so half-typed preset names and addresses survive a switch of tabs. */
export function useAppearanceTabState(props: TabProps): AppearanceTabState {
  const [videoPresetName, setVideoPresetName] = useState('');
  const [videoPresetUrl, setVideoPresetUrl] = useState('');
  const [musicPresetName, setMusicPresetName] = useState('');
  const [musicPresetUrl, setMusicPresetUrl] = useState('');
  const latest = useRef(props);
  latest.current = props;

  const saveCustomVideo = () => {
    if (!videoPresetUrl.trim()) return;
    const { settings, updateSettings, flashSaved } = latest.current;
    const list = settings.customVideos ?? [];
    const preset = newPreset('video', list, videoPresetName, videoPresetUrl, Date.now());
    updateSettings({ customVideos: [...list, preset], videoUrl: preset.url });
    setVideoPresetName('');
    setVideoPresetUrl('');
    flashSaved();
  };

  const saveCustomMusic = () => {
    if (!musicPresetUrl.trim()) return;
    const { settings, updateSettings, flashSaved } = latest.current;
    const list = settings.customMusic ?? [];
    const preset = newPreset('music', list, musicPresetName, musicPresetUrl, Date.now());
    updateSettings({ customMusic: [...list, preset], musicUrl: preset.url, musicEnabled: true, musicMuted: false });
    setMusicPresetName('');
    setMusicPresetUrl('');
    flashSaved();
  };

  // The delete button sits inside the chip that chooses the preset; the click must not reach it.
  const deleteCustomVideo = (id: string, event: StopsPropagation) => {
    event.stopPropagation();
    const { settings, updateSettings, flashSaved } = latest.current;
    updateSettings({ customVideos: (settings.customVideos ?? []).filter((p) => p.id !== id) });
    flashSaved();
  };

  const deleteCustomMusic = (id: string, event: StopsPropagation) => {
    event.stopPropagation();
    const { settings, updateSettings, flashSaved } = latest.current;
    updateSettings({ customMusic: (settings.customMusic ?? []).filter((p) => p.id !== id) });
    flashSaved();
  };

  return {
    videoPresetName,
    setVideoPresetName,
    videoPresetUrl,
    setVideoPresetUrl,
    musicPresetName,
    setMusicPresetName,
    musicPresetUrl,
    setMusicPresetUrl,
    saveCustomVideo,
    deleteCustomVideo,
    saveCustomMusic,
    deleteCustomMusic,
  };
}

export function AppearanceTab({ settings, updateSettings, flashSaved, state }: TabProps & { state: AppearanceTabState }) {
  const change = (partial: Partial<PomodoroSettings>) => {
    updateSettings(partial);
    flashSaved();
  };
  const petScale = settings.petScale ?? 1.5;
  const musicVolume = settings.musicVolume ?? 60;
  const videoVolume = settings.videoVolume ?? 50;
  const fontSize = settings.timerFontSize || 62;

  return (
    <div className="flex max-w-3xl flex-col gap-8">
      <TabHeader
        title="Appearance & Companions"
        subtitle="Customize the animated pet, background video, and typography in clean monochrome."
      />

      <section className={PANEL}>
        <div>
          <PanelHeading>Select Animated Pet Companion</PanelHeading>
          <p className="text-xs text-[#a1a1aa]">
            Choose from the analyzed animated sprites sitting on top of the pomodoro widget:
          </p>
          <div className="mt-2 grid max-h-[460px] grid-cols-2 gap-[14px] overflow-y-auto sm:grid-cols-3">
            {PET_OPTIONS.map((pet) => {
              const chosen = settings.petType === pet.type;
              return (
                <button
                  key={pet.type}
                  type="button"
                  aria-pressed={chosen}
                  onClick={() => updateSettings({ petType: pet.type })}
                  className={`flex flex-col items-center rounded-2xl border p-[14px] transition ${
                    chosen
                      ? 'border-white bg-[#27272a] shadow-sm ring-1 ring-white'
                      : 'border-[#27272a] bg-[#18181b] hover:border-[#3f3f46]'
                  }`}
                >
                  <div className="pointer-events-none flex h-28 items-center justify-center overflow-visible">
                    {pet.type === 'none' ? (
                      <div className="flex h-14 w-14 flex-col items-center justify-center rounded-2xl border border-dashed border-[#3f3f46] bg-[#09090b]/40">
                        <Ban size={22} className="text-[#a1a1aa]" />
                        <span className="font-mono text-[9px] text-[#71717a]">None</span>
                      </div>
                    ) : (
                      <StudyPet petType={pet.type} scale={0.75} isRunning isBreak={false} interactive={false} />
                    )}
                  </div>
                  <span className="mt-2 text-center text-xs font-semibold text-white">{pet.name}</span>
                  <span className="text-center text-[10px] text-[#a1a1aa]">{pet.description}</span>
                </button>
              );
            })}
          </div>
        </div>
        <div className="flex items-center justify-between border-t border-[#27272a] pt-4">
          <div className="flex flex-col">
            <span className="text-xs text-[#d4d4d8]">Pet Scale Size</span>
            <span className="text-[10px] text-[#71717a]">{petScale.toFixed(1)}x (Max: 1.5x)</span>
          </div>
          <Slider
            label="Pet Scale Size"
            min={0.7}
            max={1.5}
            step={0.1}
            value={petScale}
            onChange={(v) => change({ petScale: Number.parseFloat(v) })}
          />
        </div>
      </section>

      <section className={PANEL}>
        <MediaPanelHeader
          icon={<Video size={16} className="text-[#a1a1aa]" />}
          title="Background Video (YouTube)"
          description="Plays in the background of the pomodoro widget. Save your favorite YouTube videos as persistent presets."
        >
          <button
            type="button"
            onClick={() => change({ videoUrl: SUBWAY_SURFERS_URL })}
            className="text-xs text-[#a1a1aa] hover:text-white"
          >
            Reset to Subway Surfers
          </button>
        </MediaPanelHeader>
        <PresetEntry
          kind="video"
          name={state.videoPresetName}
          onName={state.setVideoPresetName}
          url={state.videoPresetUrl}
          onUrl={state.setVideoPresetUrl}
          urlPlaceholder="Paste YouTube video URL..."
          onSave={state.saveCustomVideo}
        />
        <ChipGroup title="Default Presets:">
          {VIDEO_PRESETS.map((preset) => (
            <Chip
              key={preset.id}
              chosen={videoPresetChosen(preset, settings.videoUrl)}
              onClick={() => change({ videoUrl: preset.url })}
            >
              {preset.name}
              {preset.startTime > 0 && <span className="ml-1 text-[10px] opacity-75">(starts @ 2:00 • loop)</span>}
            </Chip>
          ))}
        </ChipGroup>
        <SavedPresets
          title="Your Saved Video Presets:"
          presets={settings.customVideos ?? []}
          isChosen={(p) => settings.videoUrl === p.url}
          onChoose={(p) => change({ videoUrl: p.url })}
          onDelete={state.deleteCustomVideo}
        />
      </section>

      <section className={PANEL}>
        <MediaPanelHeader
          icon={<Music size={16} className="text-[#a1a1aa]" />}
          title="Background Music & Lofi Stream (YouTube)"
          description="Plays music audio in the background while your gameplay (e.g. Subway Surfers) plays visually without sound clutter. Save custom streams to easily switch anytime."
        >
          <label className="flex cursor-pointer items-center gap-2 text-xs text-[#d4d4d8]">
            <input
              type="checkbox"
              checked={settings.musicEnabled}
              onChange={(e) => change({ musicEnabled: e.target.checked })}
              className="h-4 w-4 cursor-pointer accent-white"
            />
            Enable Background Music
          </label>
        </MediaPanelHeader>
        <PresetEntry
          kind="music"
          name={state.musicPresetName}
          onName={state.setMusicPresetName}
          url={state.musicPresetUrl}
          onUrl={state.setMusicPresetUrl}
          urlPlaceholder="Paste YouTube music or livestream link..."
          onSave={state.saveCustomMusic}
        />
        <ChipGroup title="Default Music Presets:">
          {MUSIC_PRESETS.map((preset) => (
            <Chip
              key={preset.id}
              chosen={musicPresetChosen(preset, settings.musicEnabled, settings.musicUrl)}
              onClick={() => change({ musicUrl: preset.url, musicEnabled: true, musicMuted: false })}
            >
              {preset.name}
            </Chip>
          ))}
        </ChipGroup>
        <SavedPresets
          title="Your Saved Music Presets:"
          presets={settings.customMusic ?? []}
          isChosen={(p) => settings.musicEnabled && settings.musicUrl === p.url}
          onChoose={(p) => change({ musicUrl: p.url, musicEnabled: true, musicMuted: false })}
          onDelete={state.deleteCustomMusic}
        />
        <div className="flex flex-col gap-2 border-t border-[#27272a] pt-2">
          <span className="text-xs font-medium text-[#d4d4d8]">Audio Output Mode:</span>
          <div className="grid grid-cols-3 gap-2.5">
            {AUDIO_MODES.map((mode) => {
              const chosen = settings.audioSource === mode.source;
              return (
                <button
                  key={mode.source}
                  type="button"
                  aria-pressed={chosen}
                  onClick={() => change(mode.fields)}
                  className={`flex flex-col items-center rounded-xl border p-2.5 text-xs font-semibold transition ${
                    chosen
                      ? 'border-white bg-white text-[#09090b] shadow ring-1 ring-white'
                      : 'border-[#27272a] bg-[#18181b] text-[#a1a1aa] hover:border-[#3f3f46] hover:text-white'
                  }`}
                >
                  <span>{mode.title}</span>
                  <span className="text-[10px] font-normal opacity-80">{mode.line}</span>
                </button>
              );
            })}
          </div>
        </div>
        <div className="flex flex-col gap-3 border-t border-[#27272a] pt-3">
          <VolumeRow
            title="Music Stream Volume"
            line={`Livestream loudness (${musicVolume}%)`}
            value={musicVolume}
            onChange={(v) => change({ musicVolume: v })}
          />
          <div className="border-t border-[#27272a]/60" />
          <VolumeRow
            title="Video Audio Volume"
            line={`Actual video sound loudness (${videoVolume}%)`}
            value={videoVolume}
            onChange={(v) => change({ videoVolume: v })}
          />
        </div>
      </section>

      <section className={PANEL}>
        <div>
          <PanelHeading>Timer Typography & Letter Spacing</PanelHeading>
          <p className="text-xs text-[#a1a1aa]">Default: Inter font bold with -6% letter spacing (`-0.06em`).</p>
        </div>
        <div className="grid grid-cols-2 gap-4">
          <Select
            label="Font Family"
            value={settings.fontFamily}
            options={FONT_FAMILIES}
            onChange={(v) => change({ fontFamily: v })}
          />
          <Select
            label="Letter Spacing"
            value={settings.letterSpacing}
            options={LETTER_SPACINGS}
            onChange={(v) => change({ letterSpacing: v })}
          />
        </div>
        <div className="flex flex-col gap-2.5 border-t border-[#27272a] pt-3">
          <div className="flex items-center justify-between">
            <div className="flex flex-col">
              <span className="text-xs font-medium text-[#d4d4d8]">Timer Font Size</span>
              <span className="text-[11px] text-[#71717a]">Adjust the size of the countdown numbers on the widget</span>
            </div>
            <span
              data-testid="font-size-chip"
              className="rounded border border-[#3f3f46] bg-[#27272a] px-2 py-0.5 font-mono text-xs font-bold text-white"
            >
              {fontSize}px
            </span>
          </div>
          <input
            type="range"
            aria-label="Timer Font Size"
            min={42}
            max={74}
            step={2}
            value={fontSize}
            onChange={(e) => change({ timerFontSize: Number.parseInt(e.target.value, 10) })}
            className="w-full cursor-pointer accent-white"
          />
          <div className="flex gap-2">
            {FONT_SIZES.map(({ label, size }) => {
              const chosen = fontSize === size;
              return (
                <button
                  key={label}
                  type="button"
                  aria-pressed={chosen}
                  onClick={() => change({ timerFontSize: size })}
                  className={`rounded-lg px-2.5 py-1 text-[11px] transition ${
                    chosen ? 'bg-white font-bold text-[#09090b]' : 'border border-[#3f3f46] bg-[#27272a] text-[#a1a1aa]'
                  }`}
                >
                  {label}
                </button>
              );
            })}
          </div>
        </div>
      </section>
    </div>
  );
}

function MediaPanelHeader(props: { icon: ReactNode; title: string; description: string; children: ReactNode }) {
  return (
    <div>
      <div className="flex items-center justify-between">
        <div className="flex items-center gap-2">
          {props.icon}
          <PanelHeading>{props.title}</PanelHeading>
        </div>
        {props.children}
      </div>
      <p className="text-xs text-[#a1a1aa]">{props.description}</p>
    </div>
  );
}

function Slider(props: {
  label: string;
  min: number;
  max: number;
  step: number;
  value: number;
  onChange: (value: string) => void;
}) {
  return (
    <input
      type="range"
      aria-label={props.label}
      min={props.min}
      max={props.max}
      step={props.step}
      value={props.value}
      onChange={(e) => props.onChange(e.target.value)}
      className="w-48 cursor-pointer accent-white"
    />
  );
}

function VolumeRow(props: { title: string; line: string; value: number; onChange: (value: number) => void }) {
  return (
    <div className="flex items-center justify-between">
      <div className="flex flex-col">
        <span className="text-xs font-medium text-[#d4d4d8]">{props.title}</span>
        <span className="text-[11px] text-[#71717a]">{props.line}</span>
      </div>
      <Slider
        label={props.title}
        min={0}
        max={100}
        step={5}
        value={props.value}
        onChange={(v) => props.onChange(Number.parseInt(v, 10))}
      />
    </div>
  );
}

function Select(props: {
  label: string;
  value: string;
  options: { value: string; label: string }[];
  onChange: (value: string) => void;
}) {
  return (
    <label className="flex flex-col gap-1 text-xs text-[#d4d4d8]">
      {props.label}
      <select
        value={props.value}
        onChange={(e) => props.onChange(e.target.value)}
        className="w-full rounded-xl border border-[#3f3f46] bg-[#27272a] px-3 py-2 text-xs text-white"
      >
        {props.options.map((o) => (
          <option key={o.value} value={o.value}>
            {o.label}
          </option>
        ))}
      </select>
    </label>
  );
}

const TEXT_FIELD =
  'rounded-xl border border-[#3f3f46] bg-[#27272a] px-3.5 py-2 text-xs text-white placeholder:text-[#71717a] focus:border-white focus:outline-none';

function PresetEntry(props: {
  kind: 'video' | 'music';
  name: string;
  onName: (text: string) => void;
  url: string;
  onUrl: (text: string) => void;
  urlPlaceholder: string;
  onSave: () => void;
}) {
  return (
    <div className="flex gap-2">
      <input
        aria-label={`${props.kind === 'video' ? 'Video' : 'Music'} preset name`}
        placeholder="Preset name (optional)..."
        value={props.name}
        onChange={(e) => props.onName(e.target.value)}
        className={`w-44 ${TEXT_FIELD}`}
      />
      <input
        aria-label={`${props.kind === 'video' ? 'Video' : 'Music'} address`}
        placeholder={props.urlPlaceholder}
        value={props.url}
        onChange={(e) => props.onUrl(e.target.value)}
        className={`min-w-0 flex-1 ${TEXT_FIELD}`}
      />
      <button
        type="button"
        onClick={props.onSave}
        className="whitespace-nowrap rounded-xl bg-white px-4 py-2 text-xs font-semibold text-[#09090b] shadow-sm transition hover:bg-[#e4e4e7] active:scale-95"
      >
        + Save to Presets
      </button>
    </div>
  );
}

function ChipGroup({ title, children }: { title: string; children: ReactNode }) {
  return (
    <div className="flex flex-col gap-2">
      <span className="text-xs font-medium text-[#a1a1aa]">{title}</span>
      <div className="flex flex-wrap gap-2">{children}</div>
    </div>
  );
}

const CHIP = 'flex items-center rounded-xl border px-3 py-1.5 text-xs font-medium transition';
const CHIP_CHOSEN = 'border-white bg-white font-semibold text-[#09090b] shadow-sm';

function Chip({ chosen, onClick, children }: { chosen: boolean; onClick: () => void; children: ReactNode }) {
  return (
    <button
      type="button"
      aria-pressed={chosen}
      onClick={onClick}
      className={`${CHIP} ${chosen ? CHIP_CHOSEN : 'border-[#27272a] bg-[#18181b] text-[#a1a1aa] hover:bg-[#27272a] hover:text-[#e4e4e7]'}`}
    >
      {children}
    </button>
  );
}

function SavedPresets(props: {
  title: string;
  presets: MediaPreset[];
  isChosen: (preset: MediaPreset) => boolean;
  onChoose: (preset: MediaPreset) => void;
  onDelete: (id: string, event: StopsPropagation) => void;
}) {
  if (props.presets.length === 0) return null;
  return (
    <div className="border-t border-[#27272a]/80 pt-2">
      <ChipGroup title={props.title}>
        {props.presets.map((preset, i) => {
          const chosen = props.isChosen(preset);
          // Ids may repeat (two saves in one millisecond); the chips hold no state of their own.
          return (
            <div
              key={`${i}:${preset.id}`}
              data-testid="saved-preset"
              aria-current={chosen || undefined}
              onClick={() => props.onChoose(preset)}
              className={`${CHIP} cursor-pointer gap-1 ${
                chosen
                  ? CHIP_CHOSEN
                  : 'border-[#27272a] bg-[#18181b] text-[#d4d4d8] hover:border-[#3f3f46] hover:bg-[#27272a] hover:text-[#e4e4e7]'
              }`}
            >
              <span>{preset.name}</span>
              <button
                type="button"
                title="Delete preset"
                aria-label={`Delete preset ${preset.name}`}
                onClick={(e) => props.onDelete(preset.id, e)}
                className={`rounded p-0.5 ${chosen ? 'text-[#52525b] hover:text-black' : 'text-[#71717a] hover:text-[#F87171]'}`}
              >
                <X size={12} />
              </button>
            </div>
          );
        })}
      </ChipGroup>
    </div>
  );
}
