// The settings record compiled into the UI. The service address, credential, key and print
// endpoint of an installation come from its settings.json instead (installation.ts).
export interface AppSettings {
  /** The framework runs in production mode. */
  readonly production: boolean;
  /** Service base address used until the installation's own is read; path "/qrcodeapi". */
  readonly apiUrl: string;
  /** Refuse to start outside iOS Safari (the browser guard). */
  readonly iosOnly: boolean;
  /** Shown in the home page footer. */
  readonly appUpdateDate: string;
}

export const APP_SETTINGS: AppSettings = {
  production: true,
  apiUrl: 'https://127.0.0.1:48480/qrcodeapi',
  iosOnly: false,
  appUpdateDate: '2026/06/14',
};
