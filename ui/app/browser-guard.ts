// The start-up browser guard: whether the page runs in iOS Safari.
export function isIosSafari(userAgent: string): boolean {
  const apple = ['iPhone', 'iPad', 'Macintosh'].some((device) => userAgent.includes(device));
  const otherBrowser = userAgent.includes('CriOS') || userAgent.includes('EdgiOS');
  return apple && userAgent.includes('Safari') && !otherBrowser;
}

export const IOS_ONLY_MESSAGE = '此應用程式僅支援iOS Safari';
