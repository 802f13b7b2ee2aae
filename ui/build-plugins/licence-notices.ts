// Writes licenses.txt: the licence notices of every npm package whose code ends up in the bundle.
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { join, sep } from 'node:path';

import type { Plugin } from 'vite';

interface PackageNotice {
  name: string;
  version: string;
  license: string;
  text: string;
}

// The package folder of a module path inside node_modules (scoped names included).
function packageFolder(moduleId: string): string | undefined {
  const path = moduleId.replace(/\?.*$/, '').replace(/^\0/, '');
  const marker = `${sep}node_modules${sep}`;
  const at = path.lastIndexOf(marker);
  if (at < 0) return undefined;
  const rest = path.slice(at + marker.length).split(sep);
  const depth = rest[0]?.startsWith('@') ? 2 : 1;
  return path.slice(0, at + marker.length) + rest.slice(0, depth).join(sep);
}

function readNotice(folder: string): PackageNotice | undefined {
  const manifestPath = join(folder, 'package.json');
  if (!existsSync(manifestPath)) return undefined;
  const manifest = JSON.parse(readFileSync(manifestPath, 'utf8')) as Record<string, unknown>;
  const licenceFile = readdirSync(folder).find((f) => /^(licen[cs]e|copying)(\.|$)/i.test(f));
  return {
    name: String(manifest['name']),
    version: String(manifest['version']),
    license: typeof manifest['license'] === 'string' ? manifest['license'] : 'see notice',
    text: licenceFile
      ? readFileSync(join(folder, licenceFile), 'utf8').trim()
      : '(no licence file shipped)',
  };
}

export function licenceNotices(fileName = 'licenses.txt'): Plugin {
  return {
    name: 'licence-notices',
    apply: 'build',
    generateBundle(_options, bundle) {
      const folders = new Set<string>();
      for (const output of Object.values(bundle)) {
        if (output.type !== 'chunk') continue;
        for (const id of output.moduleIds) {
          const folder = packageFolder(id);
          if (folder) folders.add(folder);
        }
      }
      const notices = [...folders]
        .map(readNotice)
        .filter((n): n is PackageNotice => n !== undefined)
        .sort((a, b) => a.name.localeCompare(b.name));
      const text = [
        '星衡彩坊 (zq48_lotto_dealer) uses the following open-source libraries.',
        '',
        ...notices.map((n) => `==== ${n.name} ${n.version} (${n.license}) ====\n\n${n.text}\n`),
      ].join('\n');
      this.emitFile({ type: 'asset', fileName, source: text });
    },
  };
}
