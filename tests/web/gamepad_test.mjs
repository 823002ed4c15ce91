// A gamepad in the page, through the browser's Gamepad API (stubbed here with a pad of
// the standard layout): plugged in while the menu is up, its D-pad and left stick move
// the selector and Start and A start and launch a game; one plugged in before the page
// opened works as well. Without a pad the page listens for one only while the game waits
// for the player. The pictures are the headless host's of the same keys.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { browserForTheFile, learnPicture, openAtTheMenu, replay, startGameByKeys,
         waitForFrameWaits, waitForPicture } from './page_driver.mjs';

const gameScript = `
20 snap menu.png
20 Down
20.5 snap menu-item-2.png
20.5 Up
21 snap menu-again.png
21 Enter
23 snap name.png
23 Enter
31 snap launch.png
32 quit
`;
const keyboardScript = `
20 snap menu.png
20 Enter
22 snap name.png
22 Enter
30 snap launch.png
31 quit
`;
const field = [24, 24, 272, 168];
const button = { a: 0, start: 9, down: 13 };

let browser;
let page;

browserForTheFile(async (opened) => {
  ({ browser, page } = opened);
  // The browser's pads, as the test plugs them in and moves them. As the browser does, a
  // pad is shown to the page (in getGamepads() and by a gamepadconnected event) only
  // while the page listens for pads, and only once one of its buttons is pressed; a
  // press while the page does not listen is not seen.
  await page.addInitScript(() => {
    window.testPads = [];      // the pads shown to the page
    window.pluggedPads = [];   // every pad plugged in
    let listeners = 0;
    const add = window.addEventListener;
    const remove = window.removeEventListener;
    window.addEventListener = function (type, ...rest) {
      if (type === 'gamepadconnected') ++listeners;
      return add.call(this, type, ...rest);
    };
    window.removeEventListener = function (type, ...rest) {
      if (type === 'gamepadconnected') --listeners;
      return remove.call(this, type, ...rest);
    };
    window.listeningForPads = () => listeners > 0;
    navigator.getGamepads = () => window.testPads;
    window.plugInTestPad = () => {
      window.pluggedPads.push({ index: window.pluggedPads.length, id: 'Test pad', connected: true, mapping: 'standard',
                                timestamp: 0, axes: [0, 0, 0, 0],
                                buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) });
    };
    window.setTestButton = (index, pressed) => {
      const pad = window.pluggedPads[0];
      pad.buttons[index].pressed = pressed;
      if (!pressed || window.testPads.includes(pad) || listeners === 0) return;
      window.testPads.push(pad);
      const event = new Event('gamepadconnected');
      event.gamepad = pad;
      window.dispatchEvent(event);
    };
  });
});

// Two of the browser's frames: the page has read the pads.
function framesPass() {
  return page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

async function pressButton(index) {
  await page.evaluate((i) => window.setTestButton(i, true), index);
  await framesPass();
  await page.evaluate((i) => window.setTestButton(i, false), index);
  await framesPass();
}

async function pushStick(y) {
  await page.evaluate((value) => { window.pluggedPads[0].axes[1] = value; }, y);
  await framesPass();
  await page.evaluate(() => { window.pluggedPads[0].axes[1] = 0; });
  await framesPass();
}

// The browser's polling of pads costs a share of a processor while a page listens.
test('without a pad the page listens for one while the game waits for the player, not in play', async () => {
  const pictures = replay(keyboardScript);
  await openAtTheMenu(page, browser.url, pictures);
  await page.waitForFunction(() => window.listeningForPads());
  await startGameByKeys(page);
  await page.keyboard.press('Space');
  await page.waitForFunction(() => !window.listeningForPads(), null, { polling: 100, timeout: 20000 });
  await page.keyboard.press('KeyG');  // the game ends: its last screen waits for the player
  await page.waitForFunction(() => window.listeningForPads(), null, { polling: 100, timeout: 20000 });
  assert.deepEqual(browser.errors, []);
});

test('a pad plugged in during the menu moves the selector and starts a game', async () => {
  const pictures = replay(gameScript);
  await page.goto(browser.url);
  for (const [name, png] of Object.entries(pictures)) await learnPicture(page, name, png);
  await waitForPicture(page, 'menu.png');
  await page.waitForFunction(() => window.listeningForPads());
  await page.evaluate(() => window.plugInTestPad());
  await pressButton(button.down);
  await waitForPicture(page, 'menu-item-2.png');
  await pushStick(-0.9);  // the left stick, up
  await waitForPicture(page, 'menu-again.png');
  await pressButton(button.start);
  await waitForPicture(page, 'name.png');
  await pressButton(button.start);
  await waitForPicture(page, 'launch.png');
  await waitForFrameWaits(page, 2);
  await pressButton(button.a);
  await waitForPicture(page, 'launch.png', { box: field, differs: true });
});

test('a pad plugged in before the page opened moves the selector', async () => {
  await page.addInitScript(() => window.plugInTestPad());
  await page.reload();
  const pictures = replay(gameScript);
  for (const [name, png] of Object.entries(pictures)) await learnPicture(page, name, png);
  await waitForPicture(page, 'menu.png');
  await page.waitForFunction(() => window.listeningForPads());
  await pressButton(button.down);
  await waitForPicture(page, 'menu-item-2.png');
  assert.deepEqual(browser.errors, []);
});
