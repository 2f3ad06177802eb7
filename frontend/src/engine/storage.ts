import type { PomodoroSettings, SessionRecord } from './types';

const SETTINGS_KEY = 'vellisk_settings_v1';
const SESSIONS_KEY = 'vellisk_sessions_v2';
const LEGACY_SESSIONS_KEY = 'vellisk_sessions_v1';
/** Where an unreadable log is kept before anything replaces it; the program never reads it. */
export const UNREADABLE_SESSIONS_KEY = 'vellisk_sessions_v2_unreadable';

/** The "Lofi Hip Hop Radio (Live)" stream: the music address once settings have been stored. */
export const DEFAULT_MUSIC_URL = 'https://www.youtube.com/watch?v=rFZHOHl-L8A';

export const DEFAULT_SETTINGS: PomodoroSettings = {
  focusDuration: 25,
  shortBreakDuration: 5,
  longBreakDuration: 15,
  roundsBeforeLongBreak: 4,
  autoStartBreaks: true,
  autoStartFocus: true,
  soundEnabled: true,
  soundVolume: 0.6,
  videoUrl: '',
  videoMuted: true,
  videoVolume: 50,
  videoDarkness: 25,
  musicEnabled: false,
  musicUrl: '',
  musicVolume: 60,
  musicMuted: true,
  audioSource: 'music',
  videoAudioEnabled: false,
  customVideos: [],
  customMusic: [],
  petType: 'none',
  customPetUrl: '',
  petScale: 1.5,
  fontFamily: 'Inter',
  timerFontSize: 62,
  letterSpacing: '-0.06em',
  fontWeight: '700',
  timerTextColor: '#ffffff',
  focusColor: '#00CFE6',
  shortBreakColor: '#10b981',
  longBreakColor: '#8b5cf6',
  globalShortcut: 'Ctrl+Space',
  launchOnStartup: true,
  alwaysOnTop: true,
  widgetScale: 1,
};

function defaults(): PomodoroSettings {
  return { ...DEFAULT_SETTINGS, customVideos: [], customMusic: [] };
}

const missing = (v: unknown) => v === undefined || v === null;
const empty = (v: unknown) => missing(v) || v === false || v === 0 || v === '';

/** Stored settings over the defaults, then the rules that older or partial objects need. */
function applyLoadRules(stored: Record<string, unknown>): PomodoroSettings {
  const s = { ...defaults(), ...stored } as PomodoroSettings;
  if (missing(stored.autoStartBreaks)) s.autoStartBreaks = true;
  if (missing(stored.autoStartFocus)) s.autoStartFocus = true;
  if (missing(stored.musicEnabled)) s.musicEnabled = true;
  if (empty(stored.musicUrl)) s.musicUrl = DEFAULT_MUSIC_URL;
  if (missing(stored.musicVolume)) s.musicVolume = 60;
  if (missing(stored.musicMuted)) s.musicMuted = false;
  if (empty(stored.audioSource)) s.audioSource = stored.musicEnabled === false ? 'video' : 'music';
  if (missing(stored.videoAudioEnabled)) s.videoAudioEnabled = false;
  if (empty(stored.customVideos)) s.customVideos = [];
  if (empty(stored.customMusic)) s.customMusic = [];
  if (empty(stored.petScale) || stored.petScale === 1) s.petScale = 1.5;
  if (empty(stored.timerFontSize)) s.timerFontSize = 62;
  if (missing(stored.launchOnStartup)) s.launchOnStartup = true;
  s.widgetScale = typeof stored.widgetScale === 'number' ? Math.min(Math.max(stored.widgetScale, 0.65), 1.15) : 1;
  return s;
}

export function loadSettings(): PomodoroSettings {
  try {
    const text = localStorage.getItem(SETTINGS_KEY);
    if (!text) return defaults();
    const stored: unknown = JSON.parse(text);
    if (typeof stored !== 'object' || stored === null || Array.isArray(stored)) {
      throw new TypeError(`stored settings are not an object: ${text.slice(0, 80)}`);
    }
    return applyLoadRules(stored as Record<string, unknown>);
  } catch (e) {
    console.error('Failed to load settings from localStorage:', e);
    return defaults();
  }
}

export function saveSettings(settings: PomodoroSettings): void {
  try {
    localStorage.setItem(SETTINGS_KEY, JSON.stringify(settings));
  } catch (e) {
    console.error('Failed to save settings:', e);
  }
}

/** Why the stored log text cannot be read as a list, or null when it can (or is absent). */
function unreadableReason(text: string | null): unknown {
  if (!text) return null;
  try {
    return Array.isArray(JSON.parse(text)) ? null : new TypeError('stored sessions are not an array');
  } catch (e) {
    return e;
  }
}

function keptRecord(r: unknown): r is SessionRecord {
  if (!r) return false;
  const { id, durationMinutes } = r as Partial<SessionRecord>;
  if (typeof durationMinutes !== 'number') return false;
  return !(typeof id === 'string' && (id.startsWith('seed-') || id.startsWith('today-')));
}

export function loadSessions(): SessionRecord[] {
  try {
    if (localStorage.getItem(LEGACY_SESSIONS_KEY)) localStorage.removeItem(LEGACY_SESSIONS_KEY);
    const text = localStorage.getItem(SESSIONS_KEY);
    if (!text) return [];
    const stored: unknown = JSON.parse(text);
    if (!Array.isArray(stored)) return [];
    const records = stored.filter(keptRecord);
    if (records.length !== stored.length) saveSessions(records);
    return records;
  } catch (e) {
    console.error('Failed to load sessions:', e);
    return [];
  }
}

/** Stores the log; false when storage refused it (the console says why). */
export function saveSessions(records: SessionRecord[]): boolean {
  try {
    // A log that cannot be read is still someone's study history: keep its text before replacing it.
    const current = localStorage.getItem(SESSIONS_KEY);
    const reason = unreadableReason(current);
    if (reason && localStorage.getItem(UNREADABLE_SESSIONS_KEY) !== current) {
      localStorage.setItem(UNREADABLE_SESSIONS_KEY, current!);
      console.error(`Unreadable session log kept under ${UNREADABLE_SESSIONS_KEY}:`, reason);
    }
    localStorage.setItem(SESSIONS_KEY, JSON.stringify(records));
    return true;
  } catch (e) {
    console.error('Failed to save sessions:', e);
    return false;
  }
}

export function clearSessions(): void {
  lastCredited = null;
  lastCreditFailed = false;
  try {
    localStorage.removeItem(SESSIONS_KEY);
    localStorage.removeItem(LEGACY_SESSIONS_KEY);
  } catch (e) {
    console.error('Failed to clear sessions:', e);
  }
}

const two = (n: number) => String(n).padStart(2, '0');

/** The local calendar date of an instant as YYYY-MM-DD. */
export function toDateKey(instant: Date | number = new Date()): string {
  const d = new Date(instant);
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
}

function newSessionId(now: number): string {
  return `session-${now}-${Math.random().toString(36).substring(2, 6)}`;
}

/**
 * The log as this window's last credit asked storage to hold it. Storage can refuse a write (a
 * full quota), or take it and later hand the page back what is on disk instead (a database it could
 * not write, a network process started again). The next credit then starts from this as well, so
 * the first write that goes through holds every minute. Another window's clear or rewrite of the
 * log, which reaches this window as a storage event, voids it.
 */
let lastCredited: { text: string; records: SessionRecord[] } | null = null;
let listening = false;
let lastCreditFailed = false;

/** Whether the latest credited minute is known not to be stored: refused, or the one before lost. */
export function creditNotStored(): boolean {
  return lastCreditFailed;
}

function forgetOnForeignChange(): void {
  if (listening || typeof window === 'undefined') return;
  listening = true;
  window.addEventListener('storage', (event) => {
    if (event.key !== SESSIONS_KEY && event.key !== null) return;
    lastCredited = null;
    lastCreditFailed = false;
  });
}

/** The stored log's text; undefined when storage cannot be read. */
function storedLogText(): string | null | undefined {
  try {
    return localStorage.getItem(SESSIONS_KEY);
  } catch {
    return undefined;
  }
}

/** `stored` with every record of `kept` it lacks or holds fewer minutes of. */
function withKept(stored: SessionRecord[], kept: SessionRecord[]): SessionRecord[] {
  const merged = stored.map((r) => ({ ...r }));
  for (const record of kept) {
    const found = merged.find((r) => r.id === record.id);
    if (!found) merged.push({ ...record });
    else if (found.durationMinutes < record.durationMinutes) Object.assign(found, record);
  }
  return merged;
}

/** Adds one focus minute to the record `id` (a new record when absent) and stores the log. */
export function creditFocusMinute(id?: string | null): { sessions: SessionRecord[]; id: string } {
  forgetOnForeignChange();
  const kept = lastCredited !== null && storedLogText() !== lastCredited.text ? lastCredited.records : null;
  const sessions = kept ? withKept(loadSessions(), kept) : loadSessions();
  if (kept) console.error('Failed to save sessions:', new Error('the last credited minute did not stay stored'));
  const now = Date.now();
  const creditedId = id ?? newSessionId(now);
  const record = sessions.find((r) => r.id === creditedId);
  if (record) {
    record.durationMinutes += 1;
    record.timestamp = now;
  } else {
    sessions.push({ id: creditedId, date: toDateKey(now), timestamp: now, mode: 'focus', durationMinutes: 1 });
  }
  const saved = saveSessions(sessions);
  lastCredited = { text: JSON.stringify(sessions), records: sessions.map((r) => ({ ...r })) };
  lastCreditFailed = kept !== null || !saved;
  return { sessions, id: creditedId };
}
