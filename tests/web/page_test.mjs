// The page in headless Chromium: its map against `noxsky render --window` of the same state (no
// pixel may differ), its menus, dialogs and help by keyboard, its address options, its windows
// moved by their captions, its end, and no error in the browser's console.
//
// usage: node page_test.mjs --page noxtel.html --noxsky NOXSKY --work DIR [--only NAME]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { consoleErrors, openBrowser, openPage, waitFor, mainWindow } from './page_driver.mjs';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, word, i, all) => {
    if (word.startsWith('--')) pairs.push([word.slice(2), all[i + 1]]);
    return pairs;
  }, []),
);
const pageFile = path.resolve(args.page);
const work = path.resolve(args.work);
fs.mkdirSync(work, { recursive: true });
const pageUrl = 'file://' + pageFile;

// The render of the state `words` at the client size and display width the page has (`how`:
// --window, the client area; --frame and more words, the whole window).
function render(words, client, screenWidth, name, how = ['--window']) {
  const out = path.join(work, name + '.png');
  execFileSync(args.noxsky, [
    'render', ...words, ...how,
    '--size', `${client.right - client.left}x${client.bottom - client.top}`,
    '--screen-width', String(screenWidth), '--output', out,
  ]);
  return fs.readFileSync(out).toString('base64');
}

function sceneTitle(words) {
  const json = execFileSync(args.noxsky, ['scene', ...words]).toString();
  return JSON.parse(json).title;
}

// How many pixels of the main window's client area (`whole`: of all of the window) differ from
// the PNG (base64), leaving out those under the other windows (all counted with `whole`).
async function differing(page, png, whole = false) {
  return page.evaluate(async (png, whole) => {
    const main = window.noxtel.windows.find((w) => w.title.startsWith('Nox'));
    const others = whole ? [] : window.noxtel.windows.filter((w) => w !== main);
    const c = whole ? main.rect : main.client;
    const width = c.right - c.left, height = c.bottom - c.top;
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    if (image.width !== width || image.height !== height)
      return `the render is ${image.width}x${image.height}, the client area ${width}x${height}`;
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const expected = context.getImageData(0, 0, width, height).data;
    const shown = window.noxtel.pixels(c.left, c.top, width, height);
    const covered = (x, y) => others.some((w) => x >= w.rect.left && x < w.rect.right &&
                                                  y >= w.rect.top && y < w.rect.bottom);
    let count = 0;
    for (let i = 0; i < expected.length; i += 4) {
      if (expected[i] === shown[i] && expected[i + 1] === shown[i + 1] &&
          expected[i + 2] === shown[i + 2])
        continue;
      const x = c.left + (i / 4) % width, y = c.top + Math.floor(i / 4 / width);
      if (!covered(x, y)) ++count;
    }
    return count;
  }, png, whole);
}

// Waits until the map equals the render of `words` (the page repaints once the browser runs).
async function expectMap(page, words, name, tries = 20) {
  const state = await page.evaluate(() => window.noxtel);
  const main = mainWindow(state);
  const png = render(words, main.client, state.screen.width, name);
  let result;
  for (let i = 0; i < tries; ++i) {
    result = await differing(page, png);
    if (result === 0) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  const shot = path.join(work, name + '-page.png');
  await page.screenshot({ path: shot });
  throw new Error(`${name}: the map differs from noxsky render ${words.join(' ')}: ${result} ` +
                  `(the page: ${shot})`);
}

async function key(page, combo) {
  const parts = combo.split('+');
  const last = parts.pop();
  for (const p of parts) await page.keyboard.down(p);
  await page.keyboard.press(last);
  for (const p of parts.reverse()) await page.keyboard.up(p);
}

const fixed = ['--date', '2024-03-15', '--time', '21:00'];
const link = ['--view', '83.8,-5.4,25', '--place', '-70.4,-24.6', ...fixed, '--layers', 'all'];
const query = (words) => {
  const q = new URLSearchParams();
  for (let i = 0; i < words.length; i += 2) q.append(words[i].slice(2), words[i + 1]);
  return '?' + q.toString();
};

const cases = {
  // The page at its own start: the planetarium's caption and the map of the clock's instant.
  async start(browser) {
    const page = await openPage(browser, pageUrl);
    const main = mainWindow(await page.evaluate(() => window.noxtel));
    if (main.title !== sceneTitle([])) throw new Error(`caption "${main.title}"`);
    if (!main.title.startsWith('Nox  A =13h  0m  D = 55°  0\''))
      throw new Error(`caption "${main.title}"`);
    // Around the client area: the sizing border, the caption and the menu bar above, the scroll
    // bars right and below.
    const sides = [main.client.left - main.rect.left, main.client.top - main.rect.top,
                   main.rect.right - main.client.right, main.rect.bottom - main.client.bottom];
    if (sides.join() !== '4,42,20,20') throw new Error(`the frame's sides are ${sides}`);
    try {
      await expectMap(page, [], 'start', 3);
    } catch (e) {
      await expectMap(page, [], 'start-next-minute', 3); // the clock's minute turned between
    }
    return page;
  },

  // The whole window as the window manager draws it where no desktop frames it (frame, caption,
  // menu bar, button bar, scroll bars, map) equals noxsky render --frame: at the start, with the
  // File menu open and with the Show dialog open over it.
  async wholeWindow(browser) {
    const page = await openPage(browser, pageUrl + query(link));
    const cases = [[[], 'whole'], [['--open-menu', 'File'], 'whole-file-menu', 'Alt+f'],
                   [['--open-dialog', 'show'], 'whole-show-dialog', 'Control+s']];
    for (const [more, name, keys] of cases) {
      if (keys) {
        await key(page, keys);
        await waitFor(page, () => window.noxtel.windows.length === 2);
      }
      const state = await page.evaluate(() => window.noxtel);
      const main = mainWindow(state);
      const png = render(link, main.client, state.screen.width, name, ['--frame', ...more]);
      let result;
      for (let i = 0; i < 20 && result !== 0; ++i) {
        if (i) await new Promise((r) => setTimeout(r, 100));
        result = await differing(page, png, true);
      }
      if (result !== 0) {
        const shot = path.join(work, name + '-page.png');
        await page.screenshot({ path: shot });
        throw new Error(`${name}: the window differs from noxsky render --frame: ${result} ` +
                        `(the page: ${shot})`);
      }
      if (!keys) continue;
      await key(page, 'Escape'); // the menu's second Escape leaves the bar
      await waitFor(page, () => window.noxtel.windows.length === 1);
      if (more[0] === '--open-menu') await key(page, 'Escape');
    }
    return page;
  },

  // Two links: the state options in the address give the map and title of the same words.
  async address(browser) {
    const other = ['--view', '10.5,40,60', '--date', '2000-01-01', '--time', '00:00', '--layers',
                   'grid,horizon'];
    let page;
    for (const [words, name] of [[link, 'link-one'], [other, 'link-two']]) {
      page = await openPage(browser, pageUrl + query(words));
      const main = mainWindow(await page.evaluate(() => window.noxtel));
      const title = sceneTitle(words);
      if (main.title !== title) throw new Error(`${name}: caption "${main.title}", not "${title}"`);
      await expectMap(page, words, name);
      await page.close();
    }
  },

  // A wrong option of the address is said in a message box, and the map opens at its start.
  async wrongAddress(browser) {
    const page = await openPage(browser, pageUrl + '?view=0,0,90', { mainWindow: false });
    await waitFor(page, () => window.noxtel.messageBoxes.length === 1);
    const box = await page.evaluate(() => window.noxtel.messageBoxes[0]);
    if (!/--view/.test(box.text)) throw new Error(`the box says "${box.text}"`);
    await key(page, 'Enter');
    await waitFor(page, () => window.noxtel.windows.some((w) => w.title.startsWith('Nox')));
    await page.close();
    // ?help says which words the address takes.
    const help = await openPage(browser, pageUrl + '?help', { mainWindow: false });
    await waitFor(help, () => window.noxtel.messageBoxes.length === 1);
    const said = await help.evaluate(() => window.noxtel.messageBoxes[0].text);
    if (!/view=.*layers=/s.test(said)) throw new Error(`?help says "${said}"`);
    await help.close();
  },

  // Arrow keys pan by half the field: the map equals the render of the panned state.
  async pan(browser) {
    const page = await openPage(browser, pageUrl + query(link));
    await key(page, 'ArrowUp');
    await expectMap(page, ['--view', '83.8,7.1,25', ...link.slice(2)], 'pan-up');
    await key(page, 'ArrowDown');
    await key(page, 'ArrowLeft');
    await expectMap(page, ['--view', '96.3,-5.4,25', ...link.slice(2)], 'pan-left');
    // Two quick clicks on the vertical scroll bar's lower arrow: two lines down.
    const main = mainWindow(await page.evaluate(() => window.noxtel));
    const arrow = { x: main.client.right + 8, y: main.client.bottom - 8 };
    await page.mouse.click(arrow.x, arrow.y);
    await page.mouse.click(arrow.x, arrow.y);
    await expectMap(page, ['--view', '96.3,-7.4,25', ...link.slice(2)], 'pan-by-arrow');
    await page.close();
  },

  // Ctrl+S opens the Show dialog, Alt+C checks Coordinates, Enter is OK: the grid shows.
  async gridByDialog(browser) {
    const words = ['--view', '83.8,-5.4,25', ...fixed];
    const page = await openPage(browser, pageUrl + query(words));
    await key(page, 'Control+s');
    await waitFor(page, () => window.noxtel.windows.length >= 2);
    // Beside the dialog the map shows as it was: the dialog is drawn where it is, once.
    await expectMap(page, words, 'under-dialog');
    await key(page, 'Alt+c');
    await key(page, 'Enter');
    await waitFor(page, () => window.noxtel.windows.length === 1);
    await expectMap(page, [...words, '--layers', 'grid'], 'grid');
    await page.close();
  },

  // Ctrl+D opens the Date dialog; the date typed into its fields is the map's after OK.
  async dateByDialog(browser) {
    const page = await openPage(browser, pageUrl + query(link));
    await key(page, 'Control+d');
    await waitFor(page, () => window.noxtel.windows.some((w) => w.title.startsWith('Date')));
    for (const field of ['20', 'Tab', '6', 'Tab', '2001']) {
      if (field === 'Tab') await key(page, 'Tab');
      else await page.keyboard.type(field);
    }
    await key(page, 'Enter');
    await waitFor(page, () => window.noxtel.windows.length === 1);
    await expectMap(page, [...link.slice(0, 4), '--date', '2001-06-20', ...link.slice(6)], 'date');
    await page.close();
  },

  // The clipboard: Ctrl+C in a field copies into the page's clipboard, Ctrl+V takes what the
  // browser's paste hands the page (the key waits for it).
  async clipboard(browser) {
    const page = await openPage(browser, pageUrl + query(link));
    await key(page, 'Control+d');
    await waitFor(page, () => window.noxtel.windows.some((w) => w.title.startsWith('Date')));
    await key(page, 'Control+c');
    await waitFor(page, () => window.noxtel.clipboardText() === '15');
    await key(page, 'Control+v');
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.setData('text/plain', '20');
      document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data }));
    });
    for (const field of ['Tab', '6', 'Tab', '2001']) {
      if (field === 'Tab') await key(page, 'Tab');
      else await page.keyboard.type(field);
    }
    await key(page, 'Enter');
    await waitFor(page, () => window.noxtel.windows.length === 1);
    await expectMap(page, [...link.slice(0, 4), '--date', '2001-06-20', ...link.slice(6)], 'pasted');
    await page.close();
  },

  // Alt+F opens the File menu; Escape closes it (the bar's title stays selected) and a second
  // Escape leaves the bar; F1 opens the help viewer.
  async menuAndHelp(browser) {
    const page = await openPage(browser, pageUrl + query(link));
    await key(page, 'Alt+f');
    await waitFor(page, () => window.noxtel.menu !== null);
    const items = await page.evaluate(() => window.noxtel.menu.items);
    if (!items.some((i) => i.startsWith('E&xit'))) throw new Error(`File menu: ${items}`);
    await key(page, 'Escape');
    await waitFor(page, () => window.noxtel.menu === null);
    await key(page, 'Escape');
    await key(page, 'F1');
    await waitFor(page, () => window.noxtel.windows.length === 2);
    const titles = await page.evaluate(() => window.noxtel.windows.map((w) => w.title));
    if (!titles.some((t) => /help/i.test(t))) throw new Error(`windows: ${titles}`);
    await page.close();
  },

  // Ctrl+C opens the cursor window: a captioned popup with a one-pixel border, its line whole.
  async cursorWindow(browser) {
    const page = await openPage(browser, pageUrl + query(link));
    await key(page, 'Control+c');
    await waitFor(page, () => window.noxtel.windows.some((w) => w.title === 'Cursor'));
    const w = await page.evaluate(() => window.noxtel.windows.find((x) => x.title === 'Cursor'));
    const sides = [w.client.left - w.rect.left, w.client.top - w.rect.top,
                   w.rect.right - w.client.right, w.rect.bottom - w.client.bottom];
    if (sides.join() !== '1,19,1,1' || w.client.bottom - w.client.top < 16)
      throw new Error(`the cursor window ${JSON.stringify(w)}`);
    await page.close();
  },

  // A window follows its caption dragged with the mouse; over the map the mouse shows the map's
  // own cursor picture, over the caption an arrow.
  async moveByCaption(browser) {
    const page = await openPage(browser, pageUrl + query(link));
    const before = mainWindow(await page.evaluate(() => window.noxtel)).rect;
    const cursor = () => page.evaluate(() => document.getElementById('noxtel-desktop').style.cursor);
    await page.mouse.move((before.left + before.right) / 2, (before.top + before.bottom) / 2);
    await waitFor(page, () => document.getElementById('noxtel-desktop').style.cursor
                                .startsWith('url("data:image/png'));
    await page.mouse.move((before.left + before.right) / 2, before.top + 10);
    await waitFor(page, () => document.getElementById('noxtel-desktop').style.cursor === 'default');
    if ((await cursor()) !== 'default') throw new Error('no arrow over the caption');
    const x = (before.left + before.right) / 2, y = before.top + 10;
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x - 40, y + 25, { steps: 4 });
    await page.mouse.up();
    await waitFor(page, () => {
      const m = window.noxtel.windows[0].rect;
      return m.left !== undefined;
    });
    const after = mainWindow(await page.evaluate(() => window.noxtel)).rect;
    if (after.left !== before.left - 40 || after.top !== before.top + 25)
      throw new Error(`moved from ${JSON.stringify(before)} to ${JSON.stringify(after)}`);
    await expectMap(page, link, 'moved');
    await page.close();
  },

  // The sizing border's corner sizes the window (the map follows its client area); the maximise
  // box fills the desktop with it and brings it back.
  async sizeByBorder(browser) {
    const page = await openPage(browser, pageUrl + query(link));
    const before = mainWindow(await page.evaluate(() => window.noxtel)).rect;
    await page.mouse.move(before.right - 2, before.bottom - 2);
    await page.mouse.down();
    await page.mouse.move(before.right - 102, before.bottom - 52, { steps: 5 });
    await page.mouse.up();
    const sized = mainWindow(await page.evaluate(() => window.noxtel)).rect;
    if (sized.right !== before.right - 100 || sized.bottom !== before.bottom - 50 ||
        sized.left !== before.left || sized.top !== before.top)
      throw new Error(`sized from ${JSON.stringify(before)} to ${JSON.stringify(sized)}`);
    await expectMap(page, link, 'sized');
    const caption = { x: sized.right - 12, y: sized.top + 12 };
    await page.mouse.click(caption.x, caption.y);
    await waitFor(page, () => window.noxtel.windows[0].rect.left < 0);
    const full = mainWindow(await page.evaluate(() => window.noxtel));
    if (full.rect.left !== -4 || full.rect.right !== 1028 || full.rect.bottom !== 772)
      throw new Error(`maximised to ${JSON.stringify(full.rect)}`);
    await expectMap(page, link, 'maximised');
    await page.mouse.click(1024 - 12, 12);
    await waitFor(page, () => window.noxtel.windows[0].rect.left >= 0);
    const back = mainWindow(await page.evaluate(() => window.noxtel)).rect;
    if (JSON.stringify(back) !== JSON.stringify(sized))
      throw new Error(`restored to ${JSON.stringify(back)}, not ${JSON.stringify(sized)}`);
    await page.close();
  },

  // Alt+X ends the program; the page says so.
  async exit(browser) {
    const page = await openPage(browser, pageUrl + query(link));
    await key(page, 'Alt+x');
    await waitFor(page, () => window.noxtel.ended);
    const shown = await page.evaluate(() => !document.getElementById('noxtel-ended').hidden);
    if (!shown) throw new Error('the page does not say that the program ended');
    await page.close();
  },

  // At a device pixel ratio of 2 each desktop pixel is a square of 2 x 2 device pixels: the
  // canvas holds the same map, twice the size, with no pixel smoothed.
  async scaled(browser) {
    const page = await openPage(browser, pageUrl + query(link),
                                { viewport: { width: 800, height: 600, deviceScaleFactor: 2 } });
    const state = await page.evaluate(() => ({
      scale: window.noxtel.scale,
      screen: window.noxtel.screen,
      canvas: [document.getElementById('noxtel-desktop').width,
               document.getElementById('noxtel-desktop').height],
    }));
    if (state.scale !== 2 || state.screen.width !== 800 || state.canvas[0] !== 1600)
      throw new Error(`scale ${JSON.stringify(state)}`);
    const crisp = await page.evaluate(() => {
      const canvas = document.getElementById('noxtel-desktop');
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      for (let y = 0; y < canvas.height; y += 2)
        for (let x = 0; x < canvas.width; x += 2) {
          const at = (y * canvas.width + x) * 4;
          for (const other of [at + 4, at + canvas.width * 4, at + canvas.width * 4 + 4])
            if (data[other] !== data[at] || data[other + 1] !== data[at + 1] ||
                data[other + 2] !== data[at + 2])
              return `device pixel ${x},${y}`;
        }
      return true;
    });
    if (crisp !== true) throw new Error(`not whole pixels at ${crisp}`);
    await expectMap(page, link, 'scaled');
    await page.close();
  },

  // The same page served from a folder over HTTP.
  async served(browser) {
    const server = http.createServer((request, response) => {
      response.setHeader('Content-Type', 'text/html');
      fs.createReadStream(pageFile).pipe(response);
    });
    await new Promise((r) => server.listen(0, '127.0.0.1', r));
    try {
      const page = await openPage(browser, `http://127.0.0.1:${server.address().port}/noxtel.html` +
                                  query(link));
      await expectMap(page, link, 'served');
      await page.close();
    } finally {
      server.close();
    }
  },
};

const browser = await openBrowser();
let failed = 0;
for (const [name, run] of Object.entries(cases)) {
  if (args.only && args.only !== name) continue;
  try {
    const page = await run(browser);
    if (page && !page.isClosed()) await page.close();
    console.log(`ok ${name}`);
  } catch (e) {
    ++failed;
    console.log(`FAILED ${name}: ${e.message}`);
  }
}
await browser.close();
if (consoleErrors.length) {
  ++failed;
  console.log(`FAILED console: ${consoleErrors.join('\n')}`);
}
process.exit(failed ? 1 : 0);
