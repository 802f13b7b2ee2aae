// @vitest-environment happy-dom
import { beforeAll, describe, expect, it } from 'vitest';

import {
  drawsOf,
  loadCore,
  type Draw,
  type GameCode,
  type LottoCore,
  type Zone2Mode,
} from '../lotto/core';
import { GroupsPackageModel, TOO_MANY_TICKETS } from './groups-package';

let core: LottoCore;
beforeAll(async () => {
  core = await loadCore();
});

function tap(page: GroupsPackageModel, n: number) {
  const perRow = page.numberGrid.numberPerRow;
  page.numberGrid.handleClick(Math.floor((n - 1) / perRow), (n - 1) % perRow);
}

/** Fills columns through the dialog as a user does, confirming each. */
function withColumns(
  code: GameCode,
  columns: number[][],
  setup: { subtype?: number; banker?: number[]; zone2?: number[]; mode?: Zone2Mode } = {},
) {
  const page = GroupsPackageModel.create(core, code);
  if (setup.subtype) page.setOptions({ subtype: setup.subtype });
  columns.forEach((numbers, column) => {
    page.itemClick(column);
    numbers.forEach((n) => tap(page, n));
    page.modalDismiss(true);
  });
  if (setup.zone2 || setup.mode) {
    page.itemClick(0);
    page.modalZone2Mode = setup.mode ?? 'random';
    setup.zone2?.forEach((z) => page.numberGrid.handleClickZone2(z - 1));
    page.modalDismiss(true);
  }
  setup.banker?.forEach((c) => page.setBanker(c, true));
  return page;
}

function tickets(page: GroupsPackageModel): Draw[] {
  const outcome = page.packageGroups();
  if (outcome.kind !== 'open') throw new Error(`no result view: ${JSON.stringify(outcome)}`);
  return drawsOf(outcome.inputs.draws);
}

const mains = (draws: Draw[]) => draws.map((d) => d.numbers.join(' '));

describe('column package page', () => {
  it('builds the 今彩539 examples in their order', () => {
    const plain = withColumns('539', [[1, 2], [3], [4], [5], [6, 7]]);
    expect(plain.getDrawCount()).toBe(4);
    expect(mains(tickets(plain))).toEqual(['1 3 4 5 6', '2 3 4 5 6', '1 3 4 5 7', '2 3 4 5 7']);

    const banker = withColumns('539', [[1], [2, 3], [4], [5], [6], [7]], { banker: [0] });
    expect(banker.getDrawCount()).toBe(9);
    expect(mains(tickets(banker))).toEqual([
      '2 4 5 6 1',
      '3 4 5 6 1',
      '2 4 5 7 1',
      '3 4 5 7 1',
      '2 4 6 7 1',
      '3 4 6 7 1',
      '2 5 6 7 1',
      '3 5 6 7 1',
      '4 5 6 7 1',
    ]);
  });

  it.each([
    ['roundRobin', ['1 3 4 5 6 7 | 3', '2 3 4 5 6 7 | 8']],
    ['extraGroup', ['1 3 4 5 6 7 | 3', '1 3 4 5 6 7 | 8', '2 3 4 5 6 7 | 3', '2 3 4 5 6 7 | 8']],
  ] as const)('gives 威力彩 tickets their second zone in mode %s', (mode, expected) => {
    const page = withColumns('638', [[2, 1], [3], [4], [5], [6], [7]], { zone2: [8, 3], mode });
    expect(page.zone2Mode).toBe(mode);
    expect(page.selectedNumbersZone2).toEqual([3, 8]);
    const draws = tickets(page);
    expect(draws.map((d) => `${d.numbers.join(' ')} | ${d.zone2Numbers!.join(' ')}`)).toEqual(
      expected,
    );
  });

  it('needs second-zone numbers in 主支 and 自選, none in 隨機', () => {
    const page = withColumns('638', [[1, 2], [3], [4], [5], [6], [7]], { mode: 'roundRobin' });
    expect(page.canPackage()).toBe(false);
    page.setZone2Mode('extraGroup');
    expect(page.canPackage()).toBe(false);
    page.setZone2Mode('random');
    expect(page.getDrawCount()).toBe(2);
    for (const d of tickets(page)) expect(d.zone2Numbers![0]).toBeGreaterThanOrEqual(1);
  });

  it.each([
    ['three bankers under 二合', [[1], [2], [3]], [0, 1, 2], 2, 0],
    ['two bankers under 二合', [[1, 2], [3, 4, 5], [6]], [0, 1], 2, 6],
    ['a flagged empty column is ignored', [[], [1, 2], [3]], [0], 2, 2],
    ['a banker lowers the count', [[1, 2], [3], [4]], [0], 2, 4],
    ['no banker', [[1, 2], [3], [4]], [], 2, 5],
    ['a banker every ticket had already', [[1, 2], [3], [4]], [0], 3, 2],
  ])('49樂合彩: %s', (_name, columns, banker, subtype, count) => {
    const page = withColumns('6492', columns, { banker, subtype });
    expect(page.getDrawCount()).toBe(count);
    expect(page.canPackage()).toBe(count > 0);
  });

  it('prices 樂合彩 with the multiplier and hands over sub-type and multiplier', () => {
    const page = withColumns('6492', [[1, 2], [3], [4]]);
    page.setOptions({ multiplier: 3, multiperiod: 2 });
    expect(page.status().totalCost).toBe(5 * 25 * 3 * 2);
    const outcome = page.packageGroups();
    expect(outcome.kind === 'open' && outcome.inputs).toMatchObject({
      lottoType: '6492',
      subtype: 2,
      multiplier: 3,
      multiperiod: 2,
    });
    const plain = withColumns('539', [[1, 2], [3], [4], [5], [6, 7]]).packageGroups();
    expect(plain.kind === 'open' && Object.keys(plain.inputs).sort()).toEqual([
      'draws',
      'lottoType',
      'multiperiod',
      'record',
    ]);
  });

  it.each([
    [40, 2000, 'open'],
    [41, 2100, 'toast'],
  ] as const)('三合 over 10 × 10 × (%i − 20): %i tickets → %s', (last, count, kind) => {
    const range = (a: number, b: number) => Array.from({ length: b - a + 1 }, (_, i) => a + i);
    const page = withColumns('6492', [range(1, 10), range(11, 20), range(21, last)], {
      subtype: 3,
    });
    expect(page.getDrawCount()).toBe(count);
    const outcome = page.packageGroups();
    expect(outcome.kind).toBe(kind);
    if (outcome.kind === 'open') expect(outcome.inputs.draws).toHaveLength(2000);
    if (outcome.kind === 'toast') expect(outcome.message).toBe(TOO_MANY_TICKETS);
  });

  it('undoes every change of the dialog but " 確定 "', () => {
    const page = withColumns('539', [[1, 2], [3], [4], [5], [6, 7]]);
    page.itemClick(2);
    tap(page, 3); // frees 3 from column 2
    tap(page, 10);
    page.selectRemainingForCurrentGroup();
    page.modalDismiss(false);
    expect(page.selectedNumbers).toEqual([[1, 2], [3], [4], [5], [6, 7], [], []]);
    expect(page.getDrawCount()).toBe(4);
    page.itemClick(0);
    expect(page.numberGrid.getSelectedNumbersGrouped()).toEqual([
      [1, 2],
      [3],
      [4],
      [5],
      [6, 7],
      [],
      [],
    ]);
  });

  it('frees a number of another column, then takes it into the current one', () => {
    const page = withColumns('539', [[1], [2]]);
    page.itemClick(4);
    tap(page, 2);
    expect(page.numberGrid.getGroupSelectedNumbers(1)).toEqual([]);
    tap(page, 2);
    expect(page.numberGrid.getGroupSelectedNumbers(4)).toEqual([2]);
  });

  it('" 全選剩餘 " fills the current column with every free number; " 清除此柱 " empties it', () => {
    const page = withColumns('539', [[1, 2], [3]]);
    page.itemClick(2);
    page.selectRemainingForCurrentGroup();
    expect(page.numberGrid.getGroupSelectedNumbers(2)).toHaveLength(39 - 3);
    expect(page.numberGrid.getGroupSelectedNumbers(0)).toEqual([1, 2]);
    page.clearCurrentGroup();
    expect(page.numberGrid.getGroupSelectedNumbers(2)).toEqual([]);
    expect(page.numberGrid.getGroupSelectedNumbers(1)).toEqual([3]);
  });

  it('" 重選 " clears columns, flags and the second-zone mode, and keeps the options', () => {
    const page = withColumns('638', [[1, 2], [3], [4], [5], [6], [7]], {
      zone2: [3],
      mode: 'extraGroup',
      banker: [0, 1],
    });
    page.setOptions({ multiperiod: 3 });
    page.clearAll();
    expect(page.selectedNumbers.flat()).toEqual([]);
    expect(page.isRequiredArr).toEqual([false, false, false]);
    expect(page.zone2Mode).toBe('random');
    expect(page.selectedNumbersZone2).toEqual([]);
    expect(page.currentGroupIndex).toBe(0);
    expect(page.options.multiperiod).toBe(3);
    page.itemClick(0);
    expect(page.numberGrid.getSelectedNumbers()).toEqual([]);
  });
});
