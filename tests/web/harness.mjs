// Shared by the browser tests and the browser benchmarks: the page's own server, Debian's
// Chromium driven through playwright-core (which downloads no browser), the headless
// runner's reference pictures, and looks at the game's canvas.
import { spawn, spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export const SCREEN_WIDTH = 640;
export const SCREEN_HEIGHT = 480;

// --name value pairs; every name in required must be given.
export function parseArgs(argv, required) {
  const options = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || i + 1 >= argv.length)
      throw new Error(`bad argument ${argv[i]}`);
    options[argv[i].slice(2)] = argv[i + 1];
  }
  for (const name of required)
    if (!options[name])
      throw new Error(`--${name} is missing`);
  return options;
}

export function loadPlaywright(modulesDir) {
  return createRequire(path.join(path.resolve(modulesDir), 'index.js'))('playwright-core');
}

export function makeScratch() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'zonkar-web-'));
}

// The headless runner on the same data with the keys of a script, from startTick, with
// the extra arguments; its trace goes to scratch/NAME.jsonl. Returns the exit code:
// 0 when the game ended, 3 at a limit the arguments set.
export function runRunner(runner, dataDir, scratch, name, keys, startTick, extra) {
  const run = path.join(scratch, 'run');
  if (!fs.existsSync(run)) {
    fs.mkdirSync(run, { recursive: true });
    for (const entry of fs.readdirSync(dataDir))
      if (entry !== 'Zonkar.err' && !entry.startsWith('.'))
        fs.symlinkSync(path.join(path.resolve(dataDir), entry), path.join(run, entry));
  }
  fs.writeFileSync(path.join(scratch, `${name}.keys`), keys);
  const result = spawnSync(runner, ['--data', run, '--script', path.join(scratch, `${name}.keys`),
                                    '--start-tick', String(startTick), '--trace', path.join(scratch, `${name}.jsonl`),
                                    ...extra], { encoding: 'utf8' });
  if (result.status !== 0 && result.status !== 3)
    throw new Error(`the headless runner ended with ${result.status}: ${result.stdout}${result.stderr}`);
  return result.status;
}

// The runner's pictures at the given virtual milliseconds; returns their folder.
export function runnerShots(runner, dataDir, scratch, keys, shotMs, startTick) {
  const shots = path.join(scratch, 'shots');
  fs.mkdirSync(shots, { recursive: true });
  const status = runRunner(runner, dataDir, scratch, 'reference', keys, startTick,
                           ['--max-ms', '60000', '--shots', shots, '--shot-ms', shotMs.join(',')]);
  if (status !== 0)
    throw new Error('the headless reference run did not end by itself');
  return shots;
}

// Every present the runner traced in scratch/NAME.jsonl: its flow and its screen hash.
export function tracedPresents(scratch, name) {
  return fs.readFileSync(path.join(scratch, `${name}.jsonl`), 'utf8').split('\n').filter(Boolean)
    .map((line) => {
      const record = JSON.parse(line);
      return { flow: record.flow, screen: record.screen };
    });
}

export function shotPath(shots, ms) {
  return path.join(shots, `ms-${String(ms).padStart(7, '0')}.png`);
}

// The page's server (tools/web/serve.mjs) on a port the system picks.
export async function startServer(serveScript, webDir) {
  const server = spawn(process.execPath, [serveScript, webDir], { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const match = text.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (match)
        resolve(match[0]);
    });
    server.on('exit', (code) => reject(new Error(`the server ended with ${code}`)));
  });
  return { url, stop: () => server.kill() };
}

export async function launchChromium(playwright, executablePath) {
  return playwright.chromium.launch({
    executablePath,
    headless: true,
    // As root there is no sandbox to have; the rest keeps the machine's other work out.
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-extensions',
           '--disable-background-timer-throttling', '--disable-renderer-backgrounding'],
  });
}

// A page whose console lines are kept in page.consoleLines. With record, every picture
// the game puts on its canvas can be kept (startRecording, stopRecording). Each of
// initScripts runs in the page before its own scripts.
export async function openPage(browser, url, viewport, record = false, initScripts = []) {
  const context = await browser.newContext({ viewport });
  if (record)
    await context.addInitScript(recorder);
  for (const script of initScripts)
    await context.addInitScript(script);
  const page = await context.newPage();
  page.consoleLines = [];
  page.pageErrors = [];
  page.on('console', (message) => page.consoleLines.push(message.text()));
  page.on('pageerror', (error) => page.pageErrors.push(error.message));
  const response = await page.goto(url);
  if (!response || !response.ok())
    throw new Error(`the page did not load from ${url}`);
  return page;
}

// Runs in the page before its own scripts: while recording, putImageData notes each
// picture as the headless runner's trace hashes a screen: 64-bit FNV-1a over the R, G, B
// bytes of every pixel, as 16 hex digits.
function recorder() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  const hash = (rgba) => {
    // The 64-bit product by 2^40 + 0x1b3 in two 32-bit halves.
    let hi = 0xcbf29ce4;
    let lo = 0x84222325;
    for (let i = 0; i < rgba.length; i++) {
      if ((i & 3) === 3)
        continue;
      lo = (lo ^ rgba[i]) >>> 0;
      const low = lo * 0x1b3;
      hi = (Math.imul(hi, 0x1b3) + Math.floor(low / 4294967296) + (lo << 8)) >>> 0;
      lo = low >>> 0;
    }
    return hi.toString(16).padStart(8, '0') + lo.toString(16).padStart(8, '0');
  };
  window.zonkarRecording = null;
  CanvasRenderingContext2D.prototype.putImageData = function(image, ...rest) {
    if (window.zonkarRecording && this.canvas.id === 'screen')
      window.zonkarRecording.push(hash(image.data));
    return put.call(this, image, ...rest);
  };
}

export async function startRecording(page) {
  await page.evaluate(() => { window.zonkarRecording = []; });
}

// The hashes of the pictures shown since startRecording.
export async function stopRecording(page) {
  return page.evaluate(() => {
    const kept = window.zonkarRecording || [];
    window.zonkarRecording = null;
    return kept;
  });
}

export async function noticeText(page) {
  return page.evaluate(() => {
    const notice = document.getElementById('notice');
    return notice.hidden ? '' : document.getElementById('notice-text').textContent;
  });
}

export async function waitForNotice(page, pattern, timeoutMs) {
  await page.waitForFunction((source) => {
    const notice = document.getElementById('notice');
    return !notice.hidden && new RegExp(source).test(document.getElementById('notice-text').textContent);
  }, pattern.source, { timeout: timeoutMs, polling: 20 });
}

// A reference picture is handed to the page once and decoded there, where the canvas is.
async function givePicture(page, file) {
  const key = path.resolve(file);
  page.pictures = page.pictures || new Set();
  if (page.pictures.has(key))
    return key;
  const data = fs.readFileSync(file).toString('base64');
  await page.evaluate(async ({ key, data }) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    context.drawImage(image, 0, 0);
    window.zonkarPictures = window.zonkarPictures || {};
    window.zonkarPictures[key] = context.getImageData(0, 0, image.width, image.height);
  }, { key, data });
  page.pictures.add(key);
  return key;
}

// How many pixels of the canvas's region [x, y, w, h] differ from the picture's, and the
// largest difference of any channel.
export async function canvasDifference(page, file, region) {
  const key = await givePicture(page, file);
  return page.evaluate(({ key, region }) => {
    const [x, y, w, h] = region;
    const want = window.zonkarPictures[key];
    const have = document.getElementById('screen').getContext('2d').getImageData(x, y, w, h).data;
    let pixels = 0;
    let largest = 0;
    for (let row = 0; row < h; row++) {
      for (let column = 0; column < w; column++) {
        const at = (row * w + column) * 4;
        const wantAt = ((y + row) * want.width + x + column) * 4;
        let differs = false;
        for (let c = 0; c < 3; c++) {
          const d = Math.abs(have[at + c] - want.data[wantAt + c]);
          if (d) {
            differs = true;
            largest = Math.max(largest, d);
          }
        }
        if (differs)
          pixels++;
      }
    }
    return { pixels, largest };
  }, { key, region });
}

export const WHOLE = [0, 0, SCREEN_WIDTH, SCREEN_HEIGHT];

// The canvas as a PNG in page.keepDir, for a look after a failure.
async function keepCanvas(page, name) {
  const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  const file = path.join(page.keepDir, `canvas-${name.replace(/[^a-z0-9]+/gi, '-')}.png`);
  fs.writeFileSync(file, Buffer.from(url.split(',')[1], 'base64'));
  return file;
}

// Looks at the canvas until its region matches the picture exactly; throws with the
// closest look when it never does within timeoutMs.
export async function waitForPicture(page, file, name, timeoutMs, region = WHOLE) {
  const deadline = Date.now() + timeoutMs;
  let best = null;
  for (;;) {
    const difference = await canvasDifference(page, file, region);
    if (difference.pixels === 0)
      return;
    if (!best || difference.pixels < best.pixels)
      best = difference;
    if (Date.now() > deadline) {
      const kept = page.keepDir ? await keepCanvas(page, name) : '';
      throw new Error(`the canvas never showed the ${name}: at best ${best.pixels} pixels differed ` +
                      `(by up to ${best.largest})${kept ? '; the canvas is in ' + kept : ''}`);
    }
    await page.waitForTimeout(30);
  }
}

// A screenshot of the page's region against the picture scaled by a whole number with
// no smoothing: how many screen pixels differ. Decoded and compared by the page itself.
export async function screenshotDifference(page, clip, file, scale) {
  const key = await givePicture(page, file);
  const png = await page.screenshot({ clip });
  return page.evaluate(async ({ key, data, scale }) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    context.drawImage(image, 0, 0);
    const have = context.getImageData(0, 0, image.width, image.height).data;
    const want = window.zonkarPictures[key];
    if (image.width !== want.width * scale || image.height !== want.height * scale)
      return { pixels: -1, size: [image.width, image.height] };
    let pixels = 0;
    for (let y = 0; y < image.height; y++) {
      for (let x = 0; x < image.width; x++) {
        const at = (y * image.width + x) * 4;
        const wantAt = ((y / scale | 0) * want.width + (x / scale | 0)) * 4;
        if (have[at] !== want.data[wantAt] || have[at + 1] !== want.data[wantAt + 1] ||
            have[at + 2] !== want.data[wantAt + 2])
          pixels++;
      }
    }
    return { pixels, size: [image.width, image.height] };
  }, { key, data: png.toString('base64'), scale });
}

export async function frameLog(page) {
  return page.evaluate(() => (window.Module && window.Module.zonkarFrameLog) || []);
}

export function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}
