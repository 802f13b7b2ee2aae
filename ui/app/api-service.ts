// The one client of the QR-code service: base address + path, the bearer credential from local
// storage, a JSON or AES-128-CBC encrypted body, and the answer envelope {result, message}.
import { ACCESS_TOKEN_STORAGE_KEY } from './installation';

/** A failed request, with the text to show the user after the caller's prefix. */
export class ServiceError extends Error {
  override readonly name = 'ServiceError';
  constructor(
    message: string,
    /** HTTP status, or 0 when no answer arrived or it could not be read. */
    readonly status: number,
  ) {
    super(message);
  }
}

/** A body that is already JSON text (the core writes the QR request record). */
export class JsonText {
  constructor(readonly text: string) {}
}

export interface ApiEndpoint {
  /** Service base address, e.g. https://host/qrcodeapi (no trailing slash). */
  readonly apiUrl: string;
  /** The 16-byte AES-128 body key. */
  readonly bodyKey: Uint8Array;
}

export class ApiService {
  private cryptoKey: Promise<CryptoKey> | undefined;

  constructor(
    private readonly endpoint: () => ApiEndpoint,
    private readonly storage: Storage = localStorage,
    private readonly fetchFn: typeof fetch = (...args) => fetch(...args),
    private readonly cryptoApi: Crypto = globalThis.crypto,
  ) {}

  /** GET base + path; yields the envelope's result. */
  async get<T>(path: string): Promise<T | undefined> {
    return this.send<T>(path, { method: 'GET', headers: { Authorization: this.authorization() } });
  }

  /** POST base + path with the body as JSON text, encrypted when `encrypt` is set. */
  async post<T>(path: string, body: unknown, encrypt = false): Promise<T | undefined> {
    const json = body instanceof JsonText ? body.text : JSON.stringify(body);
    // As a Blob: Chromium copies a string or byte-array body on the page's thread inside fetch()
    // (about 9 ms for a 29,040-ticket request) and is slower to send it; a Blob is streamed.
    const payload = new Blob([encrypt ? await this.encryptData(json) : json]);
    return this.send<T>(path, {
      method: 'POST',
      headers: {
        Authorization: this.authorization(),
        'Content-Type': encrypt ? 'application/octet-stream' : 'application/json',
      },
      body: payload,
    });
  }

  /** A fresh 16-byte vector, then the AES-128-CBC (PKCS#7) ciphertext of the UTF-8 text. */
  async encryptData(text: string): Promise<Uint8Array<ArrayBuffer>> {
    const iv = this.cryptoApi.getRandomValues(new Uint8Array(16));
    const cipher = await this.cryptoApi.subtle.encrypt(
      { name: 'AES-CBC', iv },
      await this.getCryptoKey(),
      new TextEncoder().encode(text),
    );
    const out = new Uint8Array(16 + cipher.byteLength);
    out.set(iv, 0);
    out.set(new Uint8Array(cipher), 16);
    return out;
  }

  /** Imports the body key now, while idle, so that the first request does not wait for it. */
  importBodyKey(): void {
    // A failure here is met again, and reported, by the first request.
    this.getCryptoKey().catch(() => undefined);
  }

  /** The body key as a non-extractable, encrypt-only AES-CBC key, imported once. */
  getCryptoKey(): Promise<CryptoKey> {
    this.cryptoKey ??= this.cryptoApi.subtle
      .importKey('raw', new Uint8Array(this.endpoint().bodyKey), { name: 'AES-CBC' }, false, [
        'encrypt',
      ])
      .catch((error: unknown) => {
        this.cryptoKey = undefined; // a later call may try again
        throw error;
      });
    return this.cryptoKey;
  }

  private authorization(): string {
    // Read afresh for every request; a missing credential is sent as "null" and refused there.
    return `Bearer ${this.storage.getItem(ACCESS_TOKEN_STORAGE_KEY)}`;
  }

  private async send<T>(path: string, init: RequestInit): Promise<T | undefined> {
    const response = await this.fetchFn(this.endpoint().apiUrl + path, init);
    const text = await response.text();
    let envelope: unknown;
    try {
      envelope = JSON.parse(text);
    } catch (error) {
      throw new ServiceError((error as Error).message, 0);
    }
    const record =
      typeof envelope === 'object' && envelope !== null
        ? (envelope as Record<string, unknown>)
        : {};
    if (response.status < 200 || response.status > 299) {
      const message = record['message'];
      throw new ServiceError(typeof message === 'string' ? message : '', response.status);
    }
    return record['result'] as T | undefined;
  }
}
