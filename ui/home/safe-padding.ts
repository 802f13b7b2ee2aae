// The mobile host's setting that lifts every footer above the system's gesture bar.
const STORAGE_KEY = 'enableSafePadding';

export function readSafePadding(storage: Storage = localStorage): boolean {
  return storage.getItem(STORAGE_KEY) === 'true';
}

export function storeSafePadding(on: boolean, storage: Storage = localStorage): void {
  storage.setItem(STORAGE_KEY, on ? 'true' : 'false');
}

export function applySafePadding(on: boolean, root: HTMLElement = document.documentElement): void {
  if (on) root.style.setProperty('--safe-padding-bottom', '50px');
  else root.style.removeProperty('--safe-padding-bottom');
}
