import { playChime } from './chimes';
import { clearSessions, creditFocusMinute, loadSessions, loadSettings, saveSettings } from './storage';
import { SYNC_CHANNEL, phaseDurationSeconds, readMessage, type SyncMessage, type SyncPayload } from './sync';
import type { PomodoroSettings, SessionRecord, TimerMode } from './types';

/** What a window renders; the rest of the engine's state never leaves it. */
export interface EngineState {
  settings: PomodoroSettings;
  mode: TimerMode;
  timeLeft: number;
  isRunning: boolean;
  currentRound: number;
  sessions: SessionRecord[];
}

const LENGTH_FIELD = {
  focus: 'focusDuration',
  shortBreak: 'shortBreakDuration',
  longBreak: 'longBreakDuration',
} as const;

/**
 * One window's timer. Every operation reads and changes `state` synchronously and hands the new
 * state to `onChange`; the provider renders it and drives the countdown and the phase-end check.
 */
export class TimerEngine {
  state: EngineState;
  onChange: (state: EngineState) => void = () => {};
  /** Focus seconds counted but not yet credited as a minute. */
  private pendingFocusSeconds = 0;
  /** The record the next credited minute goes to; null opens a new one. */
  private currentSessionId: string | null = null;
  private channel: BroadcastChannel | null = null;
  private chainedFrom: number | null = null;

  constructor(readonly isTicker: boolean) {
    const settings = loadSettings();
    this.state = {
      settings,
      mode: 'focus',
      timeLeft: phaseDurationSeconds('focus', settings),
      isRunning: false,
      currentRound: 1,
      sessions: loadSessions(),
    };
  }

  open(): void {
    if (typeof BroadcastChannel === 'undefined') return;
    this.channel = new BroadcastChannel(SYNC_CHANNEL);
    this.channel.onmessage = (event: MessageEvent) => this.receive(event.data);
    if (!this.isTicker) this.post({ type: 'REQUEST_SYNC' }, 'Error requesting sync:');
  }

  close(): void {
    this.channel?.close();
    this.channel = null;
  }

  /**
   * Counts `seconds` whole seconds of the running phase, one at a time; the clock has counted them
   * up to `countedTo`. A phase that runs out ends here, and a next phase that starts by itself takes
   * the seconds left over: it counts from the moment the last one was due to end, however late the
   * wake-up. Of the phase ends one wake-up passes, only the last is heard.
   */
  advance(seconds: number, countedTo: number): void {
    let left = seconds;
    let ended: TimerMode | null = null;
    while (this.state.isRunning) {
      if (this.state.timeLeft === 0) {
        ended = this.state.mode;
        this.completePhase(false);
        continue;
      }
      if (left === 0) break;
      left -= 1;
      // The step to zero counts no second and sends nothing: the phase end speaks for it. Stored
      // lengths are not checked, so a fractional or negative one gets here below 1 and ends too.
      if (this.state.timeLeft <= 1) this.commit({ timeLeft: 0 });
      else this.countSecond();
    }
    if (ended === null) return;
    this.playEndChime(ended);
    if (this.state.isRunning) this.chainedFrom = countedTo;
  }

  /**
   * Where on the monotonic clock the count of a phase that the last count ran into goes on; null
   * when the next count starts afresh. Any later change of the state voids it.
   */
  get chainedClockStart(): number | null {
    return this.chainedFrom;
  }

  checkPhaseEnd(): void {
    if (this.state.timeLeft === 0 && this.state.isRunning) this.completePhase();
  }

  toggleTimer = (): void => {
    playChime('click', 0.2);
    this.setRunning(!this.state.isRunning);
  };

  startTimer = (): void => this.setRunning(true);

  pauseTimer = (): void => this.setRunning(false);

  resetTimer = (): void => {
    const { mode, settings } = this.state;
    const sessions = this.closeRecord(mode === 'focus' ? 30 : Infinity);
    const timeLeft = phaseDurationSeconds(mode, settings);
    this.commit({ isRunning: false, timeLeft, sessions });
    this.send({ isRunning: false, timeLeft, refreshSessions: true });
  };

  skipSession = (): void => {
    playChime('click', 0.3);
    const { mode, settings, currentRound, isRunning } = this.state;
    if (mode === 'focus') {
      const sessions = this.closeRecord(30);
      const next = currentRound >= settings.roundsBeforeLongBreak ? 'longBreak' : 'shortBreak';
      const timeLeft = phaseDurationSeconds(next, settings);
      this.commit({ mode: next, timeLeft, sessions });
      this.send({ mode: next, timeLeft, isRunning, refreshSessions: true });
    } else {
      const timeLeft = phaseDurationSeconds('focus', settings);
      this.commit({ mode: 'focus', timeLeft });
      this.send({ mode: 'focus', timeLeft, isRunning });
    }
  };

  updateSettings = (partial: Partial<PomodoroSettings>): void => {
    const { settings: current, mode, isRunning } = this.state;
    const settings = { ...current, ...partial };
    saveSettings(settings);
    const field = LENGTH_FIELD[mode];
    const lengthChanged = Object.hasOwn(partial, field) && partial[field] !== current[field];
    if (!isRunning && lengthChanged) {
      const timeLeft = phaseDurationSeconds(mode, settings);
      this.commit({ settings, timeLeft });
      this.send({ settings, timeLeft });
    } else {
      this.commit({ settings });
      this.send({ settings });
    }
  };

  refreshSessions = (): void => this.commit({ sessions: loadSessions() });

  clearAllSessions = (): void => {
    clearSessions();
    this.commit({ sessions: [] });
    this.post({ type: 'STATE_UPDATE', payload: { refreshSessions: true } }, 'Error broadcasting session reset:');
  };

  /** The tray's play/pause: each window flips its own state, with no sound and no credit. */
  trayPlayPause = (): void => {
    const isRunning = !this.state.isRunning;
    this.commit({ isRunning });
    this.send({ isRunning });
  };

  private countSecond(): void {
    const { mode, timeLeft } = this.state;
    const next = timeLeft - 1;
    if (mode === 'focus') {
      this.pendingFocusSeconds += 1;
      if (this.pendingFocusSeconds >= 60) {
        this.pendingFocusSeconds -= 60;
        const sessions = this.credit();
        this.commit({ timeLeft: next, sessions });
        this.send({ refreshSessions: true, timeLeft: next });
        return;
      }
    }
    this.commit({ timeLeft: next });
    if (next % 5 === 0) this.send({ timeLeft: next });
  }

  /**
   * Ends the phase and moves to the next. A next phase without length (stored lengths of 0 or
   * less) waits stopped: running, it would end at once, again and again, and freeze the page.
   */
  private completePhase(chime = true): void {
    const { mode, settings, currentRound } = this.state;
    if (chime) this.playEndChime(mode);
    if (mode === 'focus') {
      // The last, partial minute counts whole from ten seconds on.
      this.closeRecord(10);
      const sessions = loadSessions();
      const round = currentRound + 1;
      const next = round > settings.roundsBeforeLongBreak ? 'longBreak' : 'shortBreak';
      const nextRound = next === 'longBreak' ? 1 : round;
      const timeLeft = phaseDurationSeconds(next, settings);
      const isRunning = settings.autoStartBreaks !== false && timeLeft > 0;
      this.commit({ mode: next, currentRound: nextRound, timeLeft, isRunning, sessions });
      this.send({ mode: next, currentRound: nextRound, timeLeft, isRunning, refreshSessions: true });
    } else {
      const timeLeft = phaseDurationSeconds('focus', settings);
      const isRunning = settings.autoStartFocus !== false && timeLeft > 0;
      this.commit({ mode: 'focus', timeLeft, isRunning });
      this.send({ mode: 'focus', timeLeft, isRunning });
    }
  }

  private playEndChime(ended: TimerMode): void {
    const { soundEnabled, soundVolume } = this.state.settings;
    if (soundEnabled) playChime(ended === 'focus' ? 'focus_complete' : 'break_complete', soundVolume);
  }

  private setRunning(isRunning: boolean): void {
    const { mode, timeLeft } = this.state;
    if (!isRunning && mode === 'focus' && this.pendingFocusSeconds >= 30) {
      // The record stays open: the next minute of this stretch goes to it too.
      this.pendingFocusSeconds = 0;
      const sessions = this.credit();
      this.commit({ isRunning, sessions });
      this.send({ isRunning, timeLeft, refreshSessions: true });
    } else {
      this.commit({ isRunning });
      this.send({ isRunning, timeLeft });
    }
  }

  /** Credits the pending seconds as a minute when there are at least `threshold`, then ends the record. */
  private closeRecord(threshold: number): SessionRecord[] {
    const sessions = this.pendingFocusSeconds >= threshold ? this.credit() : this.state.sessions;
    this.currentSessionId = null;
    this.pendingFocusSeconds = 0;
    return sessions;
  }

  private credit(): SessionRecord[] {
    const { sessions, id } = creditFocusMinute(this.currentSessionId);
    this.currentSessionId = id;
    return sessions;
  }

  private receive(data: unknown): void {
    const message = readMessage(data);
    if (message?.type === 'REQUEST_SYNC') {
      if (!this.isTicker) return;
      const { settings, mode, timeLeft, isRunning, currentRound } = this.state;
      this.send({ settings, mode, timeLeft, isRunning, currentRound, refreshSessions: true });
    } else if (message?.type === 'STATE_UPDATE') {
      const { refreshSessions, ...fields } = message.payload;
      const patch: Partial<EngineState> = fields;
      if (refreshSessions) patch.sessions = loadSessions();
      if (Object.keys(patch).length > 0) this.commit(patch);
    }
  }

  private commit(patch: Partial<EngineState>): void {
    this.chainedFrom = null;
    this.state = { ...this.state, ...patch };
    this.onChange(this.state);
  }

  private send(payload: SyncPayload): void {
    this.post({ type: 'STATE_UPDATE', payload }, 'Error broadcasting state:');
  }

  private post(message: SyncMessage, failure: string): void {
    if (!this.channel) return;
    try {
      this.channel.postMessage(message);
    } catch (e) {
      console.error(failure, e);
    }
  }
}
