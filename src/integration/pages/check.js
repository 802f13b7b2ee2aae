// Reporting for the integration test: the driver reads these console lines from the host's
// stderr (LOTTO_HOST_CONSOLE=1).
export function check(name, ok, detail = '') {
  console.log(`CHECK ${name} ${ok ? 'PASS' : 'FAIL'} ${detail}`);
}

export function phase(name) {
  console.log(`PHASE ${name}`);
}

// The rejection of `promise`, or null when it fulfils.
export async function rejectionOf(promise) {
  try {
    await promise;
    return null;
  } catch (error) {
    return error;
  }
}

// Resolves once `condition()` is true; polls every `intervalMs` up to `timeoutMs`.
export async function until(condition, timeoutMs = 10000, intervalMs = 50) {
  const deadline = performance.now() + timeoutMs;
  while (performance.now() < deadline) {
    if (await condition()) return true;
    await new Promise((resolve) => setTimeout(resolve, intervalMs));
  }
  return false;
}
