// Level sets on the page: a share link (#levels= and the set file's bytes in base64url)
// plays its set, pixel for pixel as the headless host plays the same file, with a hall
// of fame of its own; a broken link is refused with a message and starts no game; the
// page keeps sets loaded from files (picker, drag and drop), downloads them and gives
// their links.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { join } from 'node:path';
import { browserForTheFile, learnPicture, replay, root, waitForPicture } from './page_driver.mjs';

// One level holding every cell pair of the level file once, row 2 onwards; it begins
// with a blank, so it stands between quotes.
const oneLevel = Buffer.from(`" !#:;<=>?@$%&'()*+-.abcde${' '.repeat(35)}"\r\n`, 'latin1');
const script = `
20 snap menu.png
20 Enter
22 snap name.png
22 Enter
30 snap launch.png
31 quit
`;
// The play screen's field; the status line's score; the play area under the game-over box.
const field = [24, 24, 272, 168];
const score = [200, 8, 80, 8];

// The key the page keeps a set's hall of fame under: FNV-1a of its bytes, 64 bits.
function contentKey(bytes) {
  let hash = 14695981039346656037n;
  for (const byte of bytes) hash = BigInt.asUintN(64, (hash ^ BigInt(byte)) * 1099511628211n);
  return hash.toString(16).padStart(16, '0');
}

let browser;
let page;

browserForTheFile((opened) => ({ browser, page } = opened));

async function openPage(hash) {
  await page.goto('about:blank');
  await page.goto(browser.url + hash);
}

test('a share link plays its set, with a hall of fame of its own', async (t) => {
  const pictures = replay(script, null, { 'Zentrik.dat': oneLevel });
  const shipped = replay(script);
  assert.notEqual(pictures['launch.png'], shipped['launch.png'], 'the set is not the first shipped level');
  await openPage('#levels=' + oneLevel.toString('base64url'));
  for (const [name, png] of Object.entries(pictures)) await learnPicture(page, name, png);

  await t.test('the play screen shows the set\'s bricks, as on the headless host', async () => {
    await waitForPicture(page, 'menu.png');
    await page.keyboard.press('Enter');
    await waitForPicture(page, 'name.png');
    await page.keyboard.press('Enter');
    await waitForPicture(page, 'launch.png');
  });

  await t.test('the game\'s score goes into the set\'s table, not the game\'s', async () => {
    await page.keyboard.press('Space');
    await waitForPicture(page, 'launch.png', { box: score, differs: true });
    await page.keyboard.press('g');
    const hall = `Zentrik/halls/${contentKey(oneLevel)}.his`;
    // The game-over screen's waits end at keys; the table is written after them.
    const written = page.waitForFunction((key) => window.localStorage.getItem(key) !== null, hall,
                                         { timeout: 60000 });
    const keys = setInterval(() => page.keyboard.press('Space').catch(() => {}), 1000);
    try {
      await written;
    } finally {
      clearInterval(keys);
    }
    assert.equal(await page.evaluate(() => window.localStorage.getItem('Zentrik/Zentrik.his')), null);
  });

  await t.test('the linked set is kept with the page\'s sets', async () => {
    const kept = await page.evaluate(() => Object.keys(window.localStorage).filter((k) => k.startsWith('Zentrik/sets/')));
    assert.equal(kept.length, 1);
    const bytes = await page.evaluate((key) => window.localStorage.getItem(key), kept[0]);
    assert.deepEqual(Buffer.from(bytes, 'latin1'), oneLevel);
    assert.deepEqual(browser.errors, []);
  });
});

// A set of exactly `size` bytes: records of 60 stones, the last one shorter.
function setOfSize(size) {
  const line = '='.repeat(60) + '\r\n';
  const whole = Math.floor(size / line.length);
  const rest = size - whole * line.length;
  return Buffer.from(line.repeat(whole) + (rest ? '='.repeat(rest - 2) + '\r\n' : ''), 'latin1');
}

test('the largest set a link carries is played', async () => {
  const largest = setOfSize(32 * 1024);
  assert.equal(largest.length, 32768);
  await openPage('#levels=' + largest.toString('base64url'));
  await page.waitForFunction(() => Module.framesShown > 0, null, { timeout: 60000 });
  assert.equal(await page.locator('#levels-message').count(), 0);
});

test('a broken link is refused with a message, and no game starts', async () => {
  const cases = [
    { name: 'too long', link: 'PT09'.repeat(12000), says: 'длиннее' },
    { name: 'a set a byte too large', link: setOfSize(32 * 1024 + 1).toString('base64url'), says: 'набор больше 32 КБ' },
    { name: 'not base64url', link: 'PT09PT0$', says: 'испорчен' },
    { name: 'no record', link: '', says: 'нет ни одного уровня' },
    { name: 'garbage', link: Buffer.from('hello, world\r\n').toString('base64url'), says: 'знак «h»' },
    { name: 'a record too long', link: Buffer.from('='.repeat(61)).toString('base64url'), says: 'длиннее 60 знаков' },
    { name: 'a byte in record 2', link: Buffer.from('======\r\n==\u00DB===\r\n', 'latin1').toString('base64url'),
      says: 'в уровне 2 есть знак с кодом 219' },
  ];
  for (const c of cases) {
    await openPage('#levels=' + c.link);
    const message = page.locator('#levels-message');
    await message.waitFor({ state: 'visible', timeout: 60000 });
    const text = await message.textContent();
    assert.match(text, /^Ссылка не открыта: /, c.name);
    assert.ok(text.includes(c.says), `${c.name}: ${text}`);
    // The message comes once the program has refused the set, or instead of starting it:
    // nothing was ever drawn.
    assert.equal(await page.evaluate(() => Module.framesShown), 0, c.name);
  }
  assert.deepEqual(browser.errors, []);
});

test('the page loads sets from files, downloads them and gives their links', async (t) => {
  const mine = Buffer.concat([Buffer.from('@@@@@@\r\n'), oneLevel]);
  await openPage('');
  await page.locator('#levels:enabled').click();
  const status = page.locator('#levels-status');

  await t.test('a file from the picker is kept under its name', async () => {
    await page.locator('#levels-file').setInputFiles({ name: 'my levels.dat', mimeType: 'application/octet-stream',
                                                       buffer: mine });
    await status.filter({ hasText: 'Набор «my-levels» загружен: 2 уровня.' }).waitFor();
    const kept = await page.evaluate(() => window.localStorage.getItem('Zentrik/sets/my-levels'));
    assert.deepEqual(Buffer.from(kept, 'latin1'), mine);
  });

  await t.test('a file dropped on the page is checked, and refused when it is no set', async () => {
    const drop = (name, text) => page.evaluate(([fileName, content]) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([Uint8Array.from(content, (c) => c.charCodeAt(0))], fileName));
      document.getElementById('screen').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
    }, [name, text]);
    await drop('notes.dat', 'Hello\r\n');
    await status.filter({ hasText: 'Файл «notes.dat» не загружен: в уровне 1 есть знак «H»' }).waitFor();
    await drop('three.dat', '======\r\n<<<<<<\r\neeeeee\r\n');
    await status.filter({ hasText: 'Набор «three» загружен: 3 уровня.' }).waitFor();
    // A copy of the game's own file is a set of the player's, with a table of its own.
    await drop('Zentrik.dat', readFileSync(join(root, 'data/Zentrik.dat'), 'latin1'));
    await status.filter({ hasText: 'Набор «Zentrik-copy» загружен: 50 уровней.' }).waitFor();
    assert.equal(await page.evaluate(() => window.localStorage.getItem('Zentrik/sets/notes')), null);
  });

  const row = page.locator('#levels-list li[data-set="my-levels"]');
  await t.test('a kept set is downloaded as its .dat file', async () => {
    const [download] = await Promise.all([page.waitForEvent('download'), row.getByRole('button', { name: 'Скачать' }).click()]);
    assert.equal(download.suggestedFilename(), 'my-levels.dat');
    assert.deepEqual(readFileSync(await download.path()), mine);
  });

  await t.test('a kept set gives its share link, which plays it', async () => {
    await row.getByRole('button', { name: 'Ссылка' }).click();
    const link = await page.locator('#levels-link').inputValue();
    assert.equal(link, browser.url + '#levels=' + mine.toString('base64url'));
    await Promise.all([page.waitForEvent('load'), row.getByRole('button', { name: 'Играть' }).click()]);
    assert.equal(page.url(), link);
    await page.waitForFunction(() => Module.framesShown > 0, null, { timeout: 60000 });
    assert.equal(await page.locator('#levels-message').count(), 0);
    await page.locator('#levels:enabled').click();
    assert.equal(await page.locator('#levels-played').textContent(), 'Сейчас играется набор «my-levels» (2 уровня).');
    assert.deepEqual(browser.errors, []);
  });
});
