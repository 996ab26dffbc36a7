// The browser build beside a development server (berrimax-server --dev with the development
// signing keys): the page carries no key, yet it offers the desktop's account chooser and
// payment sheet, whose tokens and receipts the server signs. A Google sign-in through the
// chooser, and a pack bought through the sheet that reaches the wallet.
//
// node dev_page_test.mjs --server BERRIMAX_SERVER --web BUILD_WEB_DIR --source SOURCE_DIR
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchChromium, openGame, press, probe, shown, startServer, typeInto, waitFor } from './page_driver.mjs';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, word, i, all) => (i % 2 === 0 ? [...pairs, [word.slice(2), all[i + 1]]] : pairs), []));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'berrimax-dev-page-'));
const failures = [];
let server;

function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

// The shipped development config, its key files taken from the source tree.
function writeConfig() {
  const resources = path.resolve(args.source, 'resources');
  const config = JSON.parse(fs.readFileSync(path.join(resources, 'server-config.json'), 'utf8'));
  for (const section of ['signin', 'receipts']) {
    for (const [name, value] of Object.entries(config[section])) {
      if (name.endsWith('File') && typeof value === 'string') config[section][name] = path.join(resources, value);
    }
  }
  const file = path.join(work, 'config.json');
  fs.writeFileSync(file, JSON.stringify(config));
  return file;
}

// The base64 body of each development private key.
function privateKeyBodies() {
  const keys = path.join(args.source, 'resources', 'dev-keys');
  return fs.readdirSync(keys).filter(name => name.includes('private'))
    .map(name => fs.readFileSync(path.join(keys, name), 'utf8').split('\n').filter(line => line && !line.startsWith('-----')).join(''));
}

const coins = async page => Number((await probe(page, 'Canvas/MainPanel/TopBar/CoinLabel')).text.replace(/\D/g, ''));

async function main() {
  const started = startServer(args.server, ['--db', path.join(work, 'server.db'), '--config', writeConfig(),
    '--threads', '8', '--web', args.web, '--dev']);
  server = started.server;
  const url = await started.url;
  const config = await (await fetch(url + 'web-config')).json();
  check(config.development === true && !config.settings, 'a development server lets the page offer the stand-ins');

  const bodies = privateKeyBodies();
  for (const file of ['', 'berrimax.js', 'berrimax.worker.js', 'berrimax.wasm', 'berrimax.data']) {
    const sent = Buffer.from(await (await fetch(url + file)).arrayBuffer()).toString('latin1');
    check(!sent.includes('PRIVATE KEY-----') && bodies.every(body => !sent.includes(body)),
      `the page's ${file || 'index.html'} carries no private key`);
  }

  const browser = await launchChromium();
  try {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
    const page = await openGame(context, url);
    check(await waitFor(() => shown(page, 'GoogleLoginButton')), 'the login screen offers Google sign-in');
    await press(page, 'GoogleLoginButton');
    const chooser = 'SignInChooser/SignInWindow';
    check(await waitFor(() => shown(page, `${chooser}/SignInEmailField`)), 'the account chooser opens over the game');
    check(await typeInto(page, `${chooser}/SignInEmailField`, 'ann@example.com'), 'an address is typed into the chooser');
    await press(page, `${chooser}/SignInButton`);
    check(await waitFor(() => shown(page, 'NicknameField')), 'the new Google account is asked for a nickname');
    check(/POST \/dev\/id-token/.test(server.log) && /POST \/v1\/auth\/federation/.test(server.log),
      'the server signed the token and took the Google login');
    check(await typeInto(page, 'NicknameField', 'Annie'), 'a nickname is typed');
    await press(page, 'CreateNickButton');
    check(await waitFor(async () => !(await shown(page, 'LoginPanel'))), 'the game opens signed in with Google');

    const before = await coins(page);
    await press(page, 'ShopButton');
    check(await waitFor(() => shown(page, 'Canvas/IapPanel')), 'the shop opens');
    await press(page, 'Canvas/IapPanel/Coin1Cell');
    check(await waitFor(() => shown(page, 'PaymentBuyButton')), 'a pack shows the payment sheet');
    await press(page, 'PaymentBuyButton');
    check(await waitFor(async () => (await coins(page)) === before + 5000, 30),
      `the pack bought reaches the wallet (${before} then ${await coins(page)})`);
    check(/POST \/dev\/store-receipt/.test(server.log) && /POST \/v1\/receipts\/google/.test(server.log),
      'the server signed the receipt and credited it');
    const problems = page.lines.filter(line => line.includes('page error'));
    check(problems.length === 0, `no page errors (${problems.join('; ')})`);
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
