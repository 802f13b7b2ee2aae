// Starts the reference QR-code service on a free loopback port, serving the built UI, with a
// throw-away credential and key given on its standard input.
import { spawn, type ChildProcess } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('../..', import.meta.url));

function serviceBinary(): string {
  const candidates = [
    process.env['QRCODE_SERVICE'],
    `${root}build/ci/service/qrcode_service`,
    `${root}build/dev/service/qrcode_service`,
  ];
  const found = candidates.find((path) => path && existsSync(path));
  if (!found)
    throw new Error('qrcode_service is not built (cmake --preset ci && cmake --build --preset ci)');
  return found;
}

export interface RunningService {
  url: string;
  credential: string;
  key: string;
  stop(): Promise<void>;
}

export async function startService(options: { ui?: string } = {}): Promise<RunningService> {
  const credential = randomBytes(24).toString('hex');
  const key = randomBytes(16).toString('hex');
  const settings = {
    credentials: [credential],
    key,
    port: 0,
    ui: options.ui ?? fileURLToPath(new URL('../dist', import.meta.url)),
  };
  const child: ChildProcess = spawn(serviceBinary(), ['--config', '-', '--bind', '127.0.0.1'], {
    stdio: ['pipe', 'pipe', 'pipe'],
  });
  child.stdin!.end(JSON.stringify(settings));
  let log = '';
  child.stderr!.on('data', (chunk: Buffer) => (log += chunk.toString()));
  const url = await new Promise<string>((resolve, reject) => {
    let out = '';
    const timer = setTimeout(
      () => reject(new Error(`qrcode_service did not start:\n${log}`)),
      30_000,
    );
    child.stdout!.on('data', (chunk: Buffer) => {
      out += chunk.toString();
      const match = /listening on (\S+)/.exec(out);
      if (match) {
        clearTimeout(timer);
        resolve(match[1]!);
      }
    });
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`qrcode_service exited with ${code}:\n${log}`));
    });
  });
  // Wait until it answers, polling.
  for (let i = 0; i < 300; i++) {
    try {
      if ((await fetch(`${url}/qrcodeapi/health`)).ok) break;
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 20));
  }
  return {
    url,
    credential,
    key,
    stop: () =>
      new Promise<void>((resolve) => {
        if (child.exitCode !== null) return resolve();
        child.once('exit', () => resolve());
        child.kill('SIGTERM');
      }),
  };
}
