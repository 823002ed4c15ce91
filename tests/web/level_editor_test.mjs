// The level editor in the page (#edit=NAME): the mouse, a touch and the on-screen keys
// set and clear cells as the editor's own mouse and keys do, F2 keeps the set in the
// browser's storage with the page's sets, and leaving the editor shows them.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { browserForTheFile } from './page_driver.mjs';

let browser;
let page;

browserForTheFile((opened) => ({ browser, page } = opened));

// The page's point over a pixel of the picture.
async function pointOf(x, y) {
  const box = await page.locator('#screen').boundingBox();
  return { x: box.x + (x + 0.5) * box.width / 320, y: box.y + (y + 0.5) * box.height / 200 };
}

// The middle of the editor's cell (column, row) on the picture, and of a kind's picture
// in its panel.
const cell = (column, row) => [31 + 16 * column, 16 * row + 8];
const panelKind = (kind) => [28, 200 - (136 - 30 * kind + 15) + 8];

async function click(pixel, button = 'left') {
  const { x, y } = await pointOf(...pixel);
  await page.mouse.click(x, y, { button });
}

async function touch(pixel) {
  const { x, y } = await pointOf(...pixel);
  await page.evaluate(([clientX, clientY]) => {
    const screen = document.getElementById('screen');
    const touchPoint = { clientX, clientY, pointerId: 7, pointerType: 'touch', isPrimary: true, bubbles: true };
    screen.dispatchEvent(new PointerEvent('pointerdown', { ...touchPoint, button: 0, buttons: 1 }));
    screen.dispatchEvent(new PointerEvent('pointerup', { ...touchPoint, button: 0, buttons: 0 }));
  }, [x, y]);
}

async function pressOnScreenKey(key) {
  await page.locator(`#editor-keys button[data-key="${key}"]`).dispatchEvent('pointerdown');
}

// A set file of levels given as their non-empty cells, { 'column,row': value }: one
// record a line, between quotes when it begins or ends with a blank, CR LF.
const cellPairs = " !#:;<=>?@$%&'()*+-.abcde";
function setFile(...levels) {
  return levels.map((cells) => {
    let record = '';
    for (let row = 2; row <= 11; ++row) {
      for (let j = 1; j <= 6; ++j) record += cellPairs[5 * (cells[`${2 * j},${row}`] ?? 0) + (cells[`${2 * j + 1},${row}`] ?? 0)];
    }
    return (record.startsWith(' ') || record.endsWith(' ') ? `"${record}"` : record) + '\r\n';
  }).join('');
}

// Waits until the set kept in the browser is this file.
async function waitForKeptSet(name, file) {
  await page.waitForFunction(([key, text]) => window.localStorage.getItem(key) === text,
                             [`Zentrik/sets/${name}`, file], { timeout: 60000 });
}

test('the editor in the page takes the mouse, touches and its on-screen keys', async (t) => {
  const drawn = { '2,2': 1, '3,3': 3, '5,2': 3, '6,2': 3 };
  await page.goto(browser.url + '#edit=mine');
  await page.waitForFunction(() => Module.framesShown > 0, null, { timeout: 60000 });

  await t.test('the pointer sets and clears cells and chooses the kind, F2 keeps the set', async () => {
    await click(cell(2, 2));                      // stone, the panel's first choice
    await click(panelKind(3));                    // cyan from now on
    await click(cell(3, 3));
    const from = await pointOf(...cell(4, 2));    // a drag over two cells
    const to = await pointOf(...cell(5, 2));
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, { steps: 4 });
    await page.mouse.up();
    await click(cell(4, 2), 'right');             // empty again
    await touch(cell(6, 2));                      // a finger, as the left button
    await pressOnScreenKey('F2');
    await waitForKeptSet('mine', setFile(drawn));
  });

  await t.test('the on-screen keys move the cursor and set cells; Esc leaves to the page\'s sets', async () => {
    for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown', '4', 'PageDown', 'Insert', '2', 'F2']) {
      await pressOnScreenKey(key);
    }
    // The cursor stands where the last press left it, (6, 2); three rows down is (6, 5).
    // PgDn at the last level stays; Ins makes a new level after it, the cursor kept.
    await waitForKeptSet('mine', setFile({ ...drawn, '6,5': 4 }, { '6,5': 2 }));
    await pressOnScreenKey('Escape');
    await page.locator('#levels-panel').waitFor({ state: 'visible', timeout: 60000 });
    assert.equal(await page.locator('#levels-status').textContent(), 'Набор «mine» сохранён в браузере.');
    assert.equal(await page.locator('#levels-list li[data-set="mine"] .set-name').textContent(), 'mine — 2 уровня');
    assert.deepEqual(browser.errors, []);
  });
});
