// The page's service worker: at the first visit it keeps every file of the page in a
// cache of this build's own, and from then on serves them from there, with or without a
// network. The program and its data are all in index.html, so a page is always one
// build whole. A new build (its own worker, with its own version below) fills its own
// cache while the old one goes on serving, takes over at once when that is complete, and
// deletes the old cache: the next visit opens the new build.
const version = '@VERSION@';
const cacheName = `zentrik-${version}`;
const files = ['./', 'index.html', 'favicon.png', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // Past any HTTP cache: the files of this build, not older copies.
    await cache.addAll(files.map((file) => new Request(file, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('zentrik-') && name !== cacheName) await caches.delete(name);
    }
    await self.clients.claim();  // the page of the first visit too
  })());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const kept = await cache.match(event.request, { ignoreSearch: true });
    return kept ?? fetch(event.request);
  })());
});
