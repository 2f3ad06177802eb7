import type { MediaPreset } from '../../engine/types';
import { parseVideoId } from '../../media/addresses';
import type { MusicPreset, VideoPreset } from '../../media/presets';

/**
 * A saved address as typed (trimmed, never checked): an address without a video id is kept and
 * chosen like any other. Unnamed presets are numbered after the list they join.
 */
export function newPreset(
  kind: 'video' | 'music',
  list: readonly MediaPreset[],
  name: string,
  url: string,
  now: number,
): MediaPreset {
  const [prefix, label] = kind === 'video' ? ['vid', 'Custom Video'] : ['music', 'Custom Music'];
  return { id: `${prefix}-${now}`, name: name.trim() || `${label} ${list.length + 1}`, url: url.trim() };
}

/** Whether the current video is this built-in preset, in whatever form its address was given. */
export function videoPresetChosen(preset: VideoPreset, videoUrl: string): boolean {
  if (preset.url === '') return videoUrl === '' || videoUrl === 'none';
  return parseVideoId(videoUrl) === parseVideoId(preset.url) || videoUrl.includes(preset.id) || videoUrl === preset.url;
}

/** Both rows without an address show as chosen together while the music address is empty. */
export function musicPresetChosen(preset: MusicPreset, musicEnabled: boolean, musicUrl: string): boolean {
  return musicEnabled && (musicUrl.includes(preset.id) || musicUrl === preset.url);
}
