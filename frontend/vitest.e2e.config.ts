import { defineConfig } from 'vitest/config';

// Browser end-to-end suites: the built page (../dist) served on 127.0.0.1, in Debian's Chromium.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/**/*.e2e.test.ts'],
    // Hang guards only, long enough for a busy two-core machine: a poll or a test that needs
    // more than these has stopped making progress.
    testTimeout: 120_000,
    hookTimeout: 120_000,
    expect: { poll: { timeout: 30_000 } },
    fileParallelism: false,
  },
});
