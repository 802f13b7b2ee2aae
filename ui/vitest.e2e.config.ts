// End-to-end tests: the built UI served by the real reference service, driven in Chromium.
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    include: ['e2e/**/*.test.ts'],
    environment: 'node',
    testTimeout: 60_000,
    hookTimeout: 60_000,
    // One Chromium and one service per file; files run one after the other on the small CI box.
    fileParallelism: false,
  },
});
