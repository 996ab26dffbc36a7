// The operator console in a real browser: Debian's chromium driven by playwright-core, against
// berrimax-server processes this script starts on loopback. An operator logs in, finds a
// player, bans them (and the game's next call with the player's token answers 403), removes a
// cheated score (and the ranking moves), and logs out; a wrong password, a change without the
// CSRF token and a cookie from another server are refused.
//   node console_test.mjs PATH/TO/berrimax-server
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';

const serverBinary = process.argv[2];
const password = 'a long operator password';
const deadlineMs = 30000;
const folder = mkdtempSync(join(tmpdir(), 'berrimax-console-'));
const servers = [];

function step(text) {
  console.log(`console test: ${text}`);
}

function addOperator(database, name) {
  execFileSync(serverBinary, ['--db', database, '--add-operator', name], { input: password + '\n' });
}

// Starts a server on free loopback ports; resolves with both addresses once it names them.
function startServer(database) {
  return new Promise((resolve, reject) => {
    const child = spawn(serverBinary, ['--listen', '127.0.0.1:0', '--operator-listen', '127.0.0.1:0', '--db', database],
                        { stdio: ['ignore', 'pipe', 'inherit'] });
    servers.push(child);
    let output = '';
    const timer = setTimeout(() => reject(new Error('the server did not start: ' + output)), deadlineMs);
    child.stdout.on('data', (chunk) => {
      output += chunk;
      const players = /listening on 127\.0\.0\.1:(\d+)/.exec(output);
      const operators = /operator address on 127\.0\.0\.1:(\d+)/.exec(output);
      if (players && operators) {
        clearTimeout(timer);
        resolve({ players: `http://127.0.0.1:${players[1]}`, console: `http://127.0.0.1:${operators[1]}` });
      }
    });
    child.on('exit', (code) => reject(new Error(`the server exited (${code}): ${output}`)));
  });
}

async function call(server, method, path, body, access) {
  const headers = { 'Content-Type': 'application/json' };
  if (access) headers.Authorization = `Bearer ${access}`;
  const answer = await fetch(server.players + path, { method, headers, body: body ? JSON.stringify(body) : undefined });
  return { status: answer.status, body: await answer.json() };
}

// A guest with a nickname and a score on the leaderboard.
async function rankedPlayer(server, nickname, score) {
  const guestId = [...crypto.getRandomValues(new Uint8Array(16))].map((b) => b.toString(16).padStart(2, '0')).join('');
  const login = await call(server, 'POST', '/v1/auth/guest', { guestId });
  assert.equal(login.status, 200);
  const access = login.body.accessToken;
  assert.equal((await call(server, 'PUT', '/v1/account/nickname', { nickname }, access)).status, 200);
  const row = await call(server, 'POST', '/v1/tables/Leaderboard/rows', { columns: { rich: 0 } }, access);
  assert.equal(row.status, 200);
  const rankId = '1933feb3-037c-4bdd-a2a6-b3abcf8d9e03';
  const posted = await call(server, 'PUT', `/v1/ranks/${rankId}/score`,
                            { table: 'Leaderboard', rowInDate: row.body.inDate, columns: { rich: score } }, access);
  assert.equal(posted.status, 200);
  return { access, inDate: login.body.inDate, rank: () => call(server, 'GET', `/v1/ranks/${rankId}/me`, null, access) };
}

function chromiumPath() {
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
}

async function main() {
  const database = join(folder, 'console.db');
  addOperator(database, 'alice');
  const server = await startServer(database);
  const other = await startServer(join(folder, 'other.db'));
  const cheat = await rankedPlayer(server, 'Cheater', 1000);
  const ann = await rankedPlayer(server, 'Ann', 500);
  await rankedPlayer(server, 'Bob', 300);

  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: chromiumPath(), args, timeout: deadlineMs });
  try {
    const context = await browser.newContext();
    context.setDefaultTimeout(deadlineMs);
    const page = await context.newPage();
    page.on('dialog', (dialog) => dialog.accept());  // the console's "are you sure?"

    step('a wrong password is refused');
    await page.goto(server.console + '/console/');
    assert.match(page.url(), /\/console\/login$/);
    await page.fill('input[name=name]', 'alice');
    await page.fill('input[name=password]', 'not the password');
    const refused = page.waitForResponse((r) => r.url().endsWith('/console/login') && r.request().method() === 'POST');
    await page.click('button[type=submit]');
    assert.equal((await refused).status(), 401);
    await page.getByText('The name or the password is wrong.').waitFor();

    step('log in and find the player');
    await page.fill('input[name=name]', 'alice');
    await page.fill('input[name=password]', password);
    await page.click('button[type=submit]');
    await page.waitForURL(/\/console\/players$/);
    await page.fill('input[name=q]', 'cheat');
    await page.click('button:has-text("Search")');
    await page.click(`a:has-text("${cheat.inDate}")`);
    await page.getByText('Rank 1 with 1000').waitFor();

    step('ban them: the game\'s next call is refused with the reason');
    await page.fill('input[name=reason]', 'coin editing');
    await page.click('button:has-text("Ban")');
    await page.getByText('Banned: coin editing').waitFor();
    const banned = await call(server, 'GET', '/v1/account/me', null, cheat.access);
    assert.equal(banned.status, 403);
    assert.equal(banned.body.message, 'This account has been banned: coin editing');

    step('a change without the CSRF token is refused');
    // The page's own policy allows no scripted requests, so the form goes through the
    // browser context's request API, which carries the same session cookie.
    const withoutToken = await context.request.post(server.console + '/console/player/unban',
                                                    { form: { id: cheat.inDate }, maxRedirects: 0 });
    assert.equal(withoutToken.status(), 403);
    assert.equal((await call(server, 'GET', '/v1/account/me', null, cheat.access)).status, 403);

    step('remove the cheated score: the ranking moves');
    assert.equal((await ann.rank()).body.rows[0].rank.N, '2');
    await page.goto(server.console + '/console/leaderboard');
    const cheatRow = page.locator('tr', { hasText: 'Cheater' });
    await cheatRow.locator('button:has-text("Remove score")').click();
    await page.getByText('Score removed.').waitFor();
    assert.equal(await page.locator('tbody tr').first().locator('td').nth(2).innerText(), 'Ann');
    assert.equal((await ann.rank()).body.rows[0].rank.N, '1');

    step('the audit log shows both changes');
    await page.goto(server.console + '/console/audit');
    await page.locator('td', { hasText: 'remove score' }).waitFor();
    await page.locator('td', { hasText: 'banned: coin editing' }).waitFor();

    step('the server page and /metrics read');
    await page.goto(server.console + '/console/server');
    await page.getByText('berrimax_requests_total').first().waitFor();

    step('the cookie means nothing to another server');
    // Cookies do not tell ports apart: the browser sends this server's cookie to the other one.
    await page.goto(other.console + '/console/players');
    assert.match(page.url(), /\/console\/login$/);

    step('without JavaScript the console still reads');
    const plain = await browser.newContext({ javaScriptEnabled: false });
    plain.setDefaultTimeout(deadlineMs);
    const plainPage = await plain.newPage();
    await plainPage.goto(server.console + '/console/login');
    await plainPage.fill('input[name=name]', 'alice');
    await plainPage.fill('input[name=password]', password);
    await plainPage.click('button[type=submit]');
    await plainPage.waitForURL(/\/console\/players$/);
    await plainPage.goto(server.console + '/console/player?id=' + encodeURIComponent(cheat.inDate));
    await plainPage.getByText('Banned: coin editing').waitFor();
    await plainPage.goto(server.console + '/console/leaderboard');
    await plainPage.getByText('2 ranked players.').waitFor();
    await plain.close();

    step('log out');
    await page.goto(server.console + '/console/players');
    await page.click('button:has-text("Log out")');
    await page.waitForURL(/\/console\/login$/);
    await page.goto(server.console + '/console/players');
    assert.match(page.url(), /\/console\/login$/);
  } finally {
    await browser.close();
  }
}

let failed = false;
try {
  await main();
  step('passed');
} catch (error) {
  console.error(error);
  failed = true;
} finally {
  for (const child of servers) child.kill('SIGTERM');
  rmSync(folder, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
