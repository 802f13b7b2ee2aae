// Opens the result view as a modal dialog; the opening page does not wait for it.
import { modalController } from '@ionic/vue';

import type { Draw, PackageChoices, TicketList } from '../lotto/core';
import QRCodeResult from './QRCodeResult.vue';

export interface ResultViewInputs {
  lottoType: string;
  multiperiod: number;
  multiplier?: number;
  subtype?: number;
  /** The tickets; a large package stays in the core's flat form (the view sorts either in place). */
  draws: Draw[] | TicketList;
  isSystem?: boolean;
  /** The package method and its choices, kept in the history with the tickets. */
  record?: PackageChoices;
  /** False when the view shows a kept package again (it is not kept twice); default true. */
  keepInHistory?: boolean;
}

export async function openResultView(inputs: ResultViewInputs): Promise<void> {
  const modal = await modalController.create({
    component: QRCodeResult,
    componentProps: { ...inputs },
  });
  await modal.present();
}
