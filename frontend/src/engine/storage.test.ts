import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  DEFAULT_MUSIC_URL,
  DEFAULT_SETTINGS,
  UNREADABLE_SESSIONS_KEY,
  clearSessions,
  creditFocusMinute,
  creditNotStored,
  loadSessions,
  loadSettings,
  saveSessions,
  saveSettings,
  toDateKey,
} from './storage';

const record = (id: string, extra: object = {}) => ({
  id,
  date: '2026-03-07',
  timestamp: 1,
  mode: 'focus',
  durationMinutes: 2,
  ...extra,
});

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(() => {
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe('loadSettings', () => {
  it('returns the defaults, music off, when nothing is stored', () => {
    expect(loadSettings()).toEqual(DEFAULT_SETTINGS);
    expect(Object.keys(DEFAULT_SETTINGS)).toHaveLength(35);
    expect(DEFAULT_SETTINGS).toMatchObject({ musicEnabled: false, musicUrl: '', musicMuted: true });
  });

  it.each([
    ['an empty object', {}, { musicEnabled: true, musicMuted: false, musicUrl: DEFAULT_MUSIC_URL, audioSource: 'music', widgetScale: 1 }],
    ['auto-start false stays', { autoStartBreaks: false, autoStartFocus: false }, { autoStartBreaks: false, autoStartFocus: false }],
    ['auto-start null', { autoStartBreaks: null, autoStartFocus: null }, { autoStartBreaks: true, autoStartFocus: true }],
    ['empty music address', { musicEnabled: false, musicUrl: '' }, { musicEnabled: false, musicUrl: DEFAULT_MUSIC_URL }],
    ['own music address', { musicUrl: 'https://x.test/a' }, { musicUrl: 'https://x.test/a' }],
    ['music volume 0 stays', { musicVolume: 0 }, { musicVolume: 0 }],
    ['music volume null', { musicVolume: null, musicMuted: null }, { musicVolume: 60, musicMuted: false }],
    ['music off, no audio source', { musicEnabled: false }, { audioSource: 'video' }],
    ['music off, empty audio source', { musicEnabled: false, audioSource: '' }, { audioSource: 'video' }],
    ['stored audio source', { musicEnabled: false, audioSource: 'both' }, { audioSource: 'both' }],
    ['video audio null', { videoAudioEnabled: null }, { videoAudioEnabled: false }],
    ['empty preset lists', { customVideos: null, customMusic: 0 }, { customVideos: [], customMusic: [] }],
    ['pet scale 1', { petScale: 1 }, { petScale: 1.5 }],
    ['pet scale 0', { petScale: 0 }, { petScale: 1.5 }],
    ['pet scale 1.2', { petScale: 1.2 }, { petScale: 1.2 }],
    ['font size 0', { timerFontSize: 0 }, { timerFontSize: 62 }],
    ['launch at login null', { launchOnStartup: null }, { launchOnStartup: true }],
    ['launch at login false', { launchOnStartup: false }, { launchOnStartup: false }],
    ['widget scale 2', { widgetScale: 2 }, { widgetScale: 1.15 }],
    ['widget scale 0.5', { widgetScale: 0.5 }, { widgetScale: 0.65 }],
    ['widget scale as text', { widgetScale: '1' }, { widgetScale: 1 }],
    ['widget scale 0.8', { widgetScale: 0.8 }, { widgetScale: 0.8 }],
    ['a field without a rule keeps null', { focusDuration: null, videoUrl: 'v' }, { focusDuration: null, videoUrl: 'v' }],
  ])('%s', (_name, stored, expected) => {
    localStorage.setItem('vellisk_settings_v1', JSON.stringify(stored));
    const loaded = loadSettings();
    expect(loaded).toMatchObject(expected);
    expect(Object.keys(loaded).slice(0, 35)).toEqual(Object.keys(DEFAULT_SETTINGS));
  });

  it.each(['{broken', 'null', '42', '"text"', '[1,2]'])('falls back to the defaults for %s', (text) => {
    localStorage.setItem('vellisk_settings_v1', text);
    expect(loadSettings()).toEqual(DEFAULT_SETTINGS);
    expect(console.error).toHaveBeenCalledWith('Failed to load settings from localStorage:', expect.any(Error));
  });

  it('keeps an unknown field through a load and the next save, after the known ones', () => {
    localStorage.setItem('vellisk_settings_v1', JSON.stringify({ zzExtra: { a: 1 }, focusDuration: 50 }));
    saveSettings(loadSettings());
    const stored = JSON.parse(localStorage.getItem('vellisk_settings_v1')!);
    expect(stored).toMatchObject({ zzExtra: { a: 1 }, focusDuration: 50 });
    expect(Object.keys(stored).at(-1)).toBe('zzExtra');
    expect(localStorage.getItem('vellisk_settings_v1')).not.toMatch(/\s/);
  });

  it('reports a storage that refuses access', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    expect(loadSettings()).toEqual(DEFAULT_SETTINGS);
    expect(loadSessions()).toEqual([]);
    expect(console.error).toHaveBeenCalledWith('Failed to load sessions:', expect.any(Error));
  });
});

describe('session log', () => {
  it('drops invalid records and rewrites the list', () => {
    const valid = record('session-1-abcd', { note: 'kept' });
    const stored = [record('seed-1'), null, record('x', { durationMinutes: '3' }), 0, 'text', record('today-2'), valid];
    localStorage.setItem('vellisk_sessions_v2', JSON.stringify(stored));
    expect(loadSessions()).toEqual([valid]);
    expect(JSON.parse(localStorage.getItem('vellisk_sessions_v2')!)).toEqual([valid]);
  });

  it('leaves a valid list untouched and removes the legacy key', () => {
    const text = JSON.stringify([record('a'), record('b')]);
    localStorage.setItem('vellisk_sessions_v2', text);
    localStorage.setItem('vellisk_sessions_v1', '[1]');
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    expect(loadSessions().map((r) => r.id)).toEqual(['a', 'b']);
    expect(setItem).not.toHaveBeenCalled();
    expect(localStorage.getItem('vellisk_sessions_v1')).toBeNull();
  });

  it.each(['{"a":1}', '{broken', '"text"'])('loads %s as an empty list and leaves it stored', (text) => {
    localStorage.setItem('vellisk_sessions_v2', text);
    expect(loadSessions()).toEqual([]);
    expect(localStorage.getItem('vellisk_sessions_v2')).toBe(text);
  });

  it('clears both keys', () => {
    saveSessions([record('a') as never]);
    localStorage.setItem('vellisk_sessions_v1', '[1]');
    clearSessions();
    expect([localStorage.getItem('vellisk_sessions_v2'), localStorage.getItem('vellisk_sessions_v1')]).toEqual([null, null]);
    expect(loadSessions()).toEqual([]);
  });

  it('credits to one record across midnight and opens a new one without an id', () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2026, 2, 7, 23, 59, 30));
    const first = creditFocusMinute();
    vi.setSystemTime(new Date(2026, 2, 8, 0, 0, 30));
    const second = creditFocusMinute(first.id);
    expect(second.id).toBe(first.id);
    expect(second.sessions).toEqual([
      { id: first.id, date: '2026-03-07', timestamp: Date.now(), mode: 'focus', durationMinutes: 2 },
    ]);
    const other = creditFocusMinute();
    expect(other.id).toMatch(/^session-\d+-[0-9a-z]{0,4}$/);
    expect(other.id).not.toBe(first.id);
    expect(loadSessions().map((r) => [r.date, r.durationMinutes])).toEqual([
      ['2026-03-07', 2],
      ['2026-03-08', 1],
    ]);
  });

  it('starts a cleared record again under the same id', () => {
    const { id } = creditFocusMinute();
    clearSessions();
    expect(creditFocusMinute(id).sessions).toMatchObject([{ id, durationMinutes: 1 }]);
  });
});

describe('a credit storage does not keep', () => {
  const storedMinutes = () => loadSessions().map((r) => [r.id, r.durationMinutes]);

  it('is carried by the next credit storage takes, and shown until then', () => {
    const setItem = Storage.prototype.setItem;
    const refuse = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key, value) {
      if (key === 'vellisk_sessions_v2') throw new DOMException('full', 'QuotaExceededError');
      setItem.call(this, key, value);
    });
    const { id } = creditFocusMinute();
    const other = creditFocusMinute().id;
    expect(creditNotStored()).toBe(true);
    expect(loadSessions()).toEqual([]);
    refuse.mockRestore();
    creditFocusMinute(id);
    expect(storedMinutes()).toEqual([
      [id, 2],
      [other, 1],
    ]);
    creditFocusMinute(id);
    expect(creditNotStored()).toBe(false);
  });

  // The web view hands the page what is on disk after a write it could not make, with no event.
  it.each([
    ['the log before it comes back', (before: string) => localStorage.setItem('vellisk_sessions_v2', before)],
    ['the log goes', () => localStorage.removeItem('vellisk_sessions_v2')],
  ])('is carried when %s', (_, handBack) => {
    const { id } = creditFocusMinute();
    const before = localStorage.getItem('vellisk_sessions_v2')!;
    creditFocusMinute(id);
    const other = creditFocusMinute().id;
    handBack(before);
    creditFocusMinute(other);
    expect(storedMinutes()).toEqual([
      [id, 2],
      [other, 2],
    ]);
    expect(creditNotStored()).toBe(true);
  });

  it("is not brought back after another window's clear", () => {
    const { id } = creditFocusMinute();
    localStorage.removeItem('vellisk_sessions_v2');
    window.dispatchEvent(new StorageEvent('storage', { key: 'vellisk_sessions_v2', newValue: null }));
    creditFocusMinute(id);
    expect(storedMinutes()).toEqual([[id, 1]]);
    expect(creditNotStored()).toBe(false);
  });
});

describe('unreadable log', () => {
  it.each(['{broken', '{"records":[1]}'])('keeps %s once before a credit replaces it', (text) => {
    localStorage.setItem('vellisk_sessions_v2', text);
    creditFocusMinute();
    expect(localStorage.getItem(UNREADABLE_SESSIONS_KEY)).toBe(text);
    expect(JSON.parse(localStorage.getItem('vellisk_sessions_v2')!)).toHaveLength(1);
    const kept = vi.mocked(console.error).mock.calls.filter(([line]) => String(line).includes(UNREADABLE_SESSIONS_KEY));
    expect(kept).toHaveLength(1);
    creditFocusMinute();
    expect(localStorage.getItem(UNREADABLE_SESSIONS_KEY)).toBe(text);
  });

  it('does not replace the log when the copy cannot be stored', () => {
    localStorage.setItem('vellisk_sessions_v2', '{broken');
    const setItem = Storage.prototype.setItem;
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key, value) {
      if (key === UNREADABLE_SESSIONS_KEY) throw new Error('quota');
      setItem.call(this, key, value);
    });
    creditFocusMinute();
    expect(localStorage.getItem('vellisk_sessions_v2')).toBe('{broken');
    expect(console.error).toHaveBeenCalledWith('Failed to save sessions:', expect.any(Error));
  });

  it('writes no copy for a readable or absent log', () => {
    creditFocusMinute();
    localStorage.setItem('vellisk_sessions_v2', '[]');
    creditFocusMinute();
    expect(localStorage.getItem(UNREADABLE_SESSIONS_KEY)).toBeNull();
  });
});

describe('toDateKey', () => {
  it.each([
    [new Date(2026, 2, 7, 0, 30), '2026-03-07'],
    [new Date(2026, 2, 7, 23, 59, 59), '2026-03-07'],
    [new Date(2026, 0, 1, 0, 0), '2026-01-01'],
    [new Date(2026, 11, 31, 23, 30), '2026-12-31'],
    // The days the clocks change in New York and in Auckland.
    [new Date(2026, 2, 8, 3, 30), '2026-03-08'],
    [new Date(2026, 3, 5, 2, 30), '2026-04-05'],
    [new Date(2026, 8, 27, 3, 30).getTime(), '2026-09-27'],
  ])('%s → %s', (instant, key) => {
    expect(toDateKey(instant)).toBe(key);
  });

  it('defaults to now', () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2026, 6, 4, 0, 5));
    expect(toDateKey()).toBe('2026-07-04');
  });
});
