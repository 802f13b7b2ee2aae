// The home page's package tiles: picture, width, for which games each is shown, what it starts.
import type { GameCode } from '../lotto/core';

export type TileAction =
  | {
      kind: 'navigate';
      route: '/package-smart' | '/package-limit' | '/package-groups' | '/package-system';
    }
  | { kind: 'fullSet'; genFullZone2: boolean; plusMode: boolean };

export interface Tile {
  id: string;
  picture: string;
  words: string;
  row: 1 | 2;
  /** Grid columns out of 12; undefined shares the row equally. */
  size?: string;
  games: readonly GameCode[];
  action: TileAction;
}

const CLASSIC: readonly GameCode[] = ['649', '638', '539'];
const ALL: readonly GameCode[] = ['649', '638', '539', '6492', '5392'];

export const TILES: readonly Tile[] = [
  {
    id: 'packageall',
    picture: 'assets/drawable-hdpi/packageall.png',
    words: '小全餐',
    row: 1,
    games: CLASSIC,
    action: { kind: 'fullSet', genFullZone2: false, plusMode: false },
  },
  {
    id: 'packagesmart',
    picture: 'assets/drawable-hdpi/packagesmart.png',
    words: '聰明包牌',
    row: 1,
    games: CLASSIC,
    action: { kind: 'navigate', route: '/package-smart' },
  },
  {
    id: 'packagelimit',
    picture: 'assets/drawable-hdpi/packagelimit.png',
    words: '隨意包牌',
    row: 1,
    games: CLASSIC,
    action: { kind: 'navigate', route: '/package-limit' },
  },
  {
    id: 'packagecylinder',
    picture: 'assets/drawable-hdpi/packagecylinder.png',
    words: '立柱包牌',
    row: 1,
    size: '2.4',
    games: ALL,
    action: { kind: 'navigate', route: '/package-groups' },
  },
  {
    id: 'packagesystem',
    picture: 'assets/drawable-hdpi/packagesystem.png',
    words: '系統投注',
    row: 1,
    size: '2.4',
    games: ALL,
    action: { kind: 'navigate', route: '/package-system' },
  },
  {
    id: 'packageallbig',
    picture: 'assets/drawable-hdpi/packageallbig.png',
    words: '大全餐',
    row: 2,
    size: '2.4',
    games: ['638'],
    action: { kind: 'fullSet', genFullZone2: true, plusMode: false },
  },
  {
    id: 'packageallplus',
    picture: 'assets/drawable-hdpi/packageallplus.png',
    words: '連碰全餐',
    row: 2,
    size: '2.4',
    games: CLASSIC,
    action: { kind: 'fullSet', genFullZone2: false, plusMode: true },
  },
];

export function visibleTiles(game: GameCode, row: 1 | 2): Tile[] {
  return TILES.filter((tile) => tile.row === row && tile.games.includes(game));
}

/** The game selector's buttons, in catalogue order. */
export const GAME_BUTTONS: readonly { value: GameCode; label: string }[] = [
  { value: '649', label: '大樂透' },
  { value: '638', label: '威力彩' },
  { value: '539', label: '539' },
  { value: '6492', label: '49樂合' },
  { value: '5392', label: '39樂合' },
];
