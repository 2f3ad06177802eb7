/**
 * What a typed number field stores: the text's leading integer ("2.9" gives 2, "1e2" gives 1),
 * the field's fallback for no number or 0, and never less than 1. There is deliberately no upper
 * bound; the input's max only limits the spinner.
 */
export function wholeNumberFromInput(text: string, fallback: number): number {
  const n = Number.parseInt(text, 10);
  return Math.max(1, Number.isNaN(n) || n === 0 ? fallback : n);
}
