/** Empties storage in tests as another window of the page would, so this window hears of it. */
export function clearStorage(): void {
  localStorage.clear();
  window.dispatchEvent(new StorageEvent('storage', { key: null }));
}
