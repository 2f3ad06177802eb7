import { useEffect, useRef, useState, type CSSProperties, type MouseEvent, type ReactNode } from 'react';
import { Minus, Pause, Play, RotateCcw, Settings, SkipForward } from 'lucide-react';
import { usePomodoro, useTimeLeft } from '../engine/context';
import { creditNotStored } from '../engine/storage';
import type { AudioSource, PomodoroSettings, TimerMode } from '../engine/types';
import { invoke } from '../native';
import { StudyPet } from '../pets/StudyPet';
import { audioMode, useMediaController } from '../media/useMediaController';
import { cornerScaleFactor, formatTimeLeft, phaseSubtitle, progressPercent } from './display';
import { RoundButton } from './RoundButton';
import { VolumeControl } from './VolumeControl';
import { startWindowDrag } from './windowDrag';

// The card and its media layer are stacking contexts of their own, and their rounded overflow
// clip holds the video frame. No mask image: a masked group is drawn again offscreen and masked
// at every repaint inside it, and the progress overlay repaints the card all the time.
const ROUNDED_CLIP: CSSProperties = { isolation: 'isolate' };

const NOT_STORED =
  'Your latest focus minute could not be saved. It is kept while the app runs and saved with the next minute that can be.';

/** The card's width (`w-80`), which the progress overlay's width is measured against. */
const CARD_WIDTH_PX = 320;

const ignore = () => {};

/**
 * The overlay's width in whole pixels, and the screen pixels its glide to it crosses. The glide
 * goes from pixel to pixel (`steps`), and the engine draws a frame only when a step is due: a
 * smooth glide draws at 60 Hz for its second, most frames showing nothing new, and in a short phase
 * every second's step is a glide. Each step is drawn at the start of its share of the second, so
 * the last one is in place before the next second's glide starts from it. A one-pixel step is drawn
 * at once, which looks the same. A glide stays set until the width changes again, so a redraw for
 * anything else does not cut it short.
 */
function useOverlayStep(width: number, screenScale: number): { width: number; pixels: number } {
  const step = useRef({ width, pixels: 0 });
  if (step.current.width !== width)
    step.current = { width, pixels: Math.round(Math.abs(width - step.current.width) * screenScale) };
  return step.current;
}

function volumeButtonTitle(mode: AudioSource, { videoMuted, musicMuted }: PomodoroSettings): string {
  if (mode === 'video') return videoMuted ? 'Unmute video audio' : 'Mute video audio';
  if (mode === 'both') return 'Mute / Unmute all audio';
  return musicMuted ? 'Unmute livestream music' : 'Mute livestream music';
}

function timeTextStyle(s: PomodoroSettings): CSSProperties {
  return {
    fontSize: `${s.timerFontSize || 60}px`,
    fontFamily: `${JSON.stringify(s.fontFamily || 'Inter')}, sans-serif`,
    fontWeight: s.fontWeight || '700',
    letterSpacing: s.letterSpacing || '-0.06em',
    color: s.timerTextColor || '#ffffff',
    textShadow: '0 4px 16px rgba(0,0,0,0.85)',
  };
}

/**
 * The progress overlay. It and the countdown digits read the seconds left themselves, so that a
 * second's tick renders these two alone and leaves no garbage of the whole card behind.
 */
function ProgressOverlay({ mode, settings }: { mode: TimerMode; settings: PomodoroSettings }) {
  const width = Math.round((progressPercent(mode, useTimeLeft(), settings) / 100) * CARD_WIDTH_PX);
  const overlay = useOverlayStep(width, (settings.widgetScale ?? 1) * window.devicePixelRatio);
  // In whole pixels, as the engine draws the box anyway: in a long phase the width only changes
  // every few seconds, and nothing is repainted in between.
  return (
    <div
      className="pointer-events-none absolute left-0 top-0 z-10 h-full bg-[#00CFE6] opacity-[0.43] mix-blend-hard-light"
      style={{
        width: `${overlay.width}px`,
        transition: overlay.pixels > 1 ? `width 1s steps(${overlay.pixels}, jump-start)` : 'none',
      }}
    />
  );
}

function Countdown() {
  return <>{formatTimeLeft(useTimeLeft())}</>;
}

/** One click on a control: it stays at the control and never reaches the card. */
const only = (action: () => void) => (event: MouseEvent) => {
  event.stopPropagation();
  action();
};

function ControlColumn({ side, shown, children }: { side: 'left' | 'right'; shown: boolean; children: ReactNode }) {
  const place = side === 'left' ? 'left-3' : 'right-3';
  const hidden = side === 'left' ? '-translate-x-3' : 'translate-x-3';
  return (
    <div
      className={`absolute ${place} top-1/2 z-40 flex -translate-y-1/2 flex-col gap-1.5 transition-all duration-200 ${
        shown ? 'opacity-100' : `pointer-events-none invisible opacity-0 ${hidden}`
      }`}
    >
      {children}
    </div>
  );
}

function BlurPanel({ side, shown }: { side: 'left' | 'right'; shown: boolean }) {
  const mask = `linear-gradient(${side === 'left' ? 'to right' : 'to left'}, black 15%, transparent 100%)`;
  return (
    <div
      className={`pointer-events-none absolute -bottom-2 -top-2 z-30 w-28 backdrop-blur-[10px] transition-[opacity,visibility] duration-300 ${
        side === 'left' ? '-left-3' : '-right-3'
      } ${shown ? 'opacity-100' : 'invisible opacity-0'}`}
      style={{ maskImage: mask, WebkitMaskImage: mask }}
    />
  );
}

/** The widget window's face: the timer card with its pet, controls, background video and music. */
export function WidgetView() {
  const { settings, updateSettings, mode, isRunning, currentRound, toggleTimer, skipSession, resetTimer } = usePomodoro();
  const media = useMediaController({ settings, isRunning, updateSettings });
  const [hovered, setHovered] = useState(false);
  const [cornerScaling, setCornerScaling] = useState(false);
  const endCornerScale = useRef<() => void>();

  const scale = settings.widgetScale ?? 1;
  const hasPet = settings.petType !== 'none';
  const showPet = !!settings.petType && hasPet;

  // The shell keeps the click-through areas in step with these two.
  useEffect(() => {
    invoke('set_widget_scale', { scale }).catch(ignore);
  }, [scale]);
  useEffect(() => {
    invoke('set_widget_has_pet', { hasPet }).catch(ignore);
  }, [hasPet]);

  useEffect(() => () => endCornerScale.current?.(), []);

  const startCornerScale = (event: MouseEvent) => {
    event.stopPropagation();
    event.preventDefault();
    setCornerScaling(true);
    const x0 = event.clientX;
    const y0 = event.clientY;
    const f0 = scale;
    const onMove = (e: globalThis.MouseEvent) =>
      updateSettings({ widgetScale: cornerScaleFactor(f0, e.clientX - x0, e.clientY - y0) });
    const onUp = () => {
      setCornerScaling(false);
      window.removeEventListener('mousemove', onMove);
      window.removeEventListener('mouseup', onUp);
      endCornerScale.current = undefined;
    };
    endCornerScale.current = onUp;
    window.addEventListener('mousemove', onMove);
    window.addEventListener('mouseup', onUp);
  };

  const onDragPress = (event: MouseEvent) => void startWindowDrag(event);

  const openDashboard = () =>
    invoke('open_dashboard').catch(() => {
      window.location.search = '?win=main';
    });

  const resetAndRewind = () => {
    resetTimer();
    media.rewindVideoToStart();
  };

  const playTitle = isRunning ? 'Pause (Ctrl+Space)' : 'Start (Ctrl+Space)';
  const { videoFrame, musicFrame } = media;

  return (
    <div
      className="pointer-events-none relative flex h-[360px] w-80 select-none flex-col items-center justify-end overflow-visible"
      style={{
        transform: `scale(${scale})`,
        transformOrigin: 'bottom center',
        transition: cornerScaling ? 'none' : 'transform 0.15s ease-out',
      }}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
    >
      {/* The framework's drag mark only covers presses on the marked element itself;
          startWindowDrag covers presses on everything inside that is not a control. */}
      {showPet && (
        <div
          className="pointer-events-auto relative z-20 -mb-2 cursor-grab active:cursor-grabbing"
          onMouseDown={onDragPress}
          data-drag-region
        >
          <StudyPet
            petType={settings.petType}
            customUrl={settings.customPetUrl}
            isRunning={isRunning}
            isBreak={mode !== 'focus'}
            scale={settings.petScale ?? 1.5}
          />
        </div>
      )}

      <div
        data-testid="timer-card"
        className="pointer-events-auto relative h-[140px] w-80 shrink-0 cursor-grab overflow-hidden rounded-[24px] bg-black shadow-[0_25px_50px_-12px_rgba(0,0,0,0.25)] active:cursor-grabbing"
        style={{ ...ROUNDED_CLIP, transform: 'translateZ(0)' }}
        onMouseDown={onDragPress}
        data-drag-region
      >
        <div
          className="pointer-events-none absolute inset-0 flex items-center justify-center overflow-hidden rounded-[24px] bg-black"
          style={ROUNDED_CLIP}
        >
          {videoFrame && (
            <iframe
              key={videoFrame.src}
              {...videoFrame}
              className="pointer-events-none h-[140%] min-h-full w-[140%] min-w-full shrink-0 scale-125 rounded-[24px] border-0 transition-transform duration-300"
            />
          )}
        </div>

        {musicFrame && (
          <iframe
            key={musicFrame.src}
            {...musicFrame}
            className="pointer-events-none absolute -left-[9999px] -top-[9999px] h-1 w-1 border-0 opacity-0"
          />
        )}

        <ProgressOverlay mode={mode} settings={settings} />

        <BlurPanel side="left" shown={hovered} />
        <BlurPanel side="right" shown={hovered} />

        <ControlColumn side="left" shown={hovered}>
          <RoundButton title="Reset Timer" onClick={only(resetAndRewind)}>
            <RotateCcw size={10} />
          </RoundButton>
          <RoundButton title={playTitle} onClick={only(toggleTimer)}>
            {isRunning ? <Pause size={10} /> : <Play size={10} className="translate-x-[2px]" />}
          </RoundButton>
          <RoundButton title="Skip Session" onClick={only(skipSession)}>
            <SkipForward size={10} />
          </RoundButton>
        </ControlColumn>

        <ControlColumn side="right" shown={hovered}>
          <VolumeControl
            displayedVolume={media.displayedVolume}
            applyVolume={media.applyVolume}
            toggleMute={media.toggleMute}
            buttonTitle={volumeButtonTitle(audioMode(settings.audioSource), settings)}
          />
          <RoundButton title="Open Dashboard & Settings" onClick={only(openDashboard)}>
            <Settings size={10} />
          </RoundButton>
          <RoundButton title="Hide to background (Press Ctrl+Space to restore)" onClick={only(() => invoke('hide_widget').catch(ignore))}>
            <Minus size={10} />
          </RoundButton>
        </ControlColumn>

        <div className="pointer-events-none absolute inset-0 z-20 flex items-center justify-center">
          <div
            className="no-drag pointer-events-auto flex cursor-pointer flex-col items-center transition-transform duration-150 active:scale-95"
            title={isRunning ? 'Click to Pause (Ctrl+Space)' : 'Click to Play (Ctrl+Space)'}
            onClick={only(toggleTimer)}
          >
            <span className="select-none leading-none" style={timeTextStyle(settings)}>
              <Countdown />
            </span>
            <span className="mt-1 select-none text-[11px] font-semibold tracking-wide text-white/95 opacity-90 [text-shadow:0_2px_6px_rgba(0,0,0,0.8)]">
              {phaseSubtitle(mode, currentRound, settings.roundsBeforeLongBreak)}
              {creditNotStored() && (
                <span className="text-[#fbbf24]" title={NOT_STORED}>
                  {' · not saved'}
                </span>
              )}
            </span>
          </div>
        </div>

        <div
          className="no-drag absolute bottom-1.5 right-1.5 z-50 flex h-4 w-4 cursor-nwse-resize items-end justify-end p-0.5 opacity-40 transition-opacity hover:opacity-100"
          title="Drag corner to scale widget size"
          onMouseDown={startCornerScale}
        >
          <svg width="8" height="8" viewBox="0 0 8 8" fill="none" className="drop-shadow-[0_1px_2px_rgba(0,0,0,0.8)]">
            <path d="M7 1L1 7M7 4L4 7M7 7H7.01" stroke="rgba(255,255,255,0.8)" strokeWidth="1.5" strokeLinecap="round" />
          </svg>
        </div>
      </div>
    </div>
  );
}
