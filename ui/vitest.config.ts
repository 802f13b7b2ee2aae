import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

export default defineConfig({
  resolve: {
    alias: {
      // The core's WebAssembly module, built by scripts/build-wasm.
      '@lotto/core-wasm': fileURLToPath(
        new URL('../build/wasm/core/lotto_core.mjs', import.meta.url),
      ),
    },
  },
  test: {
    include: ['**/*.test.ts'],
    exclude: ['node_modules/**', 'dist/**', 'e2e/**'],
  },
});
