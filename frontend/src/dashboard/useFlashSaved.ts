import { useCallback, useState } from 'react';

const SAVED_MS = 2_000;

/**
 * The " Saved" pill. Each call schedules its own hiding and none is cancelled, so a burst of
 * changes shows the pill for 2 s from the first of them rather than from the last.
 */
export function useFlashSaved(): [boolean, () => void] {
  const [saved, setSaved] = useState(false);
  const flashSaved = useCallback(() => {
    setSaved(true);
    setTimeout(() => setSaved(false), SAVED_MS);
  }, []);
  return [saved, flashSaved];
}
