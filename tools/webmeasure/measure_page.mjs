// Measures the web page in headless Chromium: the time to the first intro frame, the
// pace of the intro's palette pauses, the processor time of the browser while the main
// menu waits for a key, the processor time of play side by side with a peer page that
// draws a new 320x200 picture on every frame (tools/webmeasure/peer, in a browser of
// its own over the same seconds, so both see the same load), the pace of the ball's
// pixel steps, the page's size gzipped, and whether the sound it plays through Web
// Audio holds the level-done siren.
//   node tools/webmeasure/measure_page.mjs      (after scripts/build-web.sh and
//                                               npm ci in tests/web)
// With --idle-memory MINUTES it instead leaves the page on its main menu that long and
// samples the private memory the page's renderer has written every 30 s: the spread after the first 10 minutes
// (--page FOLDER: the page built in FOLDER, by default build/web/site). With --silent the
// page has no Web Audio (as the peer plays no sound), to compare the two pictures' cost
// alone; the siren is then not recorded.
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { openAtTheMenu, openBrowser, replay, root, site, startGameByKeys, waitForFrameWaits,
         waitForPicture } from '../../tests/web/page_driver.mjs';

const intervalMs = 1000 / 70;
const peerFolder = join(dirname(fileURLToPath(import.meta.url)), 'peer');

function gzippedPageBytes() {
  let total = 0;
  for (const name of readdirSync(site)) total += gzipSync(readFileSync(join(site, name)), { level: 9 }).length;
  return total;
}

// The processor time (s) of every process of this browser, found by its profile folder.
function browserCpuSeconds(profile) {
  let ticks = 0;
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, 'latin1').includes(profile)) continue;
      const fields = readFileSync(`/proc/${pid}/stat`, 'latin1').split(') ')[1].split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);  // utime, stime
    } catch {
      // the process ended meanwhile
    }
  }
  return ticks / 100;  // USER_HZ
}

// The memory (kB) of the renderer process that runs the page: of this browser's renderer
// processes the one that has used the most processor time (the browser keeps a spare
// renderer or two beside it, which come and go): its resident set, the private memory
// it has written (dirty, and swapped out: what the page costs the machine), and the
// private pages it has only read (clean: files mapped, which the system may drop).
function rendererMemoryKb(profile) {
  let busiest = { ticks: -1, rss: 0, dirty: 0, clean: 0 };
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const cmdline = readFileSync(`/proc/${pid}/cmdline`, 'latin1');
      if (!cmdline.includes(profile) || !cmdline.includes('--type=renderer')) continue;
      const fields = readFileSync(`/proc/${pid}/stat`, 'latin1').split(') ')[1].split(' ');
      const ticks = Number(fields[11]) + Number(fields[12]);
      if (ticks <= busiest.ticks) continue;
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'latin1');
      const field = (name) => Number(rollup.match(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm'))?.[1] ?? 0);
      busiest = { ticks, rss: field('Rss'), dirty: field('Private_Dirty') + field('Swap'), clean: field('Private_Clean') };
    } catch {
      // the process ended meanwhile
    }
  }
  return busiest;
}

// A table of numbers the page keeps, through its exported reader.
async function pageNumbers(page, reader) {
  return page.evaluate((name) => {
    const countAt = Module._malloc(4);
    const at = Module['_' + name](countAt) >> 3;
    const count = Module.HEAP32[countAt >> 2];
    Module._free(countAt);
    return Array.from(Module.HEAPF64.subarray(at, at + count));
  }, reader);
}

function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mean = values.reduce((sum, v) => sum + v, 0) / values.length;
  return { count: values.length, mean, min: sorted[0], max: sorted[sorted.length - 1],
           p99: sorted[Math.floor(0.99 * (sorted.length - 1))] };
}

const format = (value, digits = 3) => value.toFixed(digits);

async function measureIntroMenuAndPlay(silent) {
  const browser = await openBrowser();
  const { page } = browser;
  if (silent) await page.addInitScript(() => { window.AudioContext = undefined; window.webkitAudioContext = undefined; });
  const pictures = replay('20 snap menu.png\n20 Enter\n22 snap name.png\n22 Enter\n31 snap launch.png\n40 quit\n');
  await openAtTheMenu(page, browser.url, pictures);
  const firstFrames = await page.evaluate(() => [Module.firstFrameMs, Module.firstIntroFrameMs]);
  console.log(`first picture on the canvas ${format(firstFrames[0], 0)} ms, first intro frame ${format(firstFrames[1], 0)} ms after opening the page`);

  const waits = await pageNumbers(page, 'zentrik_frame_wait_times');
  const spans = [];
  for (let k = 0; k + 200 < waits.length; ++k) {
    // Only runs of frame waits with nothing else between them (no sound, no key wait).
    let unbroken = true;
    for (let j = k; j < k + 200 && unbroken; ++j) unbroken = waits[j + 1] - waits[j] < 2.5 * intervalMs;
    if (unbroken) spans.push(waits[k + 200] - waits[k]);
  }
  const s = spread(spans);
  console.log(`200 palette pauses of the intro: ${s.count} unbroken runs, mean ${format(s.mean / 1000, 4)} s, min ${format(s.min / 1000, 4)} s, max ${format(s.max / 1000, 4)} s (aim 2.857 s)`);

  const cpuFrom = browserCpuSeconds(browser.profile);
  const wallFrom = performance.now();
  await page.waitForTimeout(10000);  // the measuring window itself
  const cpu = browserCpuSeconds(browser.profile) - cpuFrom;
  const wall = (performance.now() - wallFrom) / 1000;
  console.log(`browser processor time while the menu waits: ${format(100 * cpu / wall, 1)} % of a core over ${format(wall, 1)} s`);

  const peer = await openBrowser({ folder: peerFolder });
  await peer.page.goto(peer.url);
  await startGameByKeys(page);
  await page.keyboard.press('Space');
  await page.waitForTimeout(1000);
  // The measuring window: the ball in flight, and the peer drawing, over the same seconds.
  const framesFrom = await Promise.all([page.evaluate(() => Module.framesShown), peer.page.evaluate(() => window.framesShown)]);
  const playCpuFrom = [browserCpuSeconds(browser.profile), browserCpuSeconds(peer.profile)];
  const playFrom = performance.now();
  await page.waitForTimeout(12000);
  const playCpu = [browserCpuSeconds(browser.profile) - playCpuFrom[0], browserCpuSeconds(peer.profile) - playCpuFrom[1]];
  const playWall = (performance.now() - playFrom) / 1000;
  const framesTo = await Promise.all([page.evaluate(() => Module.framesShown), peer.page.evaluate(() => window.framesShown)]);
  await peer.close();
  console.log(`browser processor time in play: the page${silent ? ' without sound' : ''} ${format(100 * playCpu[0] / playWall, 1)} % of a core, ` +
              `the every-frame peer ${format(100 * playCpu[1] / playWall, 1)} % over the same ${format(playWall, 1)} s; ` +
              `pictures shown a second: the page ${format((framesTo[0] - framesFrom[0]) / playWall, 1)}, the peer ${format((framesTo[1] - framesFrom[1]) / playWall, 1)}`);
  const timeline = await pageNumbers(page, 'zentrik_tone_timeline');
  const steps = [];
  for (let i = 3; i + 3 < timeline.length; i += 3) {
    const silentStep = (j) => timeline[j + 2] === 30000 && timeline[j + 1] === 10;
    if (silentStep(i - 3) && silentStep(i)) steps.push(timeline[i] - timeline[i - 3]);
  }
  const b = spread(steps);
  console.log(`ball pixel steps: ${b.count} measured, mean ${format(b.mean)} ms, min ${format(b.min)} ms, max ${format(b.max)} ms (aim 17.164 ms)`);
  const late = spread(await pageNumbers(page, 'zentrik_sleep_lateness'));
  console.log(`tone waits returned late by: mean ${format(late.mean)} ms, 99th percentile ${format(late.p99)} ms, max ${format(late.max)} ms (${late.count} waits)`);
  await browser.close();
}

// One brick, in the cell that the launched ball reaches first: the level is cleared at
// once and the siren sounds.
const oneBrickLevels = Array(50).fill('"     !' + ' '.repeat(54) + '"\r\n').join('');

async function recordTheSiren() {
  const browser = await openBrowser();
  const { page } = browser;
  const files = { 'Zentrik.dat': oneBrickLevels };
  const pictures = replay('20 snap menu.png\n20 Enter\n22 snap name.png\n22 Enter\n31 snap launch.png\n31 Space\n36 snap level-2.png\n40 quit\n', null, files);
  await page.addInitScript((levels) => {
    window.Module = { preRun: [() => { FS.mkdir('/game'); FS.writeFile('/game/Zentrik.dat', levels); }] };
  }, oneBrickLevels);
  await openAtTheMenu(page, browser.url, pictures);
  await page.keyboard.press('Enter');  // also starts the page's audio
  await page.waitForFunction(() => Module.zentrikSpeaker);
  await page.evaluate(() => {
    const speaker = Module.zentrikSpeaker;
    const recorder = speaker.context.createScriptProcessor(4096, 1, 1);
    window.zentrikRecording = [];
    recorder.onaudioprocess = (event) => {
      window.zentrikRecording.push(Array.from(event.inputBuffer.getChannelData(0)));
    };
    speaker.connect(recorder);
    recorder.connect(speaker.context.destination);
    window.zentrikRecordingRate = speaker.context.sampleRate;
  });
  await waitForPicture(page, 'name.png');
  await page.keyboard.press('Enter');
  await waitForPicture(page, 'launch.png');
  await waitForFrameWaits(page, 2);
  await page.keyboard.press('Space');
  await waitForPicture(page, 'level-2.png', { box: [0, 0, 320, 24] });
  await waitForPicture(page, 'level-2.png');
  const { samples, rate } = await page.evaluate(() => ({ samples: window.zentrikRecording.flat(), rate: window.zentrikRecordingRate }));
  await browser.close();
  return { samples, rate };
}

// The siren alternates tones of 1.7 ms between a voice falling from 10 000 to 1000 Hz
// and one rising from 10 000 to 19 000 Hz: about 20 000 zero crossings a second, for
// 0.94 s. Nothing else the game plays crosses zero half as often for that long.
function sirenSeconds({ samples, rate }) {
  const window = Math.round(rate / 20);  // 50 ms
  let loud = 0;
  let crossingsInLoud = 0;
  for (let start = 0; start + window <= samples.length; start += window) {
    let crossings = 0;
    let energy = 0;
    for (let i = start + 1; i < start + window; ++i) {
      if ((samples[i - 1] < 0) !== (samples[i] < 0)) ++crossings;
      energy += samples[i] * samples[i];
    }
    const perSecond = crossings * rate / window;
    if (Math.sqrt(energy / window) > 0.05 && perSecond > 12000) {
      ++loud;
      crossingsInLoud += perSecond;
    }
  }
  return { seconds: loud * window / rate, crossingsPerSecond: loud ? crossingsInLoud / loud : 0,
           recorded: samples.length / rate };
}

// The recording as a 16-bit mono WAV file, for listening.
function writeWav(path, { samples, rate }) {
  const data = Buffer.alloc(2 * samples.length);
  samples.forEach((v, i) => data.writeInt16LE(Math.max(-32767, Math.min(32767, Math.round(v * 32767))), 2 * i));
  const header = Buffer.alloc(44);
  header.write('RIFF', 0); header.writeUInt32LE(36 + data.length, 4); header.write('WAVEfmt ', 8);
  header.writeUInt32LE(16, 16); header.writeUInt16LE(1, 20); header.writeUInt16LE(1, 22);
  header.writeUInt32LE(rate, 24); header.writeUInt32LE(2 * rate, 28); header.writeUInt16LE(2, 32);
  header.writeUInt16LE(16, 34); header.write('data', 36); header.writeUInt32LE(data.length, 40);
  writeFileSync(path, Buffer.concat([header, data]));
}

// The page left on its main menu for `minutes`: the renderer's memory every 30 s, and
// its spread from the tenth minute on.
async function measureIdleMemory(minutes, folder) {
  const browser = await openBrowser({ folder });
  const { page } = browser;
  const pictures = replay('20 snap menu.png\n21 quit\n');
  await openAtTheMenu(page, browser.url, pictures);
  const from = performance.now();
  const settled = [];
  for (let minute = 0; minute <= minutes; minute += 0.5) {
    const waitMs = from + minute * 60000 - performance.now();
    if (waitMs > 0) await page.waitForTimeout(waitMs);
    const memory = rendererMemoryKb(browser.profile);
    const heap = await page.evaluate(() => performance.memory?.usedJSHeapSize ?? 0);
    console.log(`${format(minute, 1)} min: renderer ${format(memory.dirty / 1024, 1)} MB private written ` +
                `(${format(memory.clean / 1024, 1)} MB private read only, resident ${format(memory.rss / 1024, 1)} MB), ` +
                `JavaScript heap ${format(heap / 1048576, 2)} MB`);
    if (minute >= 10) settled.push(memory.dirty / 1024);
  }
  await browser.close();
  const m = spread(settled);
  console.log(`private memory the page's renderer has written, on the idle menu from minute 10 to ${minutes}: ${format(m.min, 1)} .. ${format(m.max, 1)} MB, spread ${format(m.max - m.min, 1)} MB (aim: within 5 MB)`);
}

const idleMemory = process.argv.indexOf('--idle-memory');
if (idleMemory >= 0) {
  const pageFolder = process.argv.indexOf('--page');
  await measureIdleMemory(Number(process.argv[idleMemory + 1] ?? 60),
                          pageFolder >= 0 ? process.argv[pageFolder + 1] : site);
  process.exit(0);
}
const silent = process.argv.includes('--silent');
console.log(`page size gzipped: ${gzippedPageBytes()} bytes (${readdirSync(site).join(', ')})`);
await measureIntroMenuAndPlay(silent);
if (silent) process.exit(0);
const recording = await recordTheSiren();
const wavPath = join(root, 'build/web/page-sound.wav');
writeWav(wavPath, recording);
const siren = sirenSeconds(recording);
console.log(`sound recorded from the page's audio node: ${format(siren.recorded, 2)} s; the siren in it: ${format(siren.seconds, 2)} s at ${format(siren.crossingsPerSecond, 0)} zero crossings a second (the siren: 0.94 s, about 20 000 a second); written to ${wavPath}`);
