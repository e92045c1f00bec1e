// What the page's tests and benchmarks share: headless Chromium (Debian's) through
// puppeteer-core, installed by tools/setup.sh web into the folder NOXTEL_NODE_MODULES names, and
// the page opened and waited for through its `window.noxtel` object.
import { createRequire } from 'node:module';
import path from 'node:path';

const folder = process.env.NOXTEL_NODE_MODULES;
if (!folder) throw new Error('NOXTEL_NODE_MODULES names no folder with puppeteer-core');
const require = createRequire(path.join(path.resolve(folder), 'noxtel.js'));
const puppeteer = require('puppeteer-core');

export async function openBrowser() {
  return puppeteer.launch({
    executablePath: process.env.NOXTEL_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    defaultViewport: null, // each page sets its own (openPage)
    args: ['--no-sandbox', '--allow-file-access-from-files', '--mute-audio'],
  });
}

export function mainWindow(state) {
  return state.windows.find((w) => w.title.startsWith('Nox'));
}

export async function waitFor(page, predicate, timeout = 15000) {
  await page.waitForFunction(predicate, { timeout, polling: 20 });
}

// Errors the browser's console shows, and the page's uncaught exceptions, of every page opened.
export const consoleErrors = [];
export function watchConsole(page) {
  page.on('console', (m) => {
    if (m.type() === 'error') consoleErrors.push(`${page.url()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => consoleErrors.push(`${page.url()}: ${e.message}`));
}

// Opens `url` at `viewport` (1024 x 768) and waits for the main window's first frame (unless
// told not to).
export async function openPage(browser, url, { mainWindow: wait = true, viewport } = {}) {
  const page = await browser.newPage();
  watchConsole(page);
  await page.setViewport(viewport || { width: 1024, height: 768, deviceScaleFactor: 1 });
  await page.goto(url);
  if (wait)
    await waitFor(page, () => window.noxtel && window.noxtel.ready &&
                              window.noxtel.windows.some((w) => w.title.startsWith('Nox  A')));
  else
    await waitFor(page, () => window.noxtel && window.noxtel.ready);
  await page.focus('#noxtel-desktop');
  return page;
}
