// Where the tour opens and how its place is remembered across loads.

export const STEP_KEY = 'mirthlen_onboarding_step';
export const COMPLETED_KEY = 'mirthlen_onboarding_completed';
export const FIRST_STEP = 1;
export const LAST_STEP = 20;

const isTourStep = (n: number | undefined | null): n is number =>
  typeof n === 'number' && Number.isInteger(n) && n >= FIRST_STEP && n <= LAST_STEP;

/** The step a stored text names by its leading decimal digits ("7" and "7 " both name 7), if any. */
export function parseStoredStep(text: string | null): number | null {
  const digits = /^\d+/.exec(text ?? '');
  const n = digits ? Number(digits[0]) : NaN;
  return isTourStep(n) ? n : null;
}

function readStoredStep(): string | null {
  try {
    return localStorage.getItem(STEP_KEY);
  } catch (e) {
    console.warn('Could not read the onboarding step:', e);
    return null;
  }
}

export function chooseFirstStep(resumeAtStep: number | undefined, forceStart: boolean): number {
  if (isTourStep(resumeAtStep)) return resumeAtStep;
  if (forceStart) return FIRST_STEP;
  return parseStoredStep(readStoredStep()) ?? FIRST_STEP;
}

/** A forced tour keeps no place; otherwise the current step is stored. */
export function keepStep(step: number, forceStart: boolean): void {
  try {
    if (forceStart) localStorage.removeItem(STEP_KEY);
    else localStorage.setItem(STEP_KEY, String(step));
  } catch (e) {
    console.warn('Could not keep the onboarding step:', e);
  }
}

export function storeCompletion(): void {
  try {
    localStorage.setItem(COMPLETED_KEY, 'true');
    localStorage.removeItem(STEP_KEY);
  } catch (e) {
    console.warn('Could not store the onboarding completion:', e);
  }
}
