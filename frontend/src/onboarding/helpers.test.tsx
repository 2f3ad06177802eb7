import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { buildAuditionUrl } from './audition';
import { heatmapLevel } from './IntroSteps';
import { ShortcutKeycaps } from './ShortcutKeycaps';

const EMBED = 'https://www.youtube.com/embed/';
const QUERY = '?autoplay=1&mute=0&controls=0&rel=0&modestbranding=1';

describe('buildAuditionUrl', () => {
  it.each([
    ['', ''],
    ['none', ''],
    ['not a video', ''],
    ['javascript:alert(1)//youtu.be/', ''],
    ['https://www.youtube.com/watch?v=rFZHOHl-L8A', `${EMBED}rFZHOHl-L8A${QUERY}`],
    ['https://www.youtube.com/watch?v=n_Dv4JMiwK8', `${EMBED}n_Dv4JMiwK8${QUERY}&start=120`],
    ['https://youtu.be/lTRiuFIWV54?t=95', `${EMBED}lTRiuFIWV54${QUERY}&start=95`],
    ['https://www.youtube.com/watch?v=rFZHOHl-L8A&x="><script>', `${EMBED}rFZHOHl-L8A${QUERY}`],
  ])('%j', (address, url) => {
    expect(buildAuditionUrl(address)).toBe(url);
  });
});

describe('ShortcutKeycaps', () => {
  it.each([
    ['Ctrl+Shift+Space', ['Ctrl', 'Shift', 'Space'], 2],
    ['F9', ['F9'], 0],
    ['Cmd + Option + P', ['Cmd', 'Option', 'P'], 2],
  ])('%s', (shortcut, caps, plusSigns) => {
    const { container } = render(<ShortcutKeycaps shortcut={shortcut} />);
    const keys = [...container.querySelectorAll('kbd')];
    expect(keys.map((k) => k.textContent)).toEqual(caps);
    expect(screen.queryAllByText('+')).toHaveLength(plusSigns);
    const wide = keys.map((k) => k.className.includes('sm:px-16'));
    expect(wide).toEqual(caps.map((c) => c === 'Space'));
  });
});

it('draws the example heatmap in its fixed levels', () => {
  expect(Array.from({ length: 35 }, (_, k) => heatmapLevel(k)).join(' ')).toBe(
    '1 0 0 1 0 0 1 0 0 1 0 0 1 0 0 2 3 1 2 1 3 2 4 1 3 1 4 2 3 1 2 1 3 2 4',
  );
});
