// The game in a real browser: Debian's Chromium, headless, loads the page from our own
// server; keys go to the page as a player's would, and the canvas must show the headless
// runner's pictures of the same screens pixel for pixel (in play, the parts that do not
// depend on the level's layout), and play, replayed on the runner from the same start
// tick with the keys the game read, must be the same game picture for picture. Then
// the way out, the log on the console, the ended page.
//
//   node browser_test.mjs --web DIR --serve SERVE.mjs --runner RUNNER --data DIR
//                         --modules NODE_MODULES --chromium PATH
import fs from 'node:fs';
import * as h from './harness.mjs';

const options = h.parseArgs(process.argv.slice(2), ['web', 'serve', 'runner', 'data', 'modules', 'chromium']);

// How long a screen may take to show; generous, the machine is shared.
const SCREEN_WAIT_MS = 8000;
// The side panel of the play screen, which holds still while the field moves, and the
// column of shots left in it.
const PANEL = [440, 20, 200, 230];
const SHOTS = [528, 234, 24, 176];
// The page at 1x, and one where twice the picture fits.
const VIEW_1X = { width: 800, height: 660 };
const VIEW_2X = { width: 1400, height: 1150 };

// Scan codes, as the frame log writes the keys a reading found down.
const SCAN = { H: '23', RETURN: '1c', P: '19', LEFT: 'cb', RIGHT: 'cd', UP: 'c8', DOWN: 'd0',
               SPACE: '39', ESCAPE: '01', X: '2d', Y: '15' };

// The same screens from the headless runner, by virtual milliseconds. The throw is held
// for two frames at most: the runner's keys are read as they stand at each frame.
const REFERENCE_KEYS = `t1500 +ESCAPE
t1600 -ESCAPE
t3000 +H
t3100 -H
t4000 +RETURN
t4100 -RETURN
t5000 +P
t5100 -P
t6500 +SPACE
t6545 -SPACE
t7500 +P
t8100 -P
t9000 +ESCAPE
t9100 -ESCAPE
t10000 +ESCAPE
t10600 -ESCAPE
t11500 +X
t11600 -X
t12500 +Y
t12600 -Y
`;
// The same start tick for both: the game's random numbers, seeded from the first tick
// read, then lay out the same level.
const START_TICK = 5000;
// At least this many play frames are replayed on the runner.
const SAME_PLAY_FRAMES = 60;
const FLOW_PLAY = 5;
const SHOT = { splash: 1000, menu: 2500, help: 3500, play: 6000, thrown: 7000, paused: 8500, confirm: 12000 };

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok)
    failures++;
}

async function step(what, action) {
  try {
    await action();
    check(true, what);
  } catch (error) {
    check(false, `${what}: ${error.message}`);
    throw error;
  }
}

// A tap: down and up at once, between two of the game's readings.
async function tap(page, key) {
  await page.keyboard.press(key);
}

async function hold(page, key, ms) {
  await page.keyboard.down(key);
  await h.sleep(ms);
  await page.keyboard.up(key);
}

// Every reading of the keys the frame log kept, as lists of scan codes.
function keyReadings(log) {
  return log.filter((line) => line.startsWith('K ')).map(keysOf);
}

function flipCount(log) {
  return log.filter((line) => line.startsWith('F ')).length;
}

// The page's game in play against the runner's from the same start tick with the same
// keys read in the same frames: every picture the page showed must be one of the
// runner's, in order. The page's frame log (from before the P that starts play) says
// in which play frame each reading changed; the runner gets those changes at the same
// presents, counted from its own first play frame.
function sameGame(scratch, log, shown) {
  const name = Object.fromEntries(Object.entries(SCAN).map(([key, code]) => [code, key]));
  const start = log.findIndex((line) => line.startsWith('K ') && keysOf(line).includes(SCAN.P));
  let frame = 0;
  let held = [];
  const changes = [];
  for (const line of log.slice(start + 1)) {
    if (line.startsWith('F ')) {
      frame++;
      continue;
    }
    if (!line.startsWith('K '))
      continue;
    // The P that started play may still be read down in its first frames or not, as the
    // key's release comes; P pauses only when held for ten frames, so it changes no picture.
    const keys = keysOf(line).filter((c) => c !== SCAN.P);
    for (const code of keys.filter((c) => !held.includes(c)))
      changes.push({ frame, code, down: true });
    for (const code of held.filter((c) => !keys.includes(c)))
      changes.push({ frame, code, down: false });
    held = keys;
  }
  const unknown = changes.filter((c) => !name[c.code]);
  if (start < 0 || frame < SAME_PLAY_FRAMES || unknown.length || changes.some((c) => c.frame === 0)) {
    check(false, `the page's play can be replayed (P read: ${start >= 0}, ${frame} frames, ` +
                 `unknown keys ${unknown.map((c) => c.code)}, changes in the first frame ${changes.filter((c) => c.frame === 0).length})`);
    return;
  }
  // How many presents come before play, with a tap of P at the menu.
  const toPlay = `t1500 +ESCAPE\nt1600 -ESCAPE\nt3000 +P\nt3001 -P\n`;
  h.runRunner(options.runner, options.data, scratch, 'to-play', toPlay, START_TICK, ['--max-ms', '4000']);
  const before = h.tracedPresents(scratch, 'to-play').findIndex((p) => p.flow === FLOW_PLAY);
  // A reading in play frame f + 1 comes after present before + f.
  const script = toPlay + changes.map((c) => `p${before + c.frame} ${c.down ? '+' : '-'}${name[c.code]}`).join('\n') + '\n';
  h.runRunner(options.runner, options.data, scratch, 'same-game', script, START_TICK,
              ['--max-presents', String(before + frame)]);
  const traced = h.tracedPresents(scratch, 'same-game').slice(before).map((p) => p.screen);
  let at = -1;
  let same = 0;
  for (const screen of shown) {
    const found = traced.indexOf(screen, at + 1);
    if (found < 0)
      break;
    at = found;
    same++;
  }
  const keyed = changes.filter((c) => c.down).map((c) => name[c.code]).join(' ');
  check(before > 0 && same === shown.length && shown.length >= frame * 0.9,
        `the page's ${frame} play frames are the runner's with the same keys (${keyed}), layout and all: ` +
        `${same} of ${shown.length} pictures shown in order`);
}

function keysOf(line) {
  return (line.split(' ')[2] || '').split(',').filter(Boolean);
}

async function main() {
  const scratch = h.makeScratch();
  const playwright = h.loadPlaywright(options.modules);
  const shots = h.runnerShots(options.runner, options.data, scratch, REFERENCE_KEYS,
                              Object.values(SHOT).sort((a, b) => a - b), START_TICK);
  const picture = (name) => h.shotPath(shots, SHOT[name]);

  const server = await h.startServer(options.serve, options.web);
  const browser = await h.launchChromium(playwright, options.chromium);
  try {
    const page = await h.openPage(browser, `${server.url}?framelog&start-tick=${START_TICK}`, VIEW_1X, true);
    page.keepDir = scratch;
    await step('the page loads and asks for a key', () => h.waitForNotice(page, /Press a key/, 20000));
    // Which keys the page let the browser act on, as the page's last listener sees them.
    await page.evaluate(() => {
      window.zonkarDefaults = {};
      window.addEventListener('keydown', (e) => { window.zonkarDefaults[e.code] = e.defaultPrevented; });
    });

    await page.keyboard.press('Shift');
    await step('a key starts the program, and the splash shows', () =>
      h.waitForPicture(page, picture('splash'), 'splash', SCREEN_WAIT_MS));
    check(await h.noticeText(page) === '', 'the notice is gone once the program runs');
    // The splash keeps silent for two seconds before its jingle.
    const silent = await page.evaluate(() => Module.zonkarAudio());
    check(silent.state === 'running' && silent.rate === 44100 && silent.peak === 0,
          `the key started the page's sound at 44100 Hz, silent under the splash (${JSON.stringify(silent)})`);

    await page.keyboard.down('Escape');
    await step('Escape skips the intro to the menu', () => h.waitForPicture(page, picture('menu'), 'menu', SCREEN_WAIT_MS));
    await page.keyboard.up('Escape');
    await h.sleep(300);
    const menuSound = await page.evaluate(() => Module.zonkarAudio());
    check(menuSound.peak > 1000 && menuSound.pulledMsAgo < 200,
          `the menu's sound comes out of the page's audio output (${JSON.stringify(menuSound)})`);
    // A hidden page (another tab in front) stops its sound, and gets it back when shown.
    const setHidden = (hidden) => page.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const audioState = () => page.evaluate(() => Module.zonkarAudio().state);
    await setHidden(true);
    await page.waitForFunction(() => Module.zonkarAudio().state === 'suspended', null, { timeout: 2000 }).catch(() => {});
    check(await audioState() === 'suspended', 'a hidden page stops its sound');
    await setHidden(false);
    await page.waitForFunction(() => Module.zonkarAudio().state === 'running', null, { timeout: 2000 }).catch(() => {});
    check(await audioState() === 'running', 'and starts it again when shown');

    // Twice the picture fits: the canvas is scaled by the style sheet, whole and centred,
    // every picture pixel a 2x2 block of screen pixels.
    await page.setViewportSize(VIEW_2X);
    await step('at twice the size the canvas is 1280x960, centred in its stage', () =>
      page.waitForFunction(() => {
        const canvas = document.getElementById('screen').getBoundingClientRect();
        const stage = document.getElementById('stage').getBoundingClientRect();
        return canvas.width === 1280 && canvas.height === 960 &&
               Math.abs(canvas.left - stage.left - (stage.width - 1280) / 2) <= 0.5 &&
               Math.abs(canvas.top - stage.top - (stage.height - 960) / 2) <= 0.5;
      }, null, { timeout: 3000, polling: 50 }));
    const box = await page.locator('#screen').boundingBox();
    const scaled = await h.screenshotDifference(page, box, picture('menu'), 2);
    check(scaled.pixels === 0, `the menu at 2x on the screen is the picture's pixels doubled (${scaled.pixels} differ, ` +
          `shot ${scaled.size.join('x')})`);
    await page.setViewportSize(VIEW_1X);

    // Full screen is the stage's, asked for by Alt+Enter or the page's button, and left the same way.
    const fullscreen = () => page.evaluate(() => (document.fullscreenElement || {}).id || '');
    await page.keyboard.press('Alt+Enter');
    await step('Alt+Enter puts the stage in full screen', () =>
      page.waitForFunction(() => document.fullscreenElement && document.fullscreenElement.id === 'stage', null, { timeout: 3000 }));
    await step('the menu stays whole in full screen', () => h.waitForPicture(page, picture('menu'), 'menu', SCREEN_WAIT_MS));
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => !document.fullscreenElement, null, { timeout: 3000 }).catch(() => {});
    check(await fullscreen() === '', 'Alt+Enter again leaves full screen');
    await page.locator('#fullscreen').click();
    await page.waitForFunction(() => document.fullscreenElement, null, { timeout: 3000 }).catch(() => {});
    check(await fullscreen() === 'stage', "the page's button asks for full screen too");
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => !document.fullscreenElement, null, { timeout: 3000 }).catch(() => {});
    check(await fullscreen() === '', 'and Alt+Enter leaves it');

    await tap(page, 'h');
    await step('a tap of H shows the help', () => h.waitForPicture(page, picture('help'), 'help', SCREEN_WAIT_MS));
    await tap(page, 'Enter');
    await step('a tap of Enter goes back to the menu', () => h.waitForPicture(page, picture('menu'), 'menu', SCREEN_WAIT_MS));
    const logAtPlay = (await h.frameLog(page)).length;
    await h.startRecording(page);
    await tap(page, 'p');
    await step('a tap of P starts play: the side panel', () =>
      h.waitForPicture(page, picture('play'), 'play panel', SCREEN_WAIT_MS, PANEL));
    await step('five shots at the start', () => h.waitForPicture(page, picture('play'), 'shots', 2000, SHOTS));
    await h.sleep(1000);

    // The centre ring, where play starts, is out of the glooms' way whatever the layout.
    await tap(page, 'Space');
    await step('a tap of Space throws: four shots left', () =>
      h.waitForPicture(page, picture('thrown'), 'shots after a throw', SCREEN_WAIT_MS, SHOTS));
    // Steps, each a tap with every arrow up before the next; out of the centre ring a
    // gloom may be met, which is the same in the runner's game.
    for (const key of ['ArrowLeft', 'ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown']) {
      await tap(page, key);
      await h.sleep(120);
    }

    // A key held while the page loses the focus is let go for the game.
    await page.keyboard.down('ArrowLeft');
    await h.sleep(150);
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await h.sleep(150);
    const afterBlur = keyReadings(await h.frameLog(page));
    check(afterBlur.length > 0 && afterBlur[afterBlur.length - 1].length === 0, 'a lost focus lets go of the keys held');
    const shown = await h.stopRecording(page);
    await page.keyboard.up('ArrowLeft');
    sameGame(scratch, (await h.frameLog(page)).slice(logAtPlay), shown);

    await hold(page, 'p', 700);
    await step('P held pauses', () => h.waitForPicture(page, picture('paused'), 'pause', SCREEN_WAIT_MS));
    const flipsPaused = flipCount(await h.frameLog(page));
    await tap(page, 'Escape');
    await step('Escape goes back to play: the frames go on', () =>
      page.waitForFunction((paused) => window.Module.zonkarFrameLog.filter((l) => l.startsWith('F ')).length > paused + 10,
                           flipsPaused, { timeout: SCREEN_WAIT_MS, polling: 50 }));
    // Ctrl (a throw) with R (a refill) is the game's, not a reload; F5 is the browser's,
    // kept from reloading here by the page's last listener.
    await page.keyboard.down('Control');
    await tap(page, 'r');
    await page.keyboard.up('Control');
    await page.evaluate(() => window.addEventListener('keydown', (e) => { if (e.code === 'F5') e.preventDefault(); }));
    await tap(page, 'F5');
    await hold(page, 'Escape', 700);
    await step('Escape held goes to the menu', () => h.waitForPicture(page, picture('menu'), 'menu', SCREEN_WAIT_MS));
    await tap(page, 'x');
    await step('X asks whether to quit', () => h.waitForPicture(page, picture('confirm'), 'quit question', SCREEN_WAIT_MS));
    await tap(page, 'y');
    await step('Y ends the program and the page says so', () => h.waitForNotice(page, /has ended/, 15000));
    check(await page.locator('#again').isVisible(), 'the ended page offers to play again');

    const lines = page.consoleLines;
    const start = lines.findIndex((line) => /^---START---\d\d\/\d\d\/\d\d \d\d:\d\d:\d\d---$/.test(line));
    const end = lines.indexOf('---END---');
    check(start >= 0 && end > start, `the log is on the console, start line to end line (${start}, ${end})`);
    check(lines.includes('Result of DDraw_Fill_Surface(lpddsprimary, ...)=0'), "the log has the intro's fill with 0");
    check(page.pageErrors.length === 0, `no errors in the page (${page.pageErrors.join('; ')})`);

    // Every tap reached the game's readings: the latch kept what went down and up between two.
    const readings = keyReadings(await h.frameLog(page));
    for (const name of ['H', 'RETURN', 'P', 'LEFT', 'UP', 'RIGHT', 'DOWN', 'SPACE', 'X', 'Y'])
      check(readings.some((down) => down.includes(SCAN[name])), `the game read the tap of ${name}`);
    const defaults = await page.evaluate(() => window.zonkarDefaults);
    for (const code of ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown', 'Space', 'KeyR'])
      check(defaults[code] === true, `${code} does not reach the browser (it would scroll, or reload with Ctrl)`);
    check(defaults.F5 === false, 'F5 still reloads');

    await page.locator('#again').click();
    await step('Play again loads the page anew', () => h.waitForNotice(page, /Press a key/, 20000));
  } catch (error) {
    if (!failures)
      check(false, error.message);
  } finally {
    await browser.close();
    server.stop();
    // A failed run's scratch stays only when asked for: ZONKAR_KEEP_SCRATCH=1.
    if (failures && process.env.ZONKAR_KEEP_SCRATCH === '1')
      console.log(`kept for a look: ${scratch}`);
    else
      fs.rmSync(scratch, { recursive: true, force: true });
  }
  console.log(failures ? `FAIL: ${failures} checks failed` : 'PASS');
  process.exit(failures ? 1 : 0);
}

main();
