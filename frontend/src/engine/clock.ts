/**
 * Calls `onSeconds` with the number of whole seconds that have passed on the monotonic clock since
 * the last second it reported, aiming each wake-up at the next whole second. A late or throttled
 * timer thus delays the countdown's display but never stretches it; the first call comes one
 * second after the start. Returns the function that stops it.
 */
export function startSecondsClock(onSeconds: (seconds: number) => void): () => void {
  let processed = performance.now();
  let stopped = false;
  let timer: ReturnType<typeof setTimeout> | undefined;

  const schedule = () => {
    timer = setTimeout(wake, Math.max(0, processed + 1000 - performance.now()));
  };
  const wake = () => {
    const seconds = Math.floor((performance.now() - processed) / 1000);
    if (seconds > 0) {
      processed += seconds * 1000;
      onSeconds(seconds);
    }
    if (!stopped) schedule();
  };

  schedule();
  return () => {
    stopped = true;
    clearTimeout(timer);
  };
}
