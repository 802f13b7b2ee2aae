import { describe, expect, it } from 'vitest';

import type { GameInfo } from '../lotto/core';
import { askFullSet, type RadioQuestion, type RadioValue } from './full-set-flow';

const game = (code: string, selectCount: number, hasZone2: boolean) =>
  ({ code, selectCount, hasZone2 }) as unknown as GameInfo;

// Answers the dialogs in turn and records which ones were shown.
function answers(...values: (RadioValue | undefined)[]) {
  const shown: RadioQuestion[] = [];
  const ask = async (question: RadioQuestion) => {
    shown.push(question);
    return values.shift();
  };
  return { ask, shown };
}

describe('full-set dialogs', () => {
  it.each([
    [
      '小全餐 大樂透',
      game('649', 6, false),
      false,
      false,
      [3],
      ['請選擇多期'],
      { multiperiod: 3, ticketSize: 6 },
    ],
    [
      '連碰全餐 大樂透',
      game('649', 6, false),
      false,
      true,
      [1, 8],
      ['請選擇多期', '請選擇連碰數'],
      { multiperiod: 1, ticketSize: 8 },
    ],
    [
      '小全餐 威力彩 with 03',
      game('638', 6, true),
      false,
      false,
      [2, 3],
      ['請選擇多期', '請選擇第二區號碼'],
      { multiperiod: 2, ticketSize: 6, zone2Choice: 3 },
    ],
    [
      '連碰全餐 威力彩 隨機',
      game('638', 6, true),
      false,
      true,
      [1, 7, 'random'],
      ['請選擇多期', '請選擇連碰數', '請選擇第二區號碼'],
      { multiperiod: 1, ticketSize: 7, zone2Choice: undefined },
    ],
    [
      '大全餐 asks only periods',
      game('638', 6, true),
      true,
      false,
      [5],
      ['請選擇多期'],
      { multiperiod: 5, ticketSize: 6 },
    ],
  ])('%s', async (_name, g, full, plus, given, headers, expected) => {
    const { ask, shown } = answers(...(given as RadioValue[]));
    await expect(askFullSet(g, full, plus, ask)).resolves.toEqual(expected);
    expect(shown.map((q) => q.header)).toEqual(headers);
  });

  it.each([
    ['cancel at periods', [undefined], 1],
    ['cancel at ticket size', [1, undefined], 2],
    ['cancel at second zone', [1, 7, undefined], 3],
  ])('%s opens nothing', async (_name, given, dialogs) => {
    const { ask, shown } = answers(...(given as (RadioValue | undefined)[]));
    await expect(askFullSet(game('638', 6, true), false, true, ask)).resolves.toBeUndefined();
    expect(shown).toHaveLength(dialogs);
  });

  it('offers the labels of the dialogs', async () => {
    const { ask, shown } = answers(1, 7, 'random');
    await askFullSet(game('649', 6, false), false, true, ask);
    expect(shown[0]!.options.map((o) => o.label)).toEqual([
      '1期',
      '2期',
      '3期',
      '4期',
      '5期',
      '6期',
      '7期',
      '8期',
      '9期',
      '10期',
    ]);
    expect(shown[0]!.options.filter((o) => o.checked).map((o) => o.value)).toEqual([1]);
    expect(shown[1]!.options.map((o) => o.label)).toEqual(['7連碰', '8連碰', '9連碰']);
    const { ask: ask2, shown: shown2 } = answers(1, 'random');
    await askFullSet(game('638', 6, true), false, false, ask2);
    expect(shown2[1]!.options.map((o) => o.label)).toEqual([
      '隨機',
      '01',
      '02',
      '03',
      '04',
      '05',
      '06',
      '07',
      '08',
    ]);
    expect(shown2[1]!.options.filter((o) => o.checked).map((o) => o.label)).toEqual(['隨機']);
  });
});
