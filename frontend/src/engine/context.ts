import { createContext, useContext } from 'react';
import type { PomodoroContextValue } from './types';

export const PomodoroContext = createContext<PomodoroContextValue | null>(null);

export function usePomodoro(): PomodoroContextValue {
  const value = useContext(PomodoroContext);
  if (!value) throw new Error('usePomodoro must be used within PomodoroProvider');
  return value;
}
