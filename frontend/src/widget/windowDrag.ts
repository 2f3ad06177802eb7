import { getOwnWindow, invoke } from '../native';

/** Presses on these never move the window: they belong to a control. */
const NOT_A_HANDLE = 'button, input, .no-drag';

/**
 * Moves the widget window with the pointer: left button only, never from a control. Asks the
 * framework to drag the window and falls back to the shell's own `drag_window`.
 */
export async function startWindowDrag(event: { button: number; target: EventTarget | null }): Promise<void> {
  if (event.button !== 0) return;
  if (event.target instanceof Element && event.target.closest(NOT_A_HANDLE)) return;
  try {
    const win = await getOwnWindow();
    if (win) {
      await win.startDragging();
      return;
    }
  } catch {
    // Falls through to the shell's own drag.
  }
  invoke('drag_window').catch(() => {});
}
