// The game in a real browser with a game controller alone: a virtual standard gamepad,
// put in the page's navigator.getGamepads before the page's own scripts, whose buttons
// and stick the test moves. The canvas must show the headless runner's pictures of the
// screens it reaches, and the frame log the keys the game read.
//
//   node pad_test.mjs --web DIR --serve SERVE.mjs --runner RUNNER --data DIR
//                     --modules NODE_MODULES --chromium PATH
import fs from 'node:fs';
import * as h from './harness.mjs';

const options = h.parseArgs(process.argv.slice(2), ['web', 'serve', 'runner', 'data', 'modules', 'chromium']);

const SCREEN_WAIT_MS = 8000;
const PANEL = [440, 20, 200, 230];
const SHOTS = [528, 234, 24, 176];
const VIEW = { width: 800, height: 660 };
// Standard gamepad buttons.
const PAD = { A: 0, B: 1, X: 2, Y: 3, LB: 4, RB: 5, BACK: 8, START: 9, UP: 12, DOWN: 13, LEFT: 14, RIGHT: 15 };
const SCAN = { RETURN: '1c', ESCAPE: '01', P: '19', LEFT: 'cb', RIGHT: 'cd', UP: 'c8', DOWN: 'd0',
               SPACE: '39', X: '2d', Y: '15' };

// The runner's screens, by virtual milliseconds, with the keys the buttons hold.
const REFERENCE_KEYS = `t1500 +ESCAPE
t1600 -ESCAPE
t3000 +P
t3100 -P
t4500 +SPACE
t4545 -SPACE
t6000 +P
t6600 -P
t8000 +ESCAPE
t8600 -ESCAPE
t9500 +X
t9600 -X
t10500 +Y
t10600 -Y
`;
const SHOT = { splash: 1000, menu: 2500, play: 4000, thrown: 5500, paused: 7000, confirm: 9900 };
const START_TICK = 5000;

// Runs in the page before its own scripts: one virtual controller in slot 0, standard
// mapping. window.zonkarPad.buttons[n] holds a button; pulse[n] = k presses it for the
// next k reads of the gamepads only.
function virtualPad() {
  const pad = { connected: true, mapping: 'standard', buttons: new Array(17).fill(false), pulse: {}, axes: [0, 0, 0, 0], reads: 0 };
  window.zonkarPad = pad;
  navigator.getGamepads = function() {
    pad.reads++;
    if (!pad.connected)
      return [null, null, null, null];
    const buttons = pad.buttons.map((held, i) => {
      const down = held || pad.pulse[i] > 0;
      if (pad.pulse[i] > 0)
        pad.pulse[i]--;
      return { pressed: down, touched: down, value: down ? 1 : 0 };
    });
    return [{ id: 'virtual pad', index: 0, connected: true, mapping: pad.mapping, timestamp: pad.reads,
              buttons, axes: pad.axes.slice() }, null, null, null];
  };
}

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

const setButton = (page, button, held) => page.evaluate(([b, v]) => { window.zonkarPad.buttons[b] = v; }, [button, held]);
const setStick = (page, x, y) => page.evaluate(([x, y]) => { window.zonkarPad.axes[0] = x; window.zonkarPad.axes[1] = y; }, [x, y]);
const setConnected = (page, on) => page.evaluate((on) => { window.zonkarPad.connected = on; }, on);

async function holdButton(page, button, ms) {
  await setButton(page, button, true);
  await h.sleep(ms);
  await setButton(page, button, false);
}

// Down for a single read of the gamepads, up at the next: the shortest press the page can see.
async function pulse(page, button) {
  await page.evaluate((b) => { window.zonkarPad.pulse[b] = 1; }, button);
  await page.waitForFunction((b) => !(window.zonkarPad.pulse[b] > 0), button, { timeout: 2000, polling: 5 });
}

function keysOf(line) {
  return (line.split(' ')[2] || '').split(',').filter(Boolean);
}

async function readings(page) {
  return (await h.frameLog(page)).filter((line) => line.startsWith('K ')).map(keysOf);
}

// Waits until a reading after the first `from` has test true; false if none within ms.
async function readingComes(page, from, test, ms = 2000) {
  const deadline = Date.now() + ms;
  for (;;) {
    if ((await readings(page)).slice(from).some(test))
      return true;
    if (Date.now() > deadline)
      return false;
    await h.sleep(20);
  }
}

async function lastReading(page) {
  const all = await readings(page);
  return all.length ? all[all.length - 1] : null;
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
    const page = await h.openPage(browser, `${server.url}?framelog&start-tick=${START_TICK}`, VIEW, false, [virtualPad]);
    page.keepDir = scratch;
    await step('the page loads with a controller plugged in', () => h.waitForNotice(page, /Press a key/, 20000));
    // The browser's rule: sound and the program start on a click; from here on, the controller alone.
    await page.locator('#stage').click();
    await step('a click starts the program: the splash', () =>
      h.waitForPicture(page, picture('splash'), 'splash', SCREEN_WAIT_MS));
    const reads = await page.evaluate(() => window.zonkarPad.reads);
    await h.sleep(200);
    const perMs = (await page.evaluate(() => window.zonkarPad.reads) - reads) / 200;
    check(perMs > 0.05 && perMs <= 1.05, `the poll reads the gamepads, at most once a millisecond (${perMs.toFixed(2)} a ms)`);

    // A pad the browser cannot map as standard is not one of the game's.
    await page.evaluate(() => { window.zonkarPad.mapping = ''; });
    let from = (await readings(page)).length;
    await holdButton(page, PAD.B, 150);
    check(!(await readingComes(page, from, (k) => k.length > 0, 300)), 'a pad without the standard mapping holds nothing');
    await page.evaluate(() => { window.zonkarPad.mapping = 'standard'; });

    await setButton(page, PAD.B, true);
    await step('B skips the intro to the menu', () => h.waitForPicture(page, picture('menu'), 'menu', SCREEN_WAIT_MS));
    await setButton(page, PAD.B, false);
    await h.sleep(200);
    await holdButton(page, PAD.START, 100);
    await step('Start plays: the side panel', () =>
      h.waitForPicture(page, picture('play'), 'play panel', SCREEN_WAIT_MS, PANEL));
    await step('five shots at the start', () => h.waitForPicture(page, picture('play'), 'shots', 2000, SHOTS));
    await h.sleep(1000);

    // A press seen by one read of the gamepads alone, well inside a frame: still one throw.
    from = (await readings(page)).length;
    await pulse(page, PAD.A);
    await step('A down for a single poll throws: four shots left', () =>
      h.waitForPicture(page, picture('thrown'), 'shots after a throw', SCREEN_WAIT_MS, SHOTS));
    check(await readingComes(page, from, (k) => k.includes(SCAN.SPACE) && k.includes(SCAN.RETURN)),
          'the game read the pulse of A as Space and Return');

    from = (await readings(page)).length;
    await setStick(page, 0, -0.9);
    check(await readingComes(page, from, (k) => k.includes(SCAN.UP)), 'the stick up reads as Up');
    await setStick(page, 0, -0.4);
    await h.sleep(150);
    check((await lastReading(page)).includes(SCAN.UP), 'the stick back to 40% still holds Up (it lets go inside 37%)');
    from = (await readings(page)).length;
    await setStick(page, 0, 0);
    check(await readingComes(page, from, (k) => k.length === 0), 'the stick centred lets go of it');
    from = (await readings(page)).length;
    await holdButton(page, PAD.LEFT, 80);
    check(await readingComes(page, from, (k) => k.length === 1 && k[0] === SCAN.LEFT), 'the D-pad left reads as Left alone');

    // The keyboard and the controller hold a key together: it is up only when both let go.
    await page.keyboard.down('ArrowRight');
    await h.sleep(100);
    await setButton(page, PAD.RIGHT, true);
    await h.sleep(100);
    await setButton(page, PAD.RIGHT, false);
    await h.sleep(150);
    check((await lastReading(page)).includes(SCAN.RIGHT), 'the D-pad let go while the keyboard holds Right: still down');
    await setButton(page, PAD.RIGHT, true);
    await h.sleep(100);
    await page.keyboard.up('ArrowRight');
    await h.sleep(150);
    check((await lastReading(page)).includes(SCAN.RIGHT), 'the key let go while the D-pad holds Right: still down');
    await setButton(page, PAD.RIGHT, false);
    await h.sleep(150);
    check((await lastReading(page)).length === 0, 'both let go: Right is up');

    // Unplugged with the D-pad held, its key goes up; plugged again, it plays on.
    from = (await readings(page)).length;
    await setButton(page, PAD.DOWN, true);
    check(await readingComes(page, from, (k) => k.includes(SCAN.DOWN)), 'the D-pad down held reads as Down');
    await setConnected(page, false);
    await h.sleep(150);
    check((await lastReading(page)).length === 0, 'unplugged, the controller lets go of Down');
    await setButton(page, PAD.DOWN, false);
    await setConnected(page, true);
    from = (await readings(page)).length;
    await holdButton(page, PAD.UP, 80);
    check(await readingComes(page, from, (k) => k.includes(SCAN.UP)), 'plugged in again it plays on');

    // A lost focus lets go of what the controller holds, until that button is let go.
    from = (await readings(page)).length;
    await setButton(page, PAD.LEFT, true);
    check(await readingComes(page, from, (k) => k.includes(SCAN.LEFT)), 'the D-pad left held reads as Left');
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await h.sleep(150);
    check((await lastReading(page)).length === 0, 'a lost focus lets go of the D-pad held');
    // Another button pressed meanwhile is heard; the one still down from before is not.
    from = (await readings(page)).length;
    await setButton(page, PAD.UP, true);
    check(await readingComes(page, from, (k) => k.includes(SCAN.UP)), 'the D-pad up pressed after it reads as Up');
    check((await readings(page)).slice(from).every((k) => !k.includes(SCAN.LEFT)),
          'and Left, still down from before the focus went, stays up');
    await setButton(page, PAD.UP, false);
    await setButton(page, PAD.LEFT, false);
    await h.sleep(50);
    from = (await readings(page)).length;
    await holdButton(page, PAD.LEFT, 80);
    check(await readingComes(page, from, (k) => k.includes(SCAN.LEFT)), 'pressed again after, it reads again');

    await holdButton(page, PAD.START, 700);
    await step('Start held pauses', () => h.waitForPicture(page, picture('paused'), 'pause', SCREEN_WAIT_MS));
    const flips = () => page.evaluate(() => window.Module.zonkarFrameLog.filter((l) => l.startsWith('F ')).length);
    const flipsPaused = await flips();
    await holdButton(page, PAD.B, 60);
    await step('B goes back to play: the frames go on', () =>
      page.waitForFunction((paused) => window.Module.zonkarFrameLog.filter((l) => l.startsWith('F ')).length > paused + 10,
                           flipsPaused, { timeout: SCREEN_WAIT_MS, polling: 50 }));
    await holdButton(page, PAD.B, 700);
    await step('B held goes to the menu', () => h.waitForPicture(page, picture('menu'), 'menu', SCREEN_WAIT_MS));
    await h.sleep(200);
    await holdButton(page, PAD.X, 80);
    await step('X asks whether to quit', () => h.waitForPicture(page, picture('confirm'), 'quit question', SCREEN_WAIT_MS));
    await holdButton(page, PAD.Y, 80);
    await step('Y ends the program and the page says so', () => h.waitForNotice(page, /has ended/, 15000));

    const lines = page.consoleLines;
    const start = lines.findIndex((line) => /^---START---\d\d\/\d\d\/\d\d \d\d:\d\d:\d\d---$/.test(line));
    const end = lines.indexOf('---END---');
    check(start >= 0 && end > start, `the log is on the console, start line to end line (${start}, ${end})`);
    check(page.pageErrors.length === 0, `no errors in the page (${page.pageErrors.join('; ')})`);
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
