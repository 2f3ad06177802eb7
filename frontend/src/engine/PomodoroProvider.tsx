import type { ReactNode } from 'react';

// Placeholder until the timer engine lands: renders its children without a timer context.
export function PomodoroProvider({ children }: { children: ReactNode }) {
  return <>{children}</>;
}
