// The experiments page in headless chromium: opened from disk, its runs on
// one thread in a Web Worker; served cross-origin isolated, on threads. Its
// CSV must hold exactly the native program's rows, and its summary the
// figures those rows give.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { accessibilityViolations, buildFolder, fileUrl, launchBrowser, openPage, serveSite, shots } from './harness.mjs';

let browser, isolated;
before(async () => {
  browser = await launchBrowser();
  isolated = await serveSite({ isolated: true });
});
after(async () => {
  await browser?.close();
  await isolated?.close();
});

function nativeRows(args) {
  const native = spawnSync(join(buildFolder, 'experiment_cli/vorlix-experiment'), args,
    { encoding: 'utf8', maxBuffer: 1 << 28 });
  assert.equal(native.status, 0, native.stderr);
  return native.stdout;
}

async function fill(page, values) {
  for (const [id, value] of Object.entries(values)) {
    if (id === 'SweepSetting') {
      await page.select('#SweepSetting', value);
      continue;
    }
    await page.$eval(`#${id}`, (input, v) => { input.value = v; }, value);
  }
}

async function runExperiment(page, values) {
  await fill(page, values);
  await page.click('#StartButton');
  await page.waitForFunction(() => document.body.dataset.law === 'true', { timeout: 120000 });
}

// Clicks Export CSV and reads the file the page saves.
async function exportedCsv(page) {
  const folder = mkdtempSync(join(tmpdir(), 'vorlix-csv-'));
  try {
    const session = await page.createCDPSession();
    await session.send('Page.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
    await page.click('#ExportButton');
    const deadline = Date.now() + 60000;
    let files = [];
    while (Date.now() < deadline) {
      files = readdirSync(folder).filter((name) => name.endsWith('.csv'));
      if (files.length) break;
      await new Promise((done) => setTimeout(done, 100));
    }
    assert.equal(files.length, 1, 'one CSV file saved');
    return readFileSync(join(folder, files[0]), 'utf8');
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

function summaryRows(page) {
  return page.$$eval('#SummaryTable tbody tr', (rows) => rows.map((row) =>
    [...row.children].map((cell) => cell.textContent)));
}

// The Reached, Stopped, Fewest and Most cells of each setting, from the rows.
function expectedCells(csv) {
  const bySetting = new Map();
  for (const line of csv.trim().split('\n').slice(1)) {
    const [, mutations, offspring, , generations, reached] = line.split(',').map(Number);
    const key = `${mutations},${offspring}`;
    if (!bySetting.has(key)) bySetting.set(key, { runs: 0, reached: [], stopped: 0 });
    const entry = bySetting.get(key);
    entry.runs += 1;
    if (reached) entry.reached.push(generations); else entry.stopped += 1;
  }
  const format = new Intl.NumberFormat('en');
  const format1 = new Intl.NumberFormat('en', { minimumFractionDigits: 1, maximumFractionDigits: 1 });
  return [...bySetting.values()].map(({ runs, reached, stopped }) => [
    `${format1.format((reached.length / runs) * 100)} %`, format.format(stopped),
    reached.length ? format.format(Math.min(...reached)) : '–', reached.length ? format.format(Math.max(...reached)) : '–']);
}

test('experiments page from disk: 2,000 runs on one thread give the native rows and their summary',
  { timeout: 180000 }, async () => {
    const { page, errors } = await openPage(browser, fileUrl('experiments.html'));
    assert.equal(await page.$eval('body', (body) => body.dataset.threads), '0');
    await runExperiment(page, { Runs: '2000', Seed: '11' });
    assert.equal(await page.$eval('#ProgressLabel', (label) => label.textContent.replace(/ in .*/, '')), '2,000 runs');
    const csv = await exportedCsv(page);
    const native = nativeRows(['--runs', '2000', '--seed', '11']);
    assert.equal(csv, native);
    const rows = await summaryRows(page);
    assert.deepEqual(rows.map((cells) => [cells[3], cells[4], cells[9], cells[10]]).filter((_, i) => i % 2 === 0),
      expectedCells(native));
    assert.equal(rows[1][2], 'Exact');
    assert.deepEqual(errors, []);
    await page.close();
  });

test('experiments page served with isolation: a sweep on threads gives the native rows',
  { timeout: 180000 }, async () => {
    const { page, errors } = await openPage(browser, isolated.url('experiments.html'));
    assert.ok(Number(await page.$eval('body', (body) => body.dataset.threads)) >= 1, 'threads in use');
    await runExperiment(page, { SweepSetting: '2', SweepFrom: '10', SweepTo: '100', SweepStep: '30', Runs: '300', Seed: '5', MaxGen: '60' });
    const csv = await exportedCsv(page);
    const native = nativeRows(['--runs', '300', '--seed', '5', '--max-generations', '60', '--sweep-offspring', '10:100:30']);
    assert.equal(csv, native);
    const rows = await summaryRows(page);
    assert.deepEqual(rows.filter((_, i) => i % 2 === 0).map((cells) => cells[1]), ['10', '40', '70', '100']);
    assert.deepEqual(rows.map((cells) => [cells[3], cells[4], cells[9], cells[10]]).filter((_, i) => i % 2 === 0),
      expectedCells(native));
    assert.equal(await page.$eval('#SweepTabButton', (tab) => tab.getAttribute('aria-selected')), 'true');
    assert.deepEqual(errors, []);
    await page.close();
  });

const refusals = [
  ['no runs', { Runs: '0' }, 'Runs: 0 is too small: the smallest allowed is 1', 'Runs'],
  ['a seed that is no number', { Seed: '12a' }, 'Seed: "12a" is not a whole number from 0 to 18446744073709551615', 'Seed'],
  ['a sweep that runs backwards', { SweepSetting: '1', SweepFrom: '30', SweepTo: '20' }, 'Sweep: From 30 lies above To 20', 'SweepSetting'],
];

for (const [name, values, message, field] of refusals) {
  test(`experiments page refuses ${name} and names the field`, { timeout: 60000 }, async () => {
    const { page } = await openPage(browser, fileUrl('experiments.html'));
    await fill(page, values);
    await page.click('#StartButton');
    await page.waitForFunction(() => !document.getElementById('error-box').hidden);
    assert.equal(await page.$eval('#error-text', (text) => text.textContent), message);
    await page.click('#error-ok');
    assert.equal(await page.evaluate(() => document.activeElement.id), field);
    assert.equal(await page.$eval('#StartButton', (button) => button.disabled), false);
    await page.close();
  });
}

test('experiments page: Cancel keeps the runs done and the page stays live', { timeout: 120000 }, async () => {
  const { page } = await openPage(browser, fileUrl('experiments.html'));
  await fill(page, { Runs: '10000000', Seed: '3' });
  await page.click('#StartButton');
  await page.waitForFunction(() => document.getElementById('ProgressBar').value > 0, { timeout: 60000 });
  const started = Date.now();
  await page.evaluate(() => document.title);
  assert.ok(Date.now() - started < 500, 'the page answers while the runs go on');
  await page.click('#CancelButton');
  await page.waitForFunction(() => document.getElementById('ProgressLabel').textContent.startsWith('Cancelled'));
  const label = await page.$eval('#ProgressLabel', (text) => text.textContent);
  assert.match(label, /^Cancelled: [\d,]+ of 10,000,000 runs kept$/);
  const rows = await summaryRows(page);
  assert.equal(rows[0][2], label.match(/: ([\d,]+) of/)[1]);
  await page.close();
});

test('experiments page: the Map tells the generations a default run needs with no limit', { timeout: 120000 }, async () => {
  const { page } = await openPage(browser, isolated.url('experiments.html'));
  await page.click('#MapTabButton');
  await page.waitForFunction(() => document.getElementById('MapCaption').textContent !== '', { timeout: 100000 });
  assert.match(await page.$eval('#MapCaption', (caption) => caption.textContent),
    /^At 5 % mutations and 100 offspring a run needs 78\.2 generations on average when it has no limit\. With 100 offspring the fastest rate is \d+( to \d+)? %, with [\d.]+ generations\.$/);
  await page.close();
});

test('experiments page: no accessibility violations, at a desktop and a phone width', { timeout: 180000 }, async () => {
  mkdirSync(shots, { recursive: true });
  for (const [width, height] of [[1100, 1000], [390, 844]]) {
    const { page } = await openPage(browser, isolated.url('experiments.html?mutations=5&max=100&offspring=100'), { width, height });
    await runExperiment(page, { SweepSetting: '1', Runs: '500', Seed: '8' });
    assert.deepEqual(await accessibilityViolations(page), []);
    await page.screenshot({ path: join(shots, `experiments_sweep_${width}.png`), fullPage: true });
    await page.click('#HistogramTabButton');
    await page.screenshot({ path: join(shots, `experiments_histogram_${width}.png`), fullPage: true });
    await page.close();
  }
});
