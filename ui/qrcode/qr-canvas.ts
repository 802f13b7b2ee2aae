// Draws a QR code into a square canvas: error correction L, the smallest version, quiet zone of
// four modules, scale = width / (modules + 8), every pixel the colour of the module it falls in.
import QRCode from 'qrcode';

export const QR_CANVAS_SIZE = 275;
export const QUIET_ZONE = 4;

/** Dark modules of a symbol, row by row (size × size). */
export interface QrModules {
  size: number;
  isDark(row: number, column: number): boolean;
}

/** The module matrix of `text`, or nothing when it cannot be encoded (empty, or too long). */
export function encodeQr(text: string): QrModules | null {
  if (text === '') return null;
  try {
    const { modules } = QRCode.create(text, { errorCorrectionLevel: 'L' });
    return { size: modules.size, isDark: (r, c) => modules.get(r, c) === 1 };
  } catch {
    // Too long for version 40 at level L: the page's canvas stays blank.
    return null;
  }
}

/** RGBA pixels of a width × width image of the symbol with its quiet zone. */
export function qrPixels(symbol: QrModules, width: number): Uint8ClampedArray {
  const pixels = new Uint8ClampedArray(width * width * 4);
  const scale = width / (symbol.size + 2 * QUIET_ZONE);
  // Module of each pixel column/row, computed once per axis.
  const moduleAt = Array.from({ length: width }, (_, p) => Math.floor(p / scale) - QUIET_ZONE);
  for (let y = 0; y < width; y++) {
    const row = moduleAt[y]!;
    for (let x = 0; x < width; x++) {
      const column = moduleAt[x]!;
      const dark =
        row >= 0 &&
        row < symbol.size &&
        column >= 0 &&
        column < symbol.size &&
        symbol.isDark(row, column);
      const value = dark ? 0 : 255;
      const i = (y * width + x) * 4;
      pixels[i] = value;
      pixels[i + 1] = value;
      pixels[i + 2] = value;
      pixels[i + 3] = 255;
    }
  }
  return pixels;
}

/** Draws `text` into the canvas (275 × 275); leaves it blank when the text cannot be encoded. */
export function drawQrCode(canvas: HTMLCanvasElement, text: string): boolean {
  canvas.width = QR_CANVAS_SIZE;
  canvas.height = QR_CANVAS_SIZE;
  const context = canvas.getContext('2d');
  const symbol = encodeQr(text);
  if (!context || !symbol) return false;
  const image = context.createImageData(QR_CANVAS_SIZE, QR_CANVAS_SIZE);
  image.data.set(qrPixels(symbol, QR_CANVAS_SIZE));
  context.putImageData(image, 0, 0);
  return true;
}
