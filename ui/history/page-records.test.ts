// Every package page hands the result view a record the core keeps as it is.
import { beforeAll, describe, expect, it } from 'vitest';

import { fullSetRecord } from '../home/full-set-flow';
import { drawsOf, loadCore, type GameCode, type LottoCore } from '../lotto/core';
import type { NumberGrid } from '../lotto/number-grid';
import { GroupsPackageModel } from '../packages/groups-package';
import { LimitPackageModel } from '../packages/limit-package';
import { SmartPackageModel } from '../packages/smart-package';
import { SystemPackageModel } from '../packages/system-package';
import type { ResultViewInputs } from '../qrcode/open-result-view';
import { shownRecord } from './keep-package';

let core: LottoCore;
beforeAll(async () => {
  core = await loadCore();
});

function tap(grid: NumberGrid, numbers: number[], zone2: number[] = []) {
  for (const n of numbers)
    grid.handleClick(Math.floor((n - 1) / grid.numberPerRow), (n - 1) % grid.numberPerRow);
  for (const z of zone2) grid.handleClickZone2(z - 1);
}

const cases: [string, () => ResultViewInputs][] = [
  [
    '系統投注 威力彩',
    () => {
      const page = SystemPackageModel.create(core, '638');
      tap(page.numberGrid, [3, 9, 14, 22, 30, 35, 38], [2, 7]);
      return page.resultInputs();
    },
  ],
  [
    '系統投注 39樂合彩 四合 5倍',
    () => {
      const page = SystemPackageModel.create(core, '5392');
      page.setOptions({ subtype: 4, multiplier: 5, multiperiod: 3 });
      tap(page.numberGrid, [1, 2, 3, 4, 5, 6]);
      return page.resultInputs();
    },
  ],
  [
    '隨意包牌 with 主支',
    () => {
      const page = LimitPackageModel.create(core, '649', () => undefined);
      page.setUseRequiredNumbers(true);
      tap(page.numberGrid, [7]);
      page.selectingRequiredNumbers = false;
      tap(page.numberGrid, [10, 11, 12, 13, 14, 15]);
      return page.package()!;
    },
  ],
  [
    '輪轉號碼 威力彩',
    () => {
      const page = LimitPackageModel.create(core, '638', () => undefined);
      page.setMode(true);
      tap(page.numberGrid, [1, 2, 3, 4, 5], [3]);
      return page.package()!;
    },
  ],
  [
    '立柱包牌 49樂合彩 二合 with a banker column',
    () => {
      const page = GroupsPackageModel.create(core, '6492');
      [[1, 2], [3], [4, 5]].forEach((numbers, column) => {
        page.itemClick(column);
        tap(page.numberGrid, numbers);
        page.modalDismiss(true);
      });
      page.setBanker(0, true);
      const outcome = page.packageGroups();
      if (outcome.kind !== 'open') throw new Error(outcome.kind);
      return outcome.inputs;
    },
  ],
  [
    '聰明包牌 威力彩 with its second-zone number',
    () => {
      const page = SmartPackageModel.create(core, '638');
      const table = { '6,8': { '6,4': [[1, 2, 3, 4, 5, 6]] } };
      page.setTable(core.loadWheelTable(new TextEncoder().encode(JSON.stringify(table))));
      tap(page.numberGrid, [1, 5, 9, 13, 17, 21, 25, 29], [4]);
      return page.packageSmart({ hit: 6, guarantee: 4 });
    },
  ],
  ...(
    [
      ['小全餐 大樂透', '649', false, false, 6, undefined],
      ['大全餐 威力彩', '638', true, false, 6, undefined],
      ['連碰全餐 威力彩 with second zone 03', '638', false, true, 8, 3],
      ['連碰全餐 今彩539', '539', false, true, 7, undefined],
    ] as const
  ).map(
    ([name, game, genFullZone2, plusMode, ticketSize, zone2Choice]): [
      string,
      () => ResultViewInputs,
    ] => [
      name,
      () => {
        const { draws, isSystem } = core.fullSetPackage({
          game,
          ticketSize,
          genFullZone2,
          zone2Choice,
        });
        const choice = { multiperiod: 2, ticketSize, zone2Choice };
        return {
          lottoType: game as GameCode,
          multiperiod: 2,
          draws,
          isSystem,
          record: fullSetRecord(genFullZone2, plusMode, choice),
        };
      },
    ],
  ),
];

describe('records of the package pages', () => {
  it.each(cases)('%s is kept as the page made it', (_name, make) => {
    const inputs = make();
    const record = shownRecord(
      core,
      { ...inputs, draws: drawsOf(inputs.draws) },
      Date.UTC(2026, 11, 17),
    );
    const text = core.historyAppend(core.emptyHistory(), record);
    const [kept] = core.readHistory(text);
    expect(kept!.choices).toEqual(inputs.record);
    expect(kept!.draws).toEqual(record.draws);
    expect(kept!.ticketCount).toBe(
      core.expandedDrawCount(record.game, record.draws, record.isSystem, record.subtype),
    );
  });
});
