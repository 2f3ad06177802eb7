export const DEFAULT_SHORTCUT = 'Ctrl+Space';

export interface ShortcutPreset {
  id: string;
  name: string;
  keys: string;
  badge?: string;
  category: 'popular' | 'mac';
  description: string;
}

export const SHORTCUT_PRESETS: ShortcutPreset[] = [
  { id: 'ctrl-space', name: 'Ctrl + Space', keys: 'Ctrl+Space', badge: 'Default', category: 'popular', description: 'Windows & Linux standard default' },
  { id: 'alt-space', name: 'Alt + Space', keys: 'Alt+Space', badge: 'Fast Thumb', category: 'popular', description: 'Fast thumb access' },
  { id: 'shift-space', name: 'Shift + Space', keys: 'Shift+Space', badge: 'Quick Tap', category: 'popular', description: 'Immediate left-hand toggle' },
  { id: 'ctrl-shift-space', name: 'Ctrl + Shift + Space', keys: 'Ctrl+Shift+Space', category: 'popular', description: 'Conflict-free combo' },
  { id: 'alt-shift-space', name: 'Alt + Shift + Space', keys: 'Alt+Shift+Space', category: 'popular', description: 'Ergonomic dual modifier' },
  { id: 'ctrl-alt-p', name: 'Ctrl + Alt + P', keys: 'Ctrl+Alt+P', badge: 'Mirthlen', category: 'popular', description: 'Mirthlen signature hotkey' },
  { id: 'f9', name: 'F9', keys: 'F9', badge: 'One-Tap', category: 'popular', description: 'Single tap function key' },
  { id: 'f10', name: 'F10', keys: 'F10', badge: 'One-Tap', category: 'popular', description: 'Single tap function key' },
  { id: 'cmd-shift-space', name: 'Cmd + Shift + Space', keys: 'Cmd+Shift+Space', badge: 'macOS Best', category: 'mac', description: 'Recommended for macOS (avoids Spotlight)' },
  { id: 'option-space', name: 'Option + Space', keys: 'Option+Space', badge: 'macOS', category: 'mac', description: 'macOS Option / Alt toggle' },
  { id: 'cmd-alt-p', name: 'Cmd + Option + P', keys: 'Cmd+Alt+P', badge: 'macOS', category: 'mac', description: 'macOS Mirthlen hotkey' },
];

// Only the first occurrence of each name is rewritten, and part order is kept: Shift+Ctrl+Space
// is not the same text as Ctrl+Shift+Space.
function normalise(shortcut: string): string {
  return shortcut
    .toLowerCase()
    .replace(/\s+/g, '')
    .replace('option', 'alt')
    .replace('command', 'super')
    .replace('cmd', 'super')
    .replace('control', 'ctrl');
}

export function sameShortcut(a: string, b: string): boolean {
  return normalise(a) === normalise(b);
}

export function detectMacPlatform(nav: Pick<Navigator, 'platform' | 'userAgent'>): boolean {
  return /Mac|iPhone|iPod|iPad/.test(nav.platform || nav.userAgent);
}

type KeyPress = Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'altKey' | 'shiftKey' | 'metaKey'>;

/** What one key-down means while a shortcut is being captured. */
export type CaptureStep =
  | { kind: 'cancel' }
  | { kind: 'preview'; text: string }
  | { kind: 'ignore' }
  | { kind: 'shortcut'; text: string };

const MODIFIER_KEYS = new Set(['Control', 'Alt', 'Shift', 'Meta']);

function keyName(key: string): string {
  if (key === ' ' || key === 'Spacebar') return 'Space';
  if (key.length === 1) return key.toUpperCase();
  return key.replace(/^arrow/i, '');
}

export function readCaptureKey(e: KeyPress, isMac: boolean): CaptureStep {
  if (e.key === 'Escape') return { kind: 'cancel' };
  const held: string[] = [];
  if (e.ctrlKey) held.push('Ctrl');
  if (e.altKey) held.push(isMac ? 'Option' : 'Alt');
  if (e.shiftKey) held.push('Shift');
  if (e.metaKey) held.push(isMac ? 'Cmd' : 'Super');
  if (MODIFIER_KEYS.has(e.key)) {
    return held.length > 0 ? { kind: 'preview', text: `${held.join(' + ')} + ...` } : { kind: 'ignore' };
  }
  return { kind: 'shortcut', text: [...held, keyName(e.key)].join('+') };
}
