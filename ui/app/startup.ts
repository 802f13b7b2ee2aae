// The root component's start-up step: report the host kind and read the installation settings.
import { detectHostKind } from './host-kind';
import { loadInstallationSettings } from './installation';

export async function runStartupStep(): Promise<void> {
  console.log('platform type', detectHostKind());
  await loadInstallationSettings();
}
