// What the page costs in headless Chromium: the first frame after the page is loaded, a key pan
// and a zoom (from the key event to the frame shown), medians of several runs.
//
// usage: NOXTEL_NODE_MODULES=DIR node page_bench.mjs --page noxtel.html [--runs N]
import path from 'node:path';
import { openBrowser, openPage } from '../../tests/web/page_driver.mjs';

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const at = argv.indexOf('--' + name);
  return at >= 0 ? argv[at + 1] : fallback;
};
const url = 'file://' + path.resolve(option('page')) +
            '?view=83.8,-5.4,25&place=-70.4,-24.6&date=2024-03-15&time=21:00&layers=all';
const runs = Number(option('runs', 15));
const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
};

// Presses the key (its key code) on the canvas and answers the milliseconds until the next frame
// has been drawn into it.
async function timedKey(page, keyCode) {
  return page.evaluate(async (keyCode) => {
    const info = window.noxtel;
    const canvas = document.getElementById('noxtel-desktop');
    const frames = info.frames;
    const start = performance.now();
    const down = new KeyboardEvent('keydown', { bubbles: true });
    Object.defineProperty(down, 'keyCode', { get: () => keyCode });
    canvas.dispatchEvent(down);
    const up = new KeyboardEvent('keyup', { bubbles: true });
    Object.defineProperty(up, 'keyCode', { get: () => keyCode });
    canvas.dispatchEvent(up);
    while (info.frames === frames) await new Promise((r) => setTimeout(r, 0));
    return info.lastFrameMs - start;
  }, keyCode);
}

const browser = await openBrowser();
const first = [], fromStart = [], pan = [], zoom = [];
for (let i = 0; i < Math.max(3, Math.floor(runs / 3)); ++i) {
  const page = await openPage(browser, url);
  const [afterLoad, afterStart] = await page.evaluate(() => [
    window.noxtel.firstFrameMs - performance.getEntriesByType('navigation')[0].loadEventEnd,
    window.noxtel.firstFrameMs,
  ]);
  first.push(afterLoad);
  fromStart.push(afterStart);
  await page.close();
}
const page = await openPage(browser, url);
for (let i = 0; i < runs; ++i) {
  pan.push(await timedKey(page, i % 2 ? 37 : 39)); // Left and Right in turn
  zoom.push(await timedKey(page, i % 2 ? 109 : 107)); // the keypad's - and + in turn
}
const size = await page.evaluate(() => {
  const m = window.noxtel.windows[0].client;
  return `${m.right - m.left}x${m.bottom - m.top} client, ${window.noxtel.screen.width}x` +
         `${window.noxtel.screen.height} desktop`;
});
await browser.close();
const ms = (v) => v.toFixed(1) + ' ms';
console.log(`page (${size}), medians:`);
console.log(`  first frame after load  ${ms(median(first))}  (of ${first.length})`);
console.log(`  first frame after start ${ms(median(fromStart))}  (navigation start)`);
console.log(`  key pan to frame        ${ms(median(pan))}  (of ${pan.length})`);
console.log(`  zoom to frame           ${ms(median(zoom))}  (of ${zoom.length})`);
