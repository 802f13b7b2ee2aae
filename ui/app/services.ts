// The shared service instances and how pages receive them (provide/inject).
import { inject, type InjectionKey } from 'vue';

import type { LottoCore } from '../lotto/core';
import type { QRCodeService } from '../qrcode/qrcode-service';
import type { ApiService } from './api-service';

export interface AppServices {
  core: LottoCore;
  api: ApiService;
  qrCodeService: QRCodeService;
}

export const SERVICES: InjectionKey<AppServices> = Symbol('services');

export function useServices(): AppServices {
  const services = inject(SERVICES);
  if (!services) throw new Error('services are not provided');
  return services;
}
