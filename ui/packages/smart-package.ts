// The smart package page's state and rules (聰明包牌): a pool of picks and one button per
// guarantee; a tap lays the table's wheel for the picks' count over them in random order. Counts,
// button texts, the random pick and the laying come from the core.
import { markRaw } from 'vue';

import type {
  GameCode,
  GameInfo,
  LottoCore,
  PackageChoices,
  SmartGuarantee,
  WheelTableSummary,
} from '../lotto/core';
import type { NumberGrid, SelectionState } from '../lotto/number-grid';
import type { ResultViewInputs } from '../qrcode/open-result-view';
import { requestOptions } from '../qrcode/qrcode-service';
import { withNumberGrid } from './page-state';

export const RANDOM_COUNT_INVALID = '選號數量輸入錯誤';
export const RANDOM_COUNT_TOO_LARGE = '選號數量不得大於總球號數';

/** One line a buyer can read at the counter: what the guarantee promises. */
export function guaranteeExplanation(g: SmartGuarantee, selectCount: number): string {
  // Hit 7 on a six-number game counts the special number among the drawn.
  const drawn =
    g.hit > selectCount
      ? `若開出的 ${g.hit} 個號碼（含特別號）都在您選的號碼裡`
      : `若開出的號碼中有 ${g.hit} 個在您選的號碼裡`;
  return `${drawn}，保證至少一注中 ${g.guarantee} 個`;
}

// A wheel of about this many tickets, laid this many times, is enough work for the engine to
// optimise the laying and the request building (in node, 1,685 tickets × 4 rounds took the first
// 29,040-ticket lay after them from 17 to 6 ms and its request from 13 to 6 ms).
const WARM_UP_TICKETS = 2000;
const WARM_UP_ROUNDS = 4;
const warmedCores = new WeakSet<LottoCore>();

interface WheelChoice {
  picks: number;
  guarantee: SmartGuarantee;
}

export class SmartPackageModel {
  readonly game: GameInfo;
  readonly packageButtonHits: readonly SmartGuarantee[];
  multiperiod = 1;
  randomZone2 = false;
  /** The loaded table's summary; undefined (every button "無") until it is loaded. */
  smartArrayData: WheelTableSummary | undefined = undefined;
  numberGrid!: NumberGrid;

  private constructor(
    private readonly core: LottoCore,
    readonly lottoType: GameCode,
  ) {
    this.game = core.game(lottoType);
    this.packageButtonHits = core.smartGuarantees(lottoType);
  }

  static create(core: LottoCore, lottoType: GameCode): SmartPackageModel {
    const page = withNumberGrid(
      new SmartPackageModel(markRaw(core), lottoType),
      core.zone2NumbersCount,
    );
    return page;
  }

  setTable(table: WheelTableSummary): void {
    this.smartArrayData = table;
  }

  /**
   * Lays a mid-size wheel of the game and builds its service request a few times, each round when
   * `schedule` runs it, then drops them: the WebAssembly engine first runs code unoptimised and
   * optimises it only once it has done enough work, so without this the first large package a clerk
   * taps is laid and encoded at a fraction of the speed. Once per core.
   */
  warmUp(schedule: (work: () => void) => void): void {
    if (warmedCores.has(this.core)) return;
    warmedCores.add(this.core);
    // The wheel is chosen in the first round too: it asks the table for every count.
    let wheel: WheelChoice | undefined;
    let round = 0;
    const lay = () => {
      wheel ??= this.warmUpWheel();
      if (!wheel) return void warmedCores.delete(this.core); // a later table may have one
      const tickets = this.core.smartPackage({
        game: this.lottoType,
        picks: Array.from({ length: wheel.picks }, (_, i) => i + 1),
        randomZone2: this.game.hasZone2,
        guarantee: wheel.guarantee,
      });
      this.core.qrRequest(
        { ...requestOptions({ lottoType: this.lottoType }), isSystem: false },
        tickets,
      );
      if (++round < WARM_UP_ROUNDS) schedule(lay);
    };
    schedule(lay);
  }

  /** The game's wheel whose size is nearest WARM_UP_TICKETS; undefined before the table. */
  private warmUpWheel(): WheelChoice | undefined {
    let best: (WheelChoice & { distance: number }) | undefined;
    for (let picks = this.game.selectCount + 1; picks <= this.game.numbersCount; picks++) {
      for (const guarantee of this.packageButtonHits) {
        const count = this.core.smartTicketCount(this.lottoType, picks, guarantee);
        if (count === 0) continue;
        const distance = Math.abs(count - WARM_UP_TICKETS);
        if (!best || distance < best.distance) best = { picks, guarantee, distance };
      }
    }
    return best;
  }

  /** Main-zone taps toggle; the second zone holds one pick, the last tapped. */
  changeSelection(state: SelectionState, _position: number, isZone2: boolean): SelectionState {
    if (!isZone2) return { selected: !state.selected };
    this.numberGrid.numbersZone2 = this.numberGrid.numbersZone2.map(() => ({ selected: false }));
    return { selected: true };
  }

  /** Tickets of the wheel for the picks' count and `g`; 0 when there is none or no table yet. */
  getSmartArrayData(g: SmartGuarantee): number {
    if (!this.smartArrayData) return 0;
    return this.core.smartTicketCount(this.lottoType, this.numberGrid.getSelectedNumbersCount(), g);
  }

  private missingZone2(): boolean {
    return (
      this.game.hasZone2 &&
      !this.randomZone2 &&
      this.numberGrid.getSelectedNumbersZone2Count() === 0
    );
  }

  canPackage(g: SmartGuarantee): boolean {
    return !this.missingZone2() && this.getSmartArrayData(g) > 0;
  }

  getDrawCount(g: SmartGuarantee): number {
    if (this.missingZone2()) return 0;
    return this.getSmartArrayData(g);
  }

  buttonText(g: SmartGuarantee): string {
    return this.core.smartButtonText(g.hit, g.guarantee, this.getDrawCount(g));
  }

  /** " 重選 ": both zones; the periods and the second-zone mode stay. */
  clear(): void {
    this.numberGrid.clearAll();
  }

  /** 隨機選號 with the count as typed: the toast to show, or undefined once the picks changed. */
  randomPick(count: number): string | undefined {
    const pick = this.core.randomPicks(this.lottoType, count);
    if (pick.verdict === 'notPositive') return RANDOM_COUNT_INVALID;
    if (pick.verdict === 'aboveNumbersCount') return RANDOM_COUNT_TOO_LARGE;
    const chosen = new Set(pick.numbers);
    this.numberGrid.numbers = this.numberGrid.numbers.map((_, i) => ({
      selected: chosen.has(i + 1),
    }));
    return undefined;
  }

  /** The tickets of guarantee `g` laid over the picks, for the result view. */
  packageSmart(g: SmartGuarantee): ResultViewInputs {
    const zone2 = this.numberGrid.getSelectedNumbersZone2();
    const request = {
      game: this.lottoType,
      picks: this.numberGrid.getSelectedNumbers(),
      randomZone2: this.randomZone2,
      zone2: this.game.hasZone2 && !this.randomZone2 ? zone2?.[0] : undefined,
      guarantee: g,
    };
    const draws = this.core.smartPackage(request);
    const record: PackageChoices = {
      method: 'smart',
      picks: request.picks,
      hit: g.hit,
      guarantee: g.guarantee,
      randomZone2: this.game.hasZone2 && this.randomZone2,
      ...(request.zone2 === undefined ? {} : { zone2: request.zone2 }),
    };
    return { lottoType: this.lottoType, multiperiod: this.multiperiod, draws, record };
  }
}
