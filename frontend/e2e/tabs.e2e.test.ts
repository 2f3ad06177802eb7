import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { openBusObserver, trackErrors, useServedBrowser, type BusObserver } from './harness';

const app = useServedBrowser();

const WAIT = { timeout: 30_000 };

type Answer = { settings?: { focusDuration?: number }; timeLeft?: number };

/** A bus observer on a page where the tour counts as done, so no page opens it. */
async function openObserver(): Promise<BusObserver<Answer>> {
  const observer = await openBusObserver<Answer>(app);
  await observer.page.evaluate(() => localStorage.setItem('mirthlen_onboarding_completed', 'true'));
  return observer;
}

/** The state the widget page answers with when asked on the bus. */
async function widgetAnswer(observer: BusObserver<Answer>): Promise<Answer | undefined> {
  await observer.forget();
  await observer.post({ type: 'REQUEST_SYNC' });
  return (await observer.seen()).find((m) => m.type === 'STATE_UPDATE')?.payload;
}

describe('settings tabs in a plain browser', () => {
  it('a focus length typed in the dashboard reaches the stopped widget at once', async () => {
    const observer = await openObserver();
    const widget = await app.context.newPage();
    const main = await app.context.newPage();
    const errors = [trackErrors(widget), trackErrors(main)];
    await widget.goto(`${app.origin}/index.html?win=widget`);
    await expect.poll(async () => (await widgetAnswer(observer))?.timeLeft, WAIT).toBe(1500);

    await main.setViewportSize({ width: 1100, height: 900 });
    await main.goto(`${app.origin}/index.html?win=main`);
    await main.getByRole('button', { name: 'Timer & Sessions' }).click();
    await main.getByLabel('Study / Focus Session').fill('40');
    await main.getByText('Saved').waitFor();
    await main.close();

    // Only the widget page is left to answer: it holds the new length and has refilled its countdown.
    await expect.poll(() => widgetAnswer(observer), WAIT).toMatchObject({ settings: { focusDuration: 40 }, timeLeft: 2400 });
    const stored = await widget.evaluate(() => JSON.parse(localStorage.getItem('vellisk_settings_v1') ?? '{}'));
    expect(stored.focusDuration).toBe(40);
    expect(errors.flat()).toEqual([]);
  });

  it('draws each settings tab; a captured shortcut outside the shell is kept and explained', async () => {
    const page = await app.context.newPage();
    const errors = trackErrors(page);
    await page.setViewportSize({ width: 1100, height: 900 });
    await page.goto(`${app.origin}/index.html?win=main`);
    // The main area scrolls inside the window; a tall window shows a whole tab at once.
    const shoot = async (name: string) => {
      await page.setViewportSize({ width: 1100, height: 2000 });
      // Let the chips' colour transitions settle before the picture is taken.
      await page.waitForTimeout(300);
      await page.screenshot({ path: join(tmpdir(), `brindlet-tab-${name}.png`) });
      await page.setViewportSize({ width: 1100, height: 900 });
    };

    await page.getByRole('button', { name: 'Timer & Sessions' }).click();
    await page.getByText('Session Durations').waitFor();
    await shoot('timer');

    await page.getByRole('button', { name: 'Pets & Appearance' }).click();
    await page.getByLabel('Video preset name').fill('<b>Mine</b>');
    await page.getByLabel('Video address').fill('  https://youtu.be/7ghSziUQnhs  ');
    await page.getByRole('button', { name: '+ Save to Presets' }).first().click();
    await page.getByText('<b>Mine</b>', { exact: true }).waitFor();
    await expect(page.getByRole('button', { name: /Subway Surfers Gameplay/ }).getAttribute('aria-pressed')).resolves.toBe('true');
    await shoot('appearance');

    await page.getByRole('button', { name: 'Shortcuts & Startup' }).click();
    await page.getByRole('button', { name: 'Change Key' }).click();
    await page.keyboard.down('Control');
    await page.keyboard.down('Shift');
    await page.getByText('Ctrl + Shift + ...').waitFor();
    await page.keyboard.press('K');
    await page.keyboard.up('Shift');
    await page.keyboard.up('Control');
    await page.getByRole('alert').getByText('Could not register shortcut with operating system (it may already be in use).').waitFor();
    await expect(page.getByTestId('shortcut-display').innerText()).resolves.toMatch(/Ctrl\s*\+\s*Shift\s*\+\s*K/);
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('vellisk_settings_v1') ?? '{}'));
    expect(stored).toMatchObject({ globalShortcut: 'Ctrl+Shift+K', customVideos: [{ name: '<b>Mine</b>', url: 'https://youtu.be/7ghSziUQnhs' }] });
    await shoot('system');
    expect(errors).toEqual([]);
  });
});
