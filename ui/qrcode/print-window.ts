// The print hand-off: the print document in memory under a temporary address, opened in a second
// window that posts it to the print endpoint.
import { openWindow } from '../app/open-window';
import type { Draw, LottoCore } from '../lotto/core';
import { buildPrintDocument, printTitle } from './print-document';

export interface PrintRequest {
  lottoType: string;
  qrcodes: readonly string[];
  draws: readonly Draw[];
  printUrl: string;
  printWindowId: string;
}

// A plain browser loads the new tab's address after window.open returns; give it time to read
// the document before the address goes.
const WEB_RELEASE_DELAY_MS = 60_000;

export async function openPrintWindow(
  core: LottoCore,
  request: PrintRequest,
  open: typeof openWindow = openWindow,
): Promise<void> {
  const gameName = core.game(request.lottoType).name;
  const document = buildPrintDocument({
    action: request.printUrl,
    gameName,
    LOTTO_TYPE: request.lottoType,
    LOTTO_STR: request.qrcodes.join(';'),
    LOTTO_NUM: core.formatPrintNumbers(request.draws),
    LOTTO_POT: String(request.draws.length),
  });
  const url = URL.createObjectURL(new Blob([document], { type: 'text/html' }));
  let opened: Window | null = null;
  try {
    opened = await open(request.printWindowId, url, printTitle(gameName));
  } catch (error) {
    console.error('open print window error', error);
  }
  if (opened) {
    setTimeout(() => URL.revokeObjectURL(url), WEB_RELEASE_DELAY_MS);
  } else {
    URL.revokeObjectURL(url);
  }
}
