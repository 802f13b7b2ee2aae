import { createReadStream, existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { extname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';

import vue from '@vitejs/plugin-vue';
import { homedir } from 'node:os';
import type { Plugin } from 'vite';
import { defineConfig } from 'vitest/config';

import { licenceNotices } from './build-plugins/licence-notices.ts';

const assetsDir = fileURLToPath(new URL('../assets', import.meta.url));
const coreModule = fileURLToPath(new URL('../build/wasm/core/lotto_core.mjs', import.meta.url));

// What of the repository's assets/ folder the UI ships under /assets/.
const shipped = (path: string) =>
  /^(drawable-hdpi|drawable-xlarge-hdpi|icon)\//.test(path) ||
  /^(smart-array\.json|smart-array-bak\.json|shapes\.svg)$/.test(path);

function listFiles(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? listFiles(path) : [path];
  });
}

const contentTypes: Record<string, string> = {
  '.png': 'image/png',
  '.jpeg': 'image/jpeg',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
};

// The installation settings the development server answers at /settings.json: the desktop
// host's per-user file, or LOTTO_SETTINGS_FILE.
const settingsFile =
  process.env['LOTTO_SETTINGS_FILE'] ??
  join(
    process.env['XDG_CONFIG_HOME'] ?? join(homedir(), '.config'),
    'zq48',
    'zq48_lotto_dealer',
    'settings.json',
  );

// Serves assets/ at /assets/ during development and copies it into the build.
function repositoryAssets(): Plugin {
  return {
    name: 'repository-assets',
    configureServer(server) {
      server.middlewares.use('/settings.json', (_req, res, next) => {
        if (!existsSync(settingsFile)) return next();
        res.setHeader('Content-Type', 'application/json');
        res.setHeader('Cache-Control', 'no-store');
        createReadStream(settingsFile).pipe(res);
      });
      server.middlewares.use('/assets', (req, res, next) => {
        const path = decodeURIComponent((req.url ?? '').split('?')[0]!.replace(/^\//, ''));
        const file = join(assetsDir, path);
        if (!shipped(path) || path.includes('..') || !existsSync(file)) return next();
        res.setHeader('Content-Type', contentTypes[extname(file)] ?? 'application/octet-stream');
        createReadStream(file).pipe(res);
      });
    },
    generateBundle() {
      if (!existsSync(assetsDir)) return;
      for (const file of listFiles(assetsDir)) {
        const path = relative(assetsDir, file).split('\\').join('/');
        if (shipped(path)) {
          this.emitFile({ type: 'asset', fileName: `assets/${path}`, source: readFileSync(file) });
        }
      }
    },
  };
}

export default defineConfig({
  base: '/',
  plugins: [vue(), repositoryAssets(), licenceNotices()],
  resolve: {
    alias: {
      // The core's WebAssembly module, built by scripts/build-wasm.
      '@lotto/core-wasm': coreModule,
    },
  },
  server: { port: 8100, strictPort: true, host: '127.0.0.1' },
  build: {
    // The desktop host's engine is Chromium 102: newer targets emit CSS it drops silently.
    target: 'chrome102',
    cssTarget: 'chrome102',
    outDir: 'dist',
    emptyOutDir: true,
    assetsDir: '',
    chunkSizeWarningLimit: 2000,
    rollupOptions: {
      output: {
        entryFileNames: '[name].[hash].js',
        chunkFileNames: '[name].[hash].js',
        assetFileNames: '[name].[hash][extname]',
      },
    },
  },
  test: {
    include: ['**/*.test.ts'],
    exclude: ['node_modules/**', 'dist/**', 'e2e/**', 'build-plugins/**'],
    environment: 'happy-dom',
  },
});
