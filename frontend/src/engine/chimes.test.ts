import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

/** Records every node, parameter event and start/stop a chime schedules. */
class FakeAudioContext {
  static made = 0;
  currentTime = 10;
  state = 'suspended';
  destination = { name: 'out' };
  log: string[] = [];
  resume = vi.fn(async () => {
    this.state = 'running';
  });
  suspend = vi.fn(async () => {
    this.state = 'suspended';
  });
  constructor() {
    FakeAudioContext.made += 1;
  }
  private param(label: string) {
    const log = this.log;
    const at = (t: number) => +(t - this.currentTime).toFixed(3);
    return {
      setValueAtTime: (v: number, t: number) => log.push(`${label} set ${+v.toFixed(4)} @${at(t)}`),
      linearRampToValueAtTime: (v: number, t: number) => log.push(`${label} linear ${+v.toFixed(4)} @${at(t)}`),
      exponentialRampToValueAtTime: (v: number, t: number) => log.push(`${label} exp ${+v.toFixed(4)} @${at(t)}`),
    };
  }
  createOscillator() {
    const log = this.log;
    const at = (t: number) => +(t - this.currentTime).toFixed(3);
    const osc = {
      frequency: this.param('pitch'),
      set type(t: string) {
        log.push(`osc ${t}`);
      },
      connect: (n: { kind?: string }) => log.push(`osc → ${n.kind}`),
      start: (t: number) => log.push(`start @${at(t)}`),
      stop: (t: number) => log.push(`stop @${at(t)}`),
    };
    return osc;
  }
  createGain() {
    return {
      kind: 'gain',
      gain: this.param('gain'),
      connect: (n: unknown) => this.log.push(n === this.destination ? 'gain → out' : 'gain → ?'),
    };
  }
}

let playChime: typeof import('./chimes').playChime;
let context: () => FakeAudioContext;

beforeEach(async () => {
  vi.resetModules();
  FakeAudioContext.made = 0;
  let last: FakeAudioContext | null = null;
  vi.stubGlobal(
    'AudioContext',
    class extends FakeAudioContext {
      constructor() {
        super();
        last = this;
      }
    },
  );
  context = () => last!;
  ({ playChime } = await import('./chimes'));
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const note = (wave: string, hz: number, at: number, length: number, attack: number, peak: number) => [
  `osc ${wave}`,
  `pitch set ${hz} @${at}`,
  'osc → gain',
  'gain → out',
  `start @${at}`,
  `stop @${+(at + length).toFixed(3)}`,
  'gain set 0.001 @' + at,
  `gain linear ${peak} @${+(at + attack).toFixed(3)}`,
  `gain exp 0.001 @${+(at + length).toFixed(3)}`,
];

describe('playChime', () => {
  it.each([
    ['click', 0.2, ['osc sine', 'pitch set 600 @0', 'osc → gain', 'gain → out', 'start @0', 'stop @0.05', 'pitch exp 800 @0.05', 'gain set 0.03 @0', 'gain exp 0.001 @0.05']],
    ['focus_complete', 0.6, [523.25, 659.25, 783.99, 1046.5].flatMap((hz, i) => note('triangle', hz, +(0.12 * i).toFixed(3), 0.5, 0.03, 0.18))],
    ['break_complete', undefined, [783.99, 523.25].flatMap((hz, i) => note('sine', hz, 0.15 * i, 0.6, 0.04, 0.125))],
    ['unknown', 1, []],
  ] as const)('%s at %s', (name, volume, expected) => {
    playChime(name as 'click', volume);
    expect(context().log).toEqual(expected);
  });

  it('makes one context for the page and wakes it when suspended', () => {
    playChime('click');
    playChime('click');
    expect(FakeAudioContext.made).toBe(1);
    expect(context().resume).toHaveBeenCalledTimes(1);
  });

  it('warns and stays silent without Web Audio', () => {
    vi.stubGlobal('AudioContext', undefined);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(() => playChime('click')).not.toThrow();
    expect(warn).toHaveBeenCalledWith('Audio playback not allowed or failed:', expect.any(Error));
  });
});

describe('suspending the context when quiet', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it.each([
    ['click', 50],
    ['focus_complete', 860],
    ['break_complete', 750],
  ] as const)('%s: half a second after its last note ends', (name, endsMs) => {
    playChime(name);
    vi.advanceTimersByTime(endsMs + 490);
    expect(context().suspend).not.toHaveBeenCalled();
    vi.advanceTimersByTime(20);
    expect(context().suspend).toHaveBeenCalledTimes(1);
  });

  it('a later chime postpones the suspension, and the next chime wakes the context', async () => {
    playChime('focus_complete');
    vi.advanceTimersByTime(1000);
    playChime('click');
    vi.advanceTimersByTime(500);
    expect(context().suspend).not.toHaveBeenCalled();
    vi.advanceTimersByTime(100);
    expect(context().suspend).toHaveBeenCalledTimes(1);
    await Promise.resolve();
    playChime('click');
    expect(context().resume).toHaveBeenCalledTimes(2);
  });
});
