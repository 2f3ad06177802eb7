import { useCallback, useEffect, useMemo, useRef, type RefObject, type SyntheticEvent } from 'react';
import type { AudioSource, PomodoroContextValue, PomodoroSettings } from '../engine/types';
import { buildMusicEmbedUrl, buildVideoEmbedUrl, getVideoStartOffset } from './addresses';
import { announcePlayerListener, readPlayerReply, sendPlayerCommand, type PlayerKind } from './playerProtocol';

const ANNOUNCE_AGAIN_MS = [400, 1200];
const POLL_MS = 3000;

export const VIDEO_FRAME_TITLE = 'Background Video';
export const MUSIC_FRAME_TITLE = 'Background Music Audio Stream';
const VIDEO_PERMISSIONS = 'accelerometer; autoplay; clipboard-write; encrypted-media; gyroscope; picture-in-picture';

type Inputs = Pick<PomodoroContextValue, 'settings' | 'isRunning' | 'updateSettings'>;

/**
 * What the widget spreads onto a player `<iframe>`. The widget keys each frame by `src`, so a
 * new address replaces the frame and the new one runs its load handler.
 */
export interface PlayerFrameProps {
  ref: RefObject<HTMLIFrameElement>;
  src: string;
  title: string;
  allow: string;
  tabIndex: number;
  onLoad: (event: SyntheticEvent<HTMLIFrameElement>) => void;
}

export interface MediaController {
  /** Absent when the video address holds no video id. */
  videoFrame: PlayerFrameProps | null;
  musicFrame: PlayerFrameProps | null;
  displayedVolume: number;
  applyVolume: (volume: number) => void;
  toggleMute: () => void;
  rewindVideoToStart: () => void;
}

export function audioMode(source: AudioSource | string | undefined): AudioSource {
  return source === 'video' || source === 'both' ? source : 'music';
}

function originOf(address: string): string | null {
  try {
    return new URL(address).origin;
  } catch {
    return null;
  }
}

function displayedVolumeOf(
  mode: AudioSource,
  { videoMuted, musicMuted }: Pick<PomodoroSettings, 'videoMuted' | 'musicMuted'>,
  videoVolume: number,
  musicVolume: number,
): number {
  if (mode === 'video') return videoMuted ? 0 : videoVolume;
  if (mode === 'both') return videoMuted && musicMuted ? 0 : musicVolume;
  return musicMuted ? 0 : musicVolume;
}

/** Only the player page shown in our own frame may speak for that player. */
function isFromFrame(event: MessageEvent, frame: HTMLIFrameElement | null): boolean {
  const win = frame?.contentWindow;
  return !!win && event.source === win && event.origin === originOf(frame!.src);
}

/**
 * The widget's background video and music: two embedded players driven over postMessage,
 * following the timer's running state and the audio settings.
 */
export function useMediaController({ settings, isRunning, updateSettings }: Inputs): MediaController {
  const { videoUrl, videoMuted, musicEnabled, musicUrl, musicMuted, videoAudioEnabled } = settings;
  const videoVolume = settings.videoVolume ?? 50;
  const musicVolume = settings.musicVolume ?? 60;
  const mode = audioMode(settings.audioSource);

  const videoRef = useRef<HTMLIFrameElement>(null);
  const musicRef = useRef<HTMLIFrameElement>(null);
  const startOffset = useMemo(() => getVideoStartOffset(videoUrl), [videoUrl]);

  // Timers and replies arrive later than the render that set them up; they read these.
  const runningRef = useRef(isRunning);
  const offsetRef = useRef(startOffset);
  const passedStart = useRef(false);
  runningRef.current = isRunning;
  offsetRef.current = startOffset;

  const video = useCallback(
    (func: string, args?: unknown[]) => sendPlayerCommand('video', videoRef.current, func, args),
    [],
  );
  const music = useCallback(
    (func: string, args?: unknown[]) => sendPlayerCommand('music', musicRef.current, func, args),
    [],
  );

  const videoSrc = videoUrl && videoUrl !== 'none' ? buildVideoEmbedUrl(videoUrl) : '';
  const musicSrc = musicEnabled && musicUrl && musicUrl !== 'none' ? buildMusicEmbedUrl(musicUrl, musicMuted) : '';

  const rewindVideoToStart = useCallback(() => {
    passedStart.current = false;
    video('seekTo', [offsetRef.current, true]);
    if (runningRef.current) video('playVideo');
  }, [video]);

  function announceRepeatedly(kind: PlayerKind, frame: HTMLIFrameElement) {
    announcePlayerListener(kind, frame);
    for (const ms of ANNOUNCE_AGAIN_MS) setTimeout(() => announcePlayerListener(kind, frame), ms);
  }

  const onVideoFrameLoad = (event: SyntheticEvent<HTMLIFrameElement>) => {
    const frame = event.currentTarget;
    const send = (func: string, args?: unknown[]) => sendPlayerCommand('video', frame, func, args);
    announceRepeatedly('video', frame);
    if (offsetRef.current > 0) send('seekTo', [offsetRef.current, true]);
    send(runningRef.current ? 'playVideo' : 'pauseVideo');
    if (mode === 'music') send('mute');
    else if (videoMuted) send('mute');
    else {
      send('unMute');
      send('setVolume', [videoVolume]);
    }
  };

  const onMusicFrameLoad = (event: SyntheticEvent<HTMLIFrameElement>) => {
    const frame = event.currentTarget;
    const send = (func: string, args?: unknown[]) => sendPlayerCommand('music', frame, func, args);
    announceRepeatedly('music', frame);
    send(runningRef.current && musicEnabled ? 'playVideo' : 'pauseVideo');
    if (mode !== 'video' && !musicMuted && musicEnabled) {
      send('unMute');
      send('setVolume', [musicVolume]);
    } else send('mute');
  };

  // routePlayers: bring both players in line with the running state and the audio settings.
  useEffect(() => {
    const routeMusic = () => {
      if (!musicMuted && musicEnabled) {
        music('unMute');
        music('setVolume', [musicVolume]);
      } else music('mute');
    };
    const routeVideo = (audible: boolean) => {
      if (audible) {
        video('unMute');
        video('setVolume', [videoVolume]);
      } else video('mute');
    };
    if (isRunning) {
      video('playVideo');
      if (musicEnabled) music('playVideo');
    } else {
      video('pauseVideo');
      music('pauseVideo');
    }
    if (mode === 'video') {
      music('mute');
      routeVideo(!videoMuted);
    } else if (mode === 'both') {
      routeMusic();
      routeVideo(!videoMuted);
    } else {
      routeVideo(!!videoAudioEnabled && !videoMuted && !!videoUrl);
      routeMusic();
    }
  }, [isRunning, mode, musicEnabled, musicMuted, videoMuted, musicVolume, videoVolume, videoAudioEnabled, videoUrl, video, music]);

  // The poll: while running, ask the players where they are so the loop rules below can act.
  useEffect(() => {
    if (!isRunning) return;
    const id = setInterval(() => {
      video('getPlayerState');
      video('getCurrentTime');
      video('getDuration');
      if (musicEnabled && musicUrl) music('getPlayerState');
    }, POLL_MS);
    return () => clearInterval(id);
  }, [isRunning, musicEnabled, musicUrl, video, music]);

  // The reply listener: keep the video looping from its start offset and the music from 0.
  useEffect(() => {
    const onMessage = (event: MessageEvent) => {
      const fromVideo = isFromFrame(event, videoRef.current);
      const fromMusic = isFromFrame(event, musicRef.current);
      if (!fromVideo && !fromMusic) return;
      const reply = readPlayerReply(event.data);
      if (!reply) return;
      const { state, currentTime, duration } = reply;
      const ended =
        state === 0 ||
        (duration !== undefined && currentTime !== undefined && duration > 0 && currentTime >= duration - 0.5);
      if (fromVideo) {
        const offset = offsetRef.current;
        if (currentTime !== undefined && offset > 0) {
          if (currentTime > offset + 4) passedStart.current = true;
          // The player's own loop went back to 0: skip the intro again.
          if (passedStart.current && currentTime < 5) rewindVideoToStart();
        }
        if (ended) rewindVideoToStart();
      }
      if (fromMusic && ended) {
        music('seekTo', [0, true]);
        if (runningRef.current && musicEnabled) music('playVideo');
      }
    };
    window.addEventListener('message', onMessage);
    return () => window.removeEventListener('message', onMessage);
  }, [musicEnabled, music, rewindVideoToStart]);

  const displayedVolume = displayedVolumeOf(mode, settings, videoVolume, musicVolume);

  const applyVolume = (volume: number) => {
    const muted = volume === 0;
    const switchMute = muted ? 'mute' : 'unMute';
    if (mode === 'video') {
      updateSettings({ videoVolume: volume, videoMuted: muted });
      video(switchMute);
      if (!muted) video('setVolume', [volume]);
    } else if (mode === 'both') {
      updateSettings({ videoVolume: volume, musicVolume: volume, videoMuted: muted, musicMuted: muted });
      video(switchMute);
      music(switchMute);
      if (!muted) {
        video('setVolume', [volume]);
        music('setVolume', [volume]);
      }
    } else {
      updateSettings({ musicVolume: volume, musicMuted: muted });
      music(switchMute);
      if (!muted) music('setVolume', [volume]);
    }
  };

  const toggleMute = () => {
    // One player alone: unmuting also restores its volume and resumes it when the timer runs.
    const toggleOne = (send: typeof video, mute: boolean, volume: number) => {
      if (mute) return send('mute');
      send('unMute');
      send('setVolume', [volume]);
      if (runningRef.current) send('playVideo');
    };
    if (mode === 'video') {
      updateSettings({ videoMuted: !videoMuted });
      toggleOne(video, !videoMuted, videoVolume);
    } else if (mode === 'both') {
      const mute = !(musicMuted && videoMuted);
      updateSettings({ musicMuted: mute, videoMuted: mute });
      music(mute ? 'mute' : 'unMute');
      video(mute ? 'mute' : 'unMute');
    } else {
      updateSettings({ musicMuted: !musicMuted });
      toggleOne(music, !musicMuted, musicVolume);
    }
  };

  const videoFrame: PlayerFrameProps | null = videoSrc
    ? { ref: videoRef, src: videoSrc, title: VIDEO_FRAME_TITLE, allow: VIDEO_PERMISSIONS, tabIndex: -1, onLoad: onVideoFrameLoad }
    : null;
  const musicFrame: PlayerFrameProps | null = musicSrc
    ? { ref: musicRef, src: musicSrc, title: MUSIC_FRAME_TITLE, allow: 'autoplay', tabIndex: -1, onLoad: onMusicFrameLoad }
    : null;

  return {
    videoFrame,
    musicFrame,
    displayedVolume,
    applyVolume,
    toggleMute,
    rewindVideoToStart,
  };
}
