import { act, fireEvent, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { PomodoroSettings } from '../engine/types';
import {
  installFakePlayers,
  LOFI,
  musicFrame,
  renderWidget,
  reply,
  SUBWAY,
  videoFrame,
  type FakePlayers,
} from '../widget/widgetFixture';
import { MUSIC_FRAME_TITLE, VIDEO_FRAME_TITLE } from './useMediaController';

vi.mock('../native', () => ({
  invoke: () => Promise.reject(new Error('not in shell')),
  getOwnWindow: () => Promise.reject(new Error('not in shell')),
}));

const ANNOUNCE = (kind: string) => [
  `${kind} listening widget-${kind}`,
  `${kind} addEventListener(onStateChange)`,
  `${kind} setLoop(true)`,
];

const MUSIC_ON: Partial<PomodoroSettings> = { musicEnabled: true, musicUrl: LOFI, musicMuted: false };

let players: FakePlayers;

beforeEach(() => {
  vi.useFakeTimers();
  players = installFakePlayers();
});

afterEach(() => {
  players.restore();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

/** Renders, then forgets what the first draw posted, so a test sees only what follows. */
function start(settings: Partial<PomodoroSettings>, isRunning = false) {
  const widget = renderWidget(settings, { isRunning });
  players.posts.length = 0;
  return widget;
}

const hoverVolume = () => fireEvent.mouseEnter(screen.getByRole('button', { name: /mute|unmute/i }));

describe('player frames', () => {
  it.each([
    ['a watch address', { videoUrl: SUBWAY }, true],
    ['no address', { videoUrl: '' }, false],
    ['"none"', { videoUrl: 'none' }, false],
    ['text without a video id', { videoUrl: 'https://example.com/?v=short' }, false],
  ])('video frame for %s', (_, settings, present) => {
    renderWidget(settings);
    expect(!!screen.queryByTitle(VIDEO_FRAME_TITLE)).toBe(present);
  });

  it('video frame carries the embedded address and its permissions, out of the tab order', () => {
    renderWidget({ videoUrl: SUBWAY });
    const frame = videoFrame();
    expect(frame.src).toBe(
      'https://www.youtube.com/embed/7ghSziUQnhs?autoplay=0&mute=1&controls=0&showinfo=0&rel=0&loop=1&playlist=7ghSziUQnhs&modestbranding=1&disablekb=1&playsinline=1&fs=0&iv_load_policy=3&enablejsapi=1&start=120',
    );
    expect(frame.getAttribute('allow')).toBe(
      'accelerometer; autoplay; clipboard-write; encrypted-media; gyroscope; picture-in-picture',
    );
    expect(frame.tabIndex).toBe(-1);
  });

  it.each([
    ['enabled with an address', MUSIC_ON, true],
    ['disabled', { ...MUSIC_ON, musicEnabled: false }, false],
    ['"none"', { ...MUSIC_ON, musicUrl: 'none' }, false],
    ['an address without a video id', { ...MUSIC_ON, musicUrl: 'lofi beats' }, false],
  ])('music frame when music is %s', (_, settings, present) => {
    renderWidget(settings);
    expect(!!screen.queryByTitle(MUSIC_FRAME_TITLE)).toBe(present);
  });

  it('replaces the music frame when the music is muted, and the new one loads muted', () => {
    renderWidget({ ...MUSIC_ON, audioSource: 'music' });
    const first = musicFrame();
    expect(first.src).toContain('mute=0');
    fireEvent.mouseEnter(screen.getByRole('button', { name: 'Mute livestream music' }));
    fireEvent.click(screen.getByRole('button', { name: 'Mute livestream music' }));
    expect(first.isConnected).toBe(false);
    expect(musicFrame().src).toContain('mute=1');
    expect(musicFrame().getAttribute('allow')).toBe('autoplay');
  });
});

describe('load handlers', () => {
  it.each<[string, Partial<PomodoroSettings>, boolean, string[]]>([
    ['music mode with a start offset, stopped', { videoUrl: SUBWAY, videoMuted: false }, false, ['video seekTo(120,true)', 'video pauseVideo', 'video mute']],
    ['video mode, running', { videoUrl: LOFI, audioSource: 'video', videoMuted: false, videoVolume: 70 }, true, ['video playVideo', 'video unMute', 'video setVolume(70)']],
    ['both modes, video muted', { videoUrl: LOFI, audioSource: 'both', videoMuted: true }, true, ['video playVideo', 'video mute']],
    ['music mode ignores videoAudioEnabled', { videoUrl: LOFI, videoAudioEnabled: true, videoMuted: false }, true, ['video playVideo', 'video mute']],
  ])('video frame: %s', (_, settings, running, expected) => {
    start(settings, running);
    fireEvent.load(videoFrame());
    expect(players.posts).toEqual([...ANNOUNCE('video'), ...expected]);
  });

  it.each<[string, Partial<PomodoroSettings>, boolean, string[]]>([
    ['music mode, running', MUSIC_ON, true, ['music playVideo', 'music unMute', 'music setVolume(60)']],
    ['music mode, stopped, muted', { ...MUSIC_ON, musicMuted: true }, false, ['music pauseVideo', 'music mute']],
    ['video mode', { ...MUSIC_ON, audioSource: 'video' }, true, ['music playVideo', 'music mute']],
    ['both modes', { ...MUSIC_ON, audioSource: 'both', musicVolume: 0 }, true, ['music playVideo', 'music unMute', 'music setVolume(0)']],
  ])('music frame: %s', (_, settings, running, expected) => {
    start(settings, running);
    fireEvent.load(musicFrame());
    expect(players.posts).toEqual([...ANNOUNCE('music'), ...expected]);
  });

  it('announces again after 400 ms and 1,200 ms', () => {
    start({ ...MUSIC_ON, audioSource: 'video' });
    fireEvent.load(musicFrame());
    players.posts.length = 0;
    vi.advanceTimersByTime(399);
    expect(players.posts).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(players.posts).toEqual(ANNOUNCE('music'));
    vi.advanceTimersByTime(800);
    expect(players.posts).toEqual([...ANNOUNCE('music'), ...ANNOUNCE('music')]);
  });
});

describe('routing by running state and audio mode', () => {
  it.each<[string, Partial<PomodoroSettings>, boolean, string[]]>([
    ['music mode, stopped', { videoUrl: LOFI, ...MUSIC_ON }, false, ['video pauseVideo', 'music pauseVideo', 'video mute', 'music unMute', 'music setVolume(60)']],
    ['music mode with the video audible', { videoUrl: LOFI, ...MUSIC_ON, videoAudioEnabled: true, videoMuted: false, musicMuted: true }, true, ['video playVideo', 'music playVideo', 'video unMute', 'video setVolume(50)', 'music mute']],
    ['video mode', { videoUrl: LOFI, ...MUSIC_ON, audioSource: 'video', videoMuted: false }, true, ['video playVideo', 'music playVideo', 'music mute', 'video unMute', 'video setVolume(50)']],
    ['both modes', { videoUrl: LOFI, ...MUSIC_ON, audioSource: 'both', videoMuted: true }, true, ['video playVideo', 'music playVideo', 'music unMute', 'music setVolume(60)', 'video mute']],
    ['an unknown mode counts as music', { videoUrl: LOFI, ...MUSIC_ON, audioSource: 'radio' as never }, true, ['video playVideo', 'music playVideo', 'video mute', 'music unMute', 'music setVolume(60)']],
  ])('first draw, %s', (_, settings, running, expected) => {
    renderWidget(settings, { isRunning: running });
    expect(players.posts).toEqual(expected);
  });

  it('play and pause follow the timer, and the poll runs only while it runs', () => {
    const widget = start({ videoUrl: LOFI, ...MUSIC_ON });
    widget.setState({ isRunning: true });
    expect(players.posts).toEqual(['video playVideo', 'music playVideo', 'video mute', 'music unMute', 'music setVolume(60)']);
    players.posts.length = 0;
    vi.advanceTimersByTime(3000);
    expect(players.posts).toEqual(['video getPlayerState', 'video getCurrentTime', 'video getDuration', 'music getPlayerState']);
    players.posts.length = 0;
    widget.setState({ isRunning: false });
    expect(players.posts).toEqual(['video pauseVideo', 'music pauseVideo', 'video mute', 'music unMute', 'music setVolume(60)']);
    players.posts.length = 0;
    vi.advanceTimersByTime(9000);
    expect(players.posts).toEqual([]);
  });
});

describe('mute and volume operations', () => {
  it.each<[string, Partial<PomodoroSettings>, Partial<PomodoroSettings>, string[]]>([
    ['music: unmute while running', { ...MUSIC_ON, musicMuted: true }, { musicMuted: false }, ['music unMute', 'music setVolume(60)', 'music playVideo']],
    ['music: mute', MUSIC_ON, { musicMuted: true }, ['music mute']],
    ['video: unmute while running', { videoUrl: LOFI, audioSource: 'video', videoMuted: true, videoVolume: 40 }, { videoMuted: false }, ['video unMute', 'video setVolume(40)', 'video playVideo']],
    ['both: only the video muted mutes both', { videoUrl: LOFI, ...MUSIC_ON, audioSource: 'both', videoMuted: true }, { musicMuted: true, videoMuted: true }, ['music mute', 'video mute']],
    ['both: both muted unmutes both', { videoUrl: LOFI, ...MUSIC_ON, audioSource: 'both', videoMuted: true, musicMuted: true }, { musicMuted: false, videoMuted: false }, ['music unMute', 'video unMute']],
  ])('toggleMute, %s', (_, settings, stored, expected) => {
    const widget = start(settings, true);
    fireEvent.click(screen.getByRole('button', { name: /mute/i }));
    expect(widget.updates).toEqual([stored]);
    expect(players.posts.slice(0, expected.length)).toEqual(expected);
  });

  it.each<[string, Partial<PomodoroSettings>, string, Partial<PomodoroSettings>, string[]]>([
    ['music to 0 mutes without a volume', { ...MUSIC_ON, musicVolume: 5 }, 'ArrowDown', { musicVolume: 0, musicMuted: true }, ['music mute']],
    ['music up', MUSIC_ON, 'ArrowUp', { musicVolume: 65, musicMuted: false }, ['music unMute', 'music setVolume(65)']],
    ['video', { videoUrl: LOFI, audioSource: 'video', videoMuted: false, videoVolume: 50 }, 'ArrowRight', { videoVolume: 55, videoMuted: false }, ['video unMute', 'video setVolume(55)']],
    ['both', { videoUrl: LOFI, ...MUSIC_ON, audioSource: 'both' }, 'ArrowLeft', { videoVolume: 55, musicVolume: 55, videoMuted: false, musicMuted: false }, ['video unMute', 'music unMute', 'video setVolume(55)', 'music setVolume(55)']],
  ])('applyVolume, %s', (_, settings, key, stored, expected) => {
    const widget = start(settings);
    hoverVolume();
    fireEvent.keyDown(screen.getByRole('slider', { name: 'Volume' }), { key });
    expect(widget.updates).toEqual([stored]);
    expect(players.posts.slice(0, expected.length)).toEqual(expected);
  });
});

describe('replies from the players', () => {
  it('seeks back to the start offset when the player loops past it, or ends', () => {
    start({ videoUrl: SUBWAY }, true);
    const win = players.windowOf(videoFrame());
    reply(win, JSON.stringify({ event: 'infoDelivery', id: 'widget-video', info: { currentTime: 130 } }));
    expect(players.posts).toEqual([]);
    reply(win, { event: 'infoDelivery', info: { currentTime: 2 } });
    expect(players.posts).toEqual(['video seekTo(120,true)', 'video playVideo']);
    players.posts.length = 0;
    // Cleared by the rewind: an early time alone no longer counts as a loop.
    reply(win, { event: 'infoDelivery', info: { currentTime: 3 } });
    expect(players.posts).toEqual([]);
    reply(win, JSON.stringify({ event: 'onStateChange', info: 0 }));
    expect(players.posts).toEqual(['video seekTo(120,true)', 'video playVideo']);
  });

  it('rewinds a video without offset to 0 at its end, and only plays it when running', () => {
    start({ videoUrl: LOFI });
    reply(players.windowOf(videoFrame()), { event: 'infoDelivery', info: { currentTime: 99.6, duration: 100 } });
    expect(players.posts).toEqual(['video seekTo(0,true)']);
  });

  it('restarts the music at its end while running', () => {
    start(MUSIC_ON, true);
    reply(players.windowOf(musicFrame()), { event: 'infoDelivery', info: { playerState: 0 } });
    expect(players.posts).toEqual(['music seekTo(0,true)', 'music playVideo']);
  });

  it('Reset rewinds the video to its start offset', () => {
    const widget = start({ videoUrl: SUBWAY }, true);
    fireEvent.click(screen.getByRole('button', { name: 'Reset Timer' }));
    expect(widget.state().resetTimer).toHaveBeenCalledOnce();
    expect(players.posts).toEqual(['video seekTo(120,true)', 'video playVideo']);
  });

  const ENDED = { event: 'onStateChange', info: 0 };
  it.each<[string, (video: Window) => [Window | null, unknown, string?]]>([
    ['another window, even naming the player', () => [window, { ...ENDED, id: 'widget-video' }]],
    ['the player window on another origin', (v) => [v, ENDED, 'https://evil.example']],
    ['text that is not JSON', (v) => [v, '{"event":']],
    ['a JSON array', (v) => [v, '[0]']],
    ['JSON null', (v) => [v, 'null']],
    ['a number', (v) => [v, 0]],
    ['an object that is not plain', (v) => [v, Object.assign(new Date(), ENDED)]],
    ['a state that is not a number', (v) => [v, { event: 'onStateChange', info: '0' }]],
    ['none of the fields read', (v) => [v, { hello: 'world' }]],
  ])('ignores %s', (_, make) => {
    start({ videoUrl: LOFI }, true);
    const [source, data, origin] = make(players.windowOf(videoFrame()));
    expect(() => reply(source, data, origin)).not.toThrow();
    expect(players.posts).toEqual([]);
  });
});

describe('failures', () => {
  it('warns when posting a command throws and carries on', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    start({ videoUrl: LOFI, ...MUSIC_ON }, true);
    players.failing.add('video');
    fireEvent.click(screen.getByRole('button', { name: 'Reset Timer' }));
    expect(warn).toHaveBeenCalledWith('Could not postMessage to video iframe:', expect.any(Error));
    players.failing.clear();
    players.failing.add('music');
    hoverVolume();
    fireEvent.keyDown(screen.getByRole('slider', { name: 'Volume' }), { key: 'ArrowUp' });
    expect(warn).toHaveBeenCalledWith('Could not postMessage to music iframe:', expect.any(Error));
  });

  it('a failing announcement is silent', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    start({ videoUrl: LOFI });
    players.failing.add('video');
    fireEvent.load(videoFrame());
    act(() => vi.advanceTimersByTime(1200));
    expect(warn.mock.calls.map((c) => c[0])).toEqual([
      'Could not postMessage to video iframe:',
      'Could not postMessage to video iframe:',
    ]);
  });
});
