import { defineConfig } from 'vitest/config';

// Browser end-to-end suites: the built page (../dist) served on 127.0.0.1, in Debian's Chromium.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/**/*.e2e.test.ts'],
    testTimeout: 60_000,
    hookTimeout: 60_000,
    fileParallelism: false,
  },
});
