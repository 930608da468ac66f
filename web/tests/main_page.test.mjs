// The main page in headless chromium, opened from disk as a class would open
// it: clicks and typed settings, and the page text they lead to.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { accessibilityViolations, fileUrl, launchBrowser, openPage, shots } from './harness.mjs';

const target = 'METHINKS IT IS LIKE A VORLIX';
let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

// What a reader sees of the page.
function pageText(page) {
  return page.evaluate((phrase) => {
    const row = (id) => [...document.querySelectorAll(`#${id} .tile`)].map((t) => t.textContent || ' ').join('');
    const logs = window.vorlixPage.logs;
    return {
      status: document.getElementById('status').textContent,
      spoken: document.getElementById('status-speech').textContent,
      generation: document.getElementById('Generations').textContent,
      result: row('result-row'),
      start: row('start-row'),
      pause: document.getElementById('pause-caption').textContent,
      fields: ['Mutations', 'MaxGen', 'Offspring'].map((id) => document.getElementById(id).value),
      generations: logs[0].lines.slice(),
      offspring: logs[1].lines.length,
      lastOffspring: logs[1].lines.at(-1) ?? '',
      error: document.getElementById('error-box').hidden ? '' : document.getElementById('error-text').textContent,
      matches: document.querySelectorAll('#result-row .tile.match').length,
      reached: row('result-row') === phrase,
    };
  }, target);
}

async function setSlider(page, value) {
  await page.$eval('#TrackBar1', (slider, v) => {
    slider.value = v;
    slider.dispatchEvent(new Event('input'));
  }, value);
}

async function type(page, field, text) {
  await page.$eval(`#${field}`, (input) => { input.value = ''; });
  await page.type(`#${field}`, text);
}

// Waits until nothing computes and the page has drawn.
async function settle(page) {
  await page.waitForFunction(() => !document.getElementById('RunButton').disabled);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

const cases = [
  {
    name: 'a default instant run ends with the phrase or at the limit and says which',
    async act(page) {
      await setSlider(page, 100);
      await page.click('#RunButton');
    },
    check(seen) {
      const generation = Number(seen.generation);
      if (seen.reached) {
        assert.equal(seen.status, `Reached the phrase in ${generation} generations.`);
        assert.equal(seen.matches, 28);
      } else {
        assert.equal(seen.status, `Stopped at the limit of 100 generations; ${seen.matches} of 28 letters match.`);
        assert.equal(generation, 100);
      }
      assert.equal(seen.generations.length, generation);
      assert.match(seen.generations.at(-1), new RegExp(`^ {0,3}${generation % 10000}: ${seen.result}$`));
      assert.equal(seen.offspring, 0);
    },
  },
  {
    name: 'Step breeds one generation and fills the Offspring log',
    async act(page) {
      await page.click('#TabItem2');
      await page.click('#StepButton');
    },
    check(seen) {
      assert.equal(seen.generation, '1');
      assert.equal(seen.offspring, 100);
      assert.match(seen.lastOffspring, /^ 100: [A-Z ]{28} \(fit=\d+\)$/);
      assert.match(seen.generations[0], /^   1: [A-Z ]{28} \(child=\d+\)$/);
      assert.equal(seen.pause, 'Pause');
      assert.match(seen.status, /^Step to generation 1: offspring \d+ chosen, scoring \d+ of 28\.$/);
    },
  },
  {
    name: 'Pause halts a timed run and Continue resumes it',
    async act(page) {
      await setSlider(page, 80);
      await page.click('#RunButton');
      await page.waitForFunction(() => Number(document.getElementById('Generations').textContent) >= 2);
      await page.click('#PauseButton');
      const paused = await pageText(page);
      await new Promise((done) => setTimeout(done, 400));
      assert.equal((await pageText(page)).generation, paused.generation, 'no generation while paused');
      assert.equal(paused.pause, 'Continue');
      await page.click('#PauseButton');
      await page.waitForFunction((g) => Number(document.getElementById('Generations').textContent) > g,
        {}, Number(paused.generation));
      await page.click('#PauseButton');
    },
    check(seen) {
      assert.equal(seen.pause, 'Continue');
      assert.ok(Number(seen.generation) >= 3);
      assert.match(seen.status, new RegExp(`^Paused at generation ${seen.generation}; \\d+ of 28 letters match\\.$`));
    },
  },
  {
    name: 'a field that is no integer shows its message and stops the Run',
    async act(page) {
      await type(page, 'MaxGen', '12 ');
      await setSlider(page, 100);
      await page.click('#RunButton');
    },
    check(seen) {
      assert.equal(seen.error, "''12 '' is not a valid integer value.");
      assert.equal(seen.generation, '--');
      assert.deepEqual(seen.fields, ['5', '12 ', '100']);
    },
  },
  {
    name: 'settings out of range are corrected in their fields',
    async act(page) {
      await type(page, 'Mutations', '250');
      await type(page, 'MaxGen', '$10');
      await type(page, 'Offspring', '');
      await setSlider(page, 100);
      await page.click('#RunButton');
    },
    check(seen) {
      assert.deepEqual(seen.fields, ['100', '16', '100']);
      assert.equal(seen.error, '');
      assert.ok(Number(seen.generation) <= 16);
    },
  },
  {
    name: 'Reset draws a new start and empties the result row',
    async act(page) {
      await page.click('#StepButton');
      await settle(page);
      await page.click('#ResetButton');
    },
    check(seen) {
      assert.equal(seen.result.trim(), '');
      assert.equal(seen.generation, '1', 'the label keeps its last number');
      assert.match(seen.start, /^[A-Z ]{28}$/);
      assert.deepEqual(seen.generations, []);
    },
  },
];

for (const { name, act, check } of cases) {
  test(`main page: ${name}`, { timeout: 60000 }, async () => {
    const { page, errors } = await openPage(browser, fileUrl('index.html'));
    await act(page);
    await settle(page);
    check(await pageText(page));
    assert.deepEqual(errors, []);
    await page.close();
  });
}

test('main page: screen readers hear how a run ended, once the run has settled', { timeout: 60000 }, async () => {
  const { page } = await openPage(browser, fileUrl('index.html'));
  await setSlider(page, 100);
  await page.click('#RunButton');
  await page.waitForFunction(() => document.getElementById('status-speech').textContent !== '', { timeout: 10000 });
  const seen = await pageText(page);
  assert.match(seen.spoken, /^(Reached the phrase in \d+ generations\.|Stopped at the limit of 100 generations; \d+ of 28 letters match\.)$/);
  assert.equal(seen.spoken, seen.status);
  await page.close();
});

test('main page: a Step of two million offspring lists a million and the page stays live',
  { timeout: 120000 }, async () => {
    const { page, errors } = await openPage(browser, fileUrl('index.html'));
    await type(page, 'Offspring', '2000000');
    await page.click('#TabItem2');
    await page.click('#StepButton');
    await page.waitForFunction(() => document.getElementById('StepButton').disabled);
    const started = Date.now();
    await page.evaluate(() => document.title);
    assert.ok(Date.now() - started < 1000, 'the page answers while the Step computes');
    await settle(page);
    const seen = await pageText(page);
    assert.equal(seen.offspring, 1000001);
    assert.equal(seen.lastOffspring, '... 1000000 more offspring not listed');
    assert.equal(seen.generation, '1');
    assert.deepEqual(errors, []);
    await page.close();
  });

test('main page: no accessibility violations, at a desktop and a phone width', { timeout: 60000 }, async () => {
  mkdirSync(shots, { recursive: true });
  for (const [width, height] of [[1000, 640], [390, 844]]) {
    const { page } = await openPage(browser, fileUrl('index.html'), { width, height });
    await setSlider(page, 100);
    await page.click('#RunButton');
    await settle(page);
    assert.deepEqual(await accessibilityViolations(page), []);
    await page.screenshot({ path: join(shots, `main_page_${width}.png`), fullPage: true });
    await page.close();
  }
});

test('main page: Step held down repeats, and not after a Step on the Offspring tab', { timeout: 60000 }, async () => {
  const { page } = await openPage(browser, fileUrl('index.html'));
  const hold = async (ms) => {
    const box = await (await page.$('#StepButton')).boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await new Promise((done) => setTimeout(done, ms));
    await page.mouse.up();
    await settle(page);
    return Number((await pageText(page)).generation);
  };
  // 600 ms to the first repeat, then one every 100 ms, and the release clicks.
  const held = await hold(1000);
  assert.ok(held >= 4 && held <= 7, `${held} generations`);
  await page.click('#TabItem2');
  await page.click('#StepButton');
  await settle(page);
  const before = Number((await pageText(page)).generation);
  assert.equal(await hold(1000), before + 1, 'a press after a Step on the Offspring tab clicks once');
  await page.close();
});

test('main page: Pause ends a long Step early, and the page stays usable', { timeout: 120000 }, async () => {
  const { page, errors } = await openPage(browser, fileUrl('index.html'));
  await type(page, 'Offspring', '2000000');
  await page.click('#TabItem2');
  await page.click('#StepButton');
  await page.waitForFunction(() => document.getElementById('StepButton').disabled);
  await page.click('#PauseButton');
  await settle(page);
  const seen = await pageText(page);
  assert.ok(seen.offspring > 0 && seen.offspring < 1000000, `${seen.offspring} offspring listed`);
  assert.equal(seen.generation, '1');
  assert.equal(seen.pause, 'Pause');
  await type(page, 'Offspring', '100');
  await page.click('#StepButton');
  await settle(page);
  assert.equal((await pageText(page)).offspring, 100);
  assert.deepEqual(errors, []);
  await page.close();
});
