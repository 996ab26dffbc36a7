// Driving the browser build in headless Chromium: a berrimax-server that serves the page, the
// game's scene as the page reports it, and presses on its objects.
import { spawn, execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

// Waits for `condition` (async) to hold, up to `seconds`; false when it never did.
export async function waitFor(condition, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await condition()) return true;
    await new Promise(resolve => setTimeout(resolve, 100));
  }
  return false;
}

// Starts berrimax-server on a free loopback port with these arguments; resolves to its address
// once it listens. `server.log` collects what it prints.
export function startServer(binary, serverArgs) {
  const server = spawn(binary, ['--listen', '127.0.0.1:0', '--operator-listen', '127.0.0.1:0', ...serverArgs],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  server.log = '';
  const url = new Promise((resolve, reject) => {
    const read = chunk => {
      server.log += chunk;
      const port = /listening on 127\.0\.0\.1:(\d+)/.exec(server.log);
      if (port) resolve(`http://127.0.0.1:${port[1]}/`);
    };
    server.stdout.on('data', read);
    server.stderr.on('data', read);
    server.on('exit', code => reject(new Error(`berrimax-server ended (${code}): ${server.log}`)));
  });
  return { server, url };
}

export function launchChromium() {
  return chromium.launch({
    executablePath: execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
    headless: true,
    // The sandbox needs a user namespace that root in a container does not get.
    args: [...(process.getuid() === 0 ? ['--no-sandbox'] : []), '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
  });
}

// The game's scene as the page reports it (frontend/sdl/web/page_probe.cpp), positions in CSS pixels.
export async function probe(page, objectPath) {
  return page.evaluate(objectPath => {
    if (!window.Module || !Module.calledRun) return { found: false };
    const found = JSON.parse(Module.ccall('berrimax_probe', 'string', ['string'], [objectPath]));
    if (!found.found) return found;
    const canvas = Module.canvas, box = canvas.getBoundingClientRect();
    return { ...found, x: box.left + found.x * box.width / canvas.width, y: box.top + found.y * box.height / canvas.height };
  }, objectPath);
}

export async function shown(page, objectPath) {
  const found = await probe(page, objectPath);
  return found.found && found.active;
}

// A click on the object, or with `touch` a tap, as a phone's player does.
export async function press(page, objectPath, touch = false) {
  const found = await probe(page, objectPath);
  if (!found.found || !found.active) throw new Error(`${objectPath} is not on the screen`);
  if (touch) await page.touchscreen.tap(found.x, found.y);
  else await page.mouse.click(found.x, found.y);
}

// Types into one of the game's input fields through the page's own input, as a player does.
export async function typeInto(page, objectPath, text) {
  await press(page, objectPath);
  await waitFor(() => page.evaluate(() => document.activeElement.id === 'text-entry'));
  await page.keyboard.type(text);
  return waitFor(async () => (await probe(page, objectPath)).text === text);
}

export async function openGame(context, url) {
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
