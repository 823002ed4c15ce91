// Where the page draws its picture: on an OffscreenCanvas that the canvas has handed its
// drawing to, or, in a browser without a 2D OffscreenCanvas, on the canvas itself; the
// menu is the headless host's either way.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openAtTheMenu, openBrowser, replay } from './page_driver.mjs';

const cases = [
  { name: 'with OffscreenCanvas', hideOffscreen: false, drawsOn: 'OffscreenCanvas' },
  { name: 'without OffscreenCanvas', hideOffscreen: true, drawsOn: 'HTMLCanvasElement' },
];

test('the picture is drawn offscreen where the browser can, on the canvas elsewhere', async () => {
  const pictures = replay('20 snap menu.png\n21 quit\n');
  for (const { name, hideOffscreen, drawsOn } of cases) {
    const browser = await openBrowser();
    try {
      const { page } = browser;
      if (hideOffscreen) await page.addInitScript(() => { delete window.OffscreenCanvasRenderingContext2D; });
      await openAtTheMenu(page, browser.url, pictures);
      const drawing = await page.evaluate(() => ({
        kind: Module.screenDrawing.canvas.constructor.name,
        onTheCanvas: Module.screenDrawing.canvas === document.getElementById('screen'),
      }));
      assert.equal(drawing.kind, drawsOn, name);
      assert.equal(drawing.onTheCanvas, hideOffscreen, name);
      assert.deepEqual(browser.errors, [], name);
    } finally {
      await browser.close();
    }
  }
});
