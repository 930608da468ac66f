'use strict';
// The sentences of the status line, as the desktop's status line says them
// (context StatusTexts): what a run report tells, in the page's language.
const StatusTexts = (() => {
  const events = ['prepared', 'generation', 'stepped', 'reached', 'at_limit', 'paused', 'resumed', 'new_start'];
  const tr = (text, count) => Texts.tr('StatusTexts', text, count);

  // report: { event (index into events), generation, score, limit, chosen }
  function text(report) {
    const generation = Texts.number(report.generation);
    switch (events[report.event]) {
      case 'prepared':
        return tr('Running from the random start.');
      case 'generation':
        return Texts.arg(tr('Generation %1: %Ln of 28 letters match.', report.score), generation);
      case 'stepped':
        if (report.chosen === 0) {
          return Texts.arg(tr('Step to generation %1, stopped before any offspring was bred: %Ln of 28 letters match.',
            report.score), generation);
        }
        return Texts.arg(tr('Step to generation %1: offspring %2 chosen, scoring %3 of 28.'),
          generation, Texts.number(report.chosen), Texts.number(report.score));
      case 'reached':
        return tr('Reached the phrase in %Ln generations.', report.generation);
      case 'at_limit':
        return Texts.arg(tr('Stopped at the limit of %Ln generations; %1 of 28 letters match.', report.limit),
          Texts.number(report.score));
      case 'paused':
        return Texts.arg(tr('Paused at generation %1; %Ln of 28 letters match.', report.score), generation);
      case 'resumed':
        return Texts.arg(tr('Continuing from generation %1.'), generation);
      default:
        return tr('A new random start is drawn.');
    }
  }

  const ready = () => tr('Ready: Run evolves the random start, Step breeds one generation.');
  const isProgress = (report) => events[report.event] === 'generation';
  const isEnd = (report) => ['reached', 'at_limit'].includes(events[report.event]);
  return { text, ready, isProgress, isEnd };
})();
