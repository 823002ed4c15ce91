// The page away from its server: after one visit it plays with the network cut (its
// service worker), it passes the browser's installability check (its manifest), a new
// build is taken at the next visit, and index.html opened from the disk plays too.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { learnPicture, openBrowser, replay, site, waitForPicture } from './page_driver.mjs';

let menu;
before(() => {
  menu = replay('20 snap menu.png\n21 quit\n')['menu.png'];
});

async function reachTheMenu(page) {
  await learnPicture(page, 'menu.png', menu);
  await waitForPicture(page, 'menu.png');
}

// Waits until `condition`, run in the page, holds; unlike waitForFunction's, it may be
// asynchronous.
async function waitInPage(page, condition, arg = null, timeoutMs = 60000) {
  const deadline = Date.now() + timeoutMs;
  while (!(await page.evaluate(condition, arg))) {
    if (Date.now() > deadline) throw new Error(`the page did not reach ${condition}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// Waits until the page's service worker controls it and its cache holds the page.
async function waitUntilKeptOffline(page) {
  await waitInPage(page, async () => {
    if (!navigator.serviceWorker.controller) return false;
    for (const name of await caches.keys()) {
      if (await (await caches.open(name)).match('index.html')) return true;
    }
    return false;
  });
}

test('after one visit the page plays with the network cut', async () => {
  const browser = await openBrowser();
  try {
    const { page } = browser;
    await page.goto(browser.url);
    await waitUntilKeptOffline(page);
    browser.server.closeAllConnections();
    await new Promise((resolve) => browser.server.close(resolve));
    await browser.context.setOffline(true);
    await page.reload();
    await reachTheMenu(page);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

test('the manifest passes the browser\'s installability check', async () => {
  const browser = await openBrowser();
  try {
    const { page } = browser;
    await page.goto(browser.url);
    await waitUntilKeptOffline(page);
    const cdp = await page.context().newCDPSession(page);
    const { url, errors } = await cdp.send('Page.getAppManifest');
    assert.match(url, /manifest\.webmanifest$/);
    assert.deepEqual(errors, []);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = JSON.parse(readFileSync(join(site, 'manifest.webmanifest'), 'utf8'));
    assert.deepEqual(manifest.icons.map((icon) => icon.sizes), ['192x192', '512x512']);
    await cdp.detach();
  } finally {
    await browser.close();
  }
});

test('a new build is taken at the next visit, whole', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'zentrik-site-'));
  cpSync(site, folder, { recursive: true });
  const browser = await openBrowser({ folder });
  try {
    const { page } = browser;
    await page.goto(browser.url);
    await waitUntilKeptOffline(page);
    // The next build: another page and its worker of another version.
    const page2 = readFileSync(join(folder, 'index.html'), 'utf8').replace('<title>Zentrik</title>', '<title>Zentrik 2</title>');
    writeFileSync(join(folder, 'index.html'), page2);
    writeFileSync(join(folder, 'sw.js'), readFileSync(join(folder, 'sw.js'), 'utf8').replace(/const version = '[^']*'/, "const version = 'next'"));
    // This visit is served by the old worker, which meanwhile gives way to the new one.
    await page.reload();
    assert.equal(await page.title(), 'Zentrik');
    await waitInPage(page, async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return registration.active?.state === 'activated' && (await caches.keys()).join() === 'zentrik-next';
    });
    await page.reload();
    assert.equal(await page.title(), 'Zentrik 2');
    await reachTheMenu(page);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
    rmSync(folder, { recursive: true, force: true });
  }
});

test('index.html opened from the disk plays to the menu', async () => {
  const browser = await openBrowser();
  try {
    const { page } = browser;
    await page.goto(`file://${join(site, 'index.html')}`);
    await reachTheMenu(page);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});
