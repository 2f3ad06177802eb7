import { describe, expect, it } from 'vitest';
import { buildMusicEmbedUrl, buildVideoEmbedUrl, getVideoStartOffset, parseVideoId } from './addresses';
import { MUSIC_PRESETS, VIDEO_PRESETS } from './presets';

const presetUrl = (list: readonly { id: string; url: string }[], id: string) => list.find((p) => p.id === id)!.url;

describe('parseVideoId', () => {
  it.each([
    ['', ''],
    [undefined, ''],
    ['none', ''],
    ['   ', ''],
    ['  7ghSziUQnhs  ', '7ghSziUQnhs'],
    ['https://www.youtube.com/watch?v=7ghSziUQnhs&t=30', '7ghSziUQnhs'],
    ['https://www.youtube.com/watch?feature=share&v=rFZHOHl-L8A', 'rFZHOHl-L8A'],
    ['https://youtu.be/h2zkV-l_TbY?si=abc', 'h2zkV-l_TbY'],
    ['https://www.youtube.com/embed/4xDzrJKXOOY', '4xDzrJKXOOY'],
    ['https://www.youtube.com/live/lTRiuFIWV54?feature=x', 'lTRiuFIWV54'],
    ['https://youtube.com/shorts/n_Dv4JMiwK8', 'n_Dv4JMiwK8'],
    ['7ghSziUQnh', ''],
    ['https://www.youtube.com/watch?v=7ghSziUQnh', ''],
    ['https://www.youtube.com/watch?v=7ghSziUQnhsEXTRA', '7ghSziUQnhs'],
    ['https://www.YouTube.com/embed/4xDzrJKXOOY', ''],
    ['https://example.com/page', ''],
    ['"><script>alert(1)</script>', ''],
  ])('%j gives %j', (text, id) => {
    expect(parseVideoId(text)).toBe(id);
  });
});

describe('getVideoStartOffset', () => {
  it.each([
    [`${presetUrl(VIDEO_PRESETS, 'subway-surfers')}&t=30`, 120],
    [`${presetUrl(VIDEO_PRESETS, 'minecraft-parkour')}`, 120],
    ['https://www.youtube.com/watch?v=rFZHOHl-L8A&list=MineCraft&t=10', 120],
    ['https://www.youtube.com/watch?v=rFZHOHl-L8A&t=90', 90],
    ['https://www.youtube.com/watch?v=rFZHOHl-L8A&t=90s', 90],
    ['https://youtu.be/rFZHOHl-L8A?t=90', 90],
    ['https://youtu.be/rFZHOHl-L8A#t=1m30s', 90],
    ['https://youtu.be/rFZHOHl-L8A?start=1m30', 90],
    ['https://youtu.be/rFZHOHl-L8A?START=45', 45],
    ['https://youtu.be/rFZHOHl-L8A?t=2m', 2],
    ['https://youtu.be/rFZHOHl-L8A?t=abc&start=50', 0],
    ['https://youtu.be/rFZHOHl-L8A?list=x', 0],
    ['https://example.com/watch?t=90', 0],
    ['', 0],
  ])('%j gives %d', (address, offset) => {
    expect(getVideoStartOffset(address)).toBe(offset);
  });
});

describe('embedded player addresses', () => {
  const query = (url: string) => [...new URL(url).searchParams.entries()];
  const common = (id: string, mute: string) => [
    ['autoplay', '0'],
    ['mute', mute],
    ['controls', '0'],
    ['showinfo', '0'],
    ['rel', '0'],
    ['loop', '1'],
    ['playlist', id],
    ['modestbranding', '1'],
    ['disablekb', '1'],
    ['playsinline', '1'],
    ['fs', '0'],
    ['iv_load_policy', '3'],
    ['enablejsapi', '1'],
  ];

  it('builds the video player muted, with the start only past an intro', () => {
    const lofi = buildVideoEmbedUrl(presetUrl(VIDEO_PRESETS, 'lofi-girl'));
    expect(lofi.startsWith('https://www.youtube.com/embed/rFZHOHl-L8A?')).toBe(true);
    expect(query(lofi)).toEqual(common('rFZHOHl-L8A', '1'));
    expect(query(buildVideoEmbedUrl(presetUrl(VIDEO_PRESETS, 'subway-surfers')))).toEqual([
      ...common('7ghSziUQnhs', '1'),
      ['start', '120'],
    ]);
  });

  it.each([
    [false, '0'],
    [true, '1'],
  ])('builds the music player with muted %s and never a start', (muted, mute) => {
    const url = buildMusicEmbedUrl(`${presetUrl(VIDEO_PRESETS, 'subway-surfers')}&t=30`, muted);
    expect(query(url)).toEqual(common('7ghSziUQnhs', mute));
  });

  it.each(['', 'none', 'not a video', 'https://evil.example/?v=short', presetUrl(MUSIC_PRESETS, 'play-video-audio')])(
    'gives no address for %j',
    (address) => {
      expect(buildVideoEmbedUrl(address)).toBe('');
      expect(buildMusicEmbedUrl(address)).toBe('');
    },
  );
});
