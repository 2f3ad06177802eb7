/** Why every bridge call rejects when the page runs in a plain browser. */
export const NOT_IN_SHELL = 'not running inside the desktop shell';

/** The shell's own failure text of a rejected call; null when the call never reached the shell. */
export function shellRefusal(error: unknown): string | null {
  return error instanceof Error && error.message && error.message !== NOT_IN_SHELL ? error.message : null;
}
