// The page on a phone, held sideways and upright, played by touch alone: the on-screen
// controls (found by the key they stand for) choose, start, launch and end a game; the
// name is typed through the text field as a phone's keyboard types (text inserted, no
// key events); the hall of fame keeps the name over a reload. Nothing the page shows
// beside the picture covers it. The pictures are the headless host's of the same keys.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { join } from 'node:path';
import { assertNothingCoversThePicture, keptHallOfFame, learnPicture, openBrowser, replay, root,
         waitForFrameWaits, waitForPicture } from './page_driver.mjs';

const playerName = 'Женя';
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
22.7 snap name-empty.png
22.8 type ${playerName}
23.5 snap name-typed.png
23.5 Enter
31 snap launch.png
31 Space
35 g
38 snap game-over.png
40 quit
`;
const hallScript = `
20 Down
20.5 snap menu-item-2.png
20.5 Down
21 snap menu-item-3.png
21 Enter
25 snap hall.png
26 quit
`;
const field = [24, 24, 272, 168];
const score = [200, 8, 80, 8];
const playArea = [55, 32, 265, 159];
// "Женя" in code page 866, as the kept table holds it.
const keptName = '"' + String.fromCharCode(0x86, 0xA5, 0xAD, 0xEF) + '"';

const phones = [
  { name: 'held sideways', viewport: { width: 844, height: 390 } },
  { name: 'held upright', viewport: { width: 390, height: 844 } },
];

async function tap(page, code) {
  await page.locator(`button[data-key="${code}"]`).tap();
}

// Holds a control with a finger until `until` has happened, then lets go.
async function hold(page, code, until) {
  const box = await page.locator(`button[data-key="${code}"]`).boundingBox();
  const cdp = await page.context().newCDPSession(page);
  const point = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await until();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// Types as a phone's keyboard does: the text field is tapped, and the text comes as an
// insertion, with no key events.
async function typeOnPhoneKeyboard(page, text) {
  await page.locator('#typing').tap();
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.insertText', { text });
  await cdp.detach();
}

for (const phone of phones) {
  test(`a phone ${phone.name} plays a game by touch alone and keeps its hall of fame`, async (t) => {
    const browser = await openBrowser({ viewport: phone.viewport, isMobile: true, hasTouch: true });
    const { page } = browser;
    const shot = (name) => page.screenshot({ path: join(root, 'build/web/screenshots', `phone-${phone.viewport.width}x${phone.viewport.height}-${name}`) });
    try {
      const pictures = replay(gameScript);
      await page.goto(browser.url);
      for (const [name, png] of Object.entries(pictures)) await learnPicture(page, name, png);

      await t.test('the controls stand beside the picture, each named in Russian', async () => {
        await waitForPicture(page, 'menu.png');
        await shot('menu.png');
        await assertNothingCoversThePicture(page, phone.viewport);
        for (const code of ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Enter', 'Escape', 'Space', 'F1',
                            'KeyS', 'KeyG', 'Backspace']) {
          const label = await page.locator(`button[data-key="${code}"]`).getAttribute('aria-label');
          assert.match(label ?? '', /[а-яё]/i, `${code} has a Russian name`);
        }
      });

      await t.test('Enter starts a game; a held Backspace repeats; the phone keyboard types the name', async () => {
        await tap(page, 'Enter');
        await waitForPicture(page, 'name.png');
        // Seven characters go only if the held control repeats.
        await hold(page, 'Backspace', () => waitForPicture(page, 'name-empty.png', { timeout: 20000 }));
        await typeOnPhoneKeyboard(page, playerName);
        await waitForPicture(page, 'name-typed.png');
        await shot('name.png');
      });

      await t.test('the ball is launched by touch, moves and scores', async () => {
        await tap(page, 'Enter');
        await waitForPicture(page, 'launch.png');
        await waitForFrameWaits(page, 2);
        await tap(page, 'Space');
        await waitForPicture(page, 'launch.png', { box: field, differs: true });
        await waitForPicture(page, 'launch.png', { box: score, differs: true });
        await shot('play.png');
      });

      let hallOfFame;
      await t.test('G ends the game and the hall of fame takes the name', async () => {
        await tap(page, 'KeyG');
        await waitForPicture(page, 'game-over.png', { box: playArea });
        await tap(page, 'Space');
        await waitForPicture(page, 'game-over.png', { box: playArea, differs: true });
        await tap(page, 'Space');
        await page.waitForFunction((name) => (window.localStorage.getItem('Zentrik/Zentrik.his') ?? '').includes(name),
                                   keptName, { timeout: 60000 });
        hallOfFame = await keptHallOfFame(page);
        for (const [name, png] of Object.entries(replay(hallScript, hallOfFame))) await learnPicture(page, name, png);
        await waitForPicture(page, 'hall.png');
      });

      await t.test('after a reload the hall of fame, opened by touch, still holds the name', async () => {
        await page.reload();
        await learnPicture(page, 'menu.png', pictures['menu.png']);
        for (const [name, png] of Object.entries(replay(hallScript, hallOfFame))) await learnPicture(page, name, png);
        await waitForPicture(page, 'menu.png');
        await tap(page, 'ArrowDown');
        await waitForPicture(page, 'menu-item-2.png');
        await tap(page, 'ArrowDown');
        await waitForPicture(page, 'menu-item-3.png');
        await tap(page, 'Enter');
        await waitForPicture(page, 'hall.png');
        await shot('hall.png');
        assert.deepEqual(browser.errors, []);
      });
    } finally {
      await browser.close();
    }
  });
}
