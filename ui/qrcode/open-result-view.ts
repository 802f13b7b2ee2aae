// Opens the result view as a modal dialog; the opening page does not wait for it.
import { modalController } from '@ionic/vue';

import type { Draw } from '../lotto/core';
import QRCodeResult from './QRCodeResult.vue';

export interface ResultViewInputs {
  lottoType: string;
  multiperiod: number;
  multiplier?: number;
  subtype?: number;
  draws: Draw[];
  isSystem?: boolean;
}

export async function openResultView(inputs: ResultViewInputs): Promise<void> {
  const modal = await modalController.create({
    component: QRCodeResult,
    componentProps: { ...inputs },
  });
  await modal.present();
}
