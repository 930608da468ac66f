// How fast the web edition is against the native program on this machine:
// 20,000 default runs in the experiments page on one thread (opened from
// disk) and on threads (served cross-origin isolated), against
// vorlix-experiment on as many threads; a default instant run in the main
// page; how soon each page first paints; and how much each page downloads,
// compressed. Wall-clock figures are ratios measured in one run.
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { buildFolder, fileUrl, launchBrowser, openPage, serveSite, site } from '../tests/harness.mjs';

const runs = 20000;
const seed = 1;

function native(threads) {
  const began = process.hrtime.bigint();
  const result = spawnSync(join(buildFolder, 'experiment_cli/vorlix-experiment'),
    ['--runs', String(runs), '--seed', String(seed), '--threads', String(threads)], { maxBuffer: 1 << 28 });
  if (result.status !== 0) throw new Error(String(result.stderr));
  return Number(process.hrtime.bigint() - began) / 1e9;
}

// The seconds the page's worker took for the runs alone, as it reports.
async function pageRuns(browser, url) {
  const { page } = await openPage(browser, url);
  const threads = Number(await page.$eval('body', (body) => body.dataset.threads));
  await page.$eval('#Runs', (input, n) => { input.value = n; }, String(runs));
  await page.$eval('#Seed', (input, s) => { input.value = s; }, String(seed));
  await page.click('#StartButton');
  await page.waitForFunction(() => /runs in/.test(document.getElementById('ProgressLabel').textContent), { timeout: 600000 });
  const seconds = await page.evaluate(() => window.vorlixExperiments.shown().seconds);
  await page.close();
  return { threads, seconds };
}

async function firstPaint(browser, url) {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForSelector('body[data-ready=true]', { timeout: 20000 });
  const times = await page.evaluate(() => {
    const paint = performance.getEntriesByName('first-contentful-paint')[0];
    return { paint: paint ? paint.startTime : NaN, ready: performance.now() };
  });
  await page.close();
  return times;
}

async function instantRun(browser) {
  const { page } = await openPage(browser, fileUrl('index.html'));
  const measured = await page.evaluate(() => new Promise((done) => {
    const slider = document.getElementById('TrackBar1');
    slider.value = 100;
    slider.dispatchEvent(new Event('input'));
    const began = performance.now();
    document.getElementById('RunButton').click();
    const wait = () => (document.getElementById('RunButton').disabled || !/^(Reached|Stopped)/.test(document.getElementById('status').textContent)
      ? setTimeout(wait, 1)
      : done({ ms: performance.now() - began, generations: Number(document.getElementById('Generations').textContent) }));
    wait();
  }));
  await page.close();
  return measured;
}

function compressed(files) {
  return files.reduce((sum, name) => sum + gzipSync(readFileSync(join(site, name)), { level: 9 }).length, 0);
}

function report(name, figure, goal, met) {
  console.log(`${name.padEnd(62)} ${figure.padEnd(26)} goal ${goal}: ${met ? 'met' : 'missed'}`);
}

const browser = await launchBrowser();
const server = await serveSite({ isolated: true });
try {
  const alone = await pageRuns(browser, fileUrl('experiments.html'));
  const nativeAlone = native(1);
  report(`${runs} default runs, page from disk (1 thread) / native 1 thread`,
    `${alone.seconds.toFixed(2)} s / ${nativeAlone.toFixed(2)} s = ${(alone.seconds / nativeAlone).toFixed(2)}x`,
    'within 2x', alone.seconds / nativeAlone <= 2);
  const threaded = await pageRuns(browser, server.url('experiments.html'));
  const nativeThreaded = native(threaded.threads);
  report(`${runs} default runs, page served isolated (${threaded.threads} threads) / native`,
    `${threaded.seconds.toFixed(2)} s / ${nativeThreaded.toFixed(2)} s = ${(threaded.seconds / nativeThreaded).toFixed(2)}x`,
    'within 2x', threaded.seconds / nativeThreaded <= 2);
  const instant = await instantRun(browser);
  console.log(`a default instant run in the main page: ${instant.generations} generations in ${instant.ms.toFixed(1)} ms`);
  for (const [name, url] of [['main page from disk', fileUrl('index.html')], ['main page served', server.url('index.html')],
    ['experiments page from disk', fileUrl('experiments.html')], ['experiments page served', server.url('experiments.html')]]) {
    const { paint, ready } = await firstPaint(browser, url);
    report(`first paint, ${name} (module ready at ${ready.toFixed(0)} ms)`, `${paint.toFixed(0)} ms`, 'under 1 s', paint < 1000);
  }
  const common = ['vorlix.css', 'translations.js', 'texts.js', 'vorlix.svg'];
  const main = [...common, 'index.html', 'status_texts.js', 'log_view.js', 'score_chart.js', 'vorlix_page.js', 'main_view.js',
    'run.svg', 'step.svg', 'pause.svg', 'reset.svg', 'help.svg'];
  const experiments = [...common, 'experiments.html', 'experiment_charts.js', 'experiments_worker.js', 'experiments.js'];
  for (const [name, files] of [['main page', main], ['experiments page from disk', [...experiments, 'vorlix_worker.js']],
    ['experiments page with threads', [...experiments, 'vorlix_threads.js', 'vorlix_threads.wasm', 'vorlix_threads.worker.js']]]) {
    const bytes = compressed(files);
    report(`downloaded, ${name} (gzip -9)`, `${(bytes / 1024).toFixed(0)} KB`, 'under 500 KB', bytes < 500 * 1024);
  }
} finally {
  await browser.close();
  await server.close();
}
