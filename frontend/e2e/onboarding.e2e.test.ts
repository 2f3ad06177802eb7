import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { trackErrors, useServedBrowser } from './harness';

const SHOTS = resolve(__dirname, '../../build/e2e-shots/onboarding');

const app = useServedBrowser();

beforeAll(() => {
  mkdirSync(SHOTS, { recursive: true });
});

const progress = (page: Page) => page.getByRole('progressbar', { name: 'Tour progress' });

/** The one forward button of the step on screen (every one ends in the right-arrow icon). */
const forward = (page: Page) => page.locator('main button:has(svg.lucide-arrow-right)');

async function shoot(page: Page, step: number) {
  // Let the step's entrance animation finish before the picture.
  await page.waitForTimeout(400);
  await page.screenshot({ path: join(SHOTS, `step-${String(step).padStart(2, '0')}.png`) });
}

describe('the tour in a plain browser', () => {
  it('walks all twenty steps from ?win=onboard into the dashboard', async () => {
    const page = await app.context.newPage();
    await page.setViewportSize({ width: 900, height: 720 });
    const errors = trackErrors(page);
    await page.goto(`${app.origin}/index.html?win=widget`);
    await page.evaluate(() => localStorage.setItem('mirthlen_onboarding_step', '9'));
    await page.goto(`${app.origin}/index.html?win=onboard`);

    const choices: Record<number, () => Promise<void>> = {
      6: () => page.getByRole('button', { name: /Deep Work Sprint/ }).click(),
      9: () => page.getByRole('button', { name: 'Alt + Space' }).click(),
      12: () => page.getByRole('button', { name: /Zen Frog/ }).click(),
      15: () => page.getByRole('button', { name: /Lofi Hip Hop Radio/ }).click(),
      18: () => page.getByRole('option', { name: /Play video's audio/ }).click(),
    };

    for (let step = 1; step <= 20; step++) {
      await expect.poll(() => progress(page).getAttribute('aria-valuenow')).toBe(String(step));
      await expect.poll(() => page.evaluate(() => localStorage.getItem('mirthlen_onboarding_step'))).toBeNull();
      await choices[step]?.();
      await shoot(page, step);
      if (step < 20) await forward(page).click();
    }

    // The closing sequence completes on its own and the window switches to the dashboard.
    await progress(page).waitFor({ state: 'detached', timeout: 30_000 });
    const stored = await page.evaluate(() => ({
      completed: localStorage.getItem('mirthlen_onboarding_completed'),
      step: localStorage.getItem('mirthlen_onboarding_step'),
      settings: JSON.parse(localStorage.getItem('vellisk_settings_v1') ?? '{}'),
    }));
    expect(stored.completed).toBe('true');
    expect(stored.step).toBeNull();
    expect(stored.settings).toMatchObject({
      focusDuration: 45,
      shortBreakDuration: 10,
      globalShortcut: 'Alt+Space',
      petType: 'frog-idle',
      videoUrl: 'https://www.youtube.com/watch?v=rFZHOHl-L8A',
      audioSource: 'video',
      videoAudioEnabled: true,
    });
    expect(errors).toEqual([]);
    await page.close();
  });

  it('fits every step, footer included, in the dashboard window without scrolling', async () => {
    const page = await app.context.newPage();
    await page.setViewportSize({ width: 980, height: 720 });
    await page.goto(`${app.origin}/index.html?win=widget`);
    const overflowing: string[] = [];
    for (let step = 1; step <= 20; step++) {
      await page.evaluate((s) => {
        localStorage.removeItem('mirthlen_onboarding_completed');
        localStorage.setItem('mirthlen_onboarding_step', String(s));
      }, step);
      await page.reload();
      await page.getByRole('button', { name: 'Onboarding' }).click();
      await expect.poll(() => progress(page).getAttribute('aria-valuenow')).toBe(String(step));
      // The footer is the main column's last part: whatever does not fit makes the column scroll.
      const past = await page.evaluate(() => {
        const main = document.querySelector('main')!;
        return main.scrollHeight - main.clientHeight;
      });
      if (past > 0) overflowing.push(`step ${step}: ${past} px past the window`);
    }
    expect(overflowing).toEqual([]);
    await page.close();
  });

  it('resumes at the stored step when not forced, and stores each step', async () => {
    const page = await app.context.newPage();
    await page.goto(`${app.origin}/index.html?win=widget`);
    await page.evaluate(() => {
      localStorage.removeItem('mirthlen_onboarding_completed');
      localStorage.setItem('mirthlen_onboarding_step', '8');
    });
    await page.getByRole('button', { name: 'Onboarding' }).click();
    await expect.poll(() => progress(page).getAttribute('aria-valuenow')).toBe('8');
    await forward(page).click();
    await expect.poll(() => page.evaluate(() => localStorage.getItem('mirthlen_onboarding_step'))).toBe('9');
    await page.close();
  });
});
