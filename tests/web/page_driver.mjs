// Drives the web page in headless Chromium (the system's, through playwright-core) on a
// plain static server, and makes the pictures it must show with the headless host's
// whole-program replay, so that the canvas can be compared with them pixel for pixel.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from './static_server.mjs';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const site = join(root, 'build/web/site');
const replayTool = join(root, 'build/release/zentrik_replay');

// A new browser with an empty profile of its own, and the page's server (of `folder`,
// the built page unless told); the rest of `device` overrides the window (a phone's:
// viewport, isMobile, hasTouch).
export async function openBrowser({ folder = site, ...device } = {}) {
  const { server, port } = await startServer(folder);
  const profile = mkdtempSync(join(tmpdir(), 'zentrik-browser-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.ZENTRIK_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    viewport: { width: 1280, height: 720 },
    ...device,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  const page = context.pages()[0] ?? (await context.newPage());
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  return {
    page, context, profile, errors, server, url: `http://127.0.0.1:${port}/`,
    async close() {
      await context.close();
      server.closeAllConnections();
      server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// One browser for all the tests of a file, opened before the first and closed after the
// last; `opened` is given { browser, page } once it is open, before any test (to keep
// them, and to prepare the page).
export function browserForTheFile(opened) {
  let browser = null;
  before(async () => {
    browser = await openBrowser();
    await opened({ browser, page: browser.page });
  });
  after(async () => {
    await browser?.close();
  });
}

// Runs the program on the headless host from a key script in a folder of its own
// (holding `hallOfFame` as Zentrik.his, and any `files` by name, when given); returns the
// PNGs it snapped, by name.
export function replay(script, hallOfFame = null, files = {}) {
  const folder = mkdtempSync(join(tmpdir(), 'zentrik-replay-'));
  try {
    if (hallOfFame !== null) writeFileSync(join(folder, 'Zentrik.his'), hallOfFame);
    for (const [name, content] of Object.entries(files)) writeFileSync(join(folder, name), content);
    writeFileSync(join(folder, 'script.txt'), script);
    execFileSync(replayTool, ['script.txt'], { cwd: folder, stdio: 'pipe' });
    const pictures = {};
    for (const [, name] of script.matchAll(/ snap (\S+)/g)) {
      pictures[name] = readFileSync(join(folder, name)).toString('base64');
    }
    return pictures;
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// Makes a PNG known to the page by name, decoded to its pixels.
export async function learnPicture(page, name, pngBase64) {
  await page.evaluate(async ([key, data]) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    window.zentrikPictures = window.zentrikPictures ?? {};
    window.zentrikPictures[key] = context.getImageData(0, 0, image.width, image.height);
  }, [name, pngBase64]);
}

// Waits until the canvas shows the named picture, pixel for pixel (or only within
// `box` = [x, y, width, height]); with `differs`, until it no longer does.
export async function waitForPicture(page, name, { box = null, differs = false, timeout = 90000 } = {}) {
  try {
    await waitForCanvas(page, name, box, differs, timeout);
  } catch (error) {
    // What the page showed instead, for the one who reads the failure.
    const shown = join(root, 'build/web', `shown-instead-of-${name}`);
    await page.locator('#screen').screenshot({ path: shown }).catch(() => {});
    throw new Error(`${error.message}: the canvas did not ${differs ? 'leave' : 'show'} ${name}; it showed ${shown}`);
  }
}

async function waitForCanvas(page, name, box, differs, timeout) {
  await page.waitForFunction(([key, area, wantDifferent]) => {
    const expected = window.zentrikPictures[key];
    const drawing = Module.screenDrawing;  // the canvas's picture, drawn offscreen
    if (!drawing) return wantDifferent;
    const screen = drawing.canvas;
    if (screen.width !== expected.width || screen.height !== expected.height) return wantDifferent;
    const shown = drawing.getImageData(0, 0, screen.width, screen.height).data;
    const [x0, y0, w, h] = area ?? [0, 0, expected.width, expected.height];
    for (let y = y0; y < y0 + h; ++y) {
      for (let x = x0; x < x0 + w; ++x) {
        const i = 4 * (y * expected.width + x);
        if (shown[i] !== expected.data[i] || shown[i + 1] !== expected.data[i + 1] ||
            shown[i + 2] !== expected.data[i + 2]) return wantDifferent;
      }
    }
    return !wantDifferent;
  }, [name, box, differs], { polling: 50, timeout });
}

// Waits until the game has made `count` more palette settings (frame waits) than when
// called: the launch phase, say, which paces its moves by them, unlike the pause
// before it, whose picture is the same.
export async function waitForFrameWaits(page, count) {
  const from = await page.evaluate(() => Module._zentrik_frame_waits());
  await page.waitForFunction((until) => Module._zentrik_frame_waits() >= until, from + count,
                             { polling: 20, timeout: 60000 });
}

// Opens the page at `url`, learns the headless host's pictures of the script it plays
// (name to PNG) and waits for its main menu.
export async function openAtTheMenu(page, url, pictures) {
  await page.goto(url);
  for (const [name, png] of Object.entries(pictures)) await learnPicture(page, name, png);
  await waitForPicture(page, 'menu.png');
}

// From the main menu to a game's launch phase by the keyboard: Enter starts a game,
// Enter takes the name offered, and the launch phase has begun pacing its moves. The
// script's pictures name.png and launch.png are the screens on the way.
export async function startGameByKeys(page) {
  await page.keyboard.press('Enter');
  await waitForPicture(page, 'name.png');
  await page.keyboard.press('Enter');
  await waitForPicture(page, 'launch.png');
  await waitForFrameWaits(page, 2);
}

// Types characters the way a Russian keyboard layout does: a key-down with the key's
// character and its physical key, then the key-up.
const russianLayout = { ж: 'Semicolon', е: 'KeyT', н: 'KeyY', я: 'KeyZ', и: 'KeyB', в: 'KeyD',
                        а: 'KeyF', к: 'KeyR', с: 'KeyC', т: 'KeyN', о: 'KeyJ', л: 'KeyK' };
export async function typeRussian(page, text) {
  const cdp = await page.context().newCDPSession(page);
  for (const character of text) {
    const lower = character.toLowerCase();
    const code = russianLayout[lower];
    if (!code) throw new Error(`no key for ${character}`);
    const shift = character !== lower;
    const modifiers = shift ? 8 : 0;
    if (shift) await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Shift', code: 'ShiftLeft', modifiers });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: character, code, text: character, modifiers });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: character, code, modifiers });
    if (shift) await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Shift', code: 'ShiftLeft' });
  }
  await cdp.detach();
}

// The kept hall of fame of the page, as its bytes (null when nothing is kept).
export async function keptHallOfFame(page) {
  const text = await page.evaluate(() => window.localStorage.getItem('Zentrik/Zentrik.his'));
  return text === null ? null : Buffer.from([...text].map((c) => c.charCodeAt(0) & 255));
}

function overlaps(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Every on-screen control, the text field and the bar's parts lie in the window, beside
// the picture, and the picture is no smaller than it must be.
export async function assertNothingCoversThePicture(page, viewport) {
  const picture = await page.locator('#screen').boundingBox();
  assert.ok(picture.width >= 0.6 * Math.min(viewport.width, viewport.height * 4 / 3), `picture ${picture.width} wide`);
  for (const element of await page.locator('#controls button, #typing, #bar > *, #bar > * > *').all()) {
    if (!(await element.isVisible())) continue;
    const box = await element.boundingBox();
    const name = await element.evaluate((e) => e.getAttribute('data-key') ?? (e.id || e.tagName));
    assert.ok(!overlaps(box, picture), `${name} covers the picture in ${viewport.width}x${viewport.height}`);
    assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width + 0.5 &&
              box.y + box.height <= viewport.height + 0.5, `${name} leaves the ${viewport.width}x${viewport.height} window`);
  }
}
