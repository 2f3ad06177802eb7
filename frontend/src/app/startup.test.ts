import { beforeEach, describe, expect, it, vi } from 'vitest';
import { runShellStartup, viewFromQuery, type ViewName } from './startup';

const bridge = vi.hoisted(() => ({
  label: 'widget' as string | null,
  replies: {} as Record<string, (args: Record<string, unknown>) => unknown>,
  calls: [] as [string, Record<string, unknown>][],
}));

vi.mock('../native', () => ({
  getOwnWindow: async () => {
    if (bridge.label === null) throw new Error('not in shell');
    return { label: bridge.label };
  },
  invoke: async (cmd: string, args: Record<string, unknown> = {}) => {
    bridge.calls.push([cmd, args]);
    const reply = bridge.replies[cmd];
    return reply ? reply(args) : null;
  },
}));

function refuse(text: string) {
  return () => {
    throw new Error(text);
  };
}

async function start(label: string | null) {
  bridge.label = label;
  const state = { view: 'widget' as ViewName, forceStart: false, inside: false };
  await runShellStartup({
    setView: (v) => (state.view = v),
    setForceStart: (f) => (state.forceStart = f),
    setInsideShell: () => (state.inside = true),
  });
  return { ...state, calls: bridge.calls.map(([cmd]) => cmd) };
}

beforeEach(() => {
  bridge.calls = [];
  bridge.replies = { is_onboard_flag: () => false };
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

describe('viewFromQuery', () => {
  it.each([
    ['?win=main', 'main', false],
    ['?win=widget', 'widget', false],
    ['?win=onboard', 'onboarding', true],
    ['?onboard', 'onboarding', true],
    ['?x=1&onboard=0', 'onboarding', true],
    ['?win=main&onboard', 'main', false],
    ['', undefined, false],
    ['?win=other', undefined, false],
  ])('%s', (search, view, forceTour) => {
    expect(viewFromQuery(search)).toEqual({ view, forceTour });
  });
});

describe('start-up inside the shell', () => {
  it('sends nothing outside the shell', async () => {
    const result = await start(null);
    expect(result).toMatchObject({ inside: false, calls: [] });
  });

  it.each([
    // label, tour completed, onboarding requested, view, calls
    ['widget', true, false, 'widget', ['is_onboard_flag', 'set_launch_on_startup']],
    ['main', true, false, 'main', ['is_onboard_flag', 'set_launch_on_startup']],
    ['widget', false, false, 'widget', ['is_onboard_flag', 'open_dashboard', 'hide_widget', 'set_launch_on_startup']],
    ['main', false, false, 'onboarding', ['is_onboard_flag', 'open_dashboard', 'hide_widget', 'set_launch_on_startup']],
    ['widget', true, true, 'widget', ['is_onboard_flag', 'hide_widget', 'set_launch_on_startup']],
    ['main', true, true, 'onboarding', ['is_onboard_flag', 'open_dashboard', 'set_launch_on_startup']],
  ])('%s window, tour completed %s, onboarding requested %s', async (label, completed, requested, view, calls) => {
    if (completed) localStorage.setItem('mirthlen_onboarding_completed', 'true');
    localStorage.setItem('mirthlen_onboarding_step', '4');
    bridge.replies.is_onboard_flag = () => requested;
    const result = await start(label);
    expect(result.view).toBe(view);
    expect(result.calls).toEqual(calls);
    expect(result.forceStart).toBe(requested);
    expect(localStorage.getItem('mirthlen_onboarding_step')).toBe(requested ? null : '4');
  });

  it('goes on after a failing onboarding query and ignores failing window commands', async () => {
    localStorage.setItem('vellisk_settings_v1', JSON.stringify({ launchOnStartup: false }));
    bridge.replies = {
      is_onboard_flag: refuse('down'),
      set_launch_on_startup: refuse('no'),
    };
    const result = await start('main');
    expect(result.calls).toEqual(['is_onboard_flag', 'set_launch_on_startup']);
    expect(bridge.calls[1][1]).toEqual({ enabled: false });
    expect(console.warn).toHaveBeenCalledWith('Could not auto-open dashboard on launch:', expect.any(Error));
  });

  it.each([
    // stored settings text, shortcut registered, launch-at-login argument (undefined: not called)
    [null, undefined, true],
    ['{}', undefined, true],
    ['{"globalShortcut":"Ctrl+Space","launchOnStartup":null}', undefined, true],
    ['{"globalShortcut":"","launchOnStartup":false}', undefined, false],
    ['{"globalShortcut":"Alt+Space"}', 'Alt+Space', true],
    ['not json', undefined, undefined],
  ])('stored settings %s', async (stored, shortcut, enabled) => {
    localStorage.setItem('mirthlen_onboarding_completed', 'true');
    if (stored !== null) localStorage.setItem('vellisk_settings_v1', stored);
    await start('widget');
    const register = bridge.calls.find(([cmd]) => cmd === 'register_custom_shortcut');
    const launch = bridge.calls.find(([cmd]) => cmd === 'set_launch_on_startup');
    expect(register?.[1]).toEqual(shortcut && { oldShortcut: 'Ctrl+Space', newShortcut: shortcut });
    expect(launch?.[1]).toEqual(enabled === undefined ? undefined : { enabled });
  });

  it('skips launch at login when the stored shortcut is refused', async () => {
    localStorage.setItem('mirthlen_onboarding_completed', 'true');
    localStorage.setItem('vellisk_settings_v1', '{"globalShortcut":"Alt+Q"}');
    bridge.replies.register_custom_shortcut = refuse("Failed to register shortcut 'Alt+Q': taken");
    const result = await start('widget');
    expect(result.calls).toEqual(['is_onboard_flag', 'register_custom_shortcut']);
    expect(console.warn).toHaveBeenCalledWith('Startup shortcut register error:', expect.any(Error));
  });
});
