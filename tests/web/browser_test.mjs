// The browser build played in headless Chromium against a berrimax-server that serves it:
// guest sign-in and nickname through the page's own input, a spin, the shop (no packs sold in
// the browser), the ranking, a reload that keeps the wallet, and a phone-sized touch screen.
// Each step's screen is compared with the desktop build's off-screen picture of the same step,
// played headless at the same size against a server of its own.
//
// node browser_test.mjs --server BERRIMAX_SERVER --web BUILD_WEB_DIR --berrimax DESKTOP_BERRIMAX
//                       --source SOURCE_DIR
import { execFile, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchChromium, openGame, press, probe, shown, waitFor } from './page_driver.mjs';
import { decodePng, differenceImage, differingPixels, differingShare, encodePng } from './png.mjs';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, word, i, all) => (i % 2 === 0 ? [...pairs, [word.slice(2), all[i + 1]]] : pairs), []));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'berrimax-browser-'));
// Where the pictures of a step that does not match are kept, for a look afterwards.
// Beside the page's folder, not in it: the server sends everything in there.
const shots = process.env.BERRIMAX_BROWSER_SHOTS || path.join(path.dirname(args.web), 'browser-shots');
const failures = [];
const servers = [];
let serverLog = '';
let webSettings = {};
// Both builds draw their random numbers (the reels, the guest's suggested name) from this seed.
const seed = 2027;

function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

// A fresh server with an empty database; `log` gathers what it prints.
function startServer(name, log = text => { serverLog += text; }) {
  const keys = path.join(args.source, 'resources', 'dev-keys');
  const config = JSON.parse(fs.readFileSync(path.join(args.source, 'resources', 'server-config.json'), 'utf8'));
  config.signin.developmentKeyFile = path.join(keys, 'signin-dev-public.pem');
  config.receipts.publicKeyFile = path.join(keys, 'store-dev-public.pem');
  // The page without the development stand-ins (dev_page_test.mjs plays the one with them).
  delete config.signin.developmentSigningKeyFile;
  delete config.receipts.developmentSigningKeyFile;
  fs.writeFileSync(path.join(work, 'config.json'), JSON.stringify(config));
  const server = spawn(args.server, ['--listen', '127.0.0.1:0', '--db', path.join(work, `${name}.db`), '--config',
    path.join(work, 'config.json'), '--threads', '8', '--web', args.web, '--dev',
    '--operator-listen', '127.0.0.1:0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  servers.push(server);
  let printed = '';
  return new Promise((resolve, reject) => {
    const read = chunk => {
      printed += chunk;
      log(String(chunk));
      const port = /listening on 127\.0\.0\.1:(\d+)/.exec(printed);
      if (port) resolve(`http://127.0.0.1:${port[1]}/`);
    };
    server.stdout.on('data', read);
    server.stderr.on('data', read);
    server.on('exit', code => reject(new Error(`berrimax-server ended (${code}): ${printed}`)));
  });
}

const coins = async page => (await probe(page, 'Canvas/MainPanel/TopBar/CoinLabel')).text;

// No picture of the screens shown was drawn as a stand-in box for missing art.
function checkEveryPictureBaked(page) {
  const problems = page.lines.filter(line => line.includes('magenta') || line.includes('page error'));
  check(problems.length === 0, `every picture was baked (${problems.join('; ')})`);
}

// The compared pictures' size in pixels: one the page's art is baked for (scripts/build-web.sh),
// so the page draws each picture as the desktop does rather than scaling one made for another.
const kPictureSize = { width: 720, height: 1280 };

// The steps whose screens are compared, as the desktop plays them in its script language; the
// browser plays the same steps through the page's own input in main(). The desktop's waits
// (its clock is stepped, so they cost nothing) outlast every animation the step starts.
const desktopSteps = [
  ['login', 'frames 2'],
  ['nickname', 'click GuestLoginButton\nwait 2'],
  ['main', 'type NicknameField Webby\nclick CreateNickButton\nwait 6'],
  ['spin', 'click Canvas/MainPanel/SpinPanel/SpinButton\nwait 12'],
  ['shop', 'click ShopButton\nwait 3'],
  ['ranking', 'key back\nwait 3\nclick Canvas/RankButton\nwait 5'],
];

// The desktop game plays the steps headless at the browser window's size, with the settings the
// server gives the page, against a fresh server of its own: the ranking then holds its one
// player, as the browser's fresh server does. Its pictures, by step name.
async function desktopPictures() {
  const url = await startServer('desktop', () => {});
  const settings = path.join(work, 'desktop-settings.json');
  fs.writeFileSync(settings, JSON.stringify({ ...webSettings, backend: { ...(webSettings.backend || {}), url: url.replace(/\/$/, '') } }));
  const script = path.join(work, 'steps.script');
  fs.writeFileSync(script, desktopSteps.map(([name, lines]) => `${lines}\nscreenshot ${path.join(work, `desktop-${name}.png`)}\n` +
    `dump ${path.join(work, `desktop-${name}.json`)}\n`).join(''));
  // Run without blocking: this process keeps reading the server's output meanwhile.
  await new Promise((resolve, reject) => execFile(args.berrimax, ['--headless', '--quiet', '--seed', String(seed),
    '--data-dir', path.join(work, 'desktop-data'), '--size', `${kPictureSize.width}x${kPictureSize.height}`, '--settings', settings, '--script', script],
  (error, stdout, stderr) => (error ? reject(new Error(`the desktop game failed: ${stderr}`)) : resolve())));
  return Object.fromEntries(desktopSteps.map(([name]) =>
    [name, decodePng(fs.readFileSync(path.join(work, `desktop-${name}.png`)))]));
}

// What a label said in the desktop's scene at the end of a step (its dump).
function desktopText(step, objectPath) {
  const find = objects => {
    for (const object of objects) {
      if (object.path === objectPath) return object;
      const found = find(object.children || []);
      if (found) return found;
    }
    return null;
  };
  const found = find(JSON.parse(fs.readFileSync(path.join(work, `desktop-${step}.json`), 'utf8')).objects);
  return found && found.components.Label ? found.components.Label.text : null;
}

// The page's picture once it has come to rest: two screenshots half a second apart the same.
async function restingPicture(page) {
  let last = await page.screenshot();
  await waitFor(async () => {
    await page.waitForTimeout(500);
    const next = await page.screenshot();
    const still = next.equals(last);
    last = next;
    return still;
  }, 30);
  return last;
}

// A pixel counts as different when no pixel of the other picture within kReach of its place is
// within kChannelTolerance of its colour in every channel, and a picture when more than
// kPixelShare of its pixels are. The two builds draw with different renderers, and the
// desktop's text library shapes lines with HarfBuzz where the page's has none: edges blend a
// little differently, and a glyph or a panel's edge may land a pixel or two over. The page also
// draws a picture it needs at several sizes of one shape by shrinking the biggest (a smaller
// download; web/split-baked-art.py), so the edges of the reels' cells and the machine's frame
// blend differently (about 0.3 % of the main screen's pixels). A wrong screen, panel, reel or
// word is well beyond the tolerance (a seed off by one differs in over 3 %); a single changed
// digit may not be, so the wallet's figures are checked through the probe as well.
const kChannelTolerance = 48;
const kReach = 1;
const kPixelShare = 0.01;

async function compareStep(page, name, desktop) {
  // The desktop waited its notices out ("The nickname has been created."...).
  await waitFor(async () => !(await shown(page, 'Canvas/InformText/Rise/Text')), 30);
  const png = await restingPicture(page);
  const browserShot = decodePng(png);
  const flags = differingPixels(browserShot, desktop[name], kChannelTolerance, kReach);
  const share = differingShare(flags);
  const same = share <= kPixelShare;
  if (!same || process.env.BERRIMAX_BROWSER_SHOTS) {
    fs.mkdirSync(shots, { recursive: true });
    fs.writeFileSync(path.join(shots, `${name}-browser.png`), png);
    fs.copyFileSync(path.join(work, `desktop-${name}.png`), path.join(shots, `${name}-desktop.png`));
    fs.writeFileSync(path.join(shots, `${name}-difference.png`),
      encodePng(differenceImage(desktop[name], flags)));
  }
  check(same, `the ${name} screen looks as on the desktop (${(share * 100).toFixed(2)}% of pixels differ` +
    `${same ? '' : `; pictures in ${shots}/${name}-*.png`})`);
}

async function main() {
  const url = await startServer('browser');
  webSettings = (await (await fetch(url + 'web-config')).json()).settings || {};
  const desktop = await desktopPictures();
  const browser = await launchChromium();
  try {
    // --- a desktop browser window, at twice its size in pixels -----------------------------------
    const desk = await browser.newContext({
      viewport: { width: kPictureSize.width / 2, height: kPictureSize.height / 2 }, deviceScaleFactor: 2,
    });
    // The page starts the game with the desktop's seed (as its --seed does there).
    await desk.addInitScript(seed => {
      let module;
      Object.defineProperty(window, 'Module', {
        configurable: true,
        get: () => module,
        set: value => { module = value; module.arguments = ['--seed', String(seed)]; },
      });
    }, seed);
    let page = await openGame(desk, url);
    check(await waitFor(() => shown(page, 'GuestLoginButton')), 'the login screen offers guest play');
    check(!(await shown(page, 'GoogleLoginButton')), 'and no Google sign-in, which needs a key the page does not carry');
    await compareStep(page, 'login', desktop);

    await press(page, 'GuestLoginButton');
    check(await waitFor(() => shown(page, 'NicknameField')), 'a guest is asked for a nickname');
    await compareStep(page, 'nickname', desktop);
    await press(page, 'NicknameField');
    check(await waitFor(() => page.evaluate(() => document.activeElement.id === 'text-entry')),
      'the nickname field brings up the page input (the on-screen keyboard)');
    await page.keyboard.type('Webby');
    check(await waitFor(async () => (await probe(page, 'NicknameField')).text === 'Webby'),
      'what is typed in the page input reaches the nickname field');
    await press(page, 'CreateNickButton');
    check(await waitFor(async () => !(await shown(page, 'LoginPanel'))),
      `the nickname is taken and the game opens (${JSON.stringify(await probe(page, 'Canvas/InformText/Rise/Text'))})`);
    await compareStep(page, 'main', desktop);

    const before = await coins(page);
    await press(page, 'Canvas/MainPanel/SpinPanel/SpinButton');
    check(await waitFor(async () => (await coins(page)) !== before, 30), `a spin changes the wallet (${before})`);
    await compareStep(page, 'spin', desktop);  // once the reels have stopped and any win is counted
    const desktopCoins = desktopText('spin', 'Canvas/MainPanel/TopBar/CoinLabel');
    check((await coins(page)) === desktopCoins, `the seeded spin leaves the wallet as on the desktop (${desktopCoins})`);

    await press(page, 'ShopButton');
    check(await waitFor(() => shown(page, 'Canvas/IapPanel')), 'the shop opens');
    await compareStep(page, 'shop', desktop);
    await press(page, 'Canvas/IapPanel/Coin1Cell');
    check(await waitFor(async () => (await probe(page, 'Canvas/InformText/Rise/Text')).text ===
      'Packs are not sold in the browser.'), 'a pack says packs are not sold in the browser');
    await page.keyboard.press('Escape');
    // The desktop sells packs, so it pressed none: the notice goes before the next picture.
    await waitFor(async () => !(await shown(page, 'Canvas/IapPanel')) && !(await shown(page, 'Canvas/InformText/Rise/Text')));

    await press(page, 'Canvas/RankButton');
    // The page's rows came back: the notice that asked for them is gone, and the server logged the call.
    check(await waitFor(async () => (await shown(page, 'Canvas/RankPanel')) && !(await shown(page, 'Canvas/InformPanel')) &&
      /GET \/[^ ]*rank/i.test(serverLog), 30), 'the ranking comes from the server that served the page');
    await compareStep(page, 'ranking', desktop);
    await page.keyboard.press('Escape');

    const wallet = await coins(page);
    await waitFor(() => page.evaluate(() => (Module.savedWrites || 0) > 0));
    await page.waitForTimeout(1000);  // the last write reaches IndexedDB
    await page.close();
    page = await openGame(desk, url);
    check(await waitFor(async () => !(await shown(page, 'LoginPanel')) && (await coins(page)) === wallet),
      `a reload keeps the player signed in with the same wallet (${wallet})`);
    check(await page.evaluate(() => Module.artRatio) === 2, 'a 540 x 960 window takes the art baked for 2 pixels a point');
    checkEveryPictureBaked(page);
    await desk.close();

    // --- a small window at 1 pixel a point: the smallest art ------------------------------------
    const small = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 1 });
    page = await openGame(small, url);
    check(await page.evaluate(() => Module.artRatio) === 1, 'a 360 x 640 window takes the art baked for 1 pixel a point');
    await waitFor(() => shown(page, 'GuestLoginButton'));
    await press(page, 'GuestLoginButton');
    await waitFor(() => shown(page, 'NicknameField'));
    await press(page, 'NicknameField');
    await page.keyboard.type('Small');
    await waitFor(async () => (await probe(page, 'NicknameField')).text === 'Small');
    await press(page, 'CreateNickButton');
    check(await waitFor(async () => !(await shown(page, 'LoginPanel')) && (await shown(page, 'Canvas/MainPanel'))),
      'and its guest reaches the main screen');
    checkEveryPictureBaked(page);
    await small.close();

    // --- a phone: small, dense, touch -----------------------------------------------------------
    const phone = await browser.newContext({
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    });
    page = await openGame(phone, url);
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(size[0] === 1170 && size[1] === 2532, `the canvas fills the phone at its pixel ratio (${size})`);
    check(await waitFor(() => shown(page, 'GuestLoginButton')), 'the phone shows the login screen');
    await press(page, 'GuestLoginButton', true);
    check(await waitFor(() => shown(page, 'NicknameField')), 'a tap signs in as a guest');
    check(await page.evaluate(() => Module.artRatio) === 3, 'the phone takes the art baked for 3 pixels a point');
    checkEveryPictureBaked(page);
    await page.setViewportSize({ width: 844, height: 390 });  // turned sideways
    check(await waitFor(() => page.evaluate(() => Module.canvas.width === 2532 && Module.canvas.height === 1170)),
      'the canvas refits when the phone turns');
    await phone.close();
  } finally {
    await browser.close();
  }
}

main()
  .catch(error => failures.push(String(error.stack || error)) && console.log(`FAIL ${error.stack || error}`))
  .finally(() => {
    for (const server of servers) server.kill('SIGTERM');
    fs.rmSync(work, { recursive: true, force: true });
    console.log(failures.length ? `${failures.length} failed` : 'all passed');
    process.exit(failures.length ? 1 : 0);
  });
