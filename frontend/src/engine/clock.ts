/**
 * Calls `onSeconds` with the number of whole seconds that have passed on the monotonic clock since
 * the last second it reported, and the clock time those seconds reach, aiming each wake-up at the
 * next whole second. A late or throttled timer thus delays the countdown's display but never
 * stretches it. Counting starts at `from` (now unless given), so the first call comes one second
 * after it. Returns the function that stops it.
 */
export function startSecondsClock(
  onSeconds: (seconds: number, countedTo: number) => void,
  from = performance.now(),
): () => void {
  let processed = from;
  let stopped = false;
  let timer: ReturnType<typeof setTimeout> | undefined;

  const schedule = () => {
    timer = setTimeout(wake, Math.max(0, processed + 1000 - performance.now()));
  };
  const wake = () => {
    const seconds = Math.floor((performance.now() - processed) / 1000);
    if (seconds > 0) {
      processed += seconds * 1000;
      onSeconds(seconds, processed);
    }
    if (!stopped) schedule();
  };

  schedule();
  return () => {
    stopped = true;
    clearTimeout(timer);
  };
}
