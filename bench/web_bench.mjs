// make bench, the browser's part: the game's page in Debian's Chromium (headless),
// measured from outside: the frame rhythm over 300 play frames from the device's frame
// log, the processor the page uses while the menu waits for a key, and the time from
// loading the page to its first picture. Prints a table (also written to
// WEB_DIR/bench/results.md); exits 1 when the frame rhythm misses 33 +- 1 ms.
//
//   node web_bench.mjs --web DIR --serve SERVE.mjs --modules NODE_MODULES --chromium PATH
import fs from 'node:fs';
import path from 'node:path';
import * as h from '../tests/web/harness.mjs';

const options = h.parseArgs(process.argv.slice(2), ['web', 'serve', 'modules', 'chromium']);
const VIEW = { width: 800, height: 660 };
const FRAME_MS = 33;
const FRAME_TOLERANCE_MS = 1;
const PLAY_FRAMES = 300;
const MENU_SECONDS = 5;
const LOAD_RUNS = 3;

// Runs in the page before its scripts: when the page became ready to start, and when the
// first picture went on the canvas.
function timings() {
  window.zonkarTimes = {};
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    if (window.zonkarTimes.picture === undefined)
      window.zonkarTimes.picture = performance.now();
    return put.apply(this, args);
  };
  document.addEventListener('DOMContentLoaded', () => {
    new MutationObserver(() => {
      if (window.zonkarTimes.ready === undefined && /Press a key/.test(document.getElementById('notice-text').textContent))
        window.zonkarTimes.ready = performance.now();
    }).observe(document.getElementById('notice'), { subtree: true, childList: true, characterData: true });
  });
  window.addEventListener('keydown', () => {
    if (window.zonkarTimes.key === undefined)
      window.zonkarTimes.key = performance.now();
  }, true);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(p / 100 * sorted.length) - 1)];
}

// Processor seconds of Chromium's processes among the descendants of rootPid, from /proc.
function treeCpuSeconds(rootPid) {
  const ticks = Number(process.env.CLK_TCK || 100);
  const children = new Map();
  const cpu = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name))
      continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      const command = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      cpu.set(Number(name), /chrom/i.test(command) ? (Number(fields[11]) + Number(fields[12])) / ticks : 0);
      if (!children.has(parent))
        children.set(parent, []);
      children.get(parent).push(Number(name));
    } catch (e) {
      // gone meanwhile
    }
  }
  let total = 0;
  const todo = [rootPid];
  while (todo.length) {
    const pid = todo.pop();
    total += cpu.get(pid) || 0;
    todo.push(...(children.get(pid) || []));
  }
  return total;
}

async function measureLoad(browser, url) {
  const context = await browser.newContext({ viewport: VIEW });
  await context.addInitScript(timings);
  const page = await context.newPage();
  await page.goto(url);
  await h.waitForNotice(page, /Press a key/, 30000);
  await page.keyboard.press('Shift');
  await page.waitForFunction(() => window.zonkarTimes.picture !== undefined, null, { timeout: 10000, polling: 10 });
  const times = await page.evaluate(() => window.zonkarTimes);
  await context.close();
  return times;
}

async function main() {
  const playwright = h.loadPlaywright(options.modules);
  const server = await h.startServer(options.serve, options.web);
  const browser = await h.launchChromium(playwright, options.chromium);
  const rows = [];
  let met = true;
  try {
    // Load to the first picture: the page ready to start (program compiled, data in), then
    // from the starting key to the splash on the canvas.
    const loads = [];
    for (let i = 0; i < LOAD_RUNS; i++)
      loads.push(await measureLoad(browser, server.url));
    const ready = median(loads.map((t) => t.ready));
    const firstPicture = median(loads.map((t) => t.picture - t.key));
    rows.push(['Load to ready to start (program compiled, data loaded), local server', `${ready.toFixed(0)} ms`, '']);
    rows.push(['Starting key to the first picture', `${firstPicture.toFixed(1)} ms`, '']);
    rows.push(['Load to first picture, key pressed as soon as ready', `${median(loads.map((t) => t.picture)).toFixed(0)} ms`, '']);

    const context = await browser.newContext({ viewport: VIEW });
    const page = await context.newPage();
    await page.goto(server.url + '?framelog');
    await h.waitForNotice(page, /Press a key/, 30000);
    await page.keyboard.press('Shift');
    await h.sleep(500);
    await page.keyboard.down('Escape');
    await h.sleep(300);
    await page.keyboard.up('Escape');
    await h.sleep(1500);

    // The menu waiting for a key: the page's main thread and all of Chromium's processes.
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const metric = async (name) => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
    const pid = process.pid;
    const task0 = await metric('TaskDuration');
    const cpu0 = treeCpuSeconds(pid);
    const wall0 = Date.now();
    await h.sleep(MENU_SECONDS * 1000);
    const wall = (Date.now() - wall0) / 1000;
    const mainThread = (await metric('TaskDuration') - task0) / wall * 100;
    const allProcesses = (treeCpuSeconds(pid) - cpu0) / wall * 100;
    rows.push(['Menu waiting: the page\'s main thread busy', `${mainThread.toFixed(1)}% of one core`, '']);
    rows.push(['Menu waiting: all of Chromium\'s processes', `${allProcesses.toFixed(1)}% of one core`, '']);

    // Play: 300 frames with no key, flip to flip.
    const before = (await h.frameLog(page)).length;
    await page.keyboard.press('p');
    await page.waitForFunction(({ before, frames }) =>
      window.Module.zonkarFrameLog.slice(before).filter((l) => l.startsWith('F ')).length > frames + 5,
      { before, frames: PLAY_FRAMES }, { timeout: 30000, polling: 200 });
    const flips = (await h.frameLog(page)).slice(before).filter((l) => l.startsWith('F ')).map((l) => Number(l.split(' ')[1]));
    // The first flips belong to the way into play; the rest are play frames.
    const play = flips.slice(5, 5 + PLAY_FRAMES + 1);
    const gaps = play.slice(1).map((t, i) => t - play[i]);
    const mean = gaps.reduce((a, b) => a + b, 0) / gaps.length;
    const ok = Math.abs(mean - FRAME_MS) <= FRAME_TOLERANCE_MS;
    met = met && ok;
    rows.push([`Play frame, flip to flip, over ${gaps.length} frames: mean`, `${mean.toFixed(2)} ms`,
               `${FRAME_MS} +- ${FRAME_TOLERANCE_MS} ms: ${ok ? 'yes' : 'NO'}`]);
    rows.push(['Play frame: median, 99th percentile, longest',
               `${median(gaps).toFixed(2)}, ${percentile(gaps, 99).toFixed(2)}, ${Math.max(...gaps).toFixed(2)} ms`, '']);
    await context.close();
  } finally {
    await browser.close();
    server.stop();
  }

  const size = (name) => fs.statSync(path.join(options.web, name)).size;
  const total = ['index.html', 'zonkar.js', 'zonkar.wasm', 'zonkar.data'].reduce((sum, name) => sum + size(name), 0);
  rows.push(['The whole download as served', `${(total / 1e6).toFixed(2)} MB`, '< 4 MB: ' + (total < 4e6 ? 'yes' : 'NO')]);
  met = met && total < 4e6;

  const table = ['| Browser figure (headless Chromium) | Measured | Target |', '|---|---|---|',
                 ...rows.map((r) => `| ${r.join(' | ')} |`)].join('\n');
  console.log(table);
  fs.mkdirSync(path.join(options.web, 'bench'), { recursive: true });
  fs.writeFileSync(path.join(options.web, 'bench', 'results.md'), table + '\n');
  process.exit(met ? 0 : 1);
}

main().catch((error) => {
  console.error(`web_bench: ${error.message}`);
  process.exit(2);
});
