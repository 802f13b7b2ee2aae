import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';

import { loadCore, type Draw, type LottoCore } from '../lotto/core';
import { buildPrintDocument } from './print-document';
import { openPrintWindow } from './print-window';

let core: LottoCore;
beforeAll(async () => {
  core = await loadCore();
});

const PRINT_URL = 'https://print.example/wp-content/plugins/zq48-lottoQRCode/getQRCode_V4.php';

function field(document: string, name: string): string {
  const match = new RegExp(`name="${name}" value="([^"]*)"`).exec(document);
  if (!match) throw new Error(`no field ${name}`);
  return match[1]!;
}

describe('buildPrintDocument', () => {
  it('writes the whole document byte for byte', () => {
    const text = buildPrintDocument({
      action: PRINT_URL,
      gameName: '威力彩',
      LOTTO_TYPE: '638',
      LOTTO_STR: 'QR1;QR2',
      LOTTO_NUM: '010203040506--07,111213141516--08',
      LOTTO_POT: '2',
    });
    expect(text).toBe(
      '<!DOCTYPE html>\n' +
        '<html lang="en"><head><meta charset="UTF-8">' +
        '<meta name="viewport" content="width=device-width, initial-scale=1.0">' +
        '<title>星衡彩坊列印威力彩</title></head><body>' +
        `<form method="POST" action="${PRINT_URL}">` +
        '<input type="hidden" name="LOTTO_TYPE" value="638">' +
        '<input type="hidden" name="LOTTO_STR" value="QR1;QR2">' +
        '<input type="hidden" name="LOTTO_NUM" value="010203040506--07,111213141516--08">' +
        '<input type="hidden" name="LOTTO_POT" value="2">' +
        '</form><script>document.forms[0].submit();</script></body></html>',
    );
  });

  it('escapes attribute values and the title as the HTML serialisation does', () => {
    const text = buildPrintDocument({
      action: 'https://x/?a=1&b="2"',
      gameName: '<b>&',
      LOTTO_TYPE: '649',
      LOTTO_STR: 'a"b&c<d>\u00a0',
      LOTTO_NUM: '',
      LOTTO_POT: '0',
    });
    expect(text).toContain('action="https://x/?a=1&amp;b=&quot;2&quot;"');
    expect(text).toContain('<title>星衡彩坊列印&lt;b&gt;&amp;</title>');
    expect(text).toContain('value="a&quot;b&amp;c&lt;d&gt;&nbsp;"');
  });

  it('matches what a browser parses back', () => {
    const text = buildPrintDocument({
      action: PRINT_URL,
      gameName: '大樂透',
      LOTTO_TYPE: '649',
      LOTTO_STR: 's"1;s&2',
      LOTTO_NUM: '010203040506',
      LOTTO_POT: '1',
    });
    const parsed = new DOMParser().parseFromString(text, 'text/html');
    const inputs = [...parsed.forms[0]!.querySelectorAll('input')].map((i) => [i.name, i.value]);
    expect(inputs).toEqual([
      ['LOTTO_TYPE', '649'],
      ['LOTTO_STR', 's"1;s&2'],
      ['LOTTO_NUM', '010203040506'],
      ['LOTTO_POT', '1'],
    ]);
    expect(parsed.title).toBe('星衡彩坊列印大樂透');
  });
});

describe('openPrintWindow', () => {
  // The document goes into a Blob under a temporary address; watch both.
  let blobs: Map<string, Blob>;
  let revoked: string[];
  beforeEach(() => {
    blobs = new Map();
    revoked = [];
    vi.spyOn(URL, 'createObjectURL').mockImplementation((blob) => {
      const url = `blob:test/${blobs.size}`;
      blobs.set(url, blob as Blob);
      return url;
    });
    vi.spyOn(URL, 'revokeObjectURL').mockImplementation((url) => void revoked.push(url));
  });
  afterEach(() => vi.restoreAllMocks());

  async function capture(lottoType: string, draws: Draw[], qrcodes: string[]) {
    let seen:
      | { id: string; url: string; title: string; document: string; type: string }
      | undefined;
    await openPrintWindow(
      core,
      { lottoType, qrcodes, draws, printUrl: PRINT_URL, printWindowId: '1700000000000' },
      async (id, url, title) => {
        expect(revoked).not.toContain(url);
        const blob = blobs.get(url)!;
        seen = { id, url, title, document: await blob.text(), type: blob.type };
        return null;
      },
    );
    expect(revoked.at(-1)).toBe(seen!.url);
    return seen!;
  }

  it('posts 23 tickets as three groups with three strings', async () => {
    const draws = Array.from({ length: 23 }, (_, i) => ({ numbers: [1, 2, 3, 4, 5 + (i % 30)] }));
    const seen = await capture('539', draws, ['A', 'B', 'C']);
    expect(seen.id).toBe('1700000000000');
    expect(seen.type).toBe('text/html');
    expect(seen.title).toBe('星衡彩坊列印今彩539');
    expect(seen.document).toContain('<title>星衡彩坊列印今彩539</title>');
    expect(field(seen.document, 'LOTTO_STR')).toBe('A;B;C');
    expect(
      field(seen.document, 'LOTTO_NUM')
        .split(';')
        .map((g) => g.split(',').length),
    ).toEqual([10, 10, 3]);
    expect(field(seen.document, 'LOTTO_POT')).toBe('23');
  });

  it('counts a system bet as one ticket and uses two hyphens before the second zone', async () => {
    const system = await capture('649', [{ numbers: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10] }], ['S']);
    expect(field(system.document, 'LOTTO_NUM')).toBe('01020304050607080910');
    expect(field(system.document, 'LOTTO_POT')).toBe('1');
    const power = await capture('638', [{ numbers: [1, 2, 3, 4, 5, 6], zone2Numbers: [7] }], ['P']);
    expect(field(power.document, 'LOTTO_NUM')).toBe('010203040506--07');
  });

  it('logs a window that cannot be made and releases the address', async () => {
    const errors: unknown[] = [];
    const original = console.error;
    console.error = (...args: unknown[]) => errors.push(args);
    let url = '';
    try {
      await openPrintWindow(
        core,
        {
          lottoType: '649',
          qrcodes: ['Q'],
          draws: [{ numbers: [1, 2, 3, 4, 5, 6] }],
          printUrl: PRINT_URL,
          printWindowId: '1',
        },
        async (_id, u) => {
          url = u;
          throw new Error('a window labelled print_window_1 already exists');
        },
      );
    } finally {
      console.error = original;
    }
    expect(errors).toHaveLength(1);
    expect(String((errors[0] as unknown[])[0])).toBe('open print window error');
    expect(revoked).toEqual([url]);
  });
});
