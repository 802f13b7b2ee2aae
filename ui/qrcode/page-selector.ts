// Which page buttons the page selector shows. A large set (the largest has 2,904 pages) keeps
// only the buttons near the page shown, plus the first and the last, so the selector stays small.
export const SELECTOR_REACH = 25;

export function selectorPages(pageIndex: number, pageCount: number): number[] {
  if (pageCount <= 2 * SELECTOR_REACH + 3) return Array.from({ length: pageCount }, (_, i) => i);
  const from = Math.max(
    0,
    Math.min(pageIndex - SELECTOR_REACH, pageCount - 1 - 2 * SELECTOR_REACH),
  );
  const to = Math.min(pageCount - 1, from + 2 * SELECTOR_REACH);
  const pages: number[] = [];
  if (from > 0) pages.push(0);
  for (let i = from; i <= to; i++) pages.push(i);
  if (to < pageCount - 1) pages.push(pageCount - 1);
  return pages;
}
