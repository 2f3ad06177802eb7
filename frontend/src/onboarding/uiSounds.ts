// Short synthesised cues of the tour. They have an audio context of their own, apart from the
// phase chimes, and no setting governs them.

import { suspendWhenQuiet } from '../engine/quietAudio';

export type UiSound = 'next' | 'select' | 'companion' | 'celebrate' | 'toggle';

interface Note {
  /** Seconds after the sound's start. */
  at: number;
  frequency: number;
  /** Exponential glide of the frequency, ending `glide.at` seconds after the sound's start. */
  glide?: { to: number; at: number };
  /** An instant change of the frequency at that many seconds after the sound's start. */
  jump?: { to: number; at: number };
  gain: number;
  /** Seconds after the sound's start at which the gain has decayed to 0.001 and the note stops. */
  end: number;
}

const SILENT = 0.001;

const SOUNDS: Record<UiSound, { wave: OscillatorType; notes: Note[] }> = {
  next: { wave: 'sine', notes: [{ at: 0, frequency: 540, glide: { to: 220, at: 0.06 }, gain: 0.14, end: 0.06 }] },
  select: { wave: 'sine', notes: [{ at: 0, frequency: 750, glide: { to: 450, at: 0.04 }, gain: 0.08, end: 0.04 }] },
  companion: {
    wave: 'triangle',
    notes: [523.25, 659.25, 783.99, 1046.5].map((frequency, k) => ({
      at: k * 0.06,
      frequency,
      gain: 0.12,
      end: k * 0.06 + 0.16,
    })),
  },
  celebrate: {
    wave: 'sine',
    notes: [622.25, 783.99, 932.33, 1244.51].map((frequency) => ({ at: 0, frequency, gain: 0.09, end: 0.35 })),
  },
  toggle: { wave: 'sine', notes: [{ at: 0, frequency: 440, jump: { to: 880, at: 0.04 }, gain: 0.1, end: 0.09 }] },
};

type AudioContextClass = typeof AudioContext;

let sharedContext: AudioContext | null = null;

/** The tour's own audio context, created on first use; none where the page has no audio. */
export function getUiAudioContext(): AudioContext | null {
  if (typeof window === 'undefined') return null;
  const Context: AudioContextClass | undefined =
    window.AudioContext ?? (window as unknown as { webkitAudioContext?: AudioContextClass }).webkitAudioContext;
  if (!Context) return null;
  sharedContext ??= new Context();
  if (sharedContext.state === 'suspended') sharedContext.resume().catch(() => {});
  return sharedContext;
}

export function playUiSound(name: string): void {
  if (!Object.hasOwn(SOUNDS, name)) return;
  try {
    const ctx = getUiAudioContext();
    if (!ctx) return;
    const t = ctx.currentTime;
    const { wave, notes } = SOUNDS[name as UiSound];
    for (const note of notes) {
      const osc = ctx.createOscillator();
      const gain = ctx.createGain();
      osc.type = wave;
      osc.connect(gain);
      gain.connect(ctx.destination);
      const start = t + note.at;
      osc.frequency.setValueAtTime(note.frequency, start);
      if (note.glide) osc.frequency.exponentialRampToValueAtTime(note.glide.to, t + note.glide.at);
      if (note.jump) osc.frequency.setValueAtTime(note.jump.to, t + note.jump.at);
      gain.gain.setValueAtTime(note.gain, start);
      gain.gain.exponentialRampToValueAtTime(SILENT, t + note.end);
      osc.start(start);
      osc.stop(t + note.end);
    }
    suspendWhenQuiet(ctx, t + Math.max(...notes.map((n) => n.end)));
  } catch {
    // A cue that cannot be made is simply not heard.
  }
}
