import { getVideoStartOffset, parseVideoId } from '../media/addresses';

/** The audible, control-less player for a soundscape preview; empty when the address names no video. */
export function buildAuditionUrl(address: string): string {
  const id = parseVideoId(address);
  if (id === '') return '';
  const start = getVideoStartOffset(address);
  const url = `https://www.youtube.com/embed/${id}?autoplay=1&mute=0&controls=0&rel=0&modestbranding=1`;
  return start > 0 ? `${url}&start=${start}` : url;
}
