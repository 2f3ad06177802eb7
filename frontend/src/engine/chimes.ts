import { suspendWhenQuiet } from './quietAudio';

export type ChimeName = 'click' | 'focus_complete' | 'break_complete';

declare global {
  interface Window {
    webkitAudioContext?: typeof AudioContext;
  }
}

let context: AudioContext | null = null;

function reportAudioFailure(e: unknown): void {
  console.warn('Audio playback not allowed or failed:', e);
}

/** The page's one audio context for chimes, made on first use and woken when suspended. */
export function getChimeContext(): AudioContext {
  if (!context) {
    const Ctor = window.AudioContext ?? window.webkitAudioContext;
    if (!Ctor) throw new Error('Web Audio is not available');
    context = new Ctor();
  }
  if (context.state === 'suspended') context.resume().catch(reportAudioFailure);
  return context;
}

interface Note {
  frequency: number;
  start: number;
  length: number;
}

function note(ctx: AudioContext, type: OscillatorType, { frequency, start, length }: Note) {
  const osc = ctx.createOscillator();
  const gain = ctx.createGain();
  osc.type = type;
  osc.frequency.setValueAtTime(frequency, start);
  osc.connect(gain);
  gain.connect(ctx.destination);
  osc.start(start);
  osc.stop(start + length);
  return { osc, gain };
}

/** A run of fixed-pitch notes, each rising quickly to its peak and dying away; gives its end time. */
function arpeggio(
  ctx: AudioContext,
  t0: number,
  type: OscillatorType,
  frequencies: number[],
  spacing: number,
  length: number,
  attack: number,
  peak: number,
): number {
  frequencies.forEach((frequency, i) => {
    const start = t0 + spacing * i;
    const { gain } = note(ctx, type, { frequency, start, length });
    gain.gain.setValueAtTime(0.001, start);
    gain.gain.linearRampToValueAtTime(peak, start + attack);
    gain.gain.exponentialRampToValueAtTime(0.001, start + length);
  });
  return t0 + spacing * (frequencies.length - 1) + length;
}

export function playChime(name: ChimeName, volume = 0.5): void {
  try {
    const ctx = getChimeContext();
    const t0 = ctx.currentTime;
    let ends = t0;
    if (name === 'click') {
      const { osc, gain } = note(ctx, 'sine', { frequency: 600, start: t0, length: 0.05 });
      osc.frequency.exponentialRampToValueAtTime(800, t0 + 0.05);
      gain.gain.setValueAtTime(volume * 0.15, t0);
      gain.gain.exponentialRampToValueAtTime(0.001, t0 + 0.05);
      ends = t0 + 0.05;
    } else if (name === 'focus_complete') {
      ends = arpeggio(ctx, t0, 'triangle', [523.25, 659.25, 783.99, 1046.5], 0.12, 0.5, 0.03, volume * 0.3);
    } else if (name === 'break_complete') {
      ends = arpeggio(ctx, t0, 'sine', [783.99, 523.25], 0.15, 0.6, 0.04, volume * 0.25);
    }
    suspendWhenQuiet(ctx, ends);
  } catch (e) {
    reportAudioFailure(e);
  }
}
