// The web page played in a real browser: the intro reaches the menu, a one-player game
// with a Russian name is played and ended with "G", and the hall of fame that it entered
// is still there after the page is reloaded. Every wait is for a picture or a state;
// the pictures are the headless host's of the same moments, compared pixel for pixel.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { join } from 'node:path';
import { browserForTheFile, keptHallOfFame, learnPicture, replay, root, typeRussian,
         waitForFrameWaits, waitForPicture } from './page_driver.mjs';

const playerName = 'Женя';
// The same keys on the headless host, at moments when each picture has settled.
const gameScript = `
20 snap menu.png
20 Enter
22 snap name.png
22 Backspace
22.1 Backspace
22.2 Backspace
22.3 Backspace
22.4 Backspace
22.5 Backspace
22.6 Backspace
22.8 type ${playerName}
23.5 snap name-typed.png
23.5 Enter
31 snap launch.png
31 Space
35 g
38 snap game-over.png
40 quit
`;
// The menu waits for each key afresh (keys typed ahead are dropped), so each key is
// given once the picture before it has settled.
const hallScript = `
20 Down
20.5 snap menu-item-2.png
20.5 Down
21 snap menu-item-3.png
21 Enter
25 snap hall.png
26 quit
`;
// The play screen's field; the status line's score; the play area under the game-over box.
const field = [24, 24, 272, 168];
const score = [200, 8, 80, 8];
const playArea = [55, 32, 265, 159];

async function openHallOfFameFromTheMenu() {
  await page.keyboard.press('ArrowDown');
  await waitForPicture(page, 'menu-item-2.png');
  await page.keyboard.press('ArrowDown');
  await waitForPicture(page, 'menu-item-3.png');
  await page.keyboard.press('Enter');
  await waitForPicture(page, 'hall.png');
}

async function learnHallPictures(hallOfFame) {
  for (const [name, png] of Object.entries(replay(hallScript, hallOfFame))) {
    await learnPicture(page, name, png);
  }
}

let browser;
let page;

// Keeps what the page shows, in build/web/screenshots, for a look by eye.
async function keepScreenshot(name) {
  await page.screenshot({ path: join(root, 'build/web/screenshots', name) });
}

browserForTheFile((opened) => ({ browser, page } = opened));

test('the page plays a game and keeps its hall of fame over a reload', async (t) => {
  const pictures = replay(gameScript);
  await page.goto(browser.url);
  for (const [name, png] of Object.entries(pictures)) await learnPicture(page, name, png);

  await t.test('the intro reaches the main menu, as on the headless host', async () => {
    await waitForPicture(page, 'menu.png');
    await keepScreenshot('menu.png');
  });

  await t.test('the menu takes Enter and the name takes Russian letters', async () => {
    await page.keyboard.press('Enter');
    await waitForPicture(page, 'name.png');
    for (let i = 0; i < 7; ++i) await page.keyboard.press('Backspace');
    await typeRussian(page, playerName);
    await waitForPicture(page, 'name-typed.png');
  });

  await t.test('the game starts, the ball is launched and moves, and scores', async () => {
    await page.keyboard.press('Enter');
    await waitForPicture(page, 'launch.png');
    await waitForFrameWaits(page, 2);  // the launch phase has begun: keys now count
    const framesAtSpace = await page.evaluate(() => Module._zentrik_frame_waits());
    await page.keyboard.press('Space');
    await waitForPicture(page, 'launch.png', { box: field, differs: true });
    // Launched by Space at the next move (eight palette pauses a move), not after the
    // hundred moves that launch the ball anyway.
    const framesAtFlight = await page.evaluate(() => Module._zentrik_frame_waits());
    assert.ok(framesAtFlight - framesAtSpace <= 16, `${framesAtFlight - framesAtSpace} pauses`);
    await waitForPicture(page, 'launch.png', { box: score, differs: true });
    await keepScreenshot('play.png');
  });

  let hallOfFame;
  await t.test('"G" ends the game and the hall of fame shows the name', async () => {
    await page.keyboard.press('g');
    await waitForPicture(page, 'game-over.png', { box: playArea });
    // A key ends the game-over screen's first wait, the next one its red dots.
    await page.keyboard.press('Space');
    await waitForPicture(page, 'game-over.png', { box: playArea, differs: true });
    await page.keyboard.press('Space');
    // The kept table holds the name once the game has written it ("Женя" in code page 866).
    const keptName = '"' + String.fromCharCode(0x86, 0xA5, 0xAD, 0xEF) + '"';
    await page.waitForFunction((name) => (window.localStorage.getItem('Zentrik/Zentrik.his') ?? '').includes(name),
                               keptName, { timeout: 60000 });
    hallOfFame = await keptHallOfFame(page);
    assert.equal(hallOfFame.toString('latin1').split('\r\n').length, 21, 'twenty lines and the last line end');
    await learnHallPictures(hallOfFame);
    await waitForPicture(page, 'hall.png');
  });

  await t.test('after a reload the hall of fame still holds the name', async () => {
    await page.reload();
    await learnPicture(page, 'menu.png', pictures['menu.png']);
    await learnHallPictures(hallOfFame);
    await waitForPicture(page, 'menu.png');
    await openHallOfFameFromTheMenu();
    await keepScreenshot('hall-of-fame-after-reload.png');
    assert.deepEqual(browser.errors, []);
  });
});
