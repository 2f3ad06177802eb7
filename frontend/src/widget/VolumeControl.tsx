import { useEffect, useRef, useState, type KeyboardEvent, type PointerEvent, type WheelEvent } from 'react';
import { Volume2, VolumeX } from 'lucide-react';
import { RoundButton } from './RoundButton';

const CLOSE_AFTER_MS = 250;
const STEP = 5;

const clampVolume = (v: number) => Math.min(100, Math.max(0, v));

interface Props {
  displayedVolume: number;
  applyVolume: (volume: number) => void;
  toggleMute: () => void;
  /** The volume button's tooltip, which names what it mutes. */
  buttonTitle: string;
}

/** The volume button of the right column and the pop-up it opens while the pointer is over either. */
export function VolumeControl({ displayedVolume, applyVolume, toggleMute, buttonTitle }: Props) {
  const [open, setOpen] = useState(false);
  const closeTimer = useRef<ReturnType<typeof setTimeout>>();
  const endTrackDrag = useRef<() => void>();
  const apply = useRef(applyVolume);
  apply.current = applyVolume;

  useEffect(
    () => () => {
      clearTimeout(closeTimer.current);
      endTrackDrag.current?.();
    },
    [],
  );

  const keepOpen = () => {
    clearTimeout(closeTimer.current);
    setOpen(true);
  };
  const closeSoon = () => {
    clearTimeout(closeTimer.current);
    closeTimer.current = setTimeout(() => setOpen(false), CLOSE_AFTER_MS);
  };

  const onTrackPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    event.stopPropagation();
    event.preventDefault();
    const track = event.currentTarget;
    track.setPointerCapture?.(event.pointerId);
    // The measured box includes the widget's scale, so the mapping holds at every scale.
    const valueAt = (y: number) => {
      const box = track.getBoundingClientRect();
      if (!(box.height > 0)) return;
      apply.current(Math.round(Math.min(1, Math.max(0, (box.bottom - y) / box.height)) * 100));
    };
    const onMove = (e: globalThis.PointerEvent) => valueAt(e.clientY);
    const onUp = () => {
      window.removeEventListener('pointermove', onMove);
      window.removeEventListener('pointerup', onUp);
      window.removeEventListener('pointercancel', onUp);
      endTrackDrag.current = undefined;
    };
    endTrackDrag.current?.();
    endTrackDrag.current = onUp;
    window.addEventListener('pointermove', onMove);
    window.addEventListener('pointerup', onUp);
    window.addEventListener('pointercancel', onUp);
    valueAt(event.clientY);
  };

  const onWheel = (event: WheelEvent) => {
    event.stopPropagation();
    applyVolume(clampVolume(displayedVolume + (event.deltaY < 0 ? STEP : -STEP)));
  };

  const onTrackKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'ArrowUp' || event.key === 'ArrowRight') applyVolume(clampVolume(displayedVolume + STEP));
    else if (event.key === 'ArrowDown' || event.key === 'ArrowLeft') applyVolume(clampVolume(displayedVolume - STEP));
    else return;
    event.preventDefault();
  };

  const silent = displayedVolume === 0;
  const Icon = silent ? VolumeX : Volume2;

  return (
    <>
      {open && (
        <div
          className="no-drag pointer-events-auto absolute right-7 top-1/2 z-50 flex h-28 w-6 -translate-y-1/2 flex-col items-center justify-between rounded-full border border-white/30 bg-white/25 px-1 py-2 shadow-[0_2px_8px_rgba(0,0,0,0.35)] backdrop-blur-md hover:bg-white/35"
          onMouseEnter={keepOpen}
          onMouseLeave={closeSoon}
          onClick={(e) => e.stopPropagation()}
          onWheel={onWheel}
        >
          {/* Keeps the pointer inside while it crosses the gap to the volume button. */}
          <div className="absolute -right-3 top-0 h-full w-4" />
          <span className="font-mono text-[8.5px] font-bold leading-none text-white [text-shadow:0_1px_2px_rgba(0,0,0,0.6)]">
            {displayedVolume}
          </span>
          <div
            role="slider"
            tabIndex={0}
            aria-label="Volume"
            aria-valuemin={0}
            aria-valuemax={100}
            aria-valuenow={displayedVolume}
            title={`Volume: ${displayedVolume}%`}
            className="flex h-[60px] w-2 cursor-pointer flex-col justify-end rounded-full bg-black/25 p-[2px]"
            onPointerDown={onTrackPointerDown}
            onKeyDown={onTrackKeyDown}
          >
            <div
              className="w-full rounded-full bg-white shadow-[0_0_4px_rgba(255,255,255,0.7)] transition-[height] duration-75"
              style={{ height: silent ? 0 : `${Math.max(5, displayedVolume)}%` }}
            />
          </div>
          <button
            type="button"
            title={silent ? 'Unmute' : 'Mute'}
            className="flex h-4 w-4 items-center justify-center rounded-full text-white/90 transition-transform hover:text-white active:scale-90"
            onClick={toggleMute}
          >
            <Icon size={10} />
          </button>
        </div>
      )}
      <RoundButton
        title={buttonTitle}
        onMouseEnter={keepOpen}
        onMouseLeave={closeSoon}
        onClick={(e) => {
          e.stopPropagation();
          toggleMute();
        }}
      >
        <Icon size={10} />
      </RoundButton>
    </>
  );
}
