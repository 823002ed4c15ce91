// A hidden page holds the game, as a minimized window does on the desktop: hidden in the
// middle of play for 12 s, its canvas does not change by a pixel and the game's clock
// (the tone clock) stands still; shown again, the ball moves on from where it was, and a
// key held when the page was hidden (its release then goes to another tab) is let go.
// Playwright keeps every page visible, so the test sets the document's visibility state
// and sends the visibilitychange event, as the browser does when the tab is left.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { browserForTheFile, openAtTheMenu, replay, startGameByKeys,
         waitForPicture } from './page_driver.mjs';

const gameScript = `
20 snap menu.png
20 Enter
22 snap name.png
22 Enter
30 snap launch.png
31 quit
`;
const field = [24, 24, 272, 168];
// The bat's column, right of the field where the ball flies.
const batColumn = [296, 24, 4, 168];
const hiddenMs = 12000;

let browser;
let page;

browserForTheFile((opened) => ({ browser, page } = opened));

async function setHidden(hidden) {
  await page.evaluate((hide) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hide ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hide });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// The canvas's pixels (of `box`, by default all), the game's clock and the last tone
// placed, all at one moment.
function snapshot(box = null) {
  return page.evaluate((area) => {
    const drawing = Module.screenDrawing;
    const [x, y, w, h] = area ?? [0, 0, drawing.canvas.width, drawing.canvas.height];
    const pixels = drawing.getImageData(x, y, w, h).data;
    const count = Module._malloc(4);
    const tones = Module._zentrik_tone_timeline(count);
    const numbers = Module.HEAP32[count >> 2];
    Module._free(count);
    return { pixels: Array.from(pixels).join(','), gameMs: Module._zentrik_game_time(),
             lastToneMs: Module.HEAPF64[(tones >> 3) + numbers - 3] };
  }, box);
}

test('a page hidden in the middle of play holds the game until it is shown', async () => {
  const pictures = replay(gameScript);
  await openAtTheMenu(page, browser.url, pictures);
  await startGameByKeys(page);
  await page.keyboard.press('Space');
  await waitForPicture(page, 'launch.png', { box: field, differs: true });
  // The bat moves up while Up is held; the page is left with it held.
  await page.keyboard.down('ArrowUp');
  await waitForPicture(page, 'launch.png', { box: batColumn, differs: true });

  await setHidden(true);
  const hidden = await snapshot();
  const started = Date.now();
  let looks = 0;
  while (Date.now() - started < hiddenMs) {  // the wait is the thing tested
    await page.waitForTimeout(1000);
    const now = await snapshot();
    assert.ok(now.pixels === hidden.pixels, `the canvas changed ${Date.now() - started} ms after the page was hidden`);
    assert.equal(now.gameMs, hidden.gameMs, 'the game clock moved');
    assert.equal(now.lastToneMs, hidden.lastToneMs, 'a tone was placed');
    ++looks;
  }
  assert.ok(looks >= 10);

  await setHidden(false);
  await page.waitForFunction((pixels) => {
    const drawing = Module.screenDrawing;
    return Array.from(drawing.getImageData(0, 0, drawing.canvas.width, drawing.canvas.height).data).join(',') !== pixels;
  }, hidden.pixels, { polling: 50, timeout: 10000 });
  const shown = await snapshot();
  // The play goes on where it stopped: the next tones follow the last one before the
  // page was hidden as closely as ever, not 12 s later.
  assert.ok(shown.lastToneMs > hidden.lastToneMs, 'the game goes on');
  assert.ok(shown.gameMs - hidden.gameMs < 2000,
            `${shown.gameMs - hidden.gameMs} ms of game time from hiding to the ball's next move`);
  // Up was let go on hiding: over a second of play the bat stands, where a held key would
  // repeat and move it.
  const bat = await snapshot(batColumn);
  await page.waitForFunction((ms) => Module._zentrik_game_time() >= ms, bat.gameMs + 1000, { polling: 50 });
  assert.ok((await snapshot(batColumn)).pixels === bat.pixels, 'the bat moved: the key held on hiding is still held');
  await page.keyboard.up('ArrowUp');
  assert.deepEqual(browser.errors, []);
});
