// A choice dialog with radio entries and the buttons "取消" and "確定"; only "確定" with a
// choice yields a value.
import { alertController } from '@ionic/vue';

import type { RadioQuestion, RadioValue } from '../home/full-set-flow';

export async function askRadio(question: RadioQuestion): Promise<RadioValue | undefined> {
  const alert = await alertController.create({
    header: question.header,
    inputs: question.options.map((option) => ({
      type: 'radio' as const,
      label: option.label,
      value: option.value,
      checked: option.checked,
    })),
    buttons: [
      { text: '取消', role: 'cancel' },
      { text: '確定', role: 'confirm' },
    ],
  });
  await alert.present();
  const { data, role } = await alert.onDidDismiss<{ values?: RadioValue }>();
  if (role !== 'confirm' || data?.values === undefined) return undefined;
  return data.values;
}
