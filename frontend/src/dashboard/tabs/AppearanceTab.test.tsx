import { fireEvent, render, screen, within } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { PomodoroSettings } from '../../engine/types';
import { VIDEO_PRESETS } from '../../media/presets';
import { AppearanceTab, useAppearanceTabState } from '../AppearanceTab';
import { fakeSettings } from './fixtures';
import { videoPresetChosen } from './mediaPresets';

const NOW = 1_765_000_000_000;
const updates: Partial<PomodoroSettings>[] = [];
const flashSaved = vi.fn();

function Harness({ initial, hidden = false }: { initial: Partial<PomodoroSettings>; hidden?: boolean }) {
  const [settings, setSettings] = useState(() => fakeSettings(initial));
  const updateSettings = (partial: Partial<PomodoroSettings>) => {
    updates.push(partial);
    setSettings((s) => ({ ...s, ...partial }));
  };
  const props = { settings, updateSettings, flashSaved };
  const state = useAppearanceTabState(props);
  return hidden ? null : <AppearanceTab {...props} state={state} />;
}

const renderTab = (initial: Partial<PomodoroSettings> = {}) => render(<Harness initial={initial} />);
const pressed = (name: string | RegExp) => screen.getByRole('button', { name }).getAttribute('aria-pressed');
const saved = () => screen.queryAllByTestId('saved-preset');

beforeEach(() => {
  updates.length = 0;
  flashSaved.mockClear();
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
});
afterEach(() => vi.useRealTimers());

describe('saving and deleting presets', () => {
  it.each([
    // kind, typed name, typed address, existing presets, stored preset, other fields of the same call
    ['Video', '', ' https://youtu.be/abcdefghijk ', 0, { id: `vid-${NOW}`, name: 'Custom Video 1', url: 'https://youtu.be/abcdefghijk' }, { videoUrl: 'https://youtu.be/abcdefghijk' }],
    ['Video', '  Focus run ', 'not a video', 2, { id: `vid-${NOW}`, name: 'Focus run', url: 'not a video' }, { videoUrl: 'not a video' }],
    ['Music', '', 'https://x.test/stream', 1, { id: `music-${NOW}`, name: 'Custom Music 2', url: 'https://x.test/stream' }, { musicUrl: 'https://x.test/stream', musicEnabled: true, musicMuted: false }],
  ])('%s named %j at %j after %d saved', (kind, name, url, existing, preset, also) => {
    const listField = kind === 'Video' ? 'customVideos' : 'customMusic';
    const list = Array.from({ length: existing }, (_, i) => ({ id: `old-${i}`, name: `Old ${i}`, url: `u${i}` }));
    renderTab({ [listField]: list });
    fireEvent.change(screen.getByLabelText(`${kind} preset name`), { target: { value: name } });
    fireEvent.change(screen.getByLabelText(`${kind} address`), { target: { value: url } });
    const panel = screen.getByLabelText(`${kind} address`).closest('section')!;
    fireEvent.click(within(panel).getByRole('button', { name: '+ Save to Presets' }));
    expect(updates).toEqual([{ [listField]: [...list, preset], ...also }]);
    expect(flashSaved).toHaveBeenCalledTimes(1);
    expect(screen.getByLabelText(`${kind} preset name`)).toHaveValue('');
    expect(screen.getByLabelText(`${kind} address`)).toHaveValue('');
    expect(within(panel).getByText(preset.name).closest('[data-testid="saved-preset"]')).toHaveAttribute('aria-current', 'true');
  });

  it('does nothing with a blank address, even with a name typed', () => {
    renderTab();
    fireEvent.change(screen.getByLabelText('Video preset name'), { target: { value: 'Named' } });
    fireEvent.change(screen.getByLabelText('Video address'), { target: { value: '   ' } });
    fireEvent.click(screen.getAllByRole('button', { name: '+ Save to Presets' })[0]);
    expect(updates).toEqual([]);
    expect(flashSaved).not.toHaveBeenCalled();
    expect(screen.getByLabelText('Video preset name')).toHaveValue('Named');
  });

  it('deleting the playing preset keeps it playing and never chooses the preset first', () => {
    const playing = { id: 'vid-1', name: 'Playing', url: 'https://www.youtube.com/watch?v=abcdefghijk' };
    const other = { id: 'vid-2', name: 'Other', url: 'https://www.youtube.com/watch?v=bbbbbbbbbbb' };
    renderTab({ customVideos: [playing, other], videoUrl: playing.url });
    fireEvent.click(screen.getByRole('button', { name: 'Delete preset Other' }));
    fireEvent.click(screen.getByRole('button', { name: 'Delete preset Playing' }));
    expect(updates).toEqual([{ customVideos: [playing] }, { customVideos: [] }]);
    expect(saved()).toHaveLength(0);
    expect(screen.queryByText('Your Saved Video Presets:')).toBeNull();
  });

  it('deletes every music preset of the id and keeps the music address', () => {
    const twin = { id: 'music-1', name: 'Twin', url: 'a' };
    renderTab({ customMusic: [twin, { ...twin }, { id: 'music-2', name: 'Keep', url: 'b' }], musicUrl: 'a' });
    fireEvent.click(screen.getAllByRole('button', { name: 'Delete preset Twin' })[0]);
    expect(updates).toEqual([{ customMusic: [{ id: 'music-2', name: 'Keep', url: 'b' }] }]);
  });

  it('shows names and addresses as text, never markup', () => {
    renderTab({ customVideos: [{ id: 'vid-1', name: '<img src=x onerror=alert(1)>', url: '<b>x</b>' }] });
    expect(screen.getByText('<img src=x onerror=alert(1)>')).toBeInTheDocument();
    expect(document.querySelector('img[src="x"]')).toBeNull();
  });

  it('keeps the typed fields while the tab is away', () => {
    const { rerender } = render(<Harness initial={{}} />);
    fireEvent.change(screen.getByLabelText('Music address'), { target: { value: 'half typed' } });
    rerender(<Harness initial={{}} hidden />);
    rerender(<Harness initial={{}} />);
    expect(screen.getByLabelText('Music address')).toHaveValue('half typed');
  });
});

describe('matching the current video against the built-in presets', () => {
  const subway = VIDEO_PRESETS.find((p) => p.id === 'subway-surfers')!;
  const none = VIDEO_PRESETS.find((p) => p.id === 'none')!;
  it.each([
    [subway, subway.url, true],
    [subway, 'https://youtu.be/7ghSziUQnhs?t=5', true],
    [subway, 'https://www.youtube.com/embed/7ghSziUQnhs', true],
    [subway, 'my-subway-surfers-mix', true],
    [subway, 'https://www.youtube.com/watch?v=n_Dv4JMiwK8', false],
    [subway, '', false],
    [none, '', true],
    [none, 'none', true],
    [none, subway.url, false],
  ])('%s with %j: %s', (preset, videoUrl, chosen) => {
    expect(videoPresetChosen(preset, videoUrl)).toBe(chosen);
  });

  it('Reset to Subway Surfers chooses that chip', () => {
    renderTab({ videoUrl: '' });
    expect(pressed(/No Video/)).toBe('true');
    fireEvent.click(screen.getByRole('button', { name: 'Reset to Subway Surfers' }));
    expect(updates).toEqual([{ videoUrl: subway.url }]);
    expect(pressed(/Subway Surfers Gameplay/)).toBe('true');
    expect(pressed(/No Video/)).toBe('false');
    expect(flashSaved).toHaveBeenCalledTimes(1);
  });
});

describe('music presets and audio mode', () => {
  it('No Soundscape keeps the music on with an empty address; both empty rows show as chosen', () => {
    renderTab({ musicEnabled: false, musicUrl: 'https://www.youtube.com/watch?v=rFZHOHl-L8A', audioSource: 'video' });
    fireEvent.click(screen.getByRole('button', { name: 'No Soundscape (Silence)' }));
    expect(updates).toEqual([{ musicUrl: '', musicEnabled: true, musicMuted: false }]);
    expect(pressed('No Soundscape (Silence)')).toBe('true');
    expect(pressed("Play video's audio")).toBe('true');
    expect(pressed('Synthwave Chill Radio (Live)')).toBe('false');
    expect(pressed(/Video Audio Only/)).toBe('true');
  });

  it.each([
    ['🎵 Livestream Music', { audioSource: 'music', musicEnabled: true, musicMuted: false, videoMuted: true }],
    ['🎬 Video Audio Only', { audioSource: 'video', videoMuted: false, musicMuted: true }],
    ['🔊 Both Simultaneous', { audioSource: 'both', musicEnabled: true, musicMuted: false, videoMuted: false }],
  ])('%s writes exactly its fields and shows as chosen', (title, fields) => {
    renderTab({ audioSource: 'music' });
    fireEvent.click(screen.getByRole('button', { name: new RegExp(title) }));
    expect(updates).toEqual([fields]);
    expect(screen.getAllByRole('button', { name: /Livestream Music|Video Audio Only|Both Simultaneous/ })
      .filter((b) => b.getAttribute('aria-pressed') === 'true')
      .map((b) => b.textContent)).toEqual([expect.stringContaining(title)]);
    expect(flashSaved).toHaveBeenCalledTimes(1);
  });
});

describe('pet, sliders and typography', () => {
  it('choosing a pet shows no flash; the pet scale does', () => {
    renderTab({ petType: 'none' });
    fireEvent.click(screen.getByRole('button', { name: /Zen Frog/ }));
    expect(updates).toEqual([{ petType: 'frog-idle' }]);
    expect(flashSaved).not.toHaveBeenCalled();
    expect(pressed(/Zen Frog/)).toBe('true');
    fireEvent.change(screen.getByRole('slider', { name: 'Pet Scale Size' }), { target: { value: '1' } });
    expect(updates[1]).toEqual({ petScale: 1 });
    expect(screen.getByText('1.0x (Max: 1.5x)')).toBeInTheDocument();
    expect(flashSaved).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['Music Stream Volume', { musicVolume: undefined }, 'Livestream loudness (60%)', '35', { musicVolume: 35 }],
    ['Video Audio Volume', { videoVolume: 0 }, 'Actual video sound loudness (0%)', '100', { videoVolume: 100 }],
  ])('%s', (slider, initial, line, value, stored) => {
    renderTab(initial as Partial<PomodoroSettings>);
    expect(screen.getByText(line)).toBeInTheDocument();
    fireEvent.change(screen.getByRole('slider', { name: slider }), { target: { value } });
    expect(updates).toEqual([stored]);
  });

  it.each([
    [0, '62px', 'Default (Big)'],
    [48, '48px', 'Compact'],
    [58, '58px', null],
  ])('font size %d shows %s and chooses %s', (size, chip, chosen) => {
    renderTab({ timerFontSize: size });
    expect(screen.getByTestId('font-size-chip')).toHaveTextContent(chip);
    const sizes = ['Compact', 'Medium', 'Default (Big)', 'Extra Large'].filter((n) => pressed(n) === 'true');
    expect(sizes).toEqual(chosen ? [chosen] : []);
  });

  it('stores the chosen font family and letter spacing', () => {
    renderTab();
    fireEvent.change(screen.getByLabelText('Font Family'), { target: { value: 'Press Start 2P' } });
    fireEvent.change(screen.getByLabelText('Letter Spacing'), { target: { value: '0.05em' } });
    fireEvent.change(screen.getByRole('slider', { name: 'Timer Font Size' }), { target: { value: '58' } });
    expect(updates).toEqual([{ fontFamily: 'Press Start 2P' }, { letterSpacing: '0.05em' }, { timerFontSize: 58 }]);
    expect(flashSaved).toHaveBeenCalledTimes(3);
  });
});
