import { useCallback, useEffect, useState } from 'react';
import { WidgetView } from '../widget/WidgetView';
import { DashboardView } from '../dashboard/DashboardView';
import { OnboardingFlow } from '../onboarding/OnboardingFlow';
import { DevViewSwitcher } from './DevViewSwitcher';
import { clearTourProgress, markTourCompleted, runShellStartup, viewFromQuery, type ViewName } from './startup';

export function AppShell() {
  const [view, setView] = useState<ViewName>('widget');
  const [insideShell, setInsideShell] = useState(false);
  const [forceStart, setForceStart] = useState(false);

  useEffect(() => {
    const fromQuery = viewFromQuery(window.location.search);
    if (fromQuery.forceTour) {
      clearTourProgress();
      setForceStart(true);
    }
    if (fromQuery.view) setView(fromQuery.view);
    void runShellStartup({ setView, setForceStart, setInsideShell: () => setInsideShell(true) });
  }, []);

  const onComplete = useCallback(() => {
    markTourCompleted();
    setForceStart(false);
    setView('main');
  }, []);

  return (
    <>
      {!insideShell && <DevViewSwitcher view={view} onSelect={setView} />}
      {view === 'widget' ? (
        <div className="pointer-events-none flex h-screen w-screen select-none items-end justify-center overflow-visible bg-transparent pb-2">
          <WidgetView />
        </div>
      ) : view === 'onboarding' ? (
        <OnboardingFlow forceStart={forceStart} onComplete={onComplete} />
      ) : (
        <DashboardView />
      )}
    </>
  );
}
