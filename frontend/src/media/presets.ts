// The built-in background videos and soundscapes offered by the widget, the dashboard and the tour.

export interface VideoPreset {
  id: string;
  name: string;
  url: string;
  category: string;
  /** Shown next to the preset; the widget derives its own offset from the address. */
  startTime: number;
}

export interface MusicPreset {
  id: string;
  name: string;
  url: string;
  category: string;
  /** The row that stands for the background video's own sound instead of music. */
  isVideoAudio?: boolean;
  requiresVideo?: boolean;
}

const watch = (id: string) => `https://www.youtube.com/watch?v=${id}`;

export const VIDEO_PRESETS: readonly VideoPreset[] = [
  { id: 'none', name: 'No Video (Minimal Dark)', url: '', category: 'Minimal', startTime: 0 },
  { id: 'subway-surfers', name: 'Subway Surfers Gameplay', url: watch('7ghSziUQnhs'), category: 'Gaming / Flow', startTime: 120 },
  { id: 'minecraft-parkour', name: 'Minecraft Parkour Chill', url: watch('n_Dv4JMiwK8'), category: 'Gaming / Flow', startTime: 120 },
  { id: 'lofi-girl', name: 'Lofi Hip Hop Radio (Live)', url: watch('rFZHOHl-L8A'), category: 'Study Chill', startTime: 0 },
  { id: 'coffee-shop-rain', name: 'Cozy Rain & Coffee Shop', url: watch('h2zkV-l_TbY'), category: 'Atmosphere', startTime: 0 },
];

export const MUSIC_PRESETS: readonly MusicPreset[] = [
  { id: 'none', name: 'No Soundscape (Silence)', url: '', category: 'Minimal' },
  { id: 'lofi-girl', name: 'Lofi Hip Hop Radio (Live)', url: watch('rFZHOHl-L8A'), category: 'Lofi & Chill' },
  { id: 'synthwave-beats', name: 'Synthwave Chill Radio (Live)', url: watch('4xDzrJKXOOY'), category: 'Electronic' },
  { id: 'coffee-rain', name: 'Cozy Rain & Coffee Beats', url: watch('h2zkV-l_TbY'), category: 'Ambient' },
  { id: 'peaceful-piano', name: 'Calm Piano Study Music', url: watch('lTRiuFIWV54'), category: 'Instrumental' },
  { id: 'play-video-audio', name: "Play video's audio", url: '', category: 'Live Video', isVideoAudio: true, requiresVideo: true },
];
