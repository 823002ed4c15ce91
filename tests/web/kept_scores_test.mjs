// The hall of fame kept by the browser when more than one page plays, and when the
// browser refuses to keep it: two tabs that finish their games within a second of each
// other both keep their entries, and each tab shows the table as kept; a full storage
// is told on the page, and the game goes on.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { learnPicture, openBrowser, replay, typeRussian, waitForFrameWaits, waitForPicture } from './page_driver.mjs';

const gameScript = `
20 snap menu.png
20 Enter
22 snap name.png
22 Enter
31 snap launch.png
31 Space
35 g
38 snap game-over.png
40 quit
`;
// The hall of fame, from the menu.
const hallScript = `
20 Down
20.5 Down
21 Enter
25 snap hall.png
26 quit
`;
// The play screen's field (the status line above it names the player); its score.
const field = [24, 24, 272, 168];
const score = [200, 8, 80, 8];
const playArea = [55, 32, 265, 159];
let pictures;

async function learnGamePictures(page) {
  pictures = pictures ?? replay(gameScript);
  for (const [name, png] of Object.entries(pictures)) await learnPicture(page, name, png);
}

// From the main menu: a one-player game under `name` (the offered name when null), one
// that scores, ended with "G", up to the hall of fame.
async function playAGame(page, name) {
  await page.keyboard.press('Enter');
  await waitForPicture(page, 'name.png');
  if (name !== null) {
    for (let i = 0; i < 7; ++i) await page.keyboard.press('Backspace');
    await typeRussian(page, name);
  }
  await page.keyboard.press('Enter');
  await waitForPicture(page, 'launch.png', { box: field });
  await waitForFrameWaits(page, 2);
  await page.keyboard.press('Space');
  await waitForPicture(page, 'launch.png', { box: score, differs: true });
}

async function endTheGame(page) {
  await page.keyboard.press('g');
  await waitForPicture(page, 'game-over.png', { box: playArea });
  await page.keyboard.press('Space');
  await waitForPicture(page, 'game-over.png', { box: playArea, differs: true });
  await page.keyboard.press('Space');
}

// The table as the browser keeps it, and as the page's game would read it now.
const keptTable = (page) => page.evaluate(() => window.localStorage.getItem('Zentrik/Zentrik.his') ?? '');
const gameTable = (page) => page.evaluate(() => {
  if (!FS.analyzePath('/game/Zentrik.his').exists) return '';
  return Array.from(FS.readFile('/game/Zentrik.his'), (byte) => String.fromCharCode(byte)).join('');
});

// In code page 866, as the table holds names.
const cp866 = (text) => [...text].map((c) => {
  const code = c.codePointAt(0);
  if (code < 128) return c;
  const index = code - 0x410;  // А..п, then р..я
  return String.fromCharCode(index < 48 ? 0x80 + index : 0xE0 + index - 48);
}).join('');

async function waitUntilBothHold(pages, names) {
  const quoted = names.map((name) => `"${cp866(name)}"`);
  const holds = async () => {
    for (const page of pages) {
      for (const table of [await keptTable(page), await gameTable(page)]) {
        if (!quoted.every((name) => table.includes(name))) return false;
      }
    }
    return true;
  };
  const deadline = Date.now() + 30000;
  while (!(await holds())) {
    if (Date.now() > deadline) return false;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return true;
}

// What the game does at a game's end, in the page's folder: the table read, the score
// entered below those of equal or higher score, and the file replaced by a renamed one.
function enterAsTheGameDoes(page, name, points) {
  return page.evaluate(([entry, value]) => {
    const path = '/game/Zentrik.his';
    const old = FS.analyzePath(path).exists
      ? Array.from(FS.readFile(path), (byte) => String.fromCharCode(byte)).join('') : '';
    const lines = old.split('\r\n').filter((line) => line !== '').slice(0, 20);
    while (lines.length < 20) lines.push('"",0');
    const place = lines.findIndex((line) => value > Number(line.slice(line.lastIndexOf(',') + 1)));
    if (place >= 0) {
      lines.splice(place, 0, `"${entry}",${value}`);
      lines.pop();
    }
    const bytes = Uint8Array.from(lines.join('\r\n') + '\r\n', (c) => c.charCodeAt(0));
    FS.writeFile('/game/.saving-Zentrik', bytes);
    FS.rename('/game/.saving-Zentrik', path);
  }, [name, points]);
}

test('two tabs finishing within a second of each other both keep their names', async (t) => {
  const browser = await openBrowser();
  const tabs = [browser.page, await browser.context.newPage()];
  const errors = [];
  tabs[1].on('pageerror', (error) => errors.push(error.message));
  try {
    for (const tab of tabs) await tab.goto(browser.url);
    await Promise.all(tabs.map(async (tab) => {
      await learnGamePictures(tab);
      await waitForPicture(tab, 'menu.png');
    }));

    await t.test('two games ended together: both names in the table, in both tabs', async () => {
      const names = ['Женя', 'Вика'];
      await Promise.all(tabs.map((tab, i) => playAGame(tab, names[i])));
      await Promise.all(tabs.map((tab) => endTheGame(tab)));
      assert.ok(await waitUntilBothHold(tabs, names), `${await keptTable(tabs[0])}`);
    });

    await t.test('twenty more finishes within a second of each other', async () => {
      let kept = 0;
      for (let run = 1; run <= 20; ++run) {
        const names = [`A${run}`, `B${run}`];
        const lagMs = Math.floor(Math.random() * 1000);
        await Promise.all([
          enterAsTheGameDoes(tabs[0], names[0], 1000 + run),
          new Promise((resolve) => setTimeout(resolve, lagMs)).then(() => enterAsTheGameDoes(tabs[1], names[1], 1000 + run)),
        ]);
        if (await waitUntilBothHold(tabs, names)) ++kept;
      }
      assert.equal(kept, 20);
    });
    assert.deepEqual([...browser.errors, ...errors], []);
  } finally {
    await browser.close();
  }
});

test('a full storage is told on the page, and the game goes on', async () => {
  const browser = await openBrowser();
  const { page } = browser;
  try {
    await page.goto(browser.url);
    await learnGamePictures(page);
    // Everything the origin may keep, taken.
    await page.evaluate(() => {
      let size = 1 << 20;
      for (let i = 0; size >= 1; ++i) {
        try {
          window.localStorage.setItem(`filler-${i}`, 'x'.repeat(size));
        } catch {
          size >>= 1;
        }
      }
    });
    await waitForPicture(page, 'menu.png');
    await playAGame(page, null);
    await endTheGame(page);
    await page.waitForFunction(() => document.body.innerText.includes('Рекорд не сохранён'), null, { timeout: 30000 });
    // The game goes on: it shows the table it holds, and a key leaves it for the menu.
    const hall = replay(hallScript, Buffer.from(await gameTable(page), 'latin1'));
    await learnPicture(page, 'hall.png', hall['hall.png']);
    await waitForPicture(page, 'hall.png');
    await page.keyboard.press('Space');
    await waitForPicture(page, 'menu.png');
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});
