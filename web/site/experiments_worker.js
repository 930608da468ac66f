'use strict';
// The experiments' Web Worker: the page's work off its main thread. It runs
// an experiment's runs in slices on its own thread (vorlix_worker.js), or on
// pthreads where the page is cross-origin isolated (vorlix_threads.js), and
// tells the page their progress, results, exact law, CSV rows and the Map.
//
// Served, the page starts it from this file; opened from disk, where a
// worker cannot be started from a file, the page makes one script of the
// module and experimentsWorkerMain.

// The worker's whole work, given its scope and the module's factory; threads
// is 0 for the worker's own thread.
function experimentsWorkerMain(scope, Factory, threads, moduleOptions) {
  let module = null;
  let cancelRequested = false;
  const queue = [];

  // Lets the messages that came meanwhile in, at once rather than after the
  // least time a timer waits.
  const channel = new MessageChannel();
  let turnTaken = null;
  channel.port1.onmessage = () => turnTaken();
  const nextTurn = () => new Promise((done) => { turnTaken = done; channel.port2.postMessage(0); });
  const pause = (ms) => new Promise((done) => setTimeout(done, ms));
  const text = (pointer) => module.UTF8ToString(pointer);
  const json = (pointer) => JSON.parse(text(pointer));

  // Runs the started experiment to its end or a cancel, telling its progress;
  // each slice of CSV rows goes to the page as it is made.
  async function runToEnd(total, onSlice) {
    let lastReport = 0;
    const began = performance.now();
    while (!module._exp_finished()) {
      if (threads === 0) {
        const until = performance.now() + 40;
        do module._exp_run_some(16); while (performance.now() < until && !module._exp_finished());
        await nextTurn();
      } else {
        await pause(30);
      }
      if (cancelRequested) {
        module._exp_cancel();
        cancelRequested = false;
      }
      onSlice();
      const now = performance.now();
      if (now - lastReport > 50) {
        lastReport = now;
        const done = module._exp_done();
        const left = text(module._exp_time_left(done, total, (now - began) / 1000));
        scope.postMessage({ type: 'progress', done, total, left });
      }
    }
  }

  const ccallText = (name, types, args) => module.ccall(name, 'number', types, args);

  // An empty seed is drawn from the clock, as the desktop's window draws it.
  function prepare(request) {
    const t = Object.assign({}, request.texts);
    if (t.seed === '') t.seed = String(module._exp_clock_seed());
    return json(ccallText('exp_prepare', Array(9).fill('string').map((type, i) => (i === 5 ? 'number' : type)),
      [t.mutations, t.offspring, t.max_generations, t.runs, t.seed, request.sweep, t.from, t.to, t.step]));
  }

  async function start(request) {
    const plan = prepare(request);
    if (plan.error) {
      scope.postMessage({ type: 'rule-error', error: plan.error });
      return;
    }
    scope.postMessage({ type: 'started', plan });
    const began = performance.now();
    module._exp_start(threads);
    await runToEnd(plan.runs, () => {});
    const results = json(module._exp_results());
    results.seconds = (performance.now() - began) / 1000;
    scope.postMessage({ type: 'results', results });
    if (results.settings.length === 0) return;
    scope.postMessage({ type: 'law', law: json(module._exp_law(threads)) });
  }

  async function csv(request) {
    const plan = prepare(request);
    if (plan.error) {
      scope.postMessage({ type: 'rule-error', error: plan.error });
      return;
    }
    module._exp_start_csv(threads);
    const send = (textPart) => { if (textPart) scope.postMessage({ type: 'csv-part', text: textPart }); };
    await runToEnd(plan.runs, () => send(text(module._exp_take_csv())));
    const cancelled = module._exp_done() < plan.runs;
    send(text(module._exp_finish_csv()));
    scope.postMessage({ type: 'csv-end', cancelled });
  }

  async function work(message) {
    if (message.type === 'start') await start(message);
    else if (message.type === 'csv') await csv(message);
    else if (message.type === 'map') scope.postMessage({ type: 'map', map: json(module._exp_map(threads, message.offspring)) });
    else if (message.type === 'main-settings') {
      const t = message.texts;
      scope.postMessage({ type: 'main-settings', settings: json(ccallText('exp_main_settings',
        ['string', 'string', 'string'], [t.mutations, t.max_generations, t.offspring])) });
    }
    scope.postMessage({ type: 'idle' });
  }

  // One piece of work at a time; a cancel acts on the one in progress.
  let busy = false;
  async function next() {
    if (busy || !module || queue.length === 0) return;
    busy = true;
    try {
      await work(queue.shift());
    } catch (error) {
      scope.postMessage({ type: 'failure', message: String(error && error.message || error) });
    } finally {
      busy = false;
      next();
    }
  }

  scope.onmessage = (event) => {
    if (event.data.type === 'cancel') {
      cancelRequested = busy;
      return;
    }
    if (event.data.type === 'seed') {
      if (module) scope.postMessage({ type: 'seed', seed: module._exp_clock_seed() });
      return;
    }
    queue.push(event.data);
    next();
  };

  Factory(Object.assign({ threads }, moduleOptions)).then((loaded) => {
    module = loaded;
    scope.postMessage({ type: 'ready', threads, seed: module._exp_clock_seed() });
    next();
  });
}

// Started from this file: the module beside it, with threads when asked.
if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope && !self.vorlixEmbedded) {
  const threads = Number(new URLSearchParams(self.location.search).get('threads')) || 0;
  const script = threads > 0 ? 'vorlix_threads.js' : 'vorlix_worker.js';
  importScripts(script);
  // The pthreads load the module from where this worker did.
  const mainScriptUrlOrBlob = new URL(script, self.location.href).href;
  experimentsWorkerMain(self, threads > 0 ? VorlixThreads : VorlixWorker, threads, { mainScriptUrlOrBlob });
}
