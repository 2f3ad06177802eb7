import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

interface Event {
  node: string;
  kind: string;
  value?: number | string;
  at: number;
}

class FakeContext {
  static created = 0;
  currentTime = 10;
  state = 'suspended';
  destination = {};
  events: Event[] = [];
  resume = vi.fn(() => Promise.reject(new Error('no gesture yet')));
  suspend = vi.fn(() => Promise.resolve());
  constructor() {
    FakeContext.created++;
  }
  private param(node: string, name: string) {
    return {
      setValueAtTime: (value: number, at: number) => this.events.push({ node, kind: `${name}=`, value, at }),
      exponentialRampToValueAtTime: (value: number, at: number) => this.events.push({ node, kind: `${name}~`, value, at }),
    };
  }
  createOscillator() {
    const node = `osc${this.events.filter((e) => e.kind === 'type').length}`;
    const osc = {
      connect: () => {},
      frequency: this.param(node, 'f'),
      start: (at: number) => this.events.push({ node, kind: 'start', at }),
      stop: (at: number) => this.events.push({ node, kind: 'stop', at }),
    };
    return new Proxy(osc, {
      set: (target, key, value) => {
        if (key === 'type') this.events.push({ node, kind: 'type', value, at: this.currentTime });
        return Reflect.set(target, key, value);
      },
    });
  }
  createGain() {
    const node = `osc${this.events.filter((e) => e.kind === 'type').length}`;
    return { connect: () => {}, gain: this.param(node, 'g') };
  }
}

let ctx: FakeContext;

async function freshModule() {
  vi.resetModules();
  return import('./uiSounds');
}

beforeEach(() => {
  FakeContext.created = 0;
  vi.stubGlobal(
    'AudioContext',
    vi.fn(function () {
      ctx = new FakeContext();
      return ctx;
    }),
  );
});

afterEach(() => {
  vi.unstubAllGlobals();
});

/** The schedule of one note, times relative to the sound's start. */
function notes(events: Event[]) {
  const byNode = new Map<string, string[]>();
  for (const e of events) {
    const t = Math.round((e.at - 10) * 1000);
    const text = e.kind === 'type' ? String(e.value) : e.value === undefined ? `${e.kind}@${t}` : `${e.kind}${e.value}@${t}`;
    byNode.set(e.node, [...(byNode.get(e.node) ?? []), text]);
  }
  return [...byNode.values()];
}

describe('interface sounds', () => {
  it.each([
    ['next', [['sine', 'f=540@0', 'f~220@60', 'g=0.14@0', 'g~0.001@60', 'start@0', 'stop@60']]],
    ['select', [['sine', 'f=750@0', 'f~450@40', 'g=0.08@0', 'g~0.001@40', 'start@0', 'stop@40']]],
    ['toggle', [['sine', 'f=440@0', 'f=880@40', 'g=0.1@0', 'g~0.001@90', 'start@0', 'stop@90']]],
    [
      'companion',
      [523.25, 659.25, 783.99, 1046.5].map((f, k) => [
        'triangle',
        `f=${f}@${k * 60}`,
        `g=0.12@${k * 60}`,
        `g~0.001@${k * 60 + 160}`,
        `start@${k * 60}`,
        `stop@${k * 60 + 160}`,
      ]),
    ],
    [
      'celebrate',
      [622.25, 783.99, 932.33, 1244.51].map((f) => ['sine', `f=${f}@0`, 'g=0.09@0', 'g~0.001@350', 'start@0', 'stop@350']),
    ],
  ])('%s', async (name, expected) => {
    const { playUiSound } = await freshModule();
    playUiSound(name);
    expect(notes(ctx.events)).toEqual(expected);
  });

  it('shares one context, resumes it while suspended and ignores a refusal', async () => {
    const { playUiSound } = await freshModule();
    playUiSound('next');
    playUiSound('select');
    expect(FakeContext.created).toBe(1);
    expect(ctx.resume).toHaveBeenCalledTimes(2);
  });

  it('suspends the context half a second after the last cue ends', async () => {
    vi.useFakeTimers();
    try {
      const { playUiSound } = await freshModule();
      playUiSound('celebrate');
      vi.advanceTimersByTime(840);
      expect(ctx.suspend).not.toHaveBeenCalled();
      vi.advanceTimersByTime(20);
      expect(ctx.suspend).toHaveBeenCalledTimes(1);
    } finally {
      vi.useRealTimers();
    }
  });

  it('ignores unknown names and a page without audio', async () => {
    const { playUiSound, getUiAudioContext } = await freshModule();
    playUiSound('constructor');
    expect(FakeContext.created).toBe(0);
    vi.stubGlobal('AudioContext', undefined);
    expect(getUiAudioContext()).toBeNull();
    expect(() => playUiSound('next')).not.toThrow();
  });

  it('stays silent when making a note fails', async () => {
    const { playUiSound } = await freshModule();
    vi.spyOn(FakeContext.prototype, 'createOscillator').mockImplementation(() => {
      throw new Error('closed');
    });
    expect(() => playUiSound('celebrate')).not.toThrow();
  });
});
