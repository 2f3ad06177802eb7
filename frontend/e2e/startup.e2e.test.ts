import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, serveDist, trackErrors, type BrowserSession } from './harness';

let server: Awaited<ReturnType<typeof serveDist>>;
let session: BrowserSession;

beforeAll(async () => {
  server = await serveDist();
  session = await launchBrowser();
});

afterAll(async () => {
  await session?.close();
  await server?.close();
});

describe('page in a plain browser', () => {
  it('shows the view switcher and switches views without errors', async () => {
    const page = await session.context.newPage();
    const errors = trackErrors(page);
    await page.goto(`${server.origin}/index.html`);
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
    const page = await session.context.newPage();
    await page.goto(`${server.origin}/index.html?win=widget`);
    await page.evaluate(() => {
      localStorage.setItem('mirthlen_onboarding_completed', 'true');
      localStorage.setItem('mirthlen_onboarding_step', '7');
    });
    await page.goto(`${server.origin}/index.html?onboard`);
    await page.getByRole('button', { name: 'Onboarding' }).waitFor();
    const keys = await page.evaluate(() => [
      localStorage.getItem('mirthlen_onboarding_completed'),
      localStorage.getItem('mirthlen_onboarding_step'),
    ]);
    expect(keys).toEqual([null, null]);
    await page.close();
  });
});
