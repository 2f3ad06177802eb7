// Test fixture: WidgetView under a fake timer context, with player frames whose windows
// record every message the widget posts to them.
import { useState, type ReactNode } from 'react';
import { act, render, screen } from '@testing-library/react';
import { PomodoroContext, TimeLeftContext } from '../engine/context';
import { DEFAULT_SETTINGS } from '../engine/storage';
import { fakeTimerState, type FakeTimerState } from '../engine/testSupport';
import type { PomodoroSettings } from '../engine/types';
import { MUSIC_FRAME_TITLE, VIDEO_FRAME_TITLE } from '../media/useMediaController';
import { WidgetView } from './WidgetView';

export const PLAYER_ORIGIN = 'https://www.youtube.com';
export const LOFI = 'https://www.youtube.com/watch?v=rFZHOHl-L8A';
export const SUBWAY = 'https://www.youtube.com/watch?v=7ghSziUQnhs';

/** Settings live here the way the engine keeps them: every update merges and redraws. */
function FakeTimer({
  initial,
  state,
  onUpdate,
  children,
}: {
  initial: PomodoroSettings;
  state: FakeTimerState;
  onUpdate: (partial: Partial<PomodoroSettings>) => void;
  children: ReactNode;
}) {
  const [settings, setSettings] = useState(initial);
  const updateSettings = (partial: Partial<PomodoroSettings>) => {
    onUpdate(partial);
    setSettings((s) => ({ ...s, ...partial }));
  };
  return (
    <PomodoroContext.Provider value={{ ...state, settings, updateSettings }}>
      <TimeLeftContext.Provider value={state.timeLeft}>{children}</TimeLeftContext.Provider>
    </PomodoroContext.Provider>
  );
}

export function renderWidget(settings: Partial<PomodoroSettings> = {}, state: Partial<FakeTimerState> = {}) {
  const updates: Partial<PomodoroSettings>[] = [];
  const initial = { ...DEFAULT_SETTINGS, ...settings } as PomodoroSettings;
  let current = fakeTimerState(state);
  const tree = () => (
    <FakeTimer initial={initial} state={current} onUpdate={(p) => updates.push(p)}>
      <WidgetView />
    </FakeTimer>
  );
  const view = render(tree());
  return {
    updates,
    state: () => current,
    /** Changes the timer state the way the engine would (settings stay as they are). */
    setState(next: Partial<FakeTimerState>) {
      current = { ...current, ...next };
      view.rerender(tree());
    },
  };
}

type Kind = 'video' | 'music';

/** One line per posted message, e.g. "video seekTo(120,true)" or "music listening widget-music". */
function describe(kind: Kind, text: unknown): string {
  const m = JSON.parse(String(text)) as { event: string; id?: string; func?: string; args?: unknown[] };
  if (m.event === 'listening') return `${kind} listening ${m.id}`;
  const args = m.args ?? [];
  return `${kind} ${m.func}${args.length ? `(${args.join(',')})` : ''}`;
}

export interface FakePlayers {
  posts: string[];
  /** Makes posting into that player throw, as a torn-down frame would. */
  failing: Set<Kind>;
  windowOf(frame: HTMLIFrameElement): Window;
  restore(): void;
}

/** Gives every attached player frame a recording window in place of jsdom's blank page. */
export function installFakePlayers(): FakePlayers {
  const posts: string[] = [];
  const failing = new Set<Kind>();
  const windows = new WeakMap<HTMLIFrameElement, Window>();
  const original = Object.getOwnPropertyDescriptor(HTMLIFrameElement.prototype, 'contentWindow')!;
  const windowOf = (frame: HTMLIFrameElement): Window => {
    let win = windows.get(frame);
    if (!win) {
      const kind: Kind = frame.title === VIDEO_FRAME_TITLE ? 'video' : 'music';
      win = {
        postMessage(message: unknown, origin: string) {
          if (failing.has(kind)) throw new Error('frame is gone');
          if (origin !== '*') throw new Error(`unexpected target origin ${origin}`);
          posts.push(describe(kind, message));
        },
      } as unknown as Window;
      windows.set(frame, win);
    }
    return win;
  };
  Object.defineProperty(HTMLIFrameElement.prototype, 'contentWindow', {
    configurable: true,
    get(this: HTMLIFrameElement) {
      return this.isConnected ? windowOf(this) : null;
    },
  });
  return {
    posts,
    failing,
    windowOf,
    restore: () => Object.defineProperty(HTMLIFrameElement.prototype, 'contentWindow', original),
  };
}

export const videoFrame = () => screen.getByTitle(VIDEO_FRAME_TITLE) as HTMLIFrameElement;
export const musicFrame = () => screen.getByTitle(MUSIC_FRAME_TITLE) as HTMLIFrameElement;

/** A reply as the player page would post it to our window. */
export function reply(source: Window | null, data: unknown, origin = PLAYER_ORIGIN): void {
  act(() => {
    window.dispatchEvent(new MessageEvent('message', { data, source, origin }));
  });
}
