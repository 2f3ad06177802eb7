import { PomodoroProvider } from '../engine/PomodoroProvider';
import { AppShell } from './AppShell';

export function AppRoot() {
  return (
    <PomodoroProvider>
      <AppShell />
    </PomodoroProvider>
  );
}
