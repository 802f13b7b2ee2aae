// The print document: a page whose only content is a hidden form that posts the set to the print
// endpoint as soon as it loads.

export interface PrintForm {
  /** The print endpoint's address. */
  action: string;
  /** The game's display name, e.g. 大樂透. */
  gameName: string;
  LOTTO_TYPE: string;
  LOTTO_STR: string;
  LOTTO_NUM: string;
  LOTTO_POT: string;
}

export const PRINT_TITLE_PREFIX = '星衡彩坊列印';

// The escapes of the HTML serialisation: attribute values and text.
function escapeAttribute(value: string): string {
  return value
    .replace(/&/g, '&amp;')
    .replace(/\u00a0/g, '&nbsp;')
    .replace(/"/g, '&quot;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;');
}

function escapeText(value: string): string {
  return value
    .replace(/&/g, '&amp;')
    .replace(/\u00a0/g, '&nbsp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;');
}

export function printTitle(gameName: string): string {
  return PRINT_TITLE_PREFIX + gameName;
}

/** The document type line, a line break, and the serialised html element. */
export function buildPrintDocument(form: PrintForm): string {
  const input = (name: keyof PrintForm) =>
    `<input type="hidden" name="${name}" value="${escapeAttribute(form[name])}">`;
  return (
    '<!DOCTYPE html>\n' +
    '<html lang="en"><head>' +
    '<meta charset="UTF-8">' +
    '<meta name="viewport" content="width=device-width, initial-scale=1.0">' +
    `<title>${escapeText(printTitle(form.gameName))}</title>` +
    '</head><body>' +
    `<form method="POST" action="${escapeAttribute(form.action)}">` +
    input('LOTTO_TYPE') +
    input('LOTTO_STR') +
    input('LOTTO_NUM') +
    input('LOTTO_POT') +
    '</form>' +
    '<script>document.forms[0].submit();</script>' +
    '</body></html>'
  );
}
