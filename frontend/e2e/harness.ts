import { createServer, type Server } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import type { AddressInfo } from 'node:net';
import { chromium, type Browser, type BrowserContext, type Page } from 'playwright-core';
import { afterAll, beforeAll } from 'vitest';

const DIST = resolve(__dirname, '../../dist');

const TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.gif': 'image/gif',
  '.svg': 'image/svg+xml',
  '.json': 'application/json',
  '.woff2': 'font/woff2',
};

/** Serves the built page by exact path, the way the shell's asset protocol does. */
export async function serveDist(): Promise<{ origin: string; close: () => Promise<void> }> {
  const server: Server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url ?? '/', 'http://x').pathname);
    const file = normalize(join(DIST, path === '/' ? '/index.html' : path));
    if (!file.startsWith(DIST)) {
      res.writeHead(404).end();
      return;
    }
    try {
      if (!statSync(file).isFile()) throw new Error('not a file');
      res.writeHead(200, { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream' });
      res.end(readFileSync(file));
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise<void>((ok) => server.listen(0, '127.0.0.1', ok));
  const { port } = server.address() as AddressInfo;
  return {
    origin: `http://127.0.0.1:${port}`,
    close: () => new Promise((ok) => server.close(() => ok())),
  };
}

export interface BrowserSession {
  browser: Browser;
  context: BrowserContext;
  close: () => Promise<void>;
}

/** Debian's Chromium, headless, with a fresh profile and no traffic of its own. */
export async function launchBrowser(): Promise<BrowserSession> {
  const profile = mkdtempSync(join(tmpdir(), 'brindlet-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-quic',
      '--autoplay-policy=no-user-gesture-required',
    ],
  });
  // No test reaches another site: fonts and players are answered empty here.
  await context.route(/^https?:\/\/(?!127\.0\.0\.1)/, (route) => route.fulfill({ status: 204, body: '' }));
  return {
    browser: context.browser()!,
    context,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

/** Collects every uncaught error a page raises, to be asserted empty at the end. */
export function trackErrors(page: Page): string[] {
  const errors: string[] = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  return errors;
}

export interface ServedBrowser {
  readonly origin: string;
  readonly context: BrowserContext;
}

/** The built page and a browser for the tests of one file, closed again after them. */
export function useServedBrowser(): ServedBrowser {
  let server: Awaited<ReturnType<typeof serveDist>> | undefined;
  let session: BrowserSession | undefined;
  beforeAll(async () => {
    server = await serveDist();
    session = await launchBrowser();
  });
  afterAll(async () => {
    await session?.close();
    await server?.close();
  });
  return {
    get origin() {
      return server!.origin;
    },
    get context() {
      return session!.context;
    },
  };
}

export interface BusMessage<P = Record<string, unknown>> {
  type: string;
  payload?: P;
}

export interface BusObserver<P> {
  page: Page;
  /** Every message seen on the sync bus since the page opened or since `forget`. */
  seen(): Promise<BusMessage<P>[]>;
  forget(): Promise<void>;
  post(message: unknown): Promise<void>;
}

/** A blank page of the app's origin that records everything on the sync bus and can post to it. */
export async function openBusObserver<P = Record<string, unknown>>(app: ServedBrowser): Promise<BusObserver<P>> {
  const url = `${app.origin}/bus-observer.html`;
  await app.context.route(url, (route) =>
    route.fulfill({ contentType: 'text/html', body: '<!doctype html><title>observer</title>' }),
  );
  const page = await app.context.newPage();
  await page.goto(url);
  await page.evaluate(() => {
    const w = window as unknown as { seen: unknown[]; bus: BroadcastChannel };
    w.seen = [];
    w.bus = new BroadcastChannel('vellisk_sync_bus');
    w.bus.onmessage = (e) => w.seen.push(e.data);
  });
  type Observed = { seen: BusMessage<P>[]; bus: BroadcastChannel };
  return {
    page,
    seen: () => page.evaluate(() => (window as unknown as Observed).seen),
    forget: () => page.evaluate(() => void ((window as unknown as Observed).seen = [])),
    post: (message) => page.evaluate((m) => (window as unknown as Observed).bus.postMessage(m), message),
  };
}
