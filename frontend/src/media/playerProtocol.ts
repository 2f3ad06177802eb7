// The embedded player's message protocol: commands we post into a player frame and the
// replies it posts back. Replies come from a cross-origin page, so they are read defensively.

export type PlayerKind = 'video' | 'music';

export const PLAYER_IDS: Record<PlayerKind, string> = {
  video: 'widget-video',
  music: 'widget-music',
};

/** Posts one player command; a frame that is gone or has no window is skipped. */
export function sendPlayerCommand(
  kind: PlayerKind,
  frame: HTMLIFrameElement | null,
  func: string,
  args: unknown[] = [],
): void {
  const target = frame?.contentWindow;
  if (!target) return;
  try {
    target.postMessage(JSON.stringify({ event: 'command', func, args }), '*');
  } catch (e) {
    console.warn(`Could not postMessage to ${kind} iframe:`, e);
  }
}

/** Tells the player who we are and asks it to report state changes and to loop. */
export function announcePlayerListener(kind: PlayerKind, frame: HTMLIFrameElement | null): void {
  const target = frame?.contentWindow;
  if (!target) return;
  try {
    target.postMessage(JSON.stringify({ event: 'listening', id: PLAYER_IDS[kind] }), '*');
    target.postMessage(JSON.stringify({ event: 'command', func: 'addEventListener', args: ['onStateChange'] }), '*');
    target.postMessage(JSON.stringify({ event: 'command', func: 'setLoop', args: [true] }), '*');
  } catch {
    // A player that cannot be reached yet is announced again by the later attempts.
  }
}

export interface PlayerReport {
  state?: number;
  currentTime?: number;
  duration?: number;
}

type Plain = Record<string, unknown>;

function isPlainObject(value: unknown): value is Plain {
  if (typeof value !== 'object' || value === null) return false;
  const proto = Object.getPrototypeOf(value);
  return proto === Object.prototype || proto === null;
}

function finite(value: unknown): number | undefined {
  return typeof value === 'number' && Number.isFinite(value) ? value : undefined;
}

/**
 * Reads a player reply: JSON text or a plain object with `event` and `info`. Anything else,
 * or a reply that carries no state, time or duration, gives null.
 */
export function readPlayerReply(data: unknown): PlayerReport | null {
  let message = data;
  if (typeof data === 'string') {
    try {
      message = JSON.parse(data);
    } catch {
      return null;
    }
  }
  if (!isPlainObject(message)) return null;
  const { event, info } = message;
  const details = isPlainObject(info) ? info : undefined;
  const report: PlayerReport = {
    state: event === 'onStateChange' ? finite(info) : finite(details?.playerState),
    currentTime: finite(details?.currentTime),
    duration: finite(details?.duration),
  };
  if (report.state === undefined && report.currentTime === undefined && report.duration === undefined) return null;
  return report;
}
