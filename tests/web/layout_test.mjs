// The page's layout on a desktop: in windows from wide to upright the picture is the
// largest 4:3 box that leaves room for the bar (its note and buttons), and nothing the
// page shows covers the picture; the touch controls stay hidden without a touch.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { assertNothingCoversThePicture, browserForTheFile } from './page_driver.mjs';

const windows = [
  { width: 1920, height: 1080 },  // 16:9, the bar beside the picture
  { width: 1280, height: 720 },
  { width: 1280, height: 800 },   // 16:10, where the bar's button covered the prize legend
  { width: 1024, height: 768 },   // 4:3
  { width: 1280, height: 1024 },  // 5:4
  { width: 700, height: 1000 },   // upright
];

let browser;
let page;

browserForTheFile((opened) => ({ browser, page } = opened));

test('nothing covers the picture in a desktop window of any shape', async () => {
  await page.goto(browser.url);
  await page.waitForFunction(() => Module.framesShown > 0);
  for (const viewport of windows) {
    await page.setViewportSize(viewport);
    await page.waitForFunction(([w, h]) => window.innerWidth === w && window.innerHeight === h,
                               [viewport.width, viewport.height]);
    // The page lays itself out again once the bar has its new size: two frames on.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    await assertNothingCoversThePicture(page, viewport);
    assert.equal(await page.locator('#controls').isVisible(), false, 'no touch controls');
  }
  assert.deepEqual(browser.errors, []);
});
