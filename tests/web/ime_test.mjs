// An input method on a desktop: with no touch screen the page's text field holds the
// focus unseen while the game waits for a name, so an input method has somewhere to
// compose; the word it composes goes to the game as it grows and is rewritten, and what
// it commits is the name. On the menu the field has no focus (its caret would blink).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { browserForTheFile, learnPicture, replay, waitForPicture } from './page_driver.mjs';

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
22.8 type Жук
23.5 snap name-composing.png
23.5 Backspace
23.6 Backspace
23.8 type еня
24.5 snap name-typed.png
25 Esc
27 snap menu-again.png
28 quit
`;

let browser;
let page;

browserForTheFile((opened) => ({ browser, page } = opened));

test('a word composed by an input method becomes the name as it is composed', async () => {
  const pictures = replay(gameScript);
  await page.goto(browser.url);
  for (const [name, png] of Object.entries(pictures)) await learnPicture(page, name, png);
  await waitForPicture(page, 'menu.png');
  const focused = () => page.evaluate(() => document.activeElement.id);
  assert.equal(await focused(), '');
  await page.keyboard.press('Enter');
  await waitForPicture(page, 'name.png');
  for (let i = 0; i < 7; ++i) await page.keyboard.press('Backspace');
  assert.equal(await focused(), 'typing');
  const cdp = await page.context().newCDPSession(page);
  // The input method shows its word while it is composed, then puts another in its place.
  await cdp.send('Input.imeSetComposition', { text: 'Жук', selectionStart: 3, selectionEnd: 3 });
  await waitForPicture(page, 'name-composing.png');
  await cdp.send('Input.imeSetComposition', { text: 'Же', selectionStart: 2, selectionEnd: 2 });
  await cdp.send('Input.insertText', { text: 'Женя' });
  await waitForPicture(page, 'name-typed.png');
  await cdp.detach();
  await page.keyboard.press('Escape');
  await waitForPicture(page, 'menu-again.png');
  assert.equal(await focused(), '');
  assert.deepEqual(browser.errors, []);
});
