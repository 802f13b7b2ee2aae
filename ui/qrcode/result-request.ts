// The result view's one request to the service: the tickets sorted, the request record built with
// the count and cost in one core pass, and sent. It leaves before the dialog is built, because the
// answer for a large package is what takes longest to come.
import type { LottoCore, TicketList } from '../lotto/core';
import type { QRCodeService } from './qrcode-service';

export interface ResultRequestOptions {
  lottoType: string;
  multiperiod: number;
  multiplier?: number;
  subtype?: number;
  isSystem?: boolean;
}

export interface SentRequest {
  counted: { expandedCount: number; totalCost: number };
  /** The service's result: one QR string per ten tickets, in order (checked by the pages). */
  answer: unknown;
}

/**
 * Sorts `tickets` in place and sends them. A failure (of the core or the service) comes as the
 * promise's rejection, which counts as handled: the view reports it once it is on screen.
 */
export function sendResultRequest(
  core: LottoCore,
  qrCodeService: QRCodeService,
  tickets: TicketList,
  options: ResultRequestOptions,
): Promise<SentRequest> {
  const sent = (async () => {
    core.sortTickets(tickets);
    const prepared = qrCodeService.prepare({
      lottoType: options.lottoType,
      multiperiod: options.multiperiod,
      numberPerDraw: 10,
      multiplier: options.multiplier,
      subtype: options.subtype,
      isSystem: options.isSystem ?? false,
      draws: tickets,
    });
    return {
      counted: { expandedCount: prepared.expandedCount, totalCost: prepared.totalCost },
      answer: await qrCodeService.send(prepared),
    };
  })();
  sent.catch(() => undefined);
  return sent;
}
