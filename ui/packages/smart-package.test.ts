// @vitest-environment happy-dom
import { beforeAll, describe, expect, it, vi } from 'vitest';

import { CoreError, drawsOf, loadCore, type GameCode, type LottoCore } from '../lotto/core';
import {
  guaranteeExplanation,
  RANDOM_COUNT_INVALID,
  RANDOM_COUNT_TOO_LARGE,
  SmartPackageModel,
} from './smart-package';

let core: LottoCore;
beforeAll(async () => {
  core = await loadCore();
});

type WheelTable = Record<string, Record<string, number[][]>>;
const encode = (table: WheelTable) => new TextEncoder().encode(JSON.stringify(table));

/** The first `count` k-position tickets over 1..v: stand-ins where only a wheel's size matters. */
function tickets(v: number, k: number, count: number): number[][] {
  const out: number[][] = [];
  const walk = (start: number, prefix: number[]) => {
    if (out.length === count) return;
    if (prefix.length === k) return void out.push(prefix);
    for (let p = start; p <= v && out.length < count; p++) walk(p + 1, [...prefix, p]);
  };
  walk(1, []);
  return out;
}

// The table's telling wheels, and stand-ins of the inventory's sizes for the counts.
const FIXTURE: WheelTable = {
  '6,7': {
    '3,3': tickets(7, 6, 4),
    '4,4': tickets(7, 6, 5),
    '5,5': tickets(7, 6, 6),
    '7,5': [[1, 2, 3, 4, 5, 6]],
  },
  '6,8': { '6,4': [[1, 2, 3, 4, 5, 6]], '3,3': tickets(8, 6, 4) },
  '6,10': {
    '3,3': tickets(10, 6, 10),
    '4,4': tickets(10, 6, 20),
    '5,4': tickets(10, 6, 7),
    '5,5': tickets(10, 6, 50),
    '6,4': [
      [1, 2, 4, 5, 6, 9],
      [1, 3, 5, 6, 7, 9],
      [2, 3, 4, 7, 8, 10],
    ],
    '6,5': tickets(10, 6, 14),
    '7,5': [
      [1, 2, 4, 5, 9, 10],
      [1, 3, 6, 7, 8, 10],
      [2, 3, 4, 5, 6, 9],
      [2, 4, 5, 7, 8, 9],
    ],
  },
  '5,10': {
    '3,3': tickets(10, 5, 17),
    '4,3': tickets(10, 5, 7),
    '4,4': tickets(10, 5, 51),
    '5,3': [
      [1, 2, 3, 4, 5],
      [6, 7, 8, 9, 10],
    ],
    '5,4': tickets(10, 5, 14),
  },
  '5,39': { '5,3': tickets(39, 5, 240) },
  '6,49': { '6,3': tickets(49, 6, 163) },
};

function smartPage(code: GameCode, picks: number[], table: WheelTable = FIXTURE) {
  const page = SmartPackageModel.create(core, code);
  page.setTable(core.loadWheelTable(encode(table)));
  for (const n of picks) page.numberGrid.handleClick(Math.floor((n - 1) / 10), (n - 1) % 10);
  return page;
}

const range = (a: number, b: number) => Array.from({ length: b - a + 1 }, (_, i) => a + i);
const texts = (page: SmartPackageModel) => page.packageButtonHits.map((g) => page.buttonText(g));
const guarantee = (hit: number, g: number) => ({ hit, guarantee: g });

describe('smart package page', () => {
  it.each([
    ['649', range(1, 6), Array(8).fill('無')],
    ['649', range(1, 7), ['4柱', '5柱', '無', '6柱', '無', '無', '1柱', '無']],
    ['539', range(1, 10), ['17柱', '7柱', '51柱', '2柱', '14柱']],
    ['539', range(1, 39), ['無', '無', '無', '240柱', '無']],
    ['649', range(1, 49), Array(8).fill('無')],
    ['649', range(1, 26), Array(8).fill('無')],
  ] as const)('%s with %j picks shows %j', (code, picks, counts) => {
    const page = smartPage(code, [...picks]);
    const expected = page.packageButtonHits.map(
      (g, i) =>
        ` 中${core.chineseNumber(g.hit)}保${core.chineseNumber(g.guarantee)} (${counts[i]}) `,
    );
    expect(texts(page)).toEqual(expected);
    page.packageButtonHits.forEach((g, i) =>
      expect(page.canPackage(g), `${g.hit},${g.guarantee}`).toBe(counts[i] !== '無'),
    );
  });

  it('warms up on its wheel nearest 2,000 tickets in four scheduled rounds, once per core', () => {
    const page = smartPage('649', [1, 2]);
    const rounds: (() => void)[] = [];
    const lay = vi.spyOn(core, 'smartPackage');
    page.warmUp((work) => rounds.push(work));
    for (let i = 0; i < rounds.length; i++) rounds[i]!(); // each round schedules the next
    smartPage('649', []).warmUp((work) => rounds.push(work));
    expect(rounds).toHaveLength(4);
    // The fixture's largest 大樂透 wheel: 6,10 中五保五, 50 tickets.
    expect(lay.mock.calls.map(([o]) => [o.picks.length, o.guarantee])).toEqual(
      Array(4).fill([10, guarantee(5, 5)]),
    );
    expect(page.numberGrid.getSelectedNumbers()).toEqual([1, 2]);
    lay.mockRestore();
  });

  it('lays 中五保三 over ten 今彩539 picks as two tickets of five, holding them all', () => {
    const picks = [3, 8, 12, 17, 21, 25, 30, 33, 36, 39];
    const draws = drawsOf(smartPage('539', picks).packageSmart(guarantee(5, 3)).draws);
    expect(draws).toHaveLength(2);
    expect(draws.every((d) => d.numbers.length === 5 && d.zone2Numbers === undefined)).toBe(true);
    expect(draws.flatMap((d) => d.numbers).sort((a, b) => a - b)).toEqual(picks);
  });

  it('lays 中六保四 over eight 大樂透 picks as one ticket of six of them', () => {
    const picks = [2, 9, 14, 22, 31, 37, 40, 48];
    const inputs = smartPage('649', picks).packageSmart(guarantee(6, 4));
    const draws = drawsOf(inputs.draws);
    expect(inputs.multiperiod).toBe(1);
    expect(draws).toHaveLength(1);
    expect(draws[0]!.numbers).toHaveLength(6);
    expect(new Set(draws[0]!.numbers).size).toBe(6);
    for (const n of draws[0]!.numbers) expect(picks).toContain(n);
  });

  it('威力彩: no second-zone pick in 自選 disables all, one pick is carried by every ticket', () => {
    const page = smartPage('638', range(1, 10));
    expect(texts(page).every((t) => t.endsWith('(無) '))).toBe(true);
    page.numberGrid.handleClickZone2(4);
    expect(page.getDrawCount(guarantee(6, 4))).toBe(3);
    for (const d of drawsOf(page.packageSmart(guarantee(6, 4)).draws))
      expect(d.zone2Numbers).toEqual([5]);
    page.numberGrid.handleClickZone2(6);
    expect(page.numberGrid.getSelectedNumbersZone2()).toEqual([7]);
    page.numberGrid.handleClickZone2(6);
    expect(page.numberGrid.getSelectedNumbersZone2()).toEqual([7]); // tapping the pick keeps it
    page.randomZone2 = true;
    page.numberGrid.clearAll();
    for (const n of range(1, 10))
      page.numberGrid.handleClick(Math.floor((n - 1) / 10), (n - 1) % 10);
    const draws = drawsOf(page.packageSmart(guarantee(7 - 1, 5)).draws);
    expect(draws).toHaveLength(14);
    for (const d of draws) expect(d.zone2Numbers![0]).toBeGreaterThanOrEqual(1);
    for (const d of draws) expect(d.zone2Numbers![0]).toBeLessThanOrEqual(8);
  });

  it.each([
    ['10', 10, undefined],
    ['49', 49, undefined],
    ['7.9', 7, undefined],
    ['50', 3, RANDOM_COUNT_TOO_LARGE],
    ['0', 3, RANDOM_COUNT_INVALID],
    ['-2', 3, RANDOM_COUNT_INVALID],
    ['NaN', 3, RANDOM_COUNT_INVALID],
  ])('隨機選號 %s: %i picks, toast %s', (typed, picked, toast) => {
    const page = smartPage('649', [1, 2, 3]);
    page.numberGrid.numbersZone2 = [];
    expect(page.randomPick(Number(typed))).toBe(toast);
    expect(page.numberGrid.getSelectedNumbersCount()).toBe(picked);
  });

  it('keeps the second zone as it was on a random pick', () => {
    const page = smartPage('638', range(1, 20));
    page.numberGrid.handleClickZone2(2);
    page.randomPick(10);
    expect(page.numberGrid.getSelectedNumbersCount()).toBe(10);
    expect(page.numberGrid.getSelectedNumbersZone2()).toEqual([3]);
  });

  it('shows "無" everywhere until the table is loaded', () => {
    const page = SmartPackageModel.create(core, '539');
    for (const n of range(1, 10)) page.numberGrid.handleClick(0, n - 1);
    expect(texts(page).every((t) => t.endsWith('(無) '))).toBe(true);
  });

  it.each([
    [
      'a position outside the pool',
      {
        '5,10': {
          '5,3': [
            [1, 2, 3, 4, 5],
            [6, 7, 8, 9, 11],
          ],
        },
      },
    ],
    [
      'tickets of the wrong size',
      {
        '5,10': {
          '5,3': [
            [1, 2, 3, 4],
            [5, 6, 7, 8],
          ],
        },
      },
    ],
    [
      'a fractional position',
      {
        '5,10': {
          '5,3': [
            [1, 2, 3, 4, 5.5],
            [6, 7, 8, 9, 10],
          ],
        },
      },
    ],
  ])('refuses a table with %s and keeps the one it had', (_name, table) => {
    core.loadWheelTable(encode(FIXTURE));
    expect(() => core.loadWheelTable(encode(table as WheelTable))).toThrow(CoreError);
    expect(core.smartTicketCount('539', 10, guarantee(5, 3))).toBe(2);
  });

  it('explains each guarantee in one line', () => {
    expect(guaranteeExplanation(guarantee(5, 4), 6)).toBe(
      '若開出的號碼中有 5 個在您選的號碼裡，保證至少一注中 4 個',
    );
    expect(guaranteeExplanation(guarantee(7, 6), 6)).toBe(
      '若開出的 7 個號碼（含特別號）都在您選的號碼裡，保證至少一注中 6 個',
    );
  });
});
