import { describe, expect, it } from 'vitest';
import { trackErrors, useServedBrowser } from './harness';

const app = useServedBrowser();

describe('page in a plain browser', () => {
  it('shows the view switcher and switches views without errors', async () => {
    const page = await app.context.newPage();
    const errors = trackErrors(page);
    await page.goto(`${app.origin}/index.html`);
    await expect(page.title()).resolves.toBe('Mirthlen');
    const switcher = page.getByRole('button', { name: 'Dashboard', exact: true });
    await switcher.click();
    await expect
      .poll(() => switcher.evaluate((b) => getComputedStyle(b).backgroundColor))
      .toBe('rgb(0, 122, 255)');
    expect(errors).toEqual([]);
    await page.close();
  });

  it('clears the tour progress when the query asks for the tour', async () => {
    const page = await app.context.newPage();
    await page.goto(`${app.origin}/index.html?win=widget`);
    await page.evaluate(() => {
      localStorage.setItem('mirthlen_onboarding_completed', 'true');
      localStorage.setItem('mirthlen_onboarding_step', '7');
    });
    await page.goto(`${app.origin}/index.html?onboard`);
    await page.getByRole('button', { name: 'Onboarding' }).waitFor();
    const keys = await page.evaluate(() => [
      localStorage.getItem('mirthlen_onboarding_completed'),
      localStorage.getItem('mirthlen_onboarding_step'),
    ]);
    expect(keys).toEqual([null, null]);
    await page.close();
  });
});
