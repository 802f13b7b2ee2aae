import { describe, expect, it } from 'vitest';

import { GAME_BUTTONS, visibleTiles } from './tiles';

const ids = (game: Parameters<typeof visibleTiles>[0], row: 1 | 2) =>
  visibleTiles(game, row).map((t) => t.id);

describe('home tiles', () => {
  it.each([
    [
      '649',
      ['packageall', 'packagesmart', 'packagelimit', 'packagecylinder', 'packagesystem'],
      ['packageallplus'],
    ],
    [
      '638',
      ['packageall', 'packagesmart', 'packagelimit', 'packagecylinder', 'packagesystem'],
      ['packageallbig', 'packageallplus'],
    ],
    [
      '539',
      ['packageall', 'packagesmart', 'packagelimit', 'packagecylinder', 'packagesystem'],
      ['packageallplus'],
    ],
    ['6492', ['packagecylinder', 'packagesystem'], []],
    ['5392', ['packagecylinder', 'packagesystem'], []],
  ] as const)('game %s shows its tiles', (game, first, second) => {
    expect(ids(game, 1)).toEqual(first);
    expect(ids(game, 2)).toEqual(second);
  });

  it('keeps a fifth of the row for the column and system tiles', () => {
    for (const tile of visibleTiles('6492', 1)) expect(tile.size).toBe('2.4');
  });

  it('lists the games in catalogue order', () => {
    expect(GAME_BUTTONS.map((b) => `${b.value}:${b.label}`)).toEqual([
      '649:大樂透',
      '638:威力彩',
      '539:539',
      '6492:49樂合',
      '5392:39樂合',
    ]);
  });
});
