// The browser build in headless Chromium against the desktop build on the same machine, in
// one run, each goal a ratio of two figures of this run (or, for the frames, a bound):
//  - first frame: from the page's start (navigation start, performance.timeOrigin) to the
//    moment the game's present call for its first frame returns (its "first frame shown"
//    line), against the desktop game's exec to the same line; both for a returning player
//    (signed in, the main screen first), both warm (the browser running and its earlier pages
//    loaded, the desktop's files and raster cache in memory): at most 1.5 x;
//  - a spinning frame's CPU: CPU time of every process of the browser (its own, the page's
//    renderer, the GPU process that draws the canvas in software) per frame while the reels
//    turn, against the desktop game's whole process per presented frame (window_spin_probe):
//    at most 1.5 x;
//  - no frame over 50 ms while a back-end call is in flight: the page's animation frames
//    against the back-end calls (/v1/...) the browser reports, during the login, spins and
//    the ranking.
// Beside them, not a goal: a bare WebGL canvas of the same size cleared every frame in the same
// browser, the floor under any page that draws every frame there.
// Repetitions are interleaved (page, desktop, page, desktop...), so that the load of the rest
// of the machine falls on both alike; the median of the runs is used.
//
// node web_benchmark.mjs --server BERRIMAX_SERVER --web BUILD_WEB --berrimax BERRIMAX
//                        --probe WINDOW_SPIN_PROBE --source SOURCE_DIR [--runs N] [--spin-seconds S]
// Needs a display for the desktop window (benchmarks/web_benchmark.sh runs it under xvfb-run).
// Exits 1 when a goal is missed, 3 when a program did not start or a measurement failed.
import { spawn, execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, word, i, all) => (i % 2 === 0 ? [...pairs, [word.slice(2), all[i + 1]]] : pairs), []));
const runs = Math.max(1, Number(args.runs || 5));
const spinSeconds = Math.max(0.5, Number(args['spin-seconds'] || 3));
// The browser tests' copy of playwright-core (tests/web: npm ci).
const { chromium } = createRequire(path.resolve(args.source, 'tests', 'web', 'package.json'))('playwright-core');
// The browser tests' way of reading the game's scene in the page and pressing its objects.
const { probe, shown, press } = await import(pathToFileURL(path.join(args.source, 'tests', 'web', 'page_driver.mjs')));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'berrimax-web-bench-'));
const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK']).toString()) || 100;
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
let server;
let serverLog = '';

async function waitFor(condition, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await condition()) return true;
    await sleep(50);
  }
  return false;
}

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// --- the server: as players reach it, without its development switch ---------------------------
function startServer() {
  const config = JSON.parse(fs.readFileSync(path.join(args.source, 'resources', 'server-config.json'), 'utf8'));
  // Guests only: no sign-in key and no desktop store, so nothing of the development keys.
  delete config.signin.developmentKeyFile;
  delete config.signin.developmentSigningKeyFile;
  delete config.receipts.publicKeyFile;
  delete config.receipts.developmentSigningKeyFile;
  fs.writeFileSync(path.join(work, 'config.json'), JSON.stringify(config));
  server = spawn(args.server, ['--listen', '127.0.0.1:0', '--db', path.join(work, 'server.db'), '--config',
    path.join(work, 'config.json'), '--threads', '8', '--web', args.web, '--operator-listen', '127.0.0.1:0'],
  { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((resolve, reject) => {
    const read = chunk => {
      serverLog += chunk;
      if (serverLog.length > 1e6) serverLog = serverLog.slice(-1e5);
      const port = /listening on 127\.0\.0\.1:(\d+)/.exec(serverLog);
      if (port) resolve(`http://127.0.0.1:${port[1]}/`);
    };
    server.stdout.on('data', read);
    server.stderr.on('data', read);
    server.on('exit', code => reject(new Error(`berrimax-server ended (${code}): ${serverLog}`)));
  });
}

// --- CPU time of a process and its descendants, from /proc ----------------------------------------
function processTable() {
  const table = [];
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const cmdline = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8');
      const type = (/--type=([a-z-]+)/.exec(cmdline) || [null, 'browser'])[1];
      const program = path.basename(cmdline.split('\0')[0]);
      table.push({ pid: Number(entry), ppid: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]), type, program });
    } catch { /* ended meanwhile */ }
  }
  return table;
}

// The browser this program started and every process below it: pid -> [CPU seconds, type]
// ("browser", "renderer", "gpu-process", "utility", ...).
function browserProcesses() {
  const table = processTable();
  const inTree = new Set(table.filter(p => p.ppid === process.pid && /chrom/.test(p.program)).map(p => p.pid));
  for (let grew = true; grew;) {
    grew = false;
    for (const p of table) if (!inTree.has(p.pid) && inTree.has(p.ppid)) inTree.add(p.pid), (grew = true);
  }
  return new Map(table.filter(p => inTree.has(p.pid)).map(p => [p.pid, [p.ticks / ticksPerSecond, p.type]]));
}

// CPU seconds each type of process spent from `before` to `after` (a process started
// meanwhile counts whole; one that ended meanwhile is lost to both).
function cpuBetween(before, after) {
  const byType = {};
  for (const [pid, [seconds, type]] of after) byType[type] = (byType[type] || 0) + seconds - (before.get(pid)?.[0] || 0);
  return byType;
}
const total = byType => Object.values(byType).reduce((a, b) => a + b, 0);

// --- the page ----------------------------------------------------------------------------------------
// Before the page's own script: every animation frame's time, and when the game said its
// first frame was up (its log reaches the console through the page's print functions).
function pageRecorder() {
  window.benchFrames = [];
  const log = console.log.bind(console);
  console.log = (...words) => {
    if (window.benchFirstLine === undefined) window.benchFirstLine = performance.now();
    if (window.benchFirstFrame === undefined && String(words[0]).includes('first frame shown'))
      window.benchFirstFrame = performance.now();
    log(...words);
  };
  const frame = time => {
    window.benchFrames.push(time);
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}

// Back-end calls the browser made, [start, end] in ms since the epoch, with what was going on.
const calls = [];
let activity = 'start-up';
// Every page's frames as [ms since the epoch, ms since the previous frame, activity].
const frameGaps = [];

async function openPage(context, url) {
  const page = await context.newPage();
  page.on('requestfinished', request => {
    if (!new URL(request.url()).pathname.startsWith('/v1/')) return;
    const timing = request.timing();
    if (timing.startTime > 0) calls.push({ start: timing.startTime, end: timing.startTime + timing.responseEnd, url: request.url() });
  });
  page.benchActivity = [];
  await page.goto(url);
  if (!(await waitFor(() => page.evaluate(() => window.benchFirstFrame !== undefined), 120)))
    throw new Error('the page never showed its first frame');
  return page;
}

async function markActivity(page, name) {
  activity = name;
  page.benchActivity.push([await page.evaluate(() => performance.timeOrigin + performance.now()), name]);
}

// The page's saved files (a renewed session among them) reach IndexedDB before it closes, as
// when a player leaves the tab open a moment; a tab closed midway would start signed out.
async function closePage(page) {
  let writes = -1;
  for (let i = 0; i < 20; ++i) {
    const now = await page.evaluate(() => Module.savedWrites || 0);
    if (now === writes) break;
    writes = now;
    await sleep(500);
  }
  const [origin, frames] = await page.evaluate(() => [performance.timeOrigin, window.benchFrames]);
  const marks = page.benchActivity;
  for (let i = 1; i < frames.length; ++i) {
    const at = origin + frames[i];
    let what = 'start-up';
    for (const [when, name] of marks) if (when <= at) what = name;
    frameGaps.push([origin + frames[i - 1], at, what]);
  }
  await page.close();
}

async function signInPage(context, url) {
  const page = await openPage(context, url);
  await markActivity(page, 'login');
  if (!(await waitFor(() => shown(page, 'GuestLoginButton')))) throw new Error('no login screen in the page');
  await press(page, 'GuestLoginButton');
  if (!(await waitFor(() => shown(page, 'NicknameField')))) throw new Error('the guest login gave no nickname field');
  await press(page, 'NicknameField');
  await page.keyboard.type('BenchPage');
  await press(page, 'CreateNickButton');
  if (!(await waitFor(async () => !(await shown(page, 'LoginPanel')))))
    throw new Error(`the page's guest never got in (${JSON.stringify(await probe(page, 'Canvas/InformText/Rise/Text'))})`);
  await waitFor(() => page.evaluate(() => (Module.savedWrites || 0) > 0));
  await closePage(page);
}

// One page load: its first frame, one spin's CPU, then the ranking.
async function pageRun(context, url) {
  const page = await openPage(context, url);
  const firstFrame = await page.evaluate(() => window.benchFirstFrame);
  // Where the page's start goes: each file's arrival, then the game's first line (its main()).
  const phases = await page.evaluate(() => {
    const arrived = name => {
      const entry = performance.getEntriesByType('resource').find(e => e.name.endsWith(name));
      return entry ? entry.responseEnd : 0;
    };
    return { 'web-config': arrived('/web-config'), 'berrimax.js': arrived('/berrimax.js'), 'berrimax.wasm': arrived('/berrimax.wasm'),
      'berrimax.data': arrived('/berrimax.data'), 'first game line': window.benchFirstLine };
  });
  // Whether the page's files came from the browser's cache (0 bytes over the wire) or again
  // from the server.
  const transferred = await page.evaluate(() =>
    performance.getEntriesByType('resource').reduce((sum, e) => sum + (e.transferSize || 0), 0));
  if (!(await waitFor(async () => (await shown(page, 'Canvas/MainPanel/SpinPanel/SpinButton')) && !(await shown(page, 'LoginPanel')))))
    throw new Error('the page did not open on the main screen (signed out?)');
  await sleep(1000);  // as on the desktop: the first moments' tweens end before the press
  await markActivity(page, 'spin');
  await press(page, 'Canvas/MainPanel/SpinPanel/SpinButton');
  await sleep(200);
  const framesBefore = await page.evaluate(() => window.benchFrames.length);
  const cpuBefore = browserProcesses(), wallBefore = Date.now();
  await sleep(spinSeconds * 1000);
  const cpu = cpuBetween(cpuBefore, browserProcesses()), wallAfter = Date.now();
  const frames = (await page.evaluate(() => window.benchFrames.length)) - framesBefore;
  await sleep(2000);  // the reels stop and a win is counted
  await markActivity(page, 'ranking');
  await press(page, 'Canvas/RankButton');
  if (!(await waitFor(async () => (await shown(page, 'Canvas/RankPanel')) && !(await shown(page, 'Canvas/InformPanel')), 30)))
    throw new Error('the ranking did not open in the page');
  await sleep(500);
  await markActivity(page, 'idle');
  await closePage(page);
  return { firstFrame, phases, transferred, frames, cpu, wall: (wallAfter - wallBefore) / 1000 };
}

// The floor under any page that draws every frame in this browser: a bare WebGL canvas of the
// same size that is only cleared each animation frame. Not a goal: where the page's CPU goes.
const bareCanvasPage = `<canvas id="c" width="540" height="960" style="position:fixed;inset:0"></canvas><script>
  const gl = document.getElementById('c').getContext('webgl', { alpha: false, antialias: false });
  window.benchCleared = 0;
  const frame = time => {
    gl.clearColor((time / 1000) % 1, 0.2, 0.4, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    ++window.benchCleared;
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
</script>`;

async function bareCanvasRun(browser) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  await page.setContent(bareCanvasPage);
  await sleep(1000);
  const framesBefore = await page.evaluate(() => window.benchCleared), before = browserProcesses();
  await sleep(spinSeconds * 1000);
  const cpu = cpuBetween(before, browserProcesses());
  const frames = (await page.evaluate(() => window.benchCleared)) - framesBefore;
  await context.close();
  return total(cpu) / frames;
}

// --- the desktop game --------------------------------------------------------------------------------
function desktopArgs(data, settings) {
  return ['--data-dir', data, '--settings', settings, '--size', '540x960'];
}
const desktopEnv = cache => ({ ...process.env, XDG_CACHE_HOME: cache, SDL_AUDIODRIVER: 'dummy' });

// Exec to "first frame shown", in ms. The game then runs two seconds more, so that its session
// renewed at the start is saved, and is stopped as a player closes it.
function desktopFirstFrame(data, settings, cache) {
  return new Promise((resolve, reject) => {
    const start = process.hrtime.bigint();
    const game = spawn(args.berrimax, desktopArgs(data, settings), { env: desktopEnv(cache), stdio: ['ignore', 'ignore', 'pipe'] });
    let seen = '', ms;
    const timer = setTimeout(() => game.kill('SIGKILL'), 30000);
    game.stderr.on('data', chunk => {
      seen += chunk;
      if (seen.includes('first frame shown')) {
        if (ms === undefined) {
          ms = Number(process.hrtime.bigint() - start) / 1e6;
          setTimeout(() => game.kill('SIGTERM'), 2000);
        }
      }
    });
    game.on('exit', () => {
      clearTimeout(timer);
      if (ms === undefined) reject(new Error(`the desktop game showed no first frame: ${seen}`));
      else resolve(ms);
    });
  });
}

function desktopSpin(data, settings, cache) {
  const out = execFileSync(args.probe, [`--spin-seconds=${spinSeconds}`, ...desktopArgs(data, settings)],
    { env: desktopEnv(cache), stdio: ['ignore', 'pipe', 'ignore'], timeout: 60000 }).toString();
  return JSON.parse(out.trim().split('\n').pop());
}

function desktopSignIn(data, settings) {
  const script = path.join(work, 'sign-in.txt');
  fs.writeFileSync(script, 'frames 2\nclick GuestLoginButton\nwait 1\ntype NicknameField BenchDesk\n' +
    'click CreateNickButton\nwait 1\nexpect Canvas/MainPanel active true\n');
  execFileSync(args.berrimax, ['--headless', '--quiet', '--data-dir', data, '--settings', settings, '--script', script]);
}

// --- the run -------------------------------------------------------------------------------------------
function loadAverage() {
  return fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
}

async function main() {
  const url = await startServer();
  const webConfig = await (await fetch(url + 'web-config')).json();
  // The desktop game gets the settings the page gets (web/pre.js): the same server.
  const settings = path.join(work, 'desktop-settings.json');
  fs.writeFileSync(settings, JSON.stringify({ backend: { url: url.replace(/\/$/, '') }, ...(webConfig.settings || {}) }));
  const desktopData = path.join(work, 'desktop-data'), cache = path.join(work, 'desktop-cache');
  desktopSignIn(desktopData, settings);
  for (let i = 0; i < 2; ++i) await desktopFirstFrame(desktopData, settings, cache);  // raster cache, files read

  const browser = await chromium.launch({
    executablePath: execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
    headless: true,
    args: [...(process.getuid() === 0 ? ['--no-sandbox'] : []), '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
  });
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
  await context.addInitScript(pageRecorder);
  const results = { web: [], desktop: [], desktopSpin: [], bareCanvas: [] };
  try {
    await signInPage(context, url);
    await closePage(await openPage(context, url));  // untimed: the browser's cache filled
    console.log(`load average before: ${loadAverage()}`);
    for (let i = 0; i < runs; ++i) {
      results.web.push(await pageRun(context, url));
      results.desktop.push(await desktopFirstFrame(desktopData, settings, cache));
      results.desktopSpin.push(desktopSpin(desktopData, settings, cache));
      results.bareCanvas.push(await bareCanvasRun(browser));
      const w = results.web.at(-1), d = results.desktopSpin.at(-1);
      console.log(`run ${i + 1}: first frame page ${w.firstFrame.toFixed(1)} ms, desktop ${results.desktop.at(-1).toFixed(1)} ms; ` +
        `spinning frame CPU page ${(total(w.cpu) / w.frames * 1e3).toFixed(2)} ms (${w.frames} frames), ` +
        `desktop ${(d.cpuSeconds / d.frames * 1e3).toFixed(2)} ms (${d.frames} frames)`);
    }
  } finally {
    await browser.close();
  }
  console.log(`load average after: ${loadAverage()}\n`);
  return report(results);
}

function report({ web, desktop, desktopSpin, bareCanvas }) {
  const pageFirst = median(web.map(w => w.firstFrame)), deskFirst = median(desktop);
  const pageCpu = median(web.map(w => total(w.cpu) / w.frames));
  const deskCpu = median(desktopSpin.filter(d => d.spun).map(d => d.cpuSeconds / d.frames));
  const types = [...new Set(web.flatMap(w => Object.keys(w.cpu)))];
  const split = types.map(t => `${t} ${(median(web.map(w => (w.cpu[t] || 0) / w.frames)) * 1e3).toFixed(2)}`).join(', ');
  console.log(`first frame, returning player, warm, median of ${runs}: page ${pageFirst.toFixed(1)} ms, desktop ${deskFirst.toFixed(1)} ms`);
  console.log(`  the page's start, median ms from navigation: ` +
    Object.keys(web[0].phases).map(k => `${k} ${median(web.map(w => w.phases[k])).toFixed(1)}`).join(', ') +
    `, first frame ${pageFirst.toFixed(1)}; ${(median(web.map(w => w.transferred)) / 1024).toFixed(0)} KiB over the wire`);
  console.log(`spinning frame CPU, ${spinSeconds} s of turning reels, median of ${runs}: page ${(pageCpu * 1e3).toFixed(2)} ms ` +
    `(${split}), desktop ${(deskCpu * 1e3).toFixed(2)} ms; frames per second page ` +
    `${median(web.map(w => w.frames / w.wall)).toFixed(1)}, desktop ${median(desktopSpin.map(d => d.frames / d.wallSeconds)).toFixed(1)}`);
  console.log(`  a bare WebGL canvas of the same size, only cleared each frame, in the same browser: ` +
    `${(median(bareCanvas) * 1e3).toFixed(2)} ms per frame (the game's page ${((pageCpu - median(bareCanvas)) * 1e3).toFixed(2)} ms above it)`);

  // The frames while a back-end call was in flight: those that overlap a call's span.
  if (calls.length === 0) throw new Error('the browser reported no back-end call');
  const worst = {};
  let overall = 0;
  for (const [from, to, what] of frameGaps) {
    if (!calls.some(c => c.start < to && c.end > from)) continue;
    worst[what] = Math.max(worst[what] || 0, to - from);
    overall = Math.max(overall, to - from);
  }
  console.log(`back-end calls seen: ${calls.length}; worst frame while one was in flight: ` +
    Object.entries(worst).map(([what, ms]) => `${what} ${ms.toFixed(1)} ms`).join(', ') + '\n');

  let met = true;
  const check = (what, value, bound, unit = 'x') => {
    const ok = (unit === 'x' ? value > 0 : value >= 0) && value <= bound;
    met = met && ok;
    console.log(`${what.padEnd(70)} ${value.toFixed(3).padStart(9)}  (goal <= ${bound}${unit === 'x' ? ' x' : ` ${unit}`}) ${ok ? 'met' : 'MISSED'}`);
  };
  check('first frame, page start / desktop exec to first frame', pageFirst / deskFirst, 1.5);
  check('spinning frame CPU, browser / desktop', pageCpu / deskCpu, 1.5);
  check('worst frame while a back-end call is in flight (ms)', overall, 50, 'ms');
  return met;
}

main()
  .then(met => (process.exitCode = met ? 0 : 1))
  .catch(error => {
    console.log(`web_benchmark: ${error.stack || error}`);
    process.exitCode = 3;
  })
  .finally(() => {
    if (server) server.kill('SIGTERM');
    fs.rmSync(work, { recursive: true, force: true });
  });
