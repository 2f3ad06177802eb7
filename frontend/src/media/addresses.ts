// Turning what the user typed or picked into a YouTube video id, a start second and an embedded-player
// address. Only the 11 id characters and a number ever reach a built address, never the typed text itself.

const ID_CHARS = '[A-Za-z0-9_-]{11}';
const WHOLE_ID = new RegExp(`^${ID_CHARS}$`);

/** Tried in this order; the first that matches anywhere gives the id. */
const ID_PATTERNS = [
  new RegExp(`[?&]v=(${ID_CHARS})`),
  new RegExp(`youtu\\.be/(${ID_CHARS})`),
  new RegExp(`youtube\\.com/embed/(${ID_CHARS})`),
  new RegExp(`youtube\\.com/live/(${ID_CHARS})`),
  new RegExp(`youtube\\.com/shorts/(${ID_CHARS})`),
];

/** The gameplay clips open with an intro worth skipping. */
const SKIP_INTRO_IDS = ['7ghSziUQnhs', 'n_Dv4JMiwK8'];
const SKIP_INTRO_WORDS = ['subway', 'minecraft'];
const SKIP_INTRO_SECONDS = 120;

const TIME_KEY = /[?&#](?:t|start)=/i;
const MINUTES_SECONDS = /^(\d+)m(\d+)s?/;
const SECONDS = /^(\d+)/;

export function parseVideoId(text?: string | null): string {
  const trimmed = (text ?? '').trim();
  if (trimmed === '' || trimmed === 'none') return '';
  if (WHOLE_ID.test(trimmed)) return trimmed;
  for (const pattern of ID_PATTERNS) {
    const match = pattern.exec(trimmed);
    if (match) return match[1];
  }
  return '';
}

export function getVideoStartOffset(address?: string | null): number {
  const text = address ?? '';
  const id = parseVideoId(text);
  if (id === '') return 0;
  const lower = text.toLowerCase();
  if (SKIP_INTRO_IDS.includes(id) || SKIP_INTRO_WORDS.some((word) => lower.includes(word))) {
    return SKIP_INTRO_SECONDS;
  }
  const key = TIME_KEY.exec(text);
  if (!key) return 0;
  const value = text.slice(key.index + key[0].length);
  const minutesSeconds = MINUTES_SECONDS.exec(value);
  if (minutesSeconds) return Number(minutesSeconds[1]) * 60 + Number(minutesSeconds[2]);
  const seconds = SECONDS.exec(value);
  return seconds ? Number(seconds[1]) : 0;
}

function embedUrl(id: string, muted: boolean, start: number): string {
  const query = [
    'autoplay=0',
    `mute=${muted ? 1 : 0}`,
    'controls=0',
    'showinfo=0',
    'rel=0',
    'loop=1',
    `playlist=${id}`,
    'modestbranding=1',
    'disablekb=1',
    'playsinline=1',
    'fs=0',
    'iv_load_policy=3',
    'enablejsapi=1',
  ];
  if (start > 0) query.push(`start=${start}`);
  return `https://www.youtube.com/embed/${id}?${query.join('&')}`;
}

/** The background video's player: always muted at load (the controller unmutes it), starting past any intro. */
export function buildVideoEmbedUrl(address?: string | null): string {
  const id = parseVideoId(address);
  return id === '' ? '' : embedUrl(id, true, getVideoStartOffset(address));
}

/** The invisible music player, always from the beginning. */
export function buildMusicEmbedUrl(address?: string | null, muted = false): string {
  const id = parseVideoId(address);
  return id === '' ? '' : embedUrl(id, muted, 0);
}
