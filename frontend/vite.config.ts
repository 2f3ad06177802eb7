import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';

export default defineConfig({
  plugins: [react()],
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    // The shell embeds every file; keep images as files rather than inlined data.
    assetsInlineLimit: 0,
  },
  server: { host: '127.0.0.1', port: 1420, strictPort: true },
  test: {
    environment: 'jsdom',
    globals: true,
    setupFiles: ['./src/test-setup.ts'],
    include: ['src/**/*.test.{ts,tsx}'],
    // Hang guards only: beside the rest of the suite on two cores, one render can take seconds.
    testTimeout: 60_000,
    hookTimeout: 60_000,
    // Two runs of these suites go side by side with the browser and desktop suites.
    maxWorkers: '50%',
  },
});
