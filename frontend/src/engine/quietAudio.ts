// A running audio context keeps the audio back end streaming silence, a few percent of a core for
// as long as the page lives. Each context is suspended once its last scheduled sound has ended;
// the next sound resumes it first (the contexts' getters do), so nothing audible changes.

/** Past a sound's scheduled end: covers a resume that was still under way when it was scheduled. */
const QUIET_MARGIN_MS = 500;

const pending = new WeakMap<AudioContext, ReturnType<typeof setTimeout>>();

/** Suspends `ctx` once its time passes `endsAt` (seconds on its clock), unless a later sound comes first. */
export function suspendWhenQuiet(ctx: AudioContext, endsAt: number): void {
  clearTimeout(pending.get(ctx));
  const wait = Math.max(0, endsAt - ctx.currentTime) * 1000 + QUIET_MARGIN_MS;
  pending.set(
    ctx,
    setTimeout(() => {
      pending.delete(ctx);
      ctx.suspend().catch(() => {});
    }, wait),
  );
}
