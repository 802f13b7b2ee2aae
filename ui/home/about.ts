// The "about" entry: the program's name and version, and the licence notices of every library
// the UI ships (licenses.txt, written by the build).
import { modalController } from '@ionic/vue';

import AboutDialog from './AboutDialog.vue';

export async function openAbout(): Promise<void> {
  const modal = await modalController.create({ component: AboutDialog });
  await modal.present();
}
