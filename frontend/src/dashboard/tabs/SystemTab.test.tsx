import { act, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { PomodoroSettings } from '../../engine/types';
import { NOT_IN_SHELL } from '../../native/errors';
import { SystemTab, useSystemTabState } from '../SystemTab';
import { fakeSettings } from './fixtures';
import { sameShortcut } from './shortcuts';

const shell = vi.hoisted(() => ({
  calls: [] as [string, unknown][],
  replies: {} as Record<string, () => unknown>,
}));

vi.mock('../../native', async (importOriginal) => {
  const record = (cmd: string, args?: unknown) => {
    shell.calls.push([cmd, args]);
    return shell.replies[cmd]?.();
  };
  return {
    ...(await importOriginal<typeof import('../../native')>()),
    invoke: async (cmd: string, args?: unknown) => record(cmd, args),
    launchAtLogin: {
      enable: async () => record('launchAtLogin.enable'),
      disable: async () => record('launchAtLogin.disable'),
    },
  };
});

function refuse(error: unknown) {
  return () => {
    throw error;
  };
}

const updates: Partial<PomodoroSettings>[] = [];
const flashSaved = vi.fn();
const keysReachingPage = vi.fn();

function Harness({ initial }: { initial: Partial<PomodoroSettings> }) {
  const [settings, setSettings] = useState(() => fakeSettings(initial));
  const updateSettings = (partial: Partial<PomodoroSettings>) => {
    updates.push(partial);
    setSettings((s) => ({ ...s, ...partial }));
  };
  const props = { settings, updateSettings, flashSaved };
  const state = useSystemTabState(props);
  return (
    <>
      <input aria-label="elsewhere" onKeyDown={keysReachingPage} />
      <SystemTab {...props} state={state} />
    </>
  );
}

async function renderTab(initial: Partial<PomodoroSettings> = {}) {
  render(<Harness initial={initial} />);
  await act(async () => {});
}

const display = () => screen.getByTestId('shortcut-display');
const chosenPresets = () =>
  screen
    .getAllByRole('button', { pressed: true })
    .map((b) => b.querySelector('.font-mono')?.textContent ?? b.textContent);

beforeEach(() => {
  shell.calls = [];
  shell.replies = {};
  updates.length = 0;
  flashSaved.mockClear();
  keysReachingPage.mockClear();
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

type Key = { key: string; ctrlKey?: boolean; altKey?: boolean; shiftKey?: boolean; metaKey?: boolean };

describe('shortcut capture', () => {
  it.each<[string, string, Key[], string | null, string | null]>([
    // name, platform, key-downs, preview before the last key, shortcut applied
    ['Ctrl, Shift, K', 'Linux x86_64', [{ key: 'Control', ctrlKey: true }, { key: 'Shift', ctrlKey: true, shiftKey: true }, { key: 'K', ctrlKey: true, shiftKey: true }], 'Ctrl + Shift + ...', 'Ctrl+Shift+K'],
    ['macOS Cmd, Shift, space', 'MacIntel', [{ key: 'Meta', metaKey: true }, { key: 'Shift', metaKey: true, shiftKey: true }, { key: ' ', metaKey: true, shiftKey: true }], 'Shift + Cmd + ...', 'Shift+Cmd+Space'],
    ['macOS Alt and space', 'MacIntel', [{ key: ' ', altKey: true }], null, 'Option+Space'],
    ['Alt and space', 'Linux x86_64', [{ key: ' ', altKey: true }], null, 'Alt+Space'],
    ['Meta and Spacebar', 'Win32', [{ key: 'Spacebar', metaKey: true }], null, 'Super+Space'],
    ['Ctrl and up arrow', 'Linux x86_64', [{ key: 'ArrowUp', ctrlKey: true }], null, 'Ctrl+Up'],
    ['F9 alone', 'Linux x86_64', [{ key: 'F9' }], null, 'F9'],
    ['a lone letter', 'Linux x86_64', [{ key: 'k' }], null, 'K'],
    ['Shift and 1 on a US layout', 'Linux x86_64', [{ key: '!', shiftKey: true }], null, 'Shift+!'],
    ['Escape', 'Linux x86_64', [{ key: 'Escape' }], null, null],
    ['Ctrl then Escape', 'Linux x86_64', [{ key: 'Control', ctrlKey: true }, { key: 'Escape', ctrlKey: true }], 'Ctrl + ...', null],
  ])('%s', async (_name, platform, keys, preview, applied) => {
    vi.spyOn(navigator, 'platform', 'get').mockReturnValue(platform);
    await renderTab();
    fireEvent.click(screen.getByRole('button', { name: 'Change Key' }));
    const elsewhere = screen.getByLabelText('elsewhere');
    for (const [i, key] of keys.entries()) {
      if (i === keys.length - 1 && preview) expect(display()).toHaveTextContent(preview);
      fireEvent.keyDown(elsewhere, key);
    }
    await act(async () => {});
    expect(keysReachingPage).not.toHaveBeenCalled();
    expect(screen.getByRole('button', { name: 'Change Key' })).toBeInTheDocument();
    expect(updates).toEqual(applied ? [{ globalShortcut: applied }] : []);
    expect(display()).toHaveTextContent(applied ?? 'Ctrl+Space');
    // Keys reach the page again once capture has ended.
    fireEvent.keyDown(elsewhere, { key: 'x' });
    expect(keysReachingPage).toHaveBeenCalledTimes(1);
  });

  it('a lone modifier keeps listening; Cancel leaves without a change', async () => {
    await renderTab();
    fireEvent.click(display());
    fireEvent.keyDown(document.body, { key: 'Alt', altKey: true });
    expect(display()).toHaveTextContent('Alt + ...');
    expect(display()).toHaveAttribute('title', 'Listening for keys...');
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(display()).toHaveTextContent('Ctrl+Space');
    fireEvent.click(display());
    expect(display()).toHaveTextContent('Press keys now');
    expect(updates).toEqual([]);
  });

  it('shows Shift+Cmd+Space without choosing the Cmd + Shift + Space preset', async () => {
    vi.spyOn(navigator, 'platform', 'get').mockReturnValue('MacIntel');
    await renderTab();
    fireEvent.click(display());
    fireEvent.keyDown(document.body, { key: ' ', metaKey: true, shiftKey: true });
    await act(async () => {});
    expect(chosenPresets()).not.toContain('Cmd + Shift + Space');
    expect(screen.getByText(/macOS Accessibility permission required/)).toBeInTheDocument();
  });
});

describe('shortcutsMatch', () => {
  it.each([
    ['Option+Space', 'Alt+Space', true],
    ['Option+Space', 'Option+Space', true],
    ['Cmd+Alt+P', 'Cmd+Alt+P', true],
    ['Cmd+Alt+P', 'Ctrl+Alt+P', false],
    ['Command+K', 'Super+K', true],
    ['Control + Space', 'ctrl+space', true],
    ['Shift+Ctrl+Space', 'Ctrl+Shift+Space', false],
    // only the first occurrence of a name is rewritten
    ['Option+Option', 'Alt+Alt', false],
  ])('%s against %s', (shown, keys, match) => {
    expect(sameShortcut(shown, keys)).toBe(match);
  });

  it.each([
    ['Option+Space', ['Alt + Space', 'Option + Space']],
    ['Cmd+Alt+P', ['Cmd + Option + P']],
    ['Ctrl+Space', ['Ctrl + Space']],
    ['Ctrl+Q', []],
  ])('with %s shown, the chosen presets are %j', async (shortcut, names) => {
    await renderTab({ globalShortcut: shortcut });
    expect(chosenPresets().filter((n) => !n?.includes('%'))).toEqual(names);
  });

  it('follows a shortcut changed in another window, and shows Ctrl+Space for an empty one', () => {
    function Bare({ settings }: { settings: PomodoroSettings }) {
      const props = { settings, updateSettings: vi.fn(), flashSaved };
      return <SystemTab {...props} state={useSystemTabState(props)} />;
    }
    const { rerender } = render(<Bare settings={fakeSettings({ globalShortcut: '' })} />);
    expect(display()).toHaveTextContent('Ctrl+Space');
    rerender(<Bare settings={fakeSettings({ globalShortcut: 'F10' })} />);
    expect(display()).toHaveTextContent('F10');
    rerender(<Bare settings={fakeSettings({ globalShortcut: '' })} />);
    expect(display()).toHaveTextContent('F10');
  });
});

describe('applyShortcut', () => {
  it('stores, registers with the old shortcut and flashes', async () => {
    await renderTab({ globalShortcut: 'F9' });
    fireEvent.click(screen.getByRole('button', { name: /Alt \+ Space/ }));
    await act(async () => {});
    expect(updates).toEqual([{ globalShortcut: 'Alt+Space' }]);
    expect(shell.calls).toEqual([['register_custom_shortcut', { oldShortcut: 'F9', newShortcut: 'Alt+Space' }]]);
    expect(flashSaved).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it.each([
    ["Failed to register shortcut 'Alt+Space': taken", new Error("Failed to register shortcut 'Alt+Space': taken")],
    ['Could not register shortcut with operating system (it may already be in use).', new Error(NOT_IN_SHELL)],
    ['Could not register shortcut with operating system (it may already be in use).', 42],
  ])('a refusal keeps the new shortcut and shows %j', async (text, error) => {
    shell.replies.register_custom_shortcut = refuse(error);
    await renderTab();
    fireEvent.click(screen.getByRole('button', { name: /Alt \+ Space/ }));
    await act(async () => {});
    expect(screen.getByRole('alert')).toHaveTextContent(text);
    expect(flashSaved).not.toHaveBeenCalled();
    expect(updates).toEqual([{ globalShortcut: 'Alt+Space' }]);
    expect(display()).toHaveTextContent('Alt+Space');
    expect(console.warn).toHaveBeenCalled();
  });

  it('the error box goes with Dismiss or a new capture', async () => {
    shell.replies.register_custom_shortcut = refuse(new Error('nope'));
    await renderTab();
    fireEvent.click(screen.getByRole('button', { name: /F10/ }));
    await act(async () => {});
    fireEvent.click(screen.getByRole('button', { name: 'Dismiss' }));
    expect(screen.queryByRole('alert')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: /F10/ }));
    await act(async () => {});
    fireEvent.click(screen.getByRole('button', { name: 'Change Key' }));
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('the reset button leaves capture and applies Ctrl+Space', async () => {
    await renderTab({ globalShortcut: 'F9' });
    fireEvent.click(display());
    fireEvent.click(screen.getByRole('button', { name: 'Reset to default Ctrl+Space' }));
    await act(async () => {});
    expect(screen.getByRole('button', { name: 'Change Key' })).toBeInTheDocument();
    expect(shell.calls).toEqual([['register_custom_shortcut', { oldShortcut: 'F9', newShortcut: 'Ctrl+Space' }]]);
  });
});

describe('widget scale', () => {
  it.each([
    [0.78, '78%', ['Compact (80%)']],
    [0.67, '67%', []],
    [1, '100%', ['Default (100%)']],
    [1.15, '115%', ['Max (115%)']],
    [undefined, '100%', ['Default (100%)']],
  ])('%s shows %s and chooses %j', async (scale, chip, chosen) => {
    await renderTab({ widgetScale: scale as number });
    expect(screen.getByTestId('widget-scale-chip')).toHaveTextContent(chip);
    expect(chosenPresets().filter((n) => n?.includes('%'))).toEqual(chosen);
  });

  it('slider and presets store the scale without a flash', async () => {
    await renderTab();
    fireEvent.change(screen.getByRole('slider', { name: 'Widget scale' }), { target: { value: '85' } });
    fireEvent.click(screen.getByRole('button', { name: 'Max (115%)' }));
    expect(updates).toEqual([{ widgetScale: 0.85 }, { widgetScale: 1.15 }]);
    expect(flashSaved).not.toHaveBeenCalled();
  });
});

describe('desktop integration', () => {
  const notInShell = refuse(new Error(NOT_IN_SHELL));
  it.each([
    [true, {}, 'launchAtLogin.disable'],
    [false, {}, 'launchAtLogin.enable'],
    [true, { set_launch_on_startup: notInShell, 'launchAtLogin.disable': notInShell }, 'launchAtLogin.disable'],
  ])('launch on startup from %s (replies %j) calls both and flashes', async (from, replies, binding) => {
    shell.replies = replies;
    await renderTab({ launchOnStartup: from });
    fireEvent.click(screen.getByRole('checkbox', { name: 'Launch on Startup' }));
    await act(async () => {});
    expect(updates).toEqual([{ launchOnStartup: !from }]);
    expect(shell.calls).toEqual([['set_launch_on_startup', { enabled: !from }], [binding, undefined]]);
    expect(flashSaved).toHaveBeenCalledTimes(1);
    expect(screen.getByRole('checkbox', { name: 'Launch on Startup' })).toHaveProperty('checked', !from);
  });

  it.each<[string, boolean, () => unknown, boolean]>([
    // case, box before the click, the shell's answer to get_launch_on_startup, box afterwards
    ['no entry could be written', false, () => false, false],
    ['the entry could not be removed', true, () => true, true],
    ['nothing can be read either', true, refuse(new Error('unreadable')), true],
  ])('a refused switch shows what the shell reports, without Saved: %s', async (_case, from, reported, after) => {
    const refusal = new Error('Permission denied');
    shell.replies = {
      set_launch_on_startup: refuse(refusal),
      'launchAtLogin.enable': refuse(refusal),
      'launchAtLogin.disable': refuse(refusal),
      get_launch_on_startup: reported,
    };
    await renderTab({ launchOnStartup: from });
    fireEvent.click(screen.getByRole('checkbox', { name: 'Launch on Startup' }));
    await act(async () => {});
    expect(screen.getByRole('checkbox', { name: 'Launch on Startup' })).toHaveProperty('checked', after);
    expect(updates).toEqual([{ launchOnStartup: !from }, { launchOnStartup: after }]);
    expect(shell.calls.map(([cmd]) => cmd)).toEqual([
      'set_launch_on_startup',
      from ? 'launchAtLogin.disable' : 'launchAtLogin.enable',
      'get_launch_on_startup',
    ]);
    expect(flashSaved).not.toHaveBeenCalled();
    expect(console.warn).toHaveBeenCalledWith('Direct invoke set_launch_on_startup failed:', refusal);
  });

  it('a refused switch leaves alone the clicks made while the shell was asked what is in effect', async () => {
    const refusal = refuse(new Error('Permission denied'));
    let report = (_inEffect: boolean) => {};
    shell.replies = {
      set_launch_on_startup: refusal,
      'launchAtLogin.disable': refusal,
      get_launch_on_startup: () => new Promise<boolean>((resolve) => (report = resolve)),
    };
    await renderTab({ launchOnStartup: true });
    const box = () => screen.getByRole('checkbox', { name: 'Launch on Startup' });
    fireEvent.click(box());
    await act(async () => {});
    shell.replies = {};
    fireEvent.click(box());
    await act(async () => {});
    fireEvent.click(box());
    await act(async () => {});
    // Read before the later clicks reached the shell: the entry the first click could not remove.
    await act(async () => report(true));
    expect(box()).toHaveProperty('checked', false);
    expect(updates).toEqual([{ launchOnStartup: false }, { launchOnStartup: true }, { launchOnStartup: false }]);
  });

  it('always on top stores and flashes', async () => {
    await renderTab();
    fireEvent.click(screen.getByRole('checkbox', { name: 'Widget Always on Top' }));
    expect(updates).toEqual([{ alwaysOnTop: false }]);
    expect(flashSaved).toHaveBeenCalledTimes(1);
  });

  it.each([
    [{}, 1],
    [{ reset_widget_position: refuse(new Error('gone')) }, 0],
  ])('Reset to Bottom-Right with replies %j flashes %d times', async (replies, flashes) => {
    shell.replies = replies;
    await renderTab();
    fireEvent.click(screen.getByRole('button', { name: 'Reset to Bottom-Right' }));
    await act(async () => {});
    expect(shell.calls).toEqual([['reset_widget_position', undefined]]);
    expect(flashSaved).toHaveBeenCalledTimes(flashes);
  });

  it.each([false, true])('Replay Onboarding clears the tour and reloads (storage refusing: %s)', async (refusing) => {
    const reload = vi.fn();
    const original = window.location;
    Object.defineProperty(window, 'location', { configurable: true, value: { ...original, reload } });
    localStorage.setItem('mirthlen_onboarding_completed', 'true');
    localStorage.setItem('mirthlen_onboarding_step', '7');
    localStorage.setItem('vellisk_settings_v1', '{}');
    if (refusing) {
      vi.spyOn(Storage.prototype, 'removeItem').mockImplementation(() => {
        throw new DOMException('denied', 'SecurityError');
      });
      vi.spyOn(console, 'error').mockImplementation(() => {});
    }
    try {
      await renderTab();
      fireEvent.click(screen.getByRole('button', { name: 'Replay Onboarding' }));
      expect(reload).toHaveBeenCalledTimes(1);
      if (!refusing) {
        expect(localStorage.getItem('mirthlen_onboarding_completed')).toBeNull();
        expect(localStorage.getItem('mirthlen_onboarding_step')).toBeNull();
        expect(localStorage.getItem('vellisk_settings_v1')).toBe('{}');
      }
    } finally {
      vi.restoreAllMocks();
      Object.defineProperty(window, 'location', { configurable: true, value: original });
    }
  });
});
