import { describe, expect, it } from 'vitest';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { trackErrors, useServedBrowser } from './harness';

const app = useServedBrowser();

/**
 * Seeds a study log of `perDay` records a day over the last `days` days (dated by the browser's
 * own clock), 25 minutes each except today's, which are 1 minute.
 */
async function seededPage(days: number, perDay: number): Promise<Page> {
  const page = await app.context.newPage();
  await page.setViewportSize({ width: 980, height: 720 });
  await page.addInitScript(
    ({ days, perDay }) => {
      if (sessionStorage.getItem('seeded')) return;
      sessionStorage.setItem('seeded', '1');
      const key = (d: Date) =>
        `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
      const now = new Date();
      const records = [];
      for (let n = 0; n < days; n++) {
        const date = key(new Date(now.getFullYear(), now.getMonth(), now.getDate() - n, 12));
        for (let i = 0; i < perDay; i++) {
          records.push({ id: `e2e-${n}-${i}`, date, timestamp: now.getTime(), mode: 'focus', durationMinutes: n === 0 ? 1 : 25 });
        }
      }
      localStorage.setItem('vellisk_sessions_v2', JSON.stringify(records));
      localStorage.setItem('mirthlen_onboarding_completed', 'true');
    },
    { days, perDay },
  );
  return page;
}

describe('dashboard in a plain browser', () => {
  it('draws the analytics of a long study log', async () => {
    // 40 records a day for 730 days: 29,200 records.
    const page = await seededPage(730, 40);
    const errors = trackErrors(page);
    await page.goto(`${app.origin}/index.html?win=main`);
    await page.getByText('Study Analytics').waitFor();

    const total = 729 * 40 * 25 + 40;
    const hours = `${Math.floor(total / 60)}h ${total % 60}m`;
    await expect(page.getByText(`${hours} focused across 29200 recorded sessions`).count()).resolves.toBe(1);
    await expect(page.getByText('+40m completed today').count()).resolves.toBe(1);
    await expect(page.getByText('730 Days').count()).resolves.toBe(1);
    await expect(page.locator('[data-level="4"]').count()).resolves.toBe(364);

    // Today's column is scrolled into view.
    const scroll = page.getByTestId('heatmap-scroll');
    await expect
      .poll(() => scroll.evaluate((el) => el.scrollLeft + el.clientWidth >= el.scrollWidth - 1))
      .toBe(true);

    const today = page.locator('[data-testid^="heatmap-cell-"]').last();
    await today.hover();
    await expect(page.getByRole('tooltip').innerText()).resolves.toMatch(/^40 mins studied\n.+ • 40 sessions$/);
    await page.screenshot({ path: join(tmpdir(), 'brindlet-dashboard-analytics.png') });
    await page.getByText('Weekly Focus Breakdown').scrollIntoViewIfNeeded();
    await page.getByTestId('week-day-Mon').hover();
    await page.screenshot({ path: join(tmpdir(), 'brindlet-dashboard-weekly.png') });
    expect(errors).toEqual([]);
    await page.close();
  });

  it('keeps the chosen heatmap palette across a reload', async () => {
    const page = await seededPage(3, 1);
    await page.goto(`${app.origin}/index.html?win=main`);
    await page.getByRole('button', { name: 'Zinc' }).click();
    await page.reload();
    await expect(page.getByRole('button', { name: 'Zinc' }).getAttribute('aria-pressed')).resolves.toBe('true');
    await page.close();
  });

  it('turns into the widget when "Show Widget" cannot reach the shell', async () => {
    const page = await seededPage(1, 1);
    await page.goto(`${app.origin}/index.html?win=main`);
    // The plain browser's view switcher lies over the title bar's right end.
    await page.getByRole('button', { name: 'Show Widget' }).dispatchEvent('click');
    await page.waitForURL(/\?win=widget$/);
    await expect(page.getByText('Study Analytics').count()).resolves.toBe(0);
    await page.close();
  });
});
