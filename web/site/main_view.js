'use strict';
// The main page: the view the simulation draws on (PageView in C++ calls
// these through page_bridge.js), and the controls' events, which go to the
// same run controls as the desktop window's.
(() => {
  const context = 'TMainForm';
  const tr = (text) => Texts.tr(context, text);
  const $ = (id) => document.getElementById(id);
  const phraseLength = 28;
  const matchColour = 0xFF9EF076;
  const rowElements = [$('target-row'), $('start-row'), $('result-row')];
  const fields = [$('Mutations'), $('MaxGen'), $('Offspring')];  // by EntryField
  const tabs = [$('TabItem1'), $('TabItem2'), $('TabItem3')];
  const pages = [$('GenerationsPage'), $('OffspringPage'), $('ChartPage')];
  const logs = [new LogView($('GenerationsMemo')), new LogView($('OffspringMemo'))];
  const chart = new ScoreChart($('chart-svg'), $('chart-caption'));
  // The status line: what a run control did shows at once, a run's progress
  // at most five times a second. Screen readers hear it through a live
  // region of its own, at the pace the simulation's side sets (speak), so
  // that a run's thousands of generations do not flood them.
  const statusLine = {
    shown: $('status'),
    spoken: $('status-speech'),
    progress: null,
    progressTimer: 0,
    progressShownAt: -Infinity,
    speechTimer: 0,
    clearTimer: 0,
    report(report) {
      if (StatusTexts.isProgress(report)) {
        this.progress = report;
        if (this.progressTimer) return;
        const wait = Math.max(0, 200 - (performance.now() - this.progressShownAt));
        this.progressTimer = setTimeout(() => this.showProgress(), wait);
        return;
      }
      clearTimeout(this.progressTimer);
      this.progressTimer = 0;
      this.shown.textContent = StatusTexts.text(report);
      $('Generations').title = StatusTexts.isEnd(report) ? this.shown.textContent : '';
    },
    showProgress() {
      this.progressTimer = 0;
      this.progressShownAt = performance.now();
      this.shown.textContent = StatusTexts.text(this.progress);
    },
    speak(report) {
      this.spoken.textContent = StatusTexts.text(report);
      clearTimeout(this.clearTimer);
      this.clearTimer = setTimeout(() => { this.spoken.textContent = ''; }, 4000);
    },
  };
  const held = [$('RunButton'), $('StepButton'), $('ResetButton'), $('TrackBar1'), ...fields];

  Texts.translatePage(context);

  // The 84 tiles, each a coloured square with its letter.
  const tiles = rowElements.map((row) => {
    const list = [];
    for (let i = 0; i < phraseLength; ++i) {
      const tile = document.createElement('span');
      tile.className = 'tile';
      tile.setAttribute('aria-hidden', 'true');
      row.append(tile);
      list.push(tile);
    }
    return list;
  });
  const rowLetters = rowElements.map(() => new Array(phraseLength).fill(' '));
  const rowColours = rowElements.map(() => new Array(phraseLength).fill(0));
  let rowTextPending = false;

  function cssColour(argb) {
    return `#${(argb & 0xFFFFFF).toString(16).padStart(6, '0')}`;
  }

  let generationLabel = '--';
  const drawn = rowElements.map(() => ({ letters: [], colours: [] }));

  // Puts what changed into the page: the tiles, the generation label and
  // what a screen reader reads of the rows (their letters, and for the
  // result row how many match and where it differs).
  function drawRows() {
    rowTextPending = false;
    $('Generations').textContent = generationLabel;
    rowElements.forEach((row, r) => {
      const letters = rowLetters[r], colours = rowColours[r], shown = drawn[r];
      for (let i = 0; i < phraseLength; ++i) {
        const tile = tiles[r][i];
        if (shown.letters[i] !== letters[i]) {
          shown.letters[i] = letters[i];
          tile.textContent = letters[i] === ' ' ? '' : letters[i];
        }
        if (shown.colours[i] !== colours[i]) {
          shown.colours[i] = colours[i];
          tile.style.setProperty('--tile-colour', cssColour(colours[i]));
          tile.classList.toggle('match', r === 2 && colours[i] === matchColour);
        }
      }
      const phrase = letters.join('');
      let text = phrase.trim() === '' ? Texts.tr('LetterRow', 'Empty') : phrase;
      if (r === 2 && phrase.trim() !== '') {
        const differing = [];
        colours.forEach((colour, i) => { if (colour !== matchColour) differing.push(Texts.number(i + 1)); });
        const matches = phraseLength - differing.length;
        const description = matches === 0 || differing.length === 0
          ? Texts.arg(Texts.tr('LetterRow', '%1 of %2 match'), Texts.number(matches), Texts.number(phraseLength))
          : Texts.arg(Texts.tr('LetterRow', '%1 of %2 match; positions %3 differ', differing.length),
            Texts.number(matches), Texts.number(phraseLength), Texts.list(differing));
        text = `${phrase}. ${description}`;
      }
      const label = row.querySelector('.row-text');
      if (label.textContent !== text) label.textContent = text;
    });
  }

  function rowsChanged() {
    if (rowTextPending) return;
    rowTextPending = true;
    requestAnimationFrame(drawRows);
  }

  // The timer of the run controls: one tick per period while enabled; a
  // new period restarts it, the same period or a second enable does not.
  // Ticks that fall due while work is in progress are dropped.
  const timer = {
    period: 1000,
    enabled: false,
    handle: 0,
    restart() {
      clearInterval(this.handle);
      this.handle = this.enabled ? setInterval(() => handlers.computing('vorlix_tick'), this.period) : 0;
    },
  };

  let pauseCaption = 'Pause';
  let stepAutoRepeat = true;
  let module = null;
  let working = false;  // a handler has handed the browser a turn and goes on after it
  let holding = false;

  // While work hands the browser a turn, the controls that would start other
  // work are held, as the desktop window disables them.
  function hold(on) {
    if (on === holding) return;
    holding = on;
    const focused = document.activeElement;
    for (const input of held) input.disabled = on;
    if (on) hold.focused = held.includes(focused) ? focused : null;
    else if (hold.focused && (document.activeElement === document.body || !document.activeElement)) hold.focused.focus();
  }

  function showError(message) {
    stepRepeat.stop();
    const box = $('error-box');
    $('error-text').textContent = message;
    box.dataset.returnFocus = document.activeElement && document.activeElement.id || '';
    box.hidden = false;
    $('error-ok').focus();
  }

  function closeError() {
    const box = $('error-box');
    box.hidden = true;
    const back = box.dataset.returnFocus && $(box.dataset.returnFocus);
    if (back && !back.disabled) back.focus();
  }

  const view = {
    // The tiles and the label change in memory and are drawn once a frame
    // (and before the page hands the browser a turn): a run computes
    // thousands of generations a second.
    setTileLetter(row, position, text) {
      rowLetters[row][position - 1] = text === '' ? ' ' : text;
      rowsChanged();
    },
    setTileColour(row, position, colour) {
      rowColours[row][position - 1] = colour;
      rowsChanged();
    },
    clearLog(log) { logs[log].clear(); },
    appendLine(log, line) { logs[log].append(line); },
    setGenerationLabel(text) {
      generationLabel = text;
      rowsChanged();
    },
    reportRun(report) { statusLine.report(report); },
    speak(report) { statusLine.speak(report); },
    scheduleSpeech(delay) {
      clearTimeout(statusLine.speechTimer);
      statusLine.speechTimer = setTimeout(() => module && module._vorlix_speak(), delay);
    },
    reportScore(generation, score) { chart.add(generation, score); },
    entryText(field) { return fields[field].value; },
    setEntryText(field, text) { fields[field].value = text; },
    speedValue() { return Number($('TrackBar1').value); },
    pauseCaption() { return pauseCaption; },
    setPauseCaption(caption) {
      pauseCaption = caption;
      $('pause-caption').textContent = tr(caption);
    },
    logTab() { return tabs.findIndex((tab) => tab.getAttribute('aria-selected') === 'true'); },
    selectLogTab(tab) { selectTab(tab, false); },
    setStepAutoRepeat(on) { stepAutoRepeat = on; },
    setTimerInterval(period) {
      if (period === timer.period) return;
      timer.period = period;
      if (timer.enabled) timer.restart();
    },
    setTimerEnabled(on) {
      if (on === timer.enabled) return;
      timer.enabled = on;
      timer.restart();
    },
    showError,
    // Work gives the browser a turn: the page draws what changed and
    // handles the events that came in, then the work goes on.
    letPageLive(wakeUp) {
      working = true;
      hold(true);
      for (const log of logs) log.draw();
      drawRows();
      setTimeout(wakeUp, 0);
    },
  };

  function selectTab(index, focus) {
    tabs.forEach((tab, i) => {
      const selected = i === index;
      tab.setAttribute('aria-selected', String(selected));
      tab.tabIndex = selected ? 0 : -1;
      pages[i].hidden = !selected;
    });
    chart.show(index === 2);
    if (index < 2) logs[index].scheduleDraw();
    if (focus) tabs[index].focus();
  }

  const handlers = {
    // A handler that may compute: one at a time, and none while another
    // hands the browser its turn (the ticks of the timer are dropped then).
    // A handler that ends without handing the browser a turn is over when
    // the call returns.
    async computing(name) {
      if (!module || working) return;
      const finished = module.ccall(name, null, [], [], { async: true });
      if (!working) return;
      try {
        await finished;
      } finally {
        working = false;
        hold(false);
      }
    },
    // Pause and Continue act at once, also on a run that is computing. They
    // are called straight, not through ccall, which while other work waits
    // for its turn would take them for that work and lose its end.
    now(name) {
      if (module) module[`_${name}`]();
    },
  };

  // Held down, Step clicks again and again: first 600 ms after the press (200
  // ms once a press has lasted 500 ms), then every 100 ms until released;
  // the release over the button clicks once more. Whether a press repeats is
  // read when it begins.
  const stepRepeat = {
    timeout: 0,
    interval: 0,
    pressStart: 0,
    longPressSeen: false,
    begin() {
      this.stop();
      this.pressStart = performance.now();
      if (!stepAutoRepeat) return;
      this.timeout = setTimeout(() => {
        handlers.computing('vorlix_step');
        this.interval = setInterval(() => handlers.computing('vorlix_step'), 100);
      }, this.longPressSeen ? 200 : 600);
    },
    end() {
      if (this.pressStart && performance.now() - this.pressStart >= 500) this.longPressSeen = true;
      this.pressStart = 0;
      this.stop();
    },
    stop() {
      clearTimeout(this.timeout);
      clearInterval(this.interval);
      this.timeout = this.interval = 0;
    },
  };

  function connect() {
    $('RunButton').addEventListener('click', () => handlers.computing('vorlix_run'));
    $('StepButton').addEventListener('click', () => handlers.computing('vorlix_step'));
    $('ResetButton').addEventListener('click', () => handlers.computing('vorlix_reset'));
    $('PauseButton').addEventListener('click', () => handlers.now('vorlix_pause'));
    $('TrackBar1').addEventListener('input', () => handlers.computing('vorlix_slider'));
    const step = $('StepButton');
    step.addEventListener('pointerdown', (event) => { if (event.button === 0) stepRepeat.begin(); });
    window.addEventListener('pointerup', () => stepRepeat.end());
    window.addEventListener('pointercancel', () => stepRepeat.end());
    step.addEventListener('contextmenu', (event) => event.preventDefault());
    tabs.forEach((tab, i) => tab.addEventListener('click', () => selectTab(i, false)));
    $('GenerationsPage').parentElement.querySelector('[role=tablist]').addEventListener('keydown', (event) => {
      const current = view.logTab();
      const moves = { ArrowLeft: -1, ArrowRight: 1, Home: -current, End: tabs.length - 1 - current };
      if (!(event.key in moves)) return;
      event.preventDefault();
      selectTab((current + moves[event.key] + tabs.length) % tabs.length, true);
    });
    $('error-ok').addEventListener('click', closeError);
    $('error-box').addEventListener('keydown', (event) => {
      if (event.key === 'Escape' || event.key === 'Tab') {
        event.preventDefault();
        if (event.key === 'Escape') closeError();
      }
    });
    // The experiments page starts from this page's settings.
    $('experiments-link').addEventListener('click', () => {
      const query = new URLSearchParams({ mutations: fields[0].value, max: fields[1].value, offspring: fields[2].value });
      $('experiments-link').href = `experiments.html?${query}`;
    });
  }

  // The tiles as the window is created: the target in green, the start on
  // yellow (its letters follow), the result row empty on pink.
  [...'METHINKS IT IS LIKE A VORLIX'].forEach((letter, i) => {
    view.setTileColour(0, i + 1, matchColour);
    view.setTileLetter(0, i + 1, letter);
    view.setTileColour(1, i + 1, 0xFFF2EF7C);
    view.setTileColour(2, i + 1, 0xFFEDC7E1);
  });
  view.setPauseCaption('Pause');
  statusLine.shown.textContent = StatusTexts.ready();
  connect();
  VorlixPage({ view }).then((loaded) => {
    module = loaded;
    module._vorlix_start();
    document.body.dataset.ready = 'true';
  });
  window.vorlixPage = { view, logs, chart };
})();
