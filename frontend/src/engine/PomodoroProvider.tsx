import { useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { listen } from '../native';
import { startSecondsClock } from './clock';
import { PomodoroContext, TimeLeftContext } from './context';
import { TimerEngine } from './engine';
import { isTickerWindow } from './sync';
import type { PomodoroContextValue } from './types';

/** Holds this window's timer engine and offers it to every view below through `usePomodoro`. */
export function PomodoroProvider({ children }: { children: ReactNode }) {
  const engineRef = useRef<TimerEngine | null>(null);
  engineRef.current ??= new TimerEngine(isTickerWindow());
  const engine = engineRef.current;
  const [state, setState] = useState(engine.state);

  useEffect(() => {
    engine.onChange = setState;
    engine.open();
    let stopListening: (() => void) | null = null;
    let unmounted = false;
    // Outside the desktop shell there is no tray: the refusal is expected and says nothing.
    listen('tray-play-pause', engine.trayPlayPause).then(
      (stop) => (unmounted ? stop() : (stopListening = stop)),
      () => {},
    );
    return () => {
      unmounted = true;
      stopListening?.();
      engine.close();
    };
  }, [engine]);

  const { settings, mode, timeLeft, isRunning, currentRound, sessions } = state;

  // Started afresh on every start, pause and phase change, so the first second ends one second
  // later; a phase that the count ran into goes on from where that count reached.
  useEffect(() => {
    if (!engine.isTicker || !isRunning) return;
    return startSecondsClock(
      (seconds, countedTo) => engine.advance(seconds, countedTo),
      engine.chainedClockStart ?? undefined,
    );
  }, [engine, isRunning, mode]);

  // Every window ends a phase that reaches zero while running, also one told so by another window.
  useEffect(() => engine.checkPhaseEnd(), [engine, timeLeft, isRunning, mode, currentRound, settings]);

  // Counted once per change of the log, not at every second of the countdown.
  const totalCompletedSessions = useMemo(() => sessions.filter((r) => r.mode === 'focus').length, [sessions]);

  const value = useMemo<PomodoroContextValue>(
    () => ({
      settings,
      updateSettings: engine.updateSettings,
      mode,
      isRunning,
      currentRound,
      totalCompletedSessions,
      sessions,
      toggleTimer: engine.toggleTimer,
      startTimer: engine.startTimer,
      pauseTimer: engine.pauseTimer,
      skipSession: engine.skipSession,
      resetTimer: engine.resetTimer,
      refreshSessions: engine.refreshSessions,
      clearAllSessions: engine.clearAllSessions,
    }),
    [engine, settings, mode, isRunning, currentRound, totalCompletedSessions, sessions],
  );

  return (
    <PomodoroContext.Provider value={value}>
      <TimeLeftContext.Provider value={timeLeft}>{children}</TimeLeftContext.Provider>
    </PomodoroContext.Provider>
  );
}
