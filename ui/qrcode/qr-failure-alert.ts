// The one alert for a result view that cannot show its codes: its code did not load, or the
// request failed.
import { alertController } from '@ionic/vue';

export async function showQrCodeFailure(error: unknown): Promise<void> {
  const alert = await alertController.create({
    header: '錯誤',
    message: `無法產生QR Code: ${(error as Error).message ?? String(error)}`,
    buttons: ['OK'],
  });
  await alert.present();
}
