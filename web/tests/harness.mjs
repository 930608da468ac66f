// What the tests of the web edition share: where the builds are, a loopback
// server for the site, and Debian's chromium driven by puppeteer-core.
import { spawnSync } from 'node:child_process';
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { delimiter, extname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = fileURLToPath(new URL('.', import.meta.url));
export const buildFolder = process.env.VORLIX_BUILD ?? resolve(here, '../../build');
export const site = join(buildFolder, 'web');
export const shots = join(buildFolder, 'web-test');

const types = {
  '.html': 'text/html; charset=utf-8', '.htm': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.svg': 'image/svg+xml', '.wasm': 'application/wasm',
  '.png': 'image/png',
};

// Serves the site on 127.0.0.1, with the headers that make the page
// cross-origin isolated (and so give it threads) when isolated is set.
export async function serveSite({ isolated = false } = {}) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = join(site, path === '/' ? 'index.html' : path);
    if (!file.startsWith(site) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const headers = { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' };
    if (isolated) {
      headers['Cross-Origin-Opener-Policy'] = 'same-origin';
      headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
    }
    response.writeHead(200, headers);
    createReadStream(file).pipe(response);
  });
  await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
  return {
    url: (page) => `http://127.0.0.1:${server.address().port}/${page}`,
    close: () => new Promise((done) => server.close(done)),
  };
}

export function fileUrl(page) {
  return pathToFileURL(join(site, page)).href;
}

// Chromium from CHROMIUM, or the first chromium on the PATH.
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const path = join(folder, name);
      if (existsSync(path)) return path;
    }
  }
  throw new Error('chromium not found: install Debian\'s chromium or set CHROMIUM');
}

// Headless, with nothing of its own that reaches the network. Its sandbox
// cannot run as root, so only then it goes without.
export async function launchBrowser() {
  const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--no-first-run', '--no-default-browser-check'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args });
}

// A new page at url whose script errors fail the test that reads errors.
export async function openPage(browser, url, { width = 1000, height = 700 } = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  await page.setViewport({ width, height });
  await page.goto(url);
  await page.waitForSelector('body[data-ready=true]', { timeout: 20000 });
  return { page, errors };
}

// The violations axe-core finds on the page, as "rule: where" lines.
export async function accessibilityViolations(page) {
  await page.addScriptTag({ path: join(here, 'node_modules/axe-core/axe.min.js') });
  const result = await page.evaluate(() => window.axe.run(document));
  return result.violations.flatMap((violation) =>
    violation.nodes.map((node) => `${violation.id}: ${node.target.join(' ')}`));
}

// Runs a node program of the web build; its status and output.
export function runNode(script, args = [], options = {}) {
  const result = spawnSync(process.execPath, ['--no-experimental-fetch', script, ...args],
    { encoding: 'utf8', maxBuffer: 1 << 28, ...options });
  return result;
}
