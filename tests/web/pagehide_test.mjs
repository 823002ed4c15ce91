// The tab closed while the game-over dots are sprinkled, before the player's key: the
// page saves the game's score on its way out, and the page opened again keeps it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { browserForTheFile, keptHallOfFame, openAtTheMenu, replay, startGameByKeys,
         waitForPicture } from './page_driver.mjs';

// The same keys on the headless host, at moments when each picture has settled; the
// offered name "ИГРОК 1" is kept.
const gameScript = `
20 snap menu.png
20 Enter
22 snap name.png
23 Enter
31 snap launch.png
31 Space
35 g
38 snap game-over.png
40 quit
`;
const field = [24, 24, 272, 168];
const score = [200, 8, 80, 8];
const playArea = [55, 32, 265, 159];

let browser;

browserForTheFile((opened) => ({ browser } = opened));

test('a tab closed on the game-over screen keeps the game in the hall of fame', async () => {
  const page = browser.page;
  const pictures = replay(gameScript);
  await openAtTheMenu(page, browser.url, pictures);
  await startGameByKeys(page);
  await page.keyboard.press('Space');
  await waitForPicture(page, 'launch.png', { box: score, differs: true });
  await waitForPicture(page, 'launch.png', { box: field, differs: true });
  await page.keyboard.press('g');
  await waitForPicture(page, 'game-over.png', { box: playArea });
  // A key ends the first wait: the dots are sprinkled until the next one.
  await page.keyboard.press('Space');
  await waitForPicture(page, 'game-over.png', { box: playArea, differs: true });
  assert.equal(await keptHallOfFame(page), null, 'nothing kept before the tab closes');

  await page.close({ runBeforeUnload: false });
  const again = await browser.context.newPage();
  await again.goto(browser.url);
  const kept = await keptHallOfFame(again);
  assert.notEqual(kept, null, 'the table was kept');
  // "ИГРОК 1" in code page 866, at the first place with a score above 0.
  const name = String.fromCharCode(0x88, 0x83, 0x90, 0x8E, 0x8A) + ' 1';
  assert.match(kept.toString('latin1').split('\r\n')[0], new RegExp(`^"${name}",[1-9][0-9]*$`));
  assert.deepEqual(browser.errors, []);
});
