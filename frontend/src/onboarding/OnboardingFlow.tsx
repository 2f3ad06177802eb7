// Placeholder until the onboarding tour lands.
export interface OnboardingFlowProps {
  forceStart: boolean;
  resumeAtStep?: number;
  onComplete: () => void;
}

export function OnboardingFlow(_props: OnboardingFlowProps) {
  return <div data-testid="onboarding-placeholder">Onboarding</div>;
}
