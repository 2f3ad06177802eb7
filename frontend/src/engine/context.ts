import { createContext, useContext } from 'react';
import type { PomodoroContextValue } from './types';

export const PomodoroContext = createContext<PomodoroContextValue | null>(null);

/**
 * The seconds left in the phase, apart from the rest of the state: they change every second, and
 * only what shows them should render again then, not every view of the timer.
 */
export const TimeLeftContext = createContext(0);

export function useTimeLeft(): number {
  return useContext(TimeLeftContext);
}

export function usePomodoro(): PomodoroContextValue {
  const value = useContext(PomodoroContext);
  if (!value) throw new Error('usePomodoro must be used within PomodoroProvider');
  return value;
}
