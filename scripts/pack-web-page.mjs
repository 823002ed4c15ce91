// Puts the web page together in SITE from the page's sources and the built program:
//   node scripts/pack-web-page.mjs PAGE_FOLDER PROGRAM_JS ICON_FOLDER SITE
// index.html holds the program (Zentrik.js, which holds the WebAssembly and the level
// file) and the page's other scripts in place of their script tags, so that the one
// file plays from a web server and from the disk alike; beside it the icons, the manifest and the service worker, whose
// version is a digest of all the other files.
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [pageFolder, programJs, iconFolder, site] = process.argv.slice(2);
mkdirSync(site, { recursive: true });
// Each script the page loads from its folder goes in in place of its tag.
const page = readFileSync(join(pageFolder, 'index.html'), 'utf8');
if (!page.includes('<script src="Zentrik.js"></script>')) throw new Error('index.html loads no Zentrik.js');
const packed = page.replace(/<script src="([\w.-]+\.js)"><\/script>/g, (tag, name) => {
  const script = readFileSync(name === 'Zentrik.js' ? programJs : join(pageFolder, name), 'utf8');
  return `<script>\n${script.replaceAll('</script', '<\\/script')}\n</script>`;
});
writeFileSync(join(site, 'index.html'), packed);
copyFileSync(join(pageFolder, 'manifest.webmanifest'), join(site, 'manifest.webmanifest'));
copyFileSync(join(iconFolder, 'hicolor/32x32/apps/org.zentrik.Zentrik.png'), join(site, 'favicon.png'));
for (const size of [192, 512]) copyFileSync(join(iconFolder, `web/icon-${size}.png`), join(site, `icon-${size}.png`));

const digest = createHash('sha256');
for (const name of ['index.html', 'manifest.webmanifest', 'favicon.png', 'icon-192.png', 'icon-512.png']) {
  digest.update(name).update(readFileSync(join(site, name)));
}
const worker = readFileSync(join(pageFolder, 'service_worker.js'), 'utf8');
writeFileSync(join(site, 'sw.js'), worker.replace('@VERSION@', digest.digest('hex').slice(0, 16)));
