import { describe, expect, it, vi } from 'vitest';

import { TicketList, type Draw } from '../lotto/core';
import { SELECTOR_REACH, selectorPages } from './page-selector';
import {
  QRCodeCountError,
  numberedChunks,
  pageLine,
  pairListPages,
  pairPages,
} from './result-pages';

const tickets = (n: number): Draw[] =>
  Array.from({ length: n }, (_, i) => ({ numbers: [i + 3, i + 1, i + 2] }));

describe('result pages', () => {
  it.each([
    [10, [10]],
    [11, [10, 1]],
    [23, [10, 10, 3]],
    [0, []],
  ])('%i tickets give pages of %j with running numbers', (n, sizes) => {
    const draws = tickets(n);
    const chunks = numberedChunks(draws);
    expect(chunks.map((c) => c.length)).toEqual(sizes);
    expect(chunks.flat().map((d) => d.drawNo)).toEqual(Array.from({ length: n }, (_, i) => i + 1));
    expect(draws.every((d) => d.drawNo === undefined)).toBe(true);
  });

  it('pairs one string per page and refuses any other answer', () => {
    const chunks = numberedChunks(tickets(11));
    expect(pairPages(chunks, ['a', 'b']).map((p) => [p.qrcode, p.draws.length])).toEqual([
      ['a', 10],
      ['b', 1],
    ]);
    expect(pairPages([], [])).toEqual([]);
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    for (const answer of [['a'], ['a', 'b', 'c'], undefined, 'ab', ['a', 2]]) {
      expect(() => pairPages(chunks, answer)).toThrow(QRCodeCountError);
    }
    expect(log).toHaveBeenCalledWith('drawChunks.length !== qrcodeStrings.length');
    log.mockRestore();
    expect(new QRCodeCountError().message).toBe('無法產生QR Code');
  });

  it('pairs a ticket list the same way, making a page’s tickets when it is read', () => {
    const list = TicketList.fromDraws(tickets(23));
    const pages = pairListPages(list, ['a', 'b', 'c']);
    expect(pages.map((p) => [p.qrcode, p.draws])).toEqual(
      pairPages(numberedChunks(tickets(23)), ['a', 'b', 'c']).map((p) => [p.qrcode, p.draws]),
    );
    expect(pages[1]!.draws).toBe(pages[1]!.draws);
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => pairListPages(list, ['a', 'b'])).toThrow(QRCodeCountError);
    log.mockRestore();
    expect(pairListPages(TicketList.fromDraws([]), [])).toEqual([]);
  });

  it('writes the page line', () => {
    expect(pageLine(0, 3)).toBe('第1頁，共3頁');
    expect(pageLine(2903, 2904)).toBe('第2904頁，共2904頁');
  });
});

describe('page selector', () => {
  it('shows every page of a small set', () => {
    expect(selectorPages(0, 3)).toEqual([0, 1, 2]);
    expect(selectorPages(0, 0)).toEqual([]);
  });

  it('keeps a large set small: pages near the one shown, the first and the last', () => {
    const pages = selectorPages(1500, 2904);
    expect(pages.length).toBeLessThanOrEqual(2 * SELECTOR_REACH + 3);
    expect(pages[0]).toBe(0);
    expect(pages.at(-1)).toBe(2903);
    expect(pages).toContain(1500);
    expect(pages).toContain(1500 - SELECTOR_REACH);
    expect(pages).toContain(1500 + SELECTOR_REACH);
    expect(selectorPages(0, 2904).slice(0, 3)).toEqual([0, 1, 2]);
    expect(selectorPages(2903, 2904).slice(-2)).toEqual([2902, 2903]);
    expect(new Set(selectorPages(2903, 2904)).size).toBe(selectorPages(2903, 2904).length);
  });
});
