// The browser build played in headless Chromium against a berrimax-server that serves it:
// guest sign-in and nickname through the page's own input, a spin, the shop (no packs sold in
// the browser), the ranking, a reload that keeps the wallet, and a phone-sized touch screen.
// The login screen is compared with the desktop build's off-screen picture of it.
//
// node browser_test.mjs --server BERRIMAX_SERVER --web BUILD_WEB_DIR --berrimax DESKTOP_BERRIMAX
//                       --source SOURCE_DIR
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { decodePng, differingShare } from './png.mjs';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, word, i, all) => (i % 2 === 0 ? [...pairs, [word.slice(2), all[i + 1]]] : pairs), []));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'berrimax-browser-'));
const failures = [];
let server;
let serverLog = '';
let webSettings = {};

function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

// Waits for `condition` (async) to hold, up to `seconds`; false when it never did.
async function waitFor(condition, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await condition()) return true;
    await new Promise(resolve => setTimeout(resolve, 100));
  }
  return false;
}

function startServer() {
  const keys = path.join(args.source, 'resources', 'dev-keys');
  const config = JSON.parse(fs.readFileSync(path.join(args.source, 'resources', 'server-config.json'), 'utf8'));
  config.signin.developmentKeyFile = path.join(keys, 'signin-dev-public.pem');
  config.receipts.publicKeyFile = path.join(keys, 'store-dev-public.pem');
  // The page without the development stand-ins (dev_page_test.mjs plays the one with them).
  delete config.signin.developmentSigningKeyFile;
  delete config.receipts.developmentSigningKeyFile;
  fs.writeFileSync(path.join(work, 'config.json'), JSON.stringify(config));
  server = spawn(args.server, ['--listen', '127.0.0.1:0', '--db', path.join(work, 'server.db'), '--config',
    path.join(work, 'config.json'), '--threads', '8', '--web', args.web, '--dev',
    '--operator-listen', '127.0.0.1:0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((resolve, reject) => {
    const read = chunk => {
      serverLog += chunk;
      const port = /listening on 127\.0\.0\.1:(\d+)/.exec(serverLog);
      if (port) resolve(`http://127.0.0.1:${port[1]}/`);
    };
    server.stdout.on('data', read);
    server.stderr.on('data', read);
    server.on('exit', code => reject(new Error(`berrimax-server ended (${code}): ${serverLog}`)));
  });
}

// The game's scene as the page reports it (frontend/sdl/web/page_probe.cpp), positions in CSS pixels.
async function probe(page, objectPath) {
  return page.evaluate(objectPath => {
    if (!window.Module || !Module.calledRun) return { found: false };
    const found = JSON.parse(Module.ccall('berrimax_probe', 'string', ['string'], [objectPath]));
    if (!found.found) return found;
    const canvas = Module.canvas, box = canvas.getBoundingClientRect();
    return { ...found, x: box.left + found.x * box.width / canvas.width, y: box.top + found.y * box.height / canvas.height };
  }, objectPath);
}

async function shown(page, objectPath) {
  const found = await probe(page, objectPath);
  return found.found && found.active;
}

async function press(page, objectPath, touch) {
  const found = await probe(page, objectPath);
  if (!found.found || !found.active) throw new Error(`${objectPath} is not on the screen`);
  if (touch) await page.touchscreen.tap(found.x, found.y);
  else await page.mouse.click(found.x, found.y);
}

async function openGame(context, url) {
  const page = await context.newPage();
  const lines = [];
  page.on('console', message => lines.push(message.text()));
  page.on('pageerror', error => lines.push(`page error: ${error.message}`));
  page.lines = lines;
  await page.goto(url);
  const up = await waitFor(() => lines.some(line => line.includes('first frame shown')), 120);
  if (!up) throw new Error(`the game never showed a frame:\n${lines.join('\n')}`);
  return page;
}

const coins = async page => (await probe(page, 'Canvas/MainPanel/TopBar/CoinLabel')).text;

// No picture of the screens shown was drawn as a stand-in box for missing art.
function checkEveryPictureBaked(page) {
  const problems = page.lines.filter(line => line.includes('magenta') || line.includes('page error'));
  check(problems.length === 0, `every picture was baked (${problems.join('; ')})`);
}

async function desktopLoginPicture() {
  const script = path.join(work, 'login.script');
  fs.writeFileSync(script, 'frames 2\n');
  const file = path.join(process.env.BERRIMAX_BROWSER_SHOTS || work, 'desktop-login.png');
  // The desktop game with the settings the server gives the page.
  const settings = path.join(work, 'desktop-settings.json');
  fs.writeFileSync(settings, JSON.stringify(webSettings));
  execFileSync(args.berrimax, ['--headless', '--quiet', '--data-dir', path.join(work, 'desktop-data'), '--size', '540x960',
    '--settings', settings, '--script', script, '--screenshot', file]);
  return decodePng(fs.readFileSync(file));
}

async function main() {
  const url = await startServer();
  webSettings = (await (await fetch(url + 'web-config')).json()).settings || {};
  const browser = await chromium.launch({
    executablePath: execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
    headless: true,
    // The sandbox needs a user namespace that root in a container does not get.
    args: [...(process.getuid() === 0 ? ['--no-sandbox'] : []), '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
  });
  try {
    // --- a desktop browser window the size of the desktop game's -------------------------------
    const desk = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
    let page = await openGame(desk, url);
    check(await waitFor(() => shown(page, 'GuestLoginButton')), 'the login screen offers guest play');
    check(!(await shown(page, 'GoogleLoginButton')), 'and no Google sign-in, which needs a key the page does not carry');

    const browserPng = await page.screenshot();
    if (process.env.BERRIMAX_BROWSER_SHOTS) fs.writeFileSync(path.join(process.env.BERRIMAX_BROWSER_SHOTS, 'browser-login.png'), browserPng);
    const browserShot = decodePng(browserPng);
    const share = differingShare(browserShot, await desktopLoginPicture(), 48);
    check(share < 0.03, `the login screen looks as on the desktop (${(share * 100).toFixed(2)}% of pixels differ)`);

    await press(page, 'GuestLoginButton');
    check(await waitFor(() => shown(page, 'NicknameField')), 'a guest is asked for a nickname');
    await press(page, 'NicknameField');
    check(await waitFor(() => page.evaluate(() => document.activeElement.id === 'text-entry')),
      'the nickname field brings up the page input (the on-screen keyboard)');
    await page.keyboard.type('Webby');
    check(await waitFor(async () => (await probe(page, 'NicknameField')).text === 'Webby'),
      'what is typed in the page input reaches the nickname field');
    await press(page, 'CreateNickButton');
    check(await waitFor(async () => !(await shown(page, 'LoginPanel'))),
      `the nickname is taken and the game opens (${JSON.stringify(await probe(page, 'Canvas/InformText/Rise/Text'))})`);

    const before = await coins(page);
    await press(page, 'Canvas/MainPanel/SpinPanel/SpinButton');
    check(await waitFor(async () => (await coins(page)) !== before, 30), `a spin changes the wallet (${before})`);
    await new Promise(resolve => setTimeout(resolve, 5000));  // the reels stop and any win is counted

    await press(page, 'ShopButton');
    check(await waitFor(() => shown(page, 'Canvas/IapPanel')), 'the shop opens');
    await press(page, 'Canvas/IapPanel/Coin1Cell');
    check(await waitFor(async () => (await probe(page, 'Canvas/InformText/Rise/Text')).text ===
      'Packs are not sold in the browser.'), 'a pack says packs are not sold in the browser');
    await page.keyboard.press('Escape');
    await waitFor(async () => !(await shown(page, 'Canvas/IapPanel')));

    await press(page, 'Canvas/RankButton');
    // The page's rows came back: the notice that asked for them is gone, and the server logged the call.
    check(await waitFor(async () => (await shown(page, 'Canvas/RankPanel')) && !(await shown(page, 'Canvas/InformPanel')) &&
      /GET \/[^ ]*rank/i.test(serverLog), 30), 'the ranking comes from the server that served the page');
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
    if (server) server.kill('SIGTERM');
    fs.rmSync(work, { recursive: true, force: true });
    console.log(failures.length ? `${failures.length} failed` : 'all passed');
    process.exit(failures.length ? 1 : 0);
  });
