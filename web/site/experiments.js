'use strict';
// The experiments page: the plan's fields, Start, Cancel and Export CSV, the
// progress, the summary table with the exact law under each setting, the
// charts and the blind-chance comparison. The work runs in a Web Worker
// (experiments_worker.js), so the page stays live.
(() => {
  const context = 'TExperimentsForm';
  const $ = (id) => document.getElementById(id);
  const tr = (text, count) => Texts.tr(context, text, count);
  const results = (text, count) => Texts.tr('ResultTexts', text, count);
  const table = (text) => Texts.tr('SummaryTable', text);
  const fields = {
    mutations: $('Mutations'), offspring: $('Offspring'), max_generations: $('MaxGen'), runs: $('Runs'),
    seed: $('Seed'), from: $('SweepFrom'), to: $('SweepTo'), step: $('SweepStep'),
  };
  const inputFields = { ...fields, sweep: $('SweepSetting'), threads: null };
  const tabs = [$('HistogramTabButton'), $('SweepTabButton'), $('MapTabButton')];
  const pages = [$('HistogramTab'), $('SweepTab'), $('MapTab')];
  Texts.translatePage(context);

  const threads = self.crossOriginIsolated ? Math.min(navigator.hardwareConcurrency || 1, 16) : 0;
  let worker = null;
  let ready = false;
  let busy = null;          // 'runs' or 'csv' while the worker does either
  let shown = null;         // the results shown, with .law once it came
  let swept = 0;            // the sweep of the results shown
  let selected = 0;         // the summary row whose histogram is shown
  let map = null, mapAsked = false, mapFor = null;
  let csvParts = [];
  let pending = null;       // the texts and sweep of the experiment started

  // Served, the worker starts from its own file; opened from disk, from one
  // script made of the module and the worker's code.
  function startWorker() {
    if (location.protocol !== 'file:') return Promise.resolve(new Worker(`experiments_worker.js?threads=${threads}`));
    return new Promise((done) => {
      const script = document.createElement('script');
      script.src = 'vorlix_worker.js';
      script.onload = () => {
        const code = `var _scriptDir;self.vorlixEmbedded=true;var VorlixWorker=${VorlixWorker.toString()};\n` +
          `${experimentsWorkerMain.toString()}\nexperimentsWorkerMain(self, VorlixWorker, 0, {});`;
        done(new Worker(URL.createObjectURL(new Blob([code], { type: 'text/javascript' }))));
      };
      document.head.append(script);
    });
  }

  function texts() {
    const all = {};
    for (const [name, input] of Object.entries(fields)) all[name] = input.value;
    return all;
  }

  function setBusy(what) {
    busy = what;
    for (const control of [$('SettingsBox'), $('SweepBox')]) control.disabled = !!what;
    $('StartButton').disabled = !!what || !ready;
    $('CancelButton').disabled = !what;
    $('ExportButton').disabled = !!what || !shown || shown.runs_kept === 0;
    updateSweptField();
  }

  function updateSweptField() {
    const choice = Number($('SweepSetting').value);
    fields.mutations.disabled = choice === 1;
    fields.offspring.disabled = choice === 2;
    for (const name of ['from', 'to', 'step']) fields[name].disabled = choice === 0;
  }

  // A sweep starts from its usual values: 1 to 20 % in steps of 1, or 10 to
  // 200 offspring in steps of 10.
  function sweepChanged() {
    const choice = Number($('SweepSetting').value);
    const [from, to, step] = choice === 2 ? [10, 200, 10] : [1, 20, 1];
    fields.from.value = from;
    fields.to.value = to;
    fields.step.value = step;
    updateSweptField();
  }

  function showError(message, field) {
    const box = $('error-box');
    $('error-text').textContent = message;
    box.hidden = false;
    box.dataset.returnFocus = field ? field.id : (document.activeElement && document.activeElement.id) || '';
    $('error-ok').focus();
  }

  function closeError() {
    $('error-box').hidden = true;
    const back = $('error-box').dataset.returnFocus && $($('error-box').dataset.returnFocus);
    if (back) back.focus();
  }

  // "Max Generations: 0 is too small: the smallest allowed is 1"
  function ruleMessage(error) {
    const names = { runs: 'Runs', mutations: '% Mutations', offspring: 'Offspring', max_generations: 'Max Generations',
      seed: 'Seed', threads: 'Threads', sweep: 'Sweep', from: 'From', to: 'To', step: 'Step' };
    const rule = Texts.arg(Texts.tr('ExperimentRules', error.text), ...error.values);
    return Texts.arg(Texts.tr('RuleTexts', '%1: %2'), Texts.tr('RuleTexts', names[error.input]), rule);
  }

  function start(event) {
    event.preventDefault();
    if (busy || !ready) return;
    pending = { texts: texts(), sweep: Number($('SweepSetting').value) };
    swept = pending.sweep;
    setBusy('runs');
    worker.postMessage({ type: 'start', ...pending });
  }

  function exportCsv() {
    if (busy || !shown) return;
    csvParts = [];
    setBusy('csv');
    worker.postMessage({ type: 'csv', texts: shown.texts, sweep: shown.sweep });
  }

  function saveCsv() {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob(csvParts, { type: 'text/csv' }));
    link.download = `vorlix-experiment-${shown.seed}.csv`;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    csvParts = [];
  }

  function newSeed() {
    if (ready) worker.postMessage({ type: 'seed' });
  }

  function showProgress(done, total, left) {
    $('ProgressBar').value = total > 0 ? Math.floor((done * 1000) / total) : 0;
    const runs = [Texts.number(done), Texts.number(total)];
    $('ProgressLabel').textContent = left
      ? Texts.arg(results('%1 of %2 runs, %3 left'), ...runs, left)
      : Texts.arg(results('%1 of %2 runs'), ...runs);
  }

  function settingsText(s) {
    return Texts.arg(results('Generations needed at %1 % mutations, %2 offspring, limit %3'),
      Texts.number(s.mutation_percent), Texts.number(s.offspring_count), Texts.number(s.max_generations));
  }

  // A value as digits, or from a million on as a power of ten with one
  // decimal: "1.2 × 10<sup>40</sup>".
  function scientificHtml(value) {
    if (value < 1e6) return Texts.number(Math.round(value));
    let exponent = Math.floor(Math.log10(value));
    let mantissa = Math.round((value / 10 ** exponent) * 10) / 10;
    if (mantissa >= 10) { mantissa /= 10; exponent += 1; }
    return `${Texts.number(mantissa, 1)} &times; 10<sup>${exponent}</sup>`;
  }

  function percentText(share) {
    return Texts.arg(results('%1&nbsp;%'), Texts.number(share * 100, 1));
  }

  function blindChanceHtml(setting, blind) {
    const first = Texts.arg(results('<b>Blind chance</b> would draw 27<sup>28</sup> &asymp; %1 random strings on average before one is the phrase.'),
      scientificHtml(blind));
    if (setting.reached === 0) return `${first}<br>${escapeHtml(results('No run reached the phrase within %n generations', setting.max_generations))}`;
    const bred = setting.offspring_per_phrase;
    const fewer = scientificHtml(blind / Math.max(bred, 1));
    if (setting.stopped === 0) {
      return `${first}<br>${Texts.arg(results('<b>Selection</b> bred %1 offspring per run on average here, and every run reached the phrase: about %2 times fewer.'),
        scientificHtml(bred), fewer)}`;
    }
    return `${first}<br>${Texts.arg(results('<b>Selection</b> reached the phrase in %1 of the runs here and bred %2 offspring for each run that did, counting the offspring of the runs that stopped at the limit: about %3 times fewer.'),
      percentText(setting.reached / setting.runs), scientificHtml(bred), fewer)}`;
  }

  function escapeHtml(text) {
    return String(text).replace(/[&<>"]/g, (c) => `&#${c.charCodeAt(0)};`);
  }

  // Whole numbers without decimals, others with one.
  function decimal(value) {
    const rounded = Math.round(value * 10) / 10;
    return Texts.number(rounded, rounded === Math.floor(rounded) ? 0 : 1);
  }

  function shareText(share) {
    if (share < 0.0005) return table('< 0.1 %');
    return Texts.arg(table('%1 %'), Texts.number(share * 100, 1));
  }

  function rowTexts(s) {
    const texts = [Texts.number(s.mutation_percent), Texts.number(s.offspring_count), Texts.number(s.runs),
      Texts.arg(table('%1 %'), Texts.number((s.reached / s.runs) * 100, 1)), Texts.number(s.stopped)];
    if (s.reached === 0) return texts.concat(Array(6).fill('–'));
    return texts.concat([decimal(s.mean), decimal(s.median), decimal(s.percentile_10), decimal(s.percentile_90),
      Texts.number(s.fewest), Texts.number(s.most)]);
  }

  function exactTexts(s, law) {
    const texts = [Texts.number(s.mutation_percent), Texts.number(s.offspring_count), table('Exact')];
    if (!law) return texts.concat(Array(8).fill('…'));
    return texts.concat([shareText(law.reached_share), decimal(law.stopped_share * s.runs), decimal(law.mean),
      decimal(law.median), decimal(law.percentile_10), decimal(law.percentile_90), '–', '–']);
  }

  function fillTable() {
    const headers = ['% Mutations', 'Offspring', 'Runs', 'Reached', 'Stopped', 'Mean', 'Median', '10 %', '90 %', 'Fewest', 'Most'];
    const needed = table('Generations needed by the runs that reached the phrase');
    const tips = ['', '', table('Runs done at this setting'), table('Share of the runs that reached the phrase'),
      table('Runs that stopped at the generation limit short of the phrase'), needed, needed, needed, needed, needed, needed];
    const head = `<thead><tr>${headers.map((h, i) => `<th scope="col"${tips[i] ? ` title="${escapeHtml(tips[i])}"` : ''}>${escapeHtml(table(h))}</th>`).join('')}</tr></thead>`;
    const lawOf = (index) => shown.law && shown.law.settings.find((l) => l.index === index);
    const rows = shown.settings.map((s, i) => {
      const law = lawOf(s.index);
      const cells = (texts, tag) => texts.map((t, c) => (c === 0 && tag === 'th' ? `<th scope="row">${escapeHtml(t)}</th>` : `<td>${escapeHtml(t)}</td>`)).join('');
      return `<tbody data-row="${i}" class="${i === selected ? 'selected' : ''}" tabindex="${i === selected ? 0 : -1}" aria-label="${escapeHtml(settingsText(s))}">` +
        `<tr>${cells(rowTexts(s), 'th')}</tr><tr class="exact">${cells(exactTexts(s, law && law.law), 'th')}</tr></tbody>`;
    }).join('');
    $('SummaryTable').innerHTML = head + rows;
  }

  function showSetting(index) {
    selected = index;
    const s = shown.settings[index];
    for (const body of $('SummaryTable').querySelectorAll('tbody')) {
      const on = Number(body.dataset.row) === index;
      body.classList.toggle('selected', on);
      body.tabIndex = on ? 0 : -1;
    }
    if (!s) {
      ExperimentCharts.histogram($('HistogramView'), '', null, null);
      $('BlindChanceLabel').innerHTML = '';
      return;
    }
    const law = shown.law && shown.law.settings.find((l) => l.index === s.index);
    ExperimentCharts.histogram($('HistogramView'), settingsText(s), s, law && law.expected);
    $('BlindChanceLabel').innerHTML = blindChanceHtml(s, shown.blind_chance_strings);
  }

  function showSweep() {
    if (!swept || shown.settings.length === 0) return;
    const points = shown.settings.map((s) => ({ value: swept === 1 ? s.mutation_percent : s.offspring_count, summary: s }));
    ExperimentCharts.sweep($('SweepView'), Texts.tr('ExperimentCharts', swept === 1 ? '% Mutations' : 'Offspring'),
      shown.settings[0].max_generations, points, shown.law ? shown.law.curve : null);
  }

  function showResults(found) {
    shown = found;
    fillTable();
    const sweepShown = swept !== 0 && found.settings.length > 0;
    tabs[1].disabled = !sweepShown;
    showSweep();
    selectTab(sweepShown ? 1 : 0, false);
    showSetting(found.settings.length ? 0 : -1);
    if (mapAsked) showMap();
  }

  function mapSettings() {
    return { mutation_percent: Number(fields.mutations.value) || 5, offspring_count: Number(fields.offspring.value) || 100 };
  }

  function showMap() {
    const current = mapSettings();
    if (!map || mapFor !== current.offspring_count) {
      ExperimentCharts.lawMap($('MapView'), null, null);
      if (ready && (!mapAsked || mapFor !== current.offspring_count)) {
        mapAsked = true;
        mapFor = current.offspring_count;
        worker.postMessage({ type: 'map', offspring: current.offspring_count });
      }
      return;
    }
    ExperimentCharts.lawMap($('MapView'), map, current);
    const lm = (text) => Texts.tr('LawMap', text);
    const generations = (g) => (g < 1000 ? Texts.number(g, 1) : scientificHtml(g));
    const fastest = map.current;
    const rate = fastest.lowest_percent === fastest.highest_percent
      ? Texts.arg(lm('%1 %'), fastest.lowest_percent)
      : Texts.arg(lm('%1 to %2 %'), fastest.lowest_percent, fastest.highest_percent);
    const percent = Math.min(Math.max(current.mutation_percent, 1), 100);
    $('MapCaption').innerHTML = Texts.arg(lm('At %1 % mutations and %2 offspring a run needs %3 generations on average when it has no limit. With %2 offspring the fastest rate is %4, with %5 generations.'),
      percent, Texts.number(current.offspring_count), generations(fastest.expected[percent - 1]), rate,
      generations(fastest.expected_generations));
  }

  function selectTab(index, focus) {
    tabs.forEach((tab, i) => {
      tab.setAttribute('aria-selected', String(i === index));
      tab.tabIndex = i === index ? 0 : -1;
      pages[i].hidden = i !== index;
    });
    if (focus) tabs[index].focus();
    if (index === 2) showMap();
    if (index === 1 && shown) showSweep();
    if (index === 0 && shown) showSetting(selected);
  }

  function announce(text) {
    $('progress-speech').textContent = text;
  }

  const replies = {
    ready(message) {
      ready = true;
      if (fields.seed.value === '') fields.seed.value = message.seed;
      setBusy(null);
      document.body.dataset.ready = 'true';
      document.body.dataset.threads = String(message.threads);
      const query = new URLSearchParams(location.search);
      if (query.has('mutations') || query.has('max') || query.has('offspring')) {
        worker.postMessage({ type: 'main-settings', texts: { mutations: query.get('mutations') ?? '', max_generations: query.get('max') ?? '', offspring: query.get('offspring') ?? '' } });
      }
    },
    seed(message) { fields.seed.value = message.seed; },
    'main-settings'(message) {
      fields.mutations.value = message.settings.mutation_percent;
      fields.offspring.value = message.settings.offspring_count;
      fields.max_generations.value = message.settings.max_generations;
    },
    'rule-error'(message) {
      setBusy(null);
      const field = inputFields[message.error.input];
      showError(ruleMessage(message.error), field);
    },
    started(message) {
      fields.seed.value = message.plan.seed;
      pending.texts.seed = message.plan.seed;
      showProgress(0, message.plan.runs);
    },
    progress(message) { showProgress(message.done, message.total, message.left); },
    results(message) {
      const found = Object.assign(message.results, pending);
      const done = Texts.number(found.runs_kept);
      const label = found.cancelled
        ? Texts.arg(tr('Cancelled: %1 of %2 runs kept'), done, Texts.number(found.total))
        : Texts.arg(tr('%1 runs in %2 s'), done, Texts.number(found.seconds, 1));
      $('ProgressBar').value = found.total ? Math.floor((found.runs_kept * 1000) / found.total) : 0;
      $('ProgressLabel').textContent = label;
      announce(label);
      setBusy(null);
      showResults(found);
      $('ExportButton').disabled = found.runs_kept === 0;
    },
    law(message) {
      if (!shown) return;
      shown.law = message.law;
      fillTable();
      showSweep();
      showSetting(selected);
      document.body.dataset.law = 'true';
    },
    'csv-part'(message) { csvParts.push(message.text); },
    'csv-end'(message) {
      setBusy(null);
      if (message.cancelled) { csvParts = []; return; }
      saveCsv();
    },
    map(message) {
      map = message.map;
      showMap();
    },
    failure(message) {
      setBusy(null);
      showError(message.message);
    },
    idle() {},
  };

  function connect() {
    $('plan').addEventListener('submit', start);
    $('CancelButton').addEventListener('click', () => { if (busy) worker.postMessage({ type: 'cancel' }); });
    $('ExportButton').addEventListener('click', exportCsv);
    $('NewSeedButton').addEventListener('click', newSeed);
    $('SweepSetting').addEventListener('change', sweepChanged);
    $('error-ok').addEventListener('click', closeError);
    $('error-box').addEventListener('keydown', (event) => {
      if (event.key === 'Escape' || event.key === 'Tab') event.preventDefault();
      if (event.key === 'Escape') closeError();
    });
    fields.offspring.addEventListener('change', () => { if (!pages[2].hidden) showMap(); });
    fields.mutations.addEventListener('change', () => { if (!pages[2].hidden) showMap(); });
    tabs.forEach((tab, i) => tab.addEventListener('click', () => selectTab(i, false)));
    tabs[0].parentElement.addEventListener('keydown', (event) => {
      const current = tabs.findIndex((t) => t.getAttribute('aria-selected') === 'true');
      const moves = { ArrowLeft: -1, ArrowRight: 1 };
      if (!(event.key in moves)) return;
      event.preventDefault();
      let next = current;
      do next = (next + moves[event.key] + tabs.length) % tabs.length; while (tabs[next].disabled);
      selectTab(next, true);
    });
    // A summary row shows its setting's histogram: clicked, or chosen with the
    // arrow keys.
    $('SummaryTable').addEventListener('click', (event) => {
      const body = event.target.closest('tbody');
      if (body) { showSetting(Number(body.dataset.row)); selectTab(0, false); body.focus(); }
    });
    $('SummaryTable').addEventListener('keydown', (event) => {
      if (!shown || !['ArrowUp', 'ArrowDown'].includes(event.key)) return;
      event.preventDefault();
      const next = Math.min(Math.max(selected + (event.key === 'ArrowDown' ? 1 : -1), 0), shown.settings.length - 1);
      showSetting(next);
      $('SummaryTable').querySelector(`tbody[data-row="${next}"]`).focus();
    });
    new ResizeObserver(() => {
      if (!shown) return;
      if (!pages[0].hidden) showSetting(selected);
      if (!pages[1].hidden) showSweep();
      if (!pages[2].hidden) showMap();
    }).observe($('HistogramTab').parentElement);
  }

  connect();
  updateSweptField();
  tabs[1].disabled = true;
  ExperimentCharts.histogram($('HistogramView'), '', null, null);
  setBusy(null);
  startWorker().then((started) => {
    worker = started;
    worker.onmessage = (event) => replies[event.data.type](event.data);
    worker.onerror = (event) => replies.failure({ message: event.message });
  });
  window.vorlixExperiments = { shown: () => shown, csv: () => csvParts };
})();
