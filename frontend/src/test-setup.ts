import '@testing-library/jest-dom/vitest';
import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';
import { clearStorage } from './clearStorage';

// findBy and waitFor give up after this: a hang guard, not a measure of speed.
configure({ asyncUtilTimeout: 20_000 });

afterEach(() => {
  cleanup();
  clearStorage();
});
