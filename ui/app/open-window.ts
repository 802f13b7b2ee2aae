// Opens a second window for a page: a host window on the desktop, the in-app browser on mobile,
// a new browsing context in a plain browser.
import { desktopBridge, detectHostKind, mobileBridge } from './host-kind';

export const WINDOW_CREATED = 'window-created';
export const PRINT_WINDOW_PREFIX = 'print_window_';

/**
 * Completes when the second window exists (desktop), the in-app browser has opened (mobile), or
 * at once (web); fails with the host's error. Does not wait for the page to load. On the web
 * the opened window, if the browser allowed it, is returned.
 */
export async function openWindow(id: string, url: string, title: string): Promise<Window | null> {
  console.log('openWindow', title);
  switch (detectHostKind()) {
    case 'desktop':
      await openDesktopWindow(PRINT_WINDOW_PREFIX + id, url, title);
      return null;
    case 'mobile':
      await mobileBridge().openBrowser({ url, windowName: '_blank' });
      return null;
    case 'web':
      return window.open(url, '_blank');
  }
}

async function openDesktopWindow(label: string, url: string, title: string): Promise<void> {
  const host = desktopBridge();
  let created!: () => void;
  const whenCreated = new Promise<void>((resolve) => (created = resolve));
  // Listen before asking, so the notification cannot arrive unheard.
  const listenerId = await host.listen(WINDOW_CREATED, () => created(), {
    target: { kind: 'WebviewWindow', label },
  });
  try {
    await host.createWindow({ label, url, title, width: 800, height: 600, resizable: false });
    await whenCreated;
    console.log('print window created');
  } finally {
    await host.unlisten(WINDOW_CREATED, listenerId);
  }
}
