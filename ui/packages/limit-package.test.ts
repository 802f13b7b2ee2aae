// @vitest-environment happy-dom
import { beforeAll, describe, expect, it } from 'vitest';

import { drawsOf, loadCore, type Draw, type GameCode, type LottoCore } from '../lotto/core';
import {
  AMOUNT_TOO_LARGE,
  CUSTOM_AMOUNT,
  LimitPackageModel,
  TOO_MANY_REQUIRED,
  typedAmount,
} from './limit-package';

let core: LottoCore;
beforeAll(async () => {
  core = await loadCore();
});

function limitPage(code: GameCode) {
  const toasts: string[] = [];
  const page = LimitPackageModel.create(core, code, (m) => toasts.push(m));
  const tap = (...numbers: number[]) => {
    for (const n of numbers) page.numberGrid.handleClick(Math.floor((n - 1) / 10), (n - 1) % 10);
  };
  return { page, toasts, tap };
}

/** Chooses "自行設定金額" and closes its dialog with "確定" and `text`, or cancels (undefined). */
function customAmount(page: LimitPackageModel, text: string | undefined) {
  expect(page.packageLimitChanged(CUSTOM_AMOUNT)).toBe(true);
  expect(page.packageLimit).toBe(CUSTOM_AMOUNT);
  page.handleCustomPackageLimit(text);
}

const tickets = (page: LimitPackageModel): Draw[] => {
  const inputs = page.package();
  return inputs ? drawsOf(inputs.draws) : [];
};

describe('limit-amount page: the amount', () => {
  it('adopts one custom amount after the presets, a later one in its place', () => {
    const { page, tap } = limitPage('649');
    tap(...Array.from({ length: 49 }, (_, i) => i + 1));
    customAmount(page, '1234');
    expect(page.packageLimits).toEqual([250, 500, 1000, 2000, 1234]);
    expect(page.packageLimit).toBe(1234);
    expect(page.status().ticketCount).toBe(24);
    expect(tickets(page)).toHaveLength(24);
    customAmount(page, '3000');
    expect(page.packageLimits).toEqual([250, 500, 1000, 2000, 3000]);
    customAmount(page, '200000');
    expect(page.packageLimit).toBe(200000);
    expect(page.status().ticketCount).toBe(4000);
  });

  it.each([
    ['649', '200001', AMOUNT_TOO_LARGE, 250],
    ['649', '49', '金額不得小於單注金額(50元)', 250],
    ['649', '', '金額不得小於單注金額(50元)', 250],
    ['638', '99', '金額不得小於單注金額(100元)', 500],
    ['539', '-100', '金額不得小於單注金額(50元)', 250],
  ] as const)('%s refuses "%s" with "%s" and goes back to %i', (code, text, toast, first) => {
    const { page, toasts } = limitPage(code);
    customAmount(page, '1234');
    customAmount(page, text);
    expect(toasts).toEqual([toast]);
    expect(page.packageLimit).toBe(first);
    expect(page.packageLimits[4]).toBe(1234); // a refused amount leaves the older one
  });

  it('goes back to the first entry when the dialog is left without "確定"', () => {
    const { page, toasts } = limitPage('638');
    customAmount(page, undefined);
    expect(page.packageLimit).toBe(500);
    expect(page.packageLimits).toEqual([500, 1000, 1500, 2000]);
    expect(toasts).toEqual([]);
  });

  it.each([
    ['1234.9', 1234],
    ['', 0],
    ['abc', 0],
    ['1e30', Number.MAX_SAFE_INTEGER],
    ['-7.5', -7],
  ])('reads "%s" as %i', (text, amount) => {
    expect(typedAmount(text)).toBe(amount);
  });

  it.each([false, true])('checks the periods against the amount (rotation mode %s)', (rotation) => {
    const { page, toasts } = limitPage('649');
    page.setMode(rotation);
    expect(page.multiperiodChanged(5)).toBe(true);
    expect(page.multiperiodChanged(6)).toBe(false);
    expect(page.multiperiod).toBe(5);
    expect(toasts).toEqual(['您所選的包牌金額不足投注6期']);
  });

  it('keeps " 包牌 " off when the amount buys no ticket for the periods', () => {
    const { page, tap } = limitPage('649');
    tap(...Array.from({ length: 20 }, (_, i) => i + 1));
    page.packageLimitChanged(1000);
    page.multiperiodChanged(10);
    expect(page.status()).toMatchObject({ canPackage: true, ticketCount: 2, totalCost: 1000 });
    page.packageLimitChanged(250);
    expect(page.canPackage()).toBe(false);
    expect(page.package()).toBeUndefined();
  });
});

describe('limit-amount page: picks and tickets', () => {
  it('with 6 picks stays off, with 7 makes 5 different tickets from them', () => {
    const { page, tap } = limitPage('649');
    tap(1, 2, 3, 4, 5, 6);
    expect(page.canPackage()).toBe(false);
    tap(7);
    const draws = tickets(page);
    expect(draws).toHaveLength(5);
    const sets = new Set(draws.map((d) => [...d.numbers].sort((a, b) => a - b).join(',')));
    expect(sets.size).toBe(5);
    for (const d of draws) expect(d.numbers.every((n) => n >= 1 && n <= 7)).toBe(true);
  });

  it('威力彩 needs a second-zone pick and takes it from the picks', () => {
    const { page, tap } = limitPage('638');
    tap(1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
    expect(page.canPackage()).toBe(false);
    page.numberGrid.handleClickZone2(2);
    page.numberGrid.handleClickZone2(4);
    const draws = tickets(page);
    expect(draws).toHaveLength(5);
    for (const d of draws) expect([3, 5]).toContain(d.zone2Numbers![0]);
  });

  it('puts the required numbers on every ticket and combines the others', () => {
    const { page, tap } = limitPage('649');
    page.setUseRequiredNumbers(true);
    tap(1, 2);
    page.selectingRequiredNumbers = false;
    tap(3, 4, 5, 6);
    expect(page.getRequiredNumbers()).toEqual([1, 2]);
    expect(page.canPackage()).toBe(false); // C(4, 4) = 1 < 5
    tap(7);
    const draws = tickets(page);
    expect(draws.map((d) => [...d.numbers].sort((a, b) => a - b).join(' ')).sort()).toEqual([
      '1 2 3 4 5 6',
      '1 2 3 4 5 7',
      '1 2 3 4 6 7',
      '1 2 3 5 6 7',
      '1 2 4 5 6 7',
    ]);
  });

  it('refuses a sixth required number with the toast, and takes optional ones without limit', () => {
    const { page, toasts, tap } = limitPage('649');
    page.setUseRequiredNumbers(true);
    tap(1, 2, 3, 4, 5, 6);
    expect(page.getRequiredNumbers()).toEqual([1, 2, 3, 4, 5]);
    expect(toasts).toEqual([TOO_MANY_REQUIRED]);
    page.selectingRequiredNumbers = false;
    tap(...Array.from({ length: 40 }, (_, i) => i + 7));
    expect(page.getOptionalNumbers()).toHaveLength(40);
    expect(toasts).toHaveLength(1);
  });

  it('rotation: 大樂透 around 7 and 23 makes 12 tickets covering every number', () => {
    const { page, toasts, tap } = limitPage('649');
    page.setMode(true);
    tap(7, 23);
    expect(page.status()).toMatchObject({ canPackage: true, ticketCount: 12, totalCost: 600 });
    const draws = tickets(page);
    expect(draws).toHaveLength(12);
    const times = new Map<number, number>();
    for (const d of draws) {
      expect(d.numbers).toEqual(expect.arrayContaining([7, 23]));
      for (const n of d.numbers) if (n !== 7 && n !== 23) times.set(n, (times.get(n) ?? 0) + 1);
    }
    expect(times.size).toBe(47);
    expect([...times.values()].filter((t) => t === 2)).toHaveLength(1);
    tap(1, 2, 3, 4);
    expect(page.numberGrid.getSelectedNumbersCount()).toBe(5);
    expect(toasts).toEqual([TOO_MANY_REQUIRED]);
  });

  it.each([
    ['539', [9], 10],
    ['638', [1, 2, 3, 4, 5], 33],
  ] as const)('rotation: %s around %j makes %i tickets', (code, picks, count) => {
    const { page, tap } = limitPage(code);
    page.setMode(true);
    tap(...picks);
    const draws = tickets(page);
    expect(draws).toHaveLength(count);
    if (code === '638') for (const d of draws) expect(d.zone2Numbers![0]).toBeGreaterThanOrEqual(1);
  });

  it('a change of mode clears the grid and keeps amount and periods', () => {
    const { page, tap } = limitPage('649');
    page.packageLimitChanged(1000);
    page.multiperiodChanged(3);
    tap(1, 2, 3);
    page.setMode(true);
    expect(page.numberGrid.getSelectedNumbers()).toEqual([]);
    tap(4);
    page.setMode(false);
    expect(page.numberGrid.getSelectedNumbers()).toEqual([]);
    expect(page.packageLimit).toBe(1000);
    expect(page.multiperiod).toBe(3);
  });
});
