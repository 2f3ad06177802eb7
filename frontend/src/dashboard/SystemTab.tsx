import { useCallback, useEffect, useRef, useState } from 'react';
import { Check, CircleAlert, Keyboard, RotateCcw } from 'lucide-react';
import { clearTourProgress } from '../app/startup';
import { invoke, launchAtLogin, shellRefusal } from '../native';
import type { TabProps } from './tabProps';
import {
  DEFAULT_SHORTCUT,
  SHORTCUT_PRESETS,
  detectMacPlatform,
  readCaptureKey,
  sameShortcut,
  type ShortcutPreset,
} from './tabs/shortcuts';
import { CheckRow, PANEL, PanelHeading, SettingRow, TabHeader } from './tabs/ui';

const REGISTER_FAILED = 'Could not register shortcut with operating system (it may already be in use).';
const MAC_ACCESSIBILITY_SETTINGS = 'x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility';
const MAC_ACCESSIBILITY_HELP = 'https://support.apple.com/guide/mac-help/allow-accessibility-apps-to-access-your-mac-mh43185/mac';

const SCALE_PRESETS = [
  { label: 'Compact (80%)', value: 0.8 },
  { label: 'Default (100%)', value: 1 },
  { label: 'Max (115%)', value: 1.15 },
];

export interface SystemTabState {
  displayedShortcut: string;
  isCapturingShortcut: boolean;
  capturePreview: string;
  shortcutError: string | null;
  isMacPlatform: boolean;
  shortcutsMatch: (shortcut: string) => boolean;
  applyShortcut: (shortcut: string) => Promise<void>;
  handleCaptureKeyDown: (e: KeyboardEvent) => void;
  toggleLaunchOnStartup: (enabled: boolean) => Promise<void>;
  startCapture: () => void;
  cancelCapture: () => void;
  dismissError: () => void;
}

/** Lives in the dashboard frame, so a running capture and its error outlast a switch of tabs. */
export function useSystemTabState(props: TabProps): SystemTabState {
  const stored = props.settings.globalShortcut;
  const [displayedShortcut, setDisplayedShortcut] = useState(stored || DEFAULT_SHORTCUT);
  const [isCapturingShortcut, setCapturing] = useState(false);
  const [capturePreview, setCapturePreview] = useState('');
  const [shortcutError, setShortcutError] = useState<string | null>(null);
  const [isMacPlatform] = useState(() => detectMacPlatform(navigator));
  // Handlers outlive the render that made them (the key listener, awaited shell calls).
  const latest = useRef(props);
  latest.current = props;

  useEffect(() => {
    if (stored) setDisplayedShortcut(stored);
  }, [stored]);

  const cancelCapture = useCallback(() => {
    setCapturing(false);
    setCapturePreview('');
  }, []);

  const startCapture = useCallback(() => {
    setShortcutError(null);
    setCapturing(true);
  }, []);

  const applyShortcut = useCallback(async (shortcut: string) => {
    const { settings, updateSettings } = latest.current;
    setShortcutError(null);
    const oldShortcut = settings.globalShortcut || DEFAULT_SHORTCUT;
    setDisplayedShortcut(shortcut);
    // Stored first: the choice stands whatever the shell answers.
    updateSettings({ globalShortcut: shortcut });
    try {
      await invoke('register_custom_shortcut', { oldShortcut, newShortcut: shortcut });
      latest.current.flashSaved();
    } catch (e) {
      console.warn('Shortcut registration failed:', e);
      setShortcutError(shellRefusal(e) ?? REGISTER_FAILED);
    }
  }, []);

  const handleCaptureKeyDown = useCallback(
    (e: KeyboardEvent) => {
      e.preventDefault();
      e.stopPropagation();
      const step = readCaptureKey(e, isMacPlatform);
      if (step.kind === 'cancel') cancelCapture();
      else if (step.kind === 'preview') setCapturePreview(step.text);
      else if (step.kind === 'shortcut') {
        cancelCapture();
        void applyShortcut(step.text);
      }
    },
    [isMacPlatform, cancelCapture, applyShortcut],
  );

  useEffect(() => {
    if (!isCapturingShortcut) return;
    window.addEventListener('keydown', handleCaptureKeyDown, true);
    return () => window.removeEventListener('keydown', handleCaptureKeyDown, true);
  }, [isCapturingShortcut, handleCaptureKeyDown]);

  // Counts the clicks on the launch-at-login box, so that a late answer can tell it is out of date.
  const launchClicks = useRef(0);

  const toggleLaunchOnStartup = useCallback(async (enabled: boolean) => {
    const click = ++launchClicks.current;
    latest.current.updateSettings({ launchOnStartup: enabled });
    let refused = false;
    try {
      await invoke('set_launch_on_startup', { enabled });
    } catch (e) {
      console.warn('Direct invoke set_launch_on_startup failed:', e);
      refused = shellRefusal(e) !== null;
    }
    try {
      await (enabled ? launchAtLogin.enable() : launchAtLogin.disable());
    } catch (e) {
      console.warn(`Launch-at-login ${enabled ? 'enable' : 'disable'} failed:`, e);
    }
    if (!refused) {
      latest.current.flashSaved();
      return;
    }
    // The shell could not switch it, so the box shows what is in effect; when even that cannot be
    // read, the state from before the click.
    let inEffect = !enabled;
    try {
      inEffect = (await invoke<boolean>('get_launch_on_startup')) === true;
    } catch {
      // Nothing more to learn.
    }
    // A click made meanwhile has had its own answer, which this older one must not overwrite.
    if (click !== launchClicks.current) return;
    if (inEffect !== enabled) latest.current.updateSettings({ launchOnStartup: inEffect });
  }, []);

  return {
    displayedShortcut,
    isCapturingShortcut,
    capturePreview,
    shortcutError,
    isMacPlatform,
    shortcutsMatch: (shortcut) => sameShortcut(displayedShortcut, shortcut),
    applyShortcut,
    handleCaptureKeyDown,
    toggleLaunchOnStartup,
    startCapture,
    cancelCapture,
    dismissError: () => setShortcutError(null),
  };
}

export function SystemTab({ settings, updateSettings, flashSaved, state }: TabProps & { state: SystemTabState }) {
  const scale = settings.widgetScale ?? 1;

  const resetPosition = async () => {
    try {
      await invoke('reset_widget_position');
      flashSaved();
    } catch (e) {
      console.warn('Reset widget position:', e);
    }
  };

  const replayOnboarding = () => {
    clearTourProgress();
    window.location.reload();
  };

  return (
    <div className="flex max-w-2xl flex-col gap-6">
      <TabHeader title="Shortcuts & System Startup" subtitle="Manage global desktop shortcuts and background behavior." />
      <ShortcutPanel state={state} />
      <div className={PANEL}>
        <PanelHeading>Desktop System Integration</PanelHeading>
        <div className="flex flex-col gap-4">
          <CheckRow
            label="Launch on Startup"
            description="Starts quietly in the background on system boot so your global shortcut is instantly ready"
            checked={settings.launchOnStartup}
            onChange={(checked) => void state.toggleLaunchOnStartup(checked)}
          />
          <CheckRow
            label="Widget Always on Top"
            description="Keep the floating widget above other open windows while studying"
            checked={settings.alwaysOnTop}
            onChange={(checked) => {
              updateSettings({ alwaysOnTop: checked });
              flashSaved();
            }}
          />
          <div className="flex flex-col gap-2 border-t border-[#27272a] pt-4">
            <SettingRow
              label="Widget Size & Scale"
              description="Scale the entire widget (timer, pet, and controls) to make it smaller or larger"
            >
              <span
                data-testid="widget-scale-chip"
                className="rounded-lg border border-[#3f3f46] bg-[#27272a] px-2.5 py-1 font-mono text-xs font-bold text-white"
              >
                {Math.round(scale * 100)}%
              </span>
            </SettingRow>
            <div className="flex items-center gap-3">
              <span className="font-mono text-[10px] text-[#71717a]">70%</span>
              <input
                type="range"
                aria-label="Widget scale"
                min={70}
                max={115}
                step={5}
                value={Math.round(scale * 100)}
                onChange={(e) => updateSettings({ widgetScale: Math.min(1.15, Number(e.target.value) / 100) })}
                className="h-1.5 flex-1 cursor-pointer appearance-auto rounded-lg bg-[#27272a] accent-white"
              />
              <span className="font-mono text-[10px] text-[#71717a]">115%</span>
            </div>
            <div className="flex gap-2">
              {SCALE_PRESETS.map((preset) => {
                const chosen = Math.abs(scale - preset.value) < 0.04;
                return (
                  <button
                    key={preset.label}
                    type="button"
                    aria-pressed={chosen}
                    onClick={() => updateSettings({ widgetScale: preset.value })}
                    className={`rounded-lg border px-2.5 py-1 text-[11px] transition ${
                      chosen
                        ? 'border-white bg-white font-bold text-[#18181b] shadow-sm'
                        : 'border-[#3f3f46] bg-[#27272a]/80 text-[#d4d4d8] hover:bg-[#27272a]'
                    }`}
                  >
                    {preset.label}
                  </button>
                );
              })}
            </div>
          </div>
          <SettingRow
            label="Default Screen Position"
            description="Default is desktop bottom-right. Custom moved positions are automatically saved as the new default."
          >
            <RowButton onClick={() => void resetPosition()}>Reset to Bottom-Right</RowButton>
          </SettingRow>
          <SettingRow
            label="Onboarding & Setup Tour"
            description="Revisit the initial setup flow to re-configure goals and preview companion setups."
          >
            <RowButton onClick={replayOnboarding}>Replay Onboarding</RowButton>
          </SettingRow>
        </div>
      </div>
    </div>
  );
}

function RowButton({ onClick, children }: { onClick: () => void; children: string }) {
  return (
    <button
      type="button"
      onClick={onClick}
      className="shrink-0 rounded-xl bg-[#27272a] px-3 py-1.5 text-xs font-medium text-[#e4e4e7] shadow-sm transition hover:bg-[#3f3f46] hover:text-white"
    >
      {children}
    </button>
  );
}

function ShortcutPanel({ state }: { state: SystemTabState }) {
  const capturing = state.isCapturingShortcut;
  return (
    <div className="flex flex-col gap-5 rounded-2xl border border-[#27272a] bg-[#18181b]/60 p-6">
      <div>
        <div className="flex items-center justify-between">
          <div className="flex items-center gap-2">
            <Keyboard size={16} className="text-[#a1a1aa]" />
            <PanelHeading>Global Toggle Shortcut</PanelHeading>
          </div>
          <span className="rounded-full border border-[#3f3f46] bg-[#27272a] px-2 py-0.5 text-[11px] font-medium text-[#d4d4d8]">
            Windows & macOS
          </span>
        </div>
        <p className="mt-1 text-xs text-[#a1a1aa]">
          Press this shortcut from anywhere across your system (even inside full-screen apps or games) to show/hide the
          floating pomodoro widget.
        </p>
      </div>

      <PlatformNote isMac={state.isMacPlatform} />

      <div className="flex gap-3">
        <div
          title={capturing ? 'Listening for keys...' : 'Click to change key'}
          data-testid="shortcut-display"
          onClick={() => {
            if (!capturing) state.startCapture();
          }}
          className={`flex min-h-[52px] flex-1 cursor-pointer select-none items-center justify-center gap-1.5 rounded-xl border bg-[#09090b]/80 px-4 py-3 ${
            capturing ? 'border-white ring-2 ring-white/20' : 'border-[#3f3f46] hover:border-[#71717a]'
          }`}
        >
          {capturing ? (
            <>
              <span className="relative flex h-2.5 w-2.5">
                <span className="absolute inline-flex h-full w-full animate-ping rounded-full bg-[#34d399] opacity-75" />
                <span className="relative inline-flex h-2.5 w-2.5 rounded-full bg-[#34d399]" />
              </span>
              {state.capturePreview ? (
                <span className="rounded border border-[#52525b] bg-[#27272a] px-2 py-0.5 font-mono text-xs text-[#34d399]">
                  {state.capturePreview}
                </span>
              ) : (
                <span className="text-xs font-semibold text-white">
                  Press keys now (e.g. Shift + Space, Alt + Space, F9)...
                </span>
              )}
            </>
          ) : (
            <KeyCaps shortcut={state.displayedShortcut} />
          )}
        </div>
        <button
          type="button"
          onClick={capturing ? state.cancelCapture : state.startCapture}
          className={`whitespace-nowrap rounded-xl px-4 py-3 text-xs font-semibold transition ${
            capturing
              ? 'border border-[#3f3f46] bg-[#27272a] text-[#d4d4d8] hover:bg-[#3f3f46]'
              : 'bg-white text-[#09090b] hover:bg-[#e4e4e7]'
          }`}
        >
          {capturing ? 'Cancel' : 'Change Key'}
        </button>
        <button
          type="button"
          title="Reset to default Ctrl+Space"
          aria-label="Reset to default Ctrl+Space"
          onClick={() => {
            state.cancelCapture();
            void state.applyShortcut(DEFAULT_SHORTCUT);
          }}
          className="rounded-xl border border-[#3f3f46]/50 bg-[#27272a] p-3 text-[#a1a1aa] transition hover:bg-[#3f3f46] hover:text-white"
        >
          <RotateCcw size={14} />
        </button>
      </div>

      {capturing && (
        <div className="flex items-center justify-between px-1 text-[11px] text-[#a1a1aa]">
          <span>Capturing keyboard input directly • Press any combination</span>
          <button type="button" onClick={state.cancelCapture} className="underline hover:text-[#e4e4e7]">
            Press Esc to cancel
          </button>
        </div>
      )}

      {state.shortcutError !== null && (
        <div
          role="alert"
          className="flex items-center gap-2 rounded-xl border border-[#f59e0b]/30 bg-[#f59e0b]/10 p-3 text-xs text-[#fde68a]"
        >
          <CircleAlert size={15} className="shrink-0 text-[#fbbf24]" />
          <span className="flex-1">{state.shortcutError}</span>
          <button
            type="button"
            onClick={state.dismissError}
            className="text-xs font-bold text-[#fbbf24] underline hover:text-white"
          >
            Dismiss
          </button>
        </div>
      )}

      <div className="flex flex-col gap-3 border-t border-[#27272a]/80 pt-2">
        <div>
          <p className="text-xs font-semibold text-[#d4d4d8]">Preset Shortcuts</p>
          <p className="text-[11px] text-[#a1a1aa]">Click any preset below to instantly switch your global toggle keybind:</p>
        </div>
        <PresetGroup title="Windows & Universal Presets" category="popular" state={state} />
        <div className="mt-1">
          <PresetGroup title="macOS Optimized Presets" category="mac" state={state} />
        </div>
      </div>
    </div>
  );
}

function KeyCaps({ shortcut }: { shortcut: string }) {
  const keys = shortcut.split('+');
  return (
    <>
      {keys.map((key, i) => (
        <span key={i} className="flex items-center gap-1.5">
          {i > 0 && <span className="text-xs font-bold text-[#71717a]">+</span>}
          <kbd className="rounded-lg border border-[#3f3f46] bg-[#27272a] px-2.5 py-1 font-mono text-xs font-bold text-white shadow-sm">
            {key}
          </kbd>
        </span>
      ))}
    </>
  );
}

function PresetGroup({
  title,
  category,
  state,
}: {
  title: string;
  category: ShortcutPreset['category'];
  state: SystemTabState;
}) {
  return (
    <div className="flex flex-col gap-2">
      <p className="text-[10px] font-bold uppercase tracking-[0.05em] text-[#71717a]">{title}</p>
      <div className="flex flex-wrap gap-2">
        {SHORTCUT_PRESETS.filter((p) => p.category === category).map((preset) => {
          const chosen = state.shortcutsMatch(preset.keys);
          return (
            <button
              key={preset.id}
              type="button"
              title={preset.description}
              aria-pressed={chosen}
              onClick={() => void state.applyShortcut(preset.keys)}
              className={`flex select-none items-center gap-1.5 rounded-xl border px-3 py-1.5 text-xs transition ${
                chosen
                  ? 'border-white bg-white font-bold text-[#09090b] shadow ring-1 ring-white/50'
                  : 'border-[#3f3f46]/80 bg-[#27272a]/80 font-medium text-[#d4d4d8] hover:border-[#71717a] hover:bg-[#27272a] hover:text-white'
              }`}
            >
              {chosen && <Check size={13} strokeWidth={3} />}
              <span className="font-mono">{preset.name}</span>
              {preset.badge && (
                <span
                  className={`rounded-md px-1.5 text-[10px] ${
                    chosen ? 'bg-[#e4e4e7] font-semibold text-[#27272a]' : 'bg-[#3f3f46]/60 text-[#a1a1aa]'
                  }`}
                >
                  {preset.badge}
                </span>
              )}
            </button>
          );
        })}
      </div>
    </div>
  );
}

function PlatformNote({ isMac }: { isMac: boolean }) {
  const openSettings = async () => {
    try {
      await invoke('open_browser', { url: MAC_ACCESSIBILITY_SETTINGS });
    } catch {
      window.open(MAC_ACCESSIBILITY_HELP, '_blank', 'noopener,noreferrer');
    }
  };

  if (isMac) {
    return (
      <div className="flex gap-3 rounded-xl border border-[#f59e0b]/30 bg-[#f59e0b]/10 p-3 text-[11px] leading-relaxed text-[#fef3c7]">
        <CircleAlert size={16} className="shrink-0 text-[#fbbf24]" />
        <p>
          <strong>macOS Accessibility permission required.</strong> Open{' '}
          <span className="rounded bg-[#f59e0b]/20 px-1 font-mono">System Settings → Privacy & Security → Accessibility</span>{' '}
          and enable Mirthlen so global shortcuts work system-wide.
          <button
            type="button"
            onClick={() => void openSettings()}
            className="ml-2 font-bold text-[#fcd34d] underline hover:text-[#fef3c7]"
          >
            Open Settings
          </button>
        </p>
      </div>
    );
  }
  return (
    <div className="flex gap-3 rounded-xl border border-[#0ea5e9]/30 bg-[#0ea5e9]/10 p-3 text-[11px] leading-relaxed text-[#e0f2fe]">
      <CircleAlert size={16} className="shrink-0 text-[#38bdf8]" />
      <p>
        <strong>Windows tip:</strong> If the global shortcut stops working, allow{' '}
        <span className="rounded bg-[#0ea5e9]/20 px-1 font-mono">Mirthlen.exe</span> through your firewall/antivirus and
        run as administrator once to register the hotkey.
      </p>
    </div>
  );
}
